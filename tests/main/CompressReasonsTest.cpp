// The reason on a failure line of `tessary compress` when the file opens but its encode fails:
// the pipeline's own sentence, also for limits that no built-in preset reaches today (WebP's
// 16383 px: the WebP preset limits the long edge first).

#include "main/CompressReasons.h"

#include "support/PictureFixtures.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(CompressReasons, AFailedEncodeGivesThePipelinesSentence)
{
    QTemporaryDir dir;
    const QString file = PictureFixtures::write(dir.filePath("a.png"), PictureFixtures::png(PictureFixtures::quadrants(16, 16)));
    const std::pair<CodecError, const char*> cases[] = {
        {CodecError::tooBigForWebP(16384), "WebP cannot go over 16383 px, and this picture is 16384 px. Limit the long edge, or pick another format."},
        {CodecError::damaged(), "This file is incomplete. Some of it is missing."},
        // The bytes could be read, so no image source means no picture we know.
        {CodecError::unreadable(), "This file is not a decodable image."},
        {CodecError::encoderLibrary("AV1 encoder: out of memory"), "AV1 encoder: out of memory"},
    };
    for (const auto& [error, reason] : cases) {
        CompressReasons::Recorder recorder([error = error](const QString&, const CompressionSettings&) {
            return CodecOutcome<Codec::Result>(error);
        });
        const ShortcutRun::Result result = ShortcutRun::run({file}, "web-webp", recorder.encoder());
        ASSERT_EQ(std::get<ShortcutRun::Run>(result).unreadable, QStringList{"a.png"});
        EXPECT_EQ(recorder.reason(file), QString::fromUtf8(reason));
        recorder.reset();
        EXPECT_EQ(recorder.reason(file), "Encoding the compressed image failed.") << "nothing recorded";
    }
}

}
