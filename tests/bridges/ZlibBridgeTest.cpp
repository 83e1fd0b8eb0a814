/*
 * Checks the compress and uncompress bridge through caller-owned buffers: the length argument goes
 * in as capacity and comes back as bytes written, with 1 returned for success and 0 for failure.
 */
#include "bridges/zlib_bridge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(ZlibBridge, RoundTripsAndCapsTheLevel)
{
    const std::string text(5000, 'a');
    const auto* source = reinterpret_cast<const uint8_t*>(text.data());
    std::vector<uint8_t> packed(zlib_bridge_compress_bound(text.size()));
    for (uint32_t level : {0u, 6u, 9u, 12u, 0xFFFFFFFFu}) {
        // Reset on each pass, since the call replaces the capacity with the packed size.
        uint64_t packedLength = packed.size();
        ASSERT_EQ(zlib_bridge_compress(packed.data(), &packedLength, source, text.size(), level), 1) << level;
        std::vector<uint8_t> unpacked(text.size());
        uint64_t unpackedLength = unpacked.size();
        ASSERT_EQ(zlib_bridge_uncompress(unpacked.data(), &unpackedLength, packed.data(), packedLength), 1);
        EXPECT_EQ(std::string(unpacked.begin(), unpacked.end()), text);
    }

    // Level 12 behaves as level 9.
    uint64_t at9 = packed.size(), at12 = packed.size();
    std::vector<uint8_t> other(packed.size());
    zlib_bridge_compress(packed.data(), &at9, source, text.size(), 9);
    zlib_bridge_compress(other.data(), &at12, source, text.size(), 12);
    EXPECT_EQ(at9, at12);
    // Past at9, packed still holds bytes of the longer level 0 output, so only the written part is
    // compared.
    EXPECT_TRUE(std::equal(packed.begin(), packed.begin() + at9, other.begin()));
}

TEST(ZlibBridge, FailuresLeaveTheLengthUntouched)
{
    const uint8_t source[4] = {1, 2, 3, 4};
    uint8_t tiny[1];
    uint64_t length = sizeof tiny;
    EXPECT_EQ(zlib_bridge_compress(tiny, &length, source, sizeof source, 6), 0);
    EXPECT_EQ(length, 1u);

    // A zlib stream's first byte has 8 in its low four bits; 9 fails at the header.
    const uint8_t garbage[6] = {9, 9, 9, 9, 9, 9};
    uint8_t out[64];
    length = sizeof out;
    EXPECT_EQ(zlib_bridge_uncompress(out, &length, garbage, sizeof garbage), 0);
    EXPECT_EQ(length, 64u);

    // length is still 64 here, ample for four bytes, so the null pointer alone causes each
    // failure.
    EXPECT_EQ(zlib_bridge_compress(nullptr, &length, source, 4, 6), 0);
    EXPECT_EQ(zlib_bridge_compress(out, nullptr, source, 4, 6), 0);
    EXPECT_EQ(zlib_bridge_uncompress(out, &length, nullptr, 4), 0);
}
