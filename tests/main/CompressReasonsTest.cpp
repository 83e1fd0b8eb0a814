// The reason on a failure line of `tessary compress` when the file opens but its encode fails:
// the pipeline's own sentence, also for limits that no built-in preset reaches today (WebP's
// 16383 px: the WebP preset limits the long edge first). A picture that was read but whose file
// could not be made is one that couldn't be compressed; the others couldn't be read.

#include "main/CompressReasons.h"

#include "support/PictureFixtures.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(CompressReasons, AFailedEncodeGivesThePipelinesSentence)
{
    QTemporaryDir dir;
    const QString file = PictureFixtures::write(dir.filePath("a.png"), PictureFixtures::png(PictureFixtures::quadrants(16, 16)));
    struct Case
    {
        CodecError error;
        const char* reason;
        bool uncompressed;
    };
    const Case cases[] = {
        {CodecError::tooBigForWebP(16384), "WebP cannot go over 16383 px, and this picture is 16384 px. Limit the long edge, or pick another format.", true},
        {CodecError::damaged(), "This file is incomplete. Some of it is missing.", false},
        // The bytes could be read, so no image source means no picture we know.
        {CodecError::unreadable(), "This file is not a decodable image.", false},
        {CodecError::tooLargeToOpen(70000, 2), "This picture is too large to open: 70000 \u00D7 2 px.", false},
        {CodecError::encoderLibrary("AV1 encoder: out of memory"), "AV1 encoder: out of memory", true},
        {CodecError::encodingFailed(), "Encoding the compressed image failed.", true},
        {CodecError::outOfMemory(), "There was not enough memory for this picture. Try again with fewer pictures at once.", true},
    };
    for (const auto& [error, reason, uncompressed] : cases) {
        CompressReasons::Recorder recorder([error = error](const QString&, const CompressionSettings&) {
            return CodecOutcome<Codec::Result>(error);
        });
        const ShortcutRun::Result result = ShortcutRun::run({file}, "web-webp", recorder.encoder());
        const ShortcutRun::Run& run = std::get<ShortcutRun::Run>(result);
        ASSERT_EQ(uncompressed ? run.uncompressed : run.unreadable, QStringList{"a.png"}) << reason;
        ASSERT_TRUE((uncompressed ? run.unreadable : run.uncompressed).isEmpty()) << reason;
        EXPECT_EQ(recorder.reason(file), QString::fromUtf8(reason));
        recorder.reset();
        EXPECT_EQ(recorder.reason(file), "Encoding the compressed image failed.") << "nothing recorded";
    }
}

}
