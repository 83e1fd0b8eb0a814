// The queue rows' design proof: the nine samples under its four switches, and its eight scenes
// rendered at 2x into the build folder's "proofs", to be opened and looked at.
#include "BrevixUI/PictureMarks/OwnSettingsMarkers.h"
#include "BrevixUI/QueueProof/QueueProof.h"
#include "BrevixUI/QueueRow/QueueRow.h"
#include "BrevixUI/Snapshot/ProofScene.h"
#include "BrevixUI/Snapshot/SnapshotRun.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {

// Collects the status words in sample order, so a position in the expected lists below is the
// index of a sample.
QStringList words(const QueueProofSwitches& switches)
{
    QStringList list;
    for (int i = 0; i < QueueProofRows::samples().size(); ++i)
        list << QueueProofRows::sampleRow(switches, i).status;
    return list;
}

}

TEST(QueueProof, StatusWordsUnderTheSwitches)
{
    // With the switches at their defaults all nine samples read Queued, even those that later turn
    // out skipped or unreadable.
    EXPECT_EQ(words({}), QStringList(9, "Queued"));
    // The second switch gives the samples their results: 4 is skipped, 5 unreadable, the rest
    // ready.
    EXPECT_EQ(words({false, true, false, false}),
              (QStringList{"Ready", "Ready", "Ready", "Ready", "Skipped", "Unreadable", "Ready", "Ready", "Ready"}));
    // The third switch turns Ready into Saved, or into Changed for samples 1 and 3. Skipped and
    // Unreadable stay, as there is no result to save.
    EXPECT_EQ(words({false, true, true, false}),
              (QStringList{"Saved", "Changed", "Saved", "Changed", "Skipped", "Unreadable", "Saved", "Saved", "Saved"}));
}

TEST(QueueProof, RowsCarryTheirSizesMarksSharingAndTags)
{
    const QueueProofSwitches off;
    for (int i = 0; i < 9; ++i) {
        const QueueRowValues row = QueueProofRows::sampleRow(off, i);
        // Before processing a row has neither a compressed size nor a mark.
        EXPECT_FALSE(row.compressedBytes);
        EXPECT_FALSE(row.mark);
        EXPECT_EQ(row.isSelected, i == 0);
        // The last three samples form one group of 3; the others count just themselves.
        EXPECT_EQ(row.sharedWith, i >= 6 ? 3 : 1) << i;
    }
    // All on but the third, so results, marks and the own settings tag show together.
    const QueueProofSwitches all{true, true, false, true};
    EXPECT_EQ(QueueProofRows::sampleRow(all, 0).compressedBytes, 1110000);
    // A skipped sample has a mark but no compressed size.
    EXPECT_FALSE(QueueProofRows::sampleRow(all, 4).compressedBytes);
    EXPECT_EQ(QueueProofRows::sampleRow(all, 5).mark->kind, FileMark::Kind::failed);
    EXPECT_EQ(QueueProofRows::sampleRow(all, 4).mark->kind, FileMark::Kind::skipped);
    const std::optional<FileMark> flatArt = QueueProofRows::sampleRow(all, 3).mark;
    EXPECT_EQ(flatArt->kind, FileMark::Kind::warning);
    EXPECT_EQ(flatArt->remedy, Remedy::useWebP());
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(QueueProofRows::sampleRow(all, i).hasOwnSettings, i == 1);
}

TEST(QueueProof, PageIsTheRowsWidthWithItsMarginsAndOneTagWhenAsked)
{
    // Keeps the proof apart from stored preferences; declared first so that it outlives the page.
    MemoryDefaultsStore store;
    QueueProof proof(store, {true, true, false, true});
    // 932 for the rows plus 24 at each side makes 980. The height is nine rows of 49, 441, with no
    // margin above or below.
    EXPECT_EQ(proof.sizeHint().width(), 932 + 2 * 24);
    EXPECT_EQ(proof.sizeHint().height(), 9 * 49);
    int tags = 0;
    // A row without own settings has a null tag, so the comparison adds 0 or 1.
    for (QueueRow* row : proof.rows())
        tags += row->ownTag() != nullptr;
    EXPECT_EQ(tags, 1);
    EXPECT_NE(proof.rows().at(1)->ownTag(), nullptr);
}

TEST(QueueProof, RendersTheEightQueueRowScenes)
{
    const QList<Snapshotter::Scene> scenes = Snapshotter::proofScenes().group(Snapshotter::SceneGroup::queueRows);
    QStringList names;
    for (const Snapshotter::Scene& scene : scenes)
        names << scene.name;
    // The order is checked too, not just the set of names.
    EXPECT_EQ(names, (QStringList{"queue-light", "queue-dark", "queue-dark-no-diagnosis", "queue-queued-light",
                                  "queue-queued-dark", "queue-changed-dark", "queue-own-light", "queue-own-dark"}));
    // The preferences file goes into a temporary folder that is deleted with this object.
    QTemporaryDir config;
    QString outText, errText;
    QTextStream out(&outText), err(&errText);
    const QString folder = TESSARY_PROOF_FOLDER;
    QDir().mkpath(folder);
    ASSERT_EQ(Snapshotter::run(folder, scenes, config.filePath("preferences.json"), out, err), 0)
        << errText.toStdString();
    for (const QString& name : names) {
        // A missing or unreadable file gives a null image of width 0, so the size checks also
        // prove that the scene was written.
        const QImage picture(folder + "/" + name + ".png");
        // At 2x the page of 980 by 441 becomes 1960 by 882 pixels.
        EXPECT_EQ(picture.width(), 2 * (932 + 2 * 24)) << name.toStdString();
        EXPECT_EQ(picture.height(), 2 * 9 * 49) << name.toStdString();
    }
}
