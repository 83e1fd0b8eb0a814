// libjpeg's optimal Huffman table for a scan's symbol counts (K.2 of the JPEG standard with the
// library's tie rules), so that the tables, and with them the files, are the library's byte for byte.
#include "BrevixCore/Pipeline/PlatformEncoders/ProgressiveScans.h"

#include <array>

int ProgressiveScans::HuffmanTable::count() const
{
    int n = 0;
    for (int i = 1; i <= 16; ++i)
        n += bits[size_t(i)];
    return n;
}

bool ProgressiveScans::optimalTable(long freq[257], HuffmanTable& table)
{
    constexpr int kLongest = 32;
    std::array<int, kLongest + 1> bits {};
    std::array<int, 257> codesize {};
    std::array<int, 257> others;
    others.fill(-1);
    freq[256] = 1; // no real symbol gets the code of all ones
    for (;;) {
        // The two smallest nonzero counts; of equal ones, the larger symbol.
        int c1 = -1;
        long v = 1000000000L;
        for (int i = 0; i <= 256; ++i) {
            if (freq[i] && freq[i] <= v) {
                v = freq[i];
                c1 = i;
            }
        }
        int c2 = -1;
        v = 1000000000L;
        for (int i = 0; i <= 256; ++i) {
            if (freq[i] && freq[i] <= v && i != c1) {
                v = freq[i];
                c2 = i;
            }
        }
        if (c2 < 0)
            break;
        freq[c1] += freq[c2];
        freq[c2] = 0;
        ++codesize[size_t(c1)];
        while (others[size_t(c1)] >= 0) {
            c1 = others[size_t(c1)];
            ++codesize[size_t(c1)];
        }
        others[size_t(c1)] = c2;
        ++codesize[size_t(c2)];
        while (others[size_t(c2)] >= 0) {
            c2 = others[size_t(c2)];
            ++codesize[size_t(c2)];
        }
    }
    for (int i = 0; i <= 256; ++i) {
        if (codesize[size_t(i)]) {
            if (codesize[size_t(i)] > kLongest)
                return false;
            ++bits[size_t(codesize[size_t(i)])];
        }
    }
    // Codes longer than 16 bits, shortened as the standard's K.2 says.
    int i = kLongest;
    for (; i > 16; --i) {
        while (bits[size_t(i)] > 0) {
            int j = i - 2;
            while (bits[size_t(j)] == 0)
                --j;
            bits[size_t(i)] -= 2;
            ++bits[size_t(i - 1)];
            bits[size_t(j + 1)] += 2;
            --bits[size_t(j)];
        }
    }
    while (bits[size_t(i)] == 0) // the pseudo-symbol's place: the longest length in use
        --i;
    --bits[size_t(i)];
    for (int l = 0; l <= 16; ++l)
        table.bits[size_t(l)] = std::uint8_t(bits[size_t(l)]);
    int p = 0;
    for (int l = 1; l <= kLongest; ++l) {
        for (int s = 0; s <= 255; ++s) {
            if (codesize[size_t(s)] == l)
                table.values[size_t(p++)] = std::uint8_t(s);
        }
    }
    return true;
}
