/*
 * Runs the sign-release script with a fresh key and feeds its output to the updater's own code, so
 * that the two cannot drift apart unnoticed. The order matters: openssl makes the key, the script
 * derives the public key from it and then signs a package, and the item it prints is wrapped in a
 * feed that UpdateFeed reads with that public key. Two further runs check that the script refuses
 * unsuitable input.
 */
#include "OrrinUpdates/UpdateFeed.h"
#include "OrrinUpdates/UpdateSignature.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Runs a program in the given folder, so the bare file names in the arguments resolve there, and
// returns what it printed. Failures are recorded without ending the test, since the fatal checks
// of gtest need a function that returns nothing.
QByteArray run(const QString& program, const QStringList& arguments, const QString& folder)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput();
}

// What the releaser's script prints is what the updater reads and verifies: the same manifest,
// signature scheme, base64 and feed attributes on both sides.
TEST(SignReleaseScript, ItsItemReadsAndItsSignatureVerifies)
{
    QTemporaryDir dir;
    const QString script = QStringLiteral(TESSARY_SOURCE_DIR "/scripts/sign-release");
    run("openssl", {"genpkey", "-algorithm", "ed25519", "-out", "key.pem"}, dir.path());
    const QByteArray payload = QByteArray("release & <notes> ").repeated(500);
    QFile file(dir.filePath("tessary_1.2_amd64.deb"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(payload);
    // Closing writes out what is still buffered; the script reads the file from another process.
    file.close();
    QFile notes(dir.filePath("notes.txt"));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    // The & and < have to be escaped by the script and come back unchanged from the reader.
    notes.write("Smaller files & <faster> saves.");
    notes.close();

    const auto key = UpdateSignature::decodeKey(QString::fromLatin1(run(script, {"--public-key", "key.pem"}, dir.path())));
    ASSERT_TRUE(key);
    const QByteArray item = run(script, {"key.pem", "tessary_1.2_amd64.deb", "https://127.0.0.1/tessary_1.2_amd64.deb", "58", "1.2 beta", "notes.txt"},
                                dir.path());
    const QByteArray document = "<rss version=\"2.0\" xmlns:tessary=\"urn:org.tessary:update-feed:1\"><channel>" + item + "</channel></rss>";
    const UpdateFeed::Reading reading = UpdateFeed::read(document, *key);
    // Fatal, because first() below needs a list that is not empty.
    ASSERT_EQ(reading.releases.size(), 1) << reading.error.toStdString() << reading.ignored.join('\n').toStdString();
    const UpdateFeed::Release& release = reading.releases.first();
    EXPECT_EQ(release.build, "58");
    EXPECT_EQ(release.shortVersion, "1.2 beta");
    EXPECT_EQ(release.notes, "Smaller files & <faster> saves.");
    EXPECT_EQ(release.length, payload.size());
    EXPECT_EQ(release.fileName, "tessary_1.2_amd64.deb");
    EXPECT_TRUE(release.date.isValid());
    // No value means no complaint: the file has the length and hash that were read from the feed.
    EXPECT_EQ(UpdateSignature::verifyFile(file.fileName(), release.length, release.sha256), std::nullopt);

    // A version or a file name the updater would refuse is refused when signing.
    ASSERT_TRUE(QFile::copy(file.fileName(), dir.filePath(".tessary_1.2_amd64.deb")));
    // Each case has one thing wrong: a control character in the version, then a leading dot in the
    // name. The copy above makes the dotted file exist, so the refusal is not about a file that
    // cannot be found.
    const std::pair<const char*, const char*> refusals[] = {{"tessary_1.2_amd64.deb", "1.2\x1b[2J"}, {".tessary_1.2_amd64.deb", "1.2"}};
    for (const auto& [name, version] : refusals) {
        QProcess refused;
        refused.setWorkingDirectory(dir.path());
        refused.start(script, {"key.pem", name, "https://127.0.0.1/t.deb", "58", version});
        ASSERT_TRUE(refused.waitForFinished(30000));
        EXPECT_NE(refused.exitCode(), 0) << name;
        EXPECT_TRUE(refused.readAllStandardOutput().isEmpty()) << name;
    }
}

}
