/*
 * Checks renaming from the model to the engine and back: one picture, a rule applied to the
 * selection, undo and redo, the preview of output names and the Return key. Tests that change
 * names run a real batch and wait for the new names to show up in a snapshot, because the engine
 * answers later than the call returns. The undo entry is there at once, before that answer. The
 * preview and Return tests use models built from fixed items and need no batch.
 */
#include "QueueItems.h"

#include "BrevixUI/AppModel/AppModelRename.h"
#include "BrevixUI/AppModel/AppModelSelection.h"
#include "BrevixUI/AppModel/AppModelUndo.h"
#include "BrevixCore/Settings/OutputRows.h"
#include "Platform/Undo/UndoManager.h"

#include <QSignalSpy>

using namespace QueueItems;

namespace {

// Fields other than the style and the affix keep their defaults.
NamingRule rule(NamingRule::Style style, const QString& affix = {})
{
    NamingRule made;
    made.style = style;
    made.affix = affix;
    return made;
}

class AppModelRenameTest : public QueueFixture
{
protected:
    std::unique_ptr<AppModel> model = liveModel();

    // Two pictures of the real engine, "IMG-0.jpg" and "IMG-1.jpg"; the first named "C" when asked.
    QList<int> twoPictures(bool firstNamedC)
    {
        // EXPECT, because a failing ASSERT returns without a value and would not compile in a
        // function that returns a list.
        EXPECT_TRUE(runBatch(*model, pictures(2, QStringLiteral("IMG"))));
        const QList<int> batch = ids(model->snapshot().items);
        if (firstNamedC) {
            // Named through the engine directly, past the model's renaming, so no undo entry is
            // filed and tests start with nothing to undo.
            finishes(model->engine()->rename(batch[0], QStringLiteral("C")));
            EXPECT_TRUE(namesAre({"C", std::nullopt}));
        }
        return batch;
    }

    // Waits until the custom names equal the given list in length and batch order; nullopt stands
    // for a picture without a name of its own.
    bool namesAre(const QList<std::optional<QString>>& names)
    {
        return waitFor([&] {
            QList<std::optional<QString>> now;
            for (const BatchItem& item : model->snapshot().items)
                now.append(item.customName);
            return now == names;
        });
    }

    UndoManager& undo() { return *model->undoing().undoManager(); }
};

TEST_F(AppModelRenameTest, AnUnchangedNameFilesNothingAndAnEmptyOneClearsTheName)
{
    const QList<int> batch = twoPictures(true);
    // Three calls with nothing to change: the name it already has, no name where there is none,
    // and an id outside the batch. An undo entry for one of them would give the user a step that
    // does nothing.
    model->renaming().renameItem(batch[0], QStringLiteral("C"));
    model->renaming().renameItem(batch[1], std::nullopt);
    model->renaming().renameItem(999, QStringLiteral("gone"));
    EXPECT_FALSE(model->undoing().canUndo());

    // An empty string is stored as no name at all, so the snapshot holds nullopt and not an empty
    // text.
    model->renaming().renameItem(batch[0], QString());
    EXPECT_EQ(model->undoing().undoMenuTitle(), "Undo Rename");
    EXPECT_TRUE(namesAre({std::nullopt, std::nullopt}));
    ASSERT_TRUE(undo().undo());
    EXPECT_TRUE(namesAre({"C", std::nullopt}));
    ASSERT_TRUE(undo().redo());
    EXPECT_TRUE(namesAre({std::nullopt, std::nullopt}));
}

TEST_F(AppModelRenameTest, ASpacesOnlyNameGoesBackToTheRule)
{
    const QList<int> batch = twoPictures(true);
    // Blank text is treated like empty text and is not kept as a name.
    model->renaming().renameItem(batch[0], QStringLiteral("  \t"));
    EXPECT_TRUE(namesAre({std::nullopt, std::nullopt}));
}

TEST_F(AppModelRenameTest, ASuffixRuleRenamesTheSelectionAndOneUndoRestoresBoth)
{
    const QList<int> batch = twoPictures(true);
    model->selecting().toggleSelection(batch[0]);
    model->selecting().toggleSelection(batch[1]);
    // The suffix goes on the name each picture has now: C becomes CA, and the unnamed one starts
    // from its source, so IMG-1 becomes IMG-1A. Both changes share one undo entry.
    model->renaming().renameSelected(rule(NamingRule::Style::suffix, "A"));
    EXPECT_TRUE(model->undoing().canUndo()); // before the engine answers
    EXPECT_TRUE(namesAre({"CA", "IMG-1A"}));
    EXPECT_TRUE(waitFor([&] { return model->notice() == "Renamed 2 files."; }));

    ASSERT_TRUE(undo().undo());
    EXPECT_TRUE(namesAre({"C", std::nullopt}));
    ASSERT_TRUE(undo().redo());
    EXPECT_TRUE(namesAre({"CA", "IMG-1A"}));
}

TEST_F(AppModelRenameTest, TheOriginalStyleClearsNamesAndStillCountsThem)
{
    const QList<int> batch = twoPictures(true);
    model->selecting().toggleSelection(batch[0]);
    // This style removes the custom name instead of writing the source's name into it, and the
    // notice still counts the picture.
    model->renaming().renameSelected(rule(NamingRule::Style::original));
    EXPECT_TRUE(namesAre({std::nullopt, std::nullopt}));
    EXPECT_TRUE(waitFor([&] { return model->notice() == "Renamed 1 file."; }));
}

TEST_F(AppModelRenameTest, NothingSelectedRenamesNothing)
{
    twoPictures(false);
    model->renaming().renameSelected(rule(NamingRule::Style::suffix, "A"));
    EXPECT_FALSE(model->undoing().canUndo());
    // The preview follows the selection too: two pictures in the batch, none ticked, no names.
    EXPECT_TRUE(model->renaming().outputNamesPreview(rule(NamingRule::Style::suffix, "A"), 3).isEmpty());
}

TEST_F(AppModelRenameTest, PreviewNamesEachSelectedPictureInTheBatchFormat)
{
    BatchItem named = item(2, "IMG_1.jpg");
    named.customName = QStringLiteral("C");
    const auto preview = modelOf({item(1, "a.png"), named, item(3, "b.heic"), item(4, "z.jpg")});
    preview->editSettings([](CompressionSettings& s) { s.format = OutputFormat::webp; });
    for (int id : {1, 2, 3, 4})
        preview->selecting().toggleSelection(id);
    // The second argument caps the list, so the fourth ticked picture is left out. The ending
    // comes from the batch format, not the source: a.png gives aA.webp.
    EXPECT_EQ(preview->renaming().outputNamesPreview(rule(NamingRule::Style::suffix, "A"), 3),
              (QStringList{"aA.webp", "CA.webp", "bA.webp"}));
    EXPECT_EQ(preview->renaming().outputNamesPreview(rule(NamingRule::Style::prefix, "x-"), 1),
              (QStringList{"x-a.webp"}));
}

TEST_F(AppModelRenameTest, PreviewShowsTypedNamesAsTheSaveWillWriteThem)
{
    BatchItem dotted = item(1, "a.jpg");
    dotted.customName = QStringLiteral("..hidden");
    BatchItem slashed = item(2, "b.jpg");
    slashed.customName = QStringLiteral("up/down");
    BatchItem dots = item(3, "c.jpg");
    dots.customName = QStringLiteral("...");
    const auto preview = modelOf({dotted, slashed, dots});
    for (int id : {1, 2, 3})
        preview->selecting().toggleSelection(id);
    // With an empty affix only the cleaning of the typed names shows: leading dots go, a slash
    // becomes a colon, and a name made of dots alone falls back to "image".
    EXPECT_EQ(preview->renaming().outputNamesPreview(rule(NamingRule::Style::suffix), 3),
              (QStringList{"hidden.jpg", "up:down.jpg", "image.jpg"}));
    // The original style goes by the source names, so the typed ones play no part.
    EXPECT_EQ(preview->renaming().outputNamesPreview(rule(NamingRule::Style::original), 3),
              (QStringList{"a.jpg", "b.jpg", "c.jpg"}));
}

TEST_F(AppModelRenameTest, PreviewWithOutputRowsNamesOneFilePerTickedRow)
{
    const auto preview = modelOf({item(1, "photo.jpg")});
    preview->editSettings([](CompressionSettings& s) { s.outputs = OutputRows::starters(); });
    preview->selecting().toggleSelection(1);
    // The rows' own endings, not the rule's affix; the unticked Thumbnail has no file.
    EXPECT_EQ(preview->renaming().outputNamesPreview(rule(NamingRule::Style::suffix, "A"), 3),
              (QStringList{"photo-full.jpg", "photo-web.jpg"}));
    // With a folder for each row the folders tell the files apart, and the rule's affix applies:
    // photo becomes x-photo in both.
    preview->editSettings([](CompressionSettings& s) { s.saveInto = SaveLayout::folderEach; });
    EXPECT_EQ(preview->renaming().outputNamesPreview(rule(NamingRule::Style::prefix, "x-"), 3),
              (QStringList{"Full size/x-photo.jpg", "Web/x-photo.jpg"}));
}

TEST_F(AppModelRenameTest, ReturnRenamesTheOneSelectedPictureInTheList)
{
    const auto queue = modelOf({item(1, "a.jpg"), item(2, "b.jpg")});
    QSignalSpy requested(&queue->renaming(), &AppModelRename::renameRequestIDChanged);
    queue->selecting().toggleSelection(1);
    // The first argument tells whether the list is showing, the second whether the rename bar is
    // open. Each refusal below breaks one condition, and none of them may signal.
    EXPECT_FALSE(queue->renaming().requestRenameOnReturn(false, false)); // the grid
    EXPECT_FALSE(queue->renaming().requestRenameOnReturn(true, true));   // the rename bar is open
    queue->setPreviewItemID(1);
    EXPECT_FALSE(queue->renaming().requestRenameOnReturn(true, false));
    queue->setPreviewItemID(std::nullopt);
    queue->selecting().toggleSelection(2);
    EXPECT_FALSE(queue->renaming().requestRenameOnReturn(true, false)); // two selected
    EXPECT_EQ(requested.count(), 0);

    queue->selecting().toggleSelection(1);
    EXPECT_TRUE(queue->renaming().requestRenameOnReturn(true, false));
    EXPECT_TRUE(queue->renaming().requestRenameOnReturn(true, false));
    // The request holds the picture's id and is not a counter: both presses set 2, so only the
    // first one signals a change.
    EXPECT_EQ(queue->renaming().renameRequestID(), 2);
    EXPECT_EQ(requested.count(), 1);
}

} // namespace
