// The README's picture of the window is today's readme-window-dark proof: the scene drawn here
// through the snapshot run's own step, on no preferences of the user's, shows
// docs/tessary-window.png pixel for pixel. A change to the window's look fails this test until the
// picture is drawn afresh with `make readme-picture` (scripts/readme-picture) and committed.
#include "BrevixUI/Snapshot/SnapshotRun.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {

const QString readmeScene = QStringLiteral("readme-window-dark");
const QString readmePicture = QStringLiteral(TESSARY_SOURCE_DIR "/docs/tessary-window.png");

}

TEST(ReadmePicture, IsTheSnapshotRunsReadmeWindowDarkProof)
{
    QList<Snapshotter::Scene> scenes;
    for (const Snapshotter::Scene& scene : Snapshotter::proofScenes().scenes())
        if (scene.name == readmeScene)
            scenes.append(scene);
    ASSERT_EQ(scenes.size(), 1) << "the run has no scene " << readmeScene.toStdString();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QString written, failed;
    QTextStream out(&written), err(&failed);
    ASSERT_EQ(Snapshotter::run(folder.path(), scenes, folder.filePath("no-preferences.json"), out, err), 0)
        << failed.toStdString();
    const QString proof = folder.filePath(readmeScene + ".png");
    // Beside the other proofs, for a look at what the README would show.
    QDir().mkpath(QStringLiteral(TESSARY_PROOF_FOLDER));
    QFile::remove(QStringLiteral(TESSARY_PROOF_FOLDER "/readme-window-dark.png"));
    QFile::copy(proof, QStringLiteral(TESSARY_PROOF_FOLDER "/readme-window-dark.png"));

    const QImage drawn = QImage(proof).convertToFormat(QImage::Format_ARGB32);
    const QImage shown = QImage(readmePicture).convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(drawn.isNull());
    ASSERT_FALSE(shown.isNull()) << readmePicture.toStdString() << " cannot be read";
    const char* renew = "docs/tessary-window.png is not today's readme-window-dark proof: draw it afresh with "
                        "`make readme-picture` (scripts/readme-picture BUILD_DIR), look at it and commit it";
    ASSERT_EQ(shown.size(), drawn.size()) << renew;
    qsizetype differing = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(drawn.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(shown.constScanLine(y));
        for (int x = 0; x < drawn.width(); ++x)
            differing += a[x] != b[x];
    }
    EXPECT_EQ(differing, 0) << renew << " (" << differing << " pixels differ)";
}
