/*
 * Pins the wording of the error descriptions, including the numbers and library texts put into
 * them.
 */
#include "BrevixCore/Pipeline/CodecError.h"

#include <gtest/gtest.h>

TEST(CodecError, DescriptionsNameTheirNumbersInPlainDecimal)
{
    // Numbers must come out without digit grouping, 20000 and not 20,000, and the size errors name
    // both the format's limit and the picture's own side. A text from an encoder library passes
    // through unchanged.
    const struct {
        CodecError error;
        const char* text;
    } cases[] = {
        {CodecError::tooBigForWebP(20000),
         "WebP cannot go over 16383 px, and this picture is 20000 px. Limit the long edge, or pick another format."},
        {CodecError::tooBigForHEIC(40000),
         "HEIC cannot go over 32767 px, and this picture is 40000 px. Limit the long edge, or pick another format."},
        {CodecError::wouldLoseFrames(12), "Kept as it is. This has 12 frames and compressing would leave only the first."},
        {CodecError::unreadable(), "The file could not be read."},
        {CodecError::undecodable(), "This file is not a decodable image."},
        {CodecError::encodingFailed(), "Encoding the compressed image failed."},
        {CodecError::damaged(), "This file is incomplete. Some of it is missing."},
        {CodecError::encoderLibrary("Encoding of color planes failed"), "Encoding of color planes failed"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.error.description(), QString::fromUtf8(c.text));
}
