/*
 * Checks how pictures enter and leave the batch: by dropped files and folders, by paste, by
 * removal with its undo and redo, by cancelling, and by the buttons of a failure block. A test
 * calls model->pictures() and then polls with waitFor, because the batch and many notices change
 * only after the call has returned. What is set at once, such as the undo step of a removal, is
 * checked without waiting. Undo groups are closed by hand between steps, so that one undo takes
 * back one step. The picture files are written as needed under the fixture's dir.
 */
#include "AppModelFixture.h"
#include "BrevixUI/AppModel/AppModelUndo.h"
#include "BrevixUI/AppModel/AppModelPictures.h"

#include "Platform/Undo/UndoManager.h"

#include <QDir>

#include <array>
#include <atomic>

namespace {

class AppModelPicturesTest : public AppModelFixture
{
protected:
    // Built before the test body runs. A test that needs another engine or a fixed list of items
    // makes a second model of its own.
    std::unique_ptr<AppModel> model = liveModel();
    // Tests call undo, redo and closeTurnGroup on the manager itself, so the pointer from
    // undoing() must not be null here.
    UndoManager& undo() { return *model->undoing().undoManager(); }

    static QList<QUrl> urls(const QStringList& paths)
    {
        QList<QUrl> list;
        for (const QString& path : paths)
            list.append(QUrl::fromLocalFile(path));
        return list;
    }

    // Makes the parent folders first, since QFile does not create them, and closes the file on
    // return. The default content, 1200 letters j, is no real JPEG; tests still expect such files
    // in the batch, so adding one cannot depend on decoding it.
    QString write(const QString& relative, const QByteArray& bytes = QByteArray(1200, 'j'))
    {
        const QString path = dir.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path;
    }

    // Returns as soon as the count matches. Asking for a count the batch already has therefore
    // proves nothing about answers still on their way.
    bool batchHolds(qsizetype count)
    {
        return waitFor([&] { return model->snapshot().items.size() == count; });
    }

    QList<int> ids() const
    {
        QList<int> list;
        for (const BatchItem& item : model->snapshot().items)
            list.append(item.id);
        return list;
    }

    // Lets the engine's answers of this turn arrive and closes the turn's undo group.
    void settle()
    {
        // A failed ASSERT leaves only this helper; the calling test runs on.
        ASSERT_TRUE(finishes(model->engine()->publish()));
        // Two passes, so that work queued during the first has a chance to run before the group is
        // closed.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        undo().closeTurnGroup();
    }
};

TEST_F(AppModelPicturesTest, AnEmptyFolderIsNamedAndNothingReachesTheEngine)
{
    QDir().mkpath(dir.filePath("empty"));
    model->pictures().add(urls({dir.filePath("empty")}));
    EXPECT_TRUE(waitFor([&] { return model->notice() == "Folder added 0 images."; })) << "the walk ends off the main thread";
    settle();
    EXPECT_TRUE(model->snapshot().items.isEmpty());
    // One access is counted for the one folder, although no picture came out of it.
    EXPECT_EQ(model->access().openCount(), 1);
}

TEST_F(AppModelPicturesTest, FoldersAreWalkedAndWhatWasSkippedIsNamed)
{
    // Six files directly in "one" and six a level below "two" make the 12 of the notice, so the
    // walk has to enter subfolders.
    for (int i = 0; i < 6; ++i) {
        write(QStringLiteral("one/p%1.jpg").arg(i));
        write(QStringLiteral("two/deeper/q%1.jpg").arg(i));
    }
    write("two/notes.txt", "words");
    model->pictures().add(urls({dir.filePath("one"), dir.filePath("two")}));
    EXPECT_TRUE(waitFor([&] { return model->notice() == "Folders added 12 images · skipped notes.txt."; }));
    EXPECT_TRUE(batchHolds(12));
}

TEST_F(AppModelPicturesTest, TheSkippedListAndTheDuplicatesKeepThreeNamesAndCountTheRest)
{
    struct Case
    {
        QStringList names;
        QString notice;
    };
    // Three names is the limit: with three all are listed and no count follows, with four the last
    // becomes "and 1 more".
    const QList<Case> cases{
        {{"a.txt", "b.txt", "c.txt"}, "skipped a.txt, b.txt, c.txt."},
        {{"a.txt", "b.txt", "c.txt", "d.txt"}, "skipped a.txt, b.txt, c.txt and 1 more."},
    };
    for (const Case& c : cases) {
        QStringList paths;
        for (const QString& name : c.names)
            paths.append(write(name, "text"));
        model->pictures().add(urls(paths));
        // Waits for the exact text, so the notice left by the case before cannot pass for this
        // one.
        EXPECT_TRUE(waitFor([&] { return model->notice() == c.notice; })) << c.notice.toStdString();
    }

    const QStringList files{write("a.jpg"), write("b.jpg"), write("c.jpg"), write("d.jpg"), write("e.jpg")};
    model->pictures().add(urls(files));
    EXPECT_FALSE(model->notice().has_value() && model->notice()->startsWith("Folder")); // files only: no folder part
    // The five must be in the batch before the next add, which is meant to find them there as
    // duplicates.
    ASSERT_TRUE(batchHolds(5));
    // All five paths again: three are named and 5 - 3 = 2 are counted.
    model->pictures().add(urls(files));
    EXPECT_TRUE(waitFor([&] { return model->notice() == "Skipped 5 duplicates (a.jpg, b.jpg, c.jpg and 2 more)."; }));
    model->pictures().add(urls({files.first()}));
    EXPECT_TRUE(waitFor([&] { return model->notice() == "Skipped 1 duplicate (a.jpg)."; }));
    EXPECT_EQ(model->snapshot().items.size(), 5);
}

TEST_F(AppModelPicturesTest, PresetFilesAreSplitOffAndABrokenOneWarnsWithoutStoppingTheRest)
{
    // The mixed-case ending shows that presets are told from pictures without regard to case.
    const QString broken = write("broken.BrevixPreset", "not json at all");
    const QString picture = write("photo.jpg");

    model->pictures().add(urls({broken}));
    EXPECT_TRUE(waitFor([&] { return !dialogs->warnings.isEmpty(); }));
    EXPECT_EQ(dialogs->warnings, QStringList{"That isn’t a preset this app can read. It is not a preset file."});
    // A preset that cannot be read speaks through a warning dialog and leaves the notice empty.
    EXPECT_FALSE(model->notice());
    // Lets late answers in first; otherwise the batch could look empty merely because nothing had
    // arrived yet.
    settle();
    EXPECT_TRUE(model->snapshot().items.isEmpty());

    // A web address is ignored; the picture beside the preset is still added.
    model->pictures().add({QUrl("https://example.org/a.jpg"), QUrl::fromLocalFile(broken), QUrl::fromLocalFile(picture)});
    EXPECT_TRUE(waitFor([&] { return dialogs->warnings.size() == 2; }));
    EXPECT_TRUE(batchHolds(1));
    EXPECT_EQ(model->snapshot().items.first().fileName, "photo.jpg");
}

TEST_F(AppModelPicturesTest, PasteAddsCopiedFilesOrSaysWhyNot)
{
    pasteboard->copy({{PasteboardType::png, "pretend"}});
    model->pictures().pasteFromClipboard();
    // Read without waiting: a refused paste sets its notice before the call returns.
    EXPECT_EQ(model->notice(),
              "Copy the image FILE (Ctrl+C in the file manager). A pasted picture has no file to compress yet.");

    pasteboard->copy({{"public.utf8-plain-text", "words"}});
    model->pictures().pasteFromClipboard();
    EXPECT_EQ(model->notice(), "There is no image on the clipboard.");

    const QString a = write("a.jpg");
    const QString b = write("b.jpg");
    // A list as file managers copy it, with lines parted by CR LF. The web address in the middle
    // is dropped, and the files around it keep their order.
    pasteboard->copy({{PasteboardType::fileURL,
                       (QUrl::fromLocalFile(a).toString() + "\r\nhttps://example.org/x.jpg\r\n"
                        + QUrl::fromLocalFile(b).toString())
                           .toUtf8()}});
    model->pictures().pasteFromClipboard();
    ASSERT_TRUE(batchHolds(2));
    EXPECT_EQ(model->snapshot().items[0].fileName, "a.jpg");
    EXPECT_EQ(model->snapshot().items[1].fileName, "b.jpg");
}

TEST_F(AppModelPicturesTest, FileURLsTakesOnlyAListOfURLs)
{
    const QUrl a = QUrl::fromLocalFile("/tmp/a.jpg");
    const QUrl web("https://example.org/b.jpg");
    // Web addresses pass through here; it is add() that leaves them out.
    EXPECT_EQ(AppModelPictures::fileURLs({QVariant(a), QVariant(web)}), (QList<QUrl>{a, web}));
    // No URLs gives an empty list, which is a value and not the missing result below.
    EXPECT_EQ(AppModelPictures::fileURLs({}), QList<QUrl>{});
    // One string among the URLs voids the whole list, even though it looks like a path.
    EXPECT_FALSE(AppModelPictures::fileURLs({QVariant(a), QVariant(QStringLiteral("/tmp/b.jpg"))}));
}

TEST_F(AppModelPicturesTest, RemoveAndItsUndoAndRedoKeepTheId)
{
    model->pictures().add(urls({write("a.jpg"), write("b.jpg")}));
    ASSERT_TRUE(batchHolds(2));
    const int id = ids().first();

    // An id the batch does not hold must file no undo step.
    model->pictures().removeItem(4242);
    EXPECT_FALSE(model->undoing().canUndo());

    model->pictures().removeItem(id);
    EXPECT_TRUE(model->undoing().canUndo()); // at once, before the engine answers
    EXPECT_EQ(model->undoing().undoMenuTitle(), "Undo Remove");
    ASSERT_TRUE(waitFor([&] { return model->notice() == "Removed a.jpg."; }));
    ASSERT_TRUE(batchHolds(1));
    ASSERT_TRUE(model->pictures().lastRemoved());
    EXPECT_EQ(model->pictures().lastRemoved()->id, id);
    // Closes the removal's group, so that the undo below takes back this step alone.
    undo().closeTurnGroup();

    ASSERT_TRUE(undo().undo());
    // Undo clears the notice and lastRemoved at once, while the picture itself comes back later.
    EXPECT_FALSE(model->notice());
    EXPECT_FALSE(model->pictures().lastRemoved());
    ASSERT_TRUE(batchHolds(2));
    EXPECT_TRUE(ids().contains(id));

    // The redo has to remove the same id again, which works only because undo restored it under
    // that id.
    ASSERT_TRUE(undo().redo());
    ASSERT_TRUE(batchHolds(1));
    EXPECT_FALSE(ids().contains(id));
    EXPECT_TRUE(waitFor([&] { return model->notice() == "Removed a.jpg."; }));
}

TEST_F(AppModelPicturesTest, RemovingTheSelectionUndoesAndRedoesAsOneStep)
{
    model->pictures().add(urls({write("a.jpg"), write("b.jpg"), write("c.jpg"), write("d.jpg")}));
    ASSERT_TRUE(batchHolds(4));
    const QList<int> before = ids();

    // With an empty selection no undo step is filed; settle() makes sure a late one would show.
    model->pictures().removeSelected(); // nothing selected
    settle();
    EXPECT_FALSE(model->undoing().canUndo());

    model->setSelection({before[0], before[1], before[2]});
    model->pictures().removeSelected();
    ASSERT_TRUE(waitFor([&] { return model->notice() == "Removed 3 images."; }));
    EXPECT_TRUE(model->selection().isEmpty());
    // Three of four are removed, so only the last id is left.
    EXPECT_EQ(ids(), QList<int>{before[3]});
    undo().closeTurnGroup();

    ASSERT_TRUE(undo().undo());
    EXPECT_FALSE(model->notice());
    ASSERT_TRUE(batchHolds(4));
    const QList<int> after = ids();
    // Compared as sets: the order after this undo is left open here, while the Clear All test does
    // check it.
    EXPECT_EQ(QSet<int>(after.cbegin(), after.cend()), QSet<int>(before.cbegin(), before.cend()));

    ASSERT_TRUE(undo().redo());
    EXPECT_TRUE(model->undoing().canUndo()); // filed inside the redo, not when the engine answers
    ASSERT_TRUE(waitFor([&] { return model->notice() == "Removed 3 images."; }));
    ASSERT_TRUE(batchHolds(1));
    undo().closeTurnGroup();

    // Undo once more, and the redo must still be there after the engine's answers came back.
    ASSERT_TRUE(undo().undo());
    ASSERT_TRUE(batchHolds(4));
    // An undo step filed late, by an engine answer, would empty the redo list, so the answers are
    // let in before the check.
    settle();
    EXPECT_TRUE(undo().canRedo());
}

TEST_F(AppModelPicturesTest, ClearAllAndItsUndoRestoreOrderAndIds)
{
    // Clearing an empty batch leaves nothing to undo.
    model->pictures().clearAll();
    EXPECT_FALSE(model->undoing().canUndo());

    QStringList files;
    // Two digits make name order equal adding order: p02 comes before p10.
    for (int i = 0; i < 24; ++i)
        files.append(write(QStringLiteral("p%1.jpg").arg(i, 2, 10, QLatin1Char('0'))));
    model->pictures().add(urls(files));
    ASSERT_TRUE(batchHolds(24));
    const QList<int> before = ids();

    model->pictures().clearAll();
    // lastCleared is filled inside the call, before the engine has emptied the batch.
    EXPECT_EQ(model->pictures().lastCleared().size(), 24);
    EXPECT_TRUE(model->undoing().canUndo());
    ASSERT_TRUE(waitFor([&] { return model->notice() == "Cleared 24 images."; }));
    ASSERT_TRUE(batchHolds(0));
    undo().closeTurnGroup();

    ASSERT_TRUE(undo().undo());
    EXPECT_FALSE(model->notice());
    EXPECT_TRUE(model->pictures().lastCleared().isEmpty());
    ASSERT_TRUE(batchHolds(24));
    // Comparing the whole lists checks both the ids and their order.
    EXPECT_EQ(ids(), before);

    ASSERT_TRUE(undo().redo());
    ASSERT_TRUE(batchHolds(0));
}

TEST_F(AppModelPicturesTest, CancelStopsTheWorkAndKeepsThePictures)
{
    // Compression on drop is switched off so that both pictures are still waiting when the cancel
    // comes.
    ASSERT_TRUE(finishes(model->engine()->setCompressesOnDrop(false)));
    model->pictures().add(urls({write("a.jpg"), write("b.jpg")}));
    ASSERT_TRUE(batchHolds(2));
    ASSERT_TRUE(finishes(model->pictures().cancelCompression()));
    // The size is tested too, since all_of is true for an empty list and a lost batch would pass.
    EXPECT_TRUE(waitFor([&] {
        const QList<BatchItem>& items = model->snapshot().items;
        return items.size() == 2 && std::all_of(items.cbegin(), items.cend(), [](const BatchItem& item) {
                   return item.status.is(ItemStatus::Kind::cancelled);
               });
    }));
}

TEST_F(AppModelPicturesTest, TheFocusedPictureAndTheFirstTroubleLookOnlyAtTheBatch)
{
    const QString present = write("here.jpg");
    auto picture = [](int id, const QString& source, const QString& name, const ItemStatus& status) {
        BatchItem item;
        item.id = id;
        item.sourceURL = source;
        item.fileName = name;
        item.status = status;
        return item;
    };
    const BatchItem ok = picture(1, present, "ok.jpg", ItemStatus::ready());
    // This file is never written, so its source is missing on disk.
    const BatchItem gone = picture(2, dir.filePath("gone.jpg"), "gone.jpg", ItemStatus::failed("No such file"));
    // Its source is missing as well, so the noRoom result below shows that the write problem
    // counts before the absent file.
    BatchItem full = picture(3, dir.filePath("gone too.jpg"), "full.jpg", ItemStatus::failed("No room"));
    full.writeProblem = WriteProblem::outOfSpace;
    // This source exists, as does the next one's; only the kind of failure tells "unreadable" from
    // "uncompressed".
    const BatchItem unreadable = picture(4, present, "here.jpg", ItemStatus::failed("Broken"));
    const BatchItem uncompressed = picture(5, present, "here.jpg", ItemStatus::failedInEncoding("No encoder"));

    // Builds a model straight from a list of items, with no engine passed in, so the statuses stay
    // as given.
    auto given = [&](const QList<BatchItem>& items) {
        return std::make_unique<AppModel>(items, CompressionSettings(), QList<CustomPreset>{}, watchStore,
                                          QList<SavedWatermark>{}, false, services());
    };

    auto looking = given({ok, gone});
    EXPECT_FALSE(looking->focusedPictureID());
    looking->setPreviewItemID(1);
    // The picture being cropped goes before the previewed one, but only if the batch holds it: 99
    // falls back to 1, while 2 wins below.
    looking->setCroppingItemID(99); // no longer in the batch
    EXPECT_EQ(looking->focusedPictureID(), 1);
    looking->setCroppingItemID(2);
    EXPECT_EQ(looking->focusedPictureID(), 2);
    EXPECT_EQ(looking->item(2)->fileName, "gone.jpg");
    EXPECT_FALSE(looking->item(99));

    EXPECT_EQ(looking->pictures().itemTrouble(), (ItemTrouble{ItemTrouble::Kind::missing, "gone.jpg", "No such file"}));
    // The first trouble in batch order is reported, so "full" hides "gone" after it.
    EXPECT_EQ(given({ok, full, gone})->pictures().itemTrouble(),
              (ItemTrouble{ItemTrouble::Kind::noRoom, "full.jpg", "No room"}));
    EXPECT_EQ(given({unreadable})->pictures().itemTrouble(),
              (ItemTrouble{ItemTrouble::Kind::unreadable, "here.jpg", "Broken"}));
    EXPECT_EQ(given({uncompressed})->pictures().itemTrouble(),
              (ItemTrouble{ItemTrouble::Kind::uncompressed, "here.jpg", "No encoder"}));
    EXPECT_FALSE(given({ok})->pictures().itemTrouble());
}

// A failure block speaks of one picture, and its buttons act on that picture alone, never on the
// first failed picture of the batch.
TEST_F(AppModelPicturesTest, AFailureBlocksButtonsActOnlyOnThePictureItIsDrawnOver)
{
    // Counts each source's encodes (on the engine's threads).
    auto encodes = std::make_shared<std::array<std::atomic<int>, 2>>();
    CompressionEngine::Options options = engineOptions();
    // Wraps the fixture's encoder: a source ending in bad-0.jpg or bad-1.jpg raises its own
    // counter, any other passes uncounted. The lambda shares ownership of the counters, so they
    // live as long as the encoder does.
    options.encoder = [inner = fastEncoder(), encodes](const QString& source, auto&&... rest) {
        for (int i = 0; i < 2; ++i)
            if (source.endsWith(QStringLiteral("bad-%1.jpg").arg(i)))
                ++(*encodes)[size_t(i)];
        return inner(source, rest...);
    };
    auto live = liveModel({QStringLiteral("tessary")}, CompressionSettings(),
                          std::make_shared<CompressionEngine>(CompressionSettings(), options));
    const QStringList bad = pictures(2, QStringLiteral("bad"));
    ASSERT_TRUE(runBatch(*live, bad + pictures(1)));
    const auto idOf = [&](const QString& path) {
        for (const BatchItem& item : live->snapshot().items)
            if (item.sourceURL == path)
                return item.id;
        // Stands for a path that is not in the batch; the check below relies on ids being zero or
        // more.
        return -1;
    };
    const int first = idOf(bad[0]), second = idOf(bad[1]);
    ASSERT_TRUE(live->snapshot().items.size() == 3 && first >= 0 && second >= 0);
    // The block is over the second failure while the first comes earlier, so an action that took
    // the first failed picture would be caught.
    live->setPreviewItemID(second);

    live->pictures().performBlockAction(Trouble::Action::showInFinder, second);
    EXPECT_EQ(reveal->calls.last(), QStringList{bad[1]});

    // Counts are taken after the first run, so the checks below measure only what the retry adds.
    const int firstEncodes = (*encodes)[0], secondEncodes = (*encodes)[1];
    live->pictures().performBlockAction(Trouble::Action::tryAgain, second);
    ASSERT_TRUE(waitFor([&] { return (*encodes)[1] == secondEncodes + 1; }));
    // Waiting for idle gives a wrong retry of the first picture time to be counted.
    ASSERT_TRUE(finishes(live->engine()->waitUntilIdle()));
    EXPECT_EQ((*encodes)[0], firstEncodes) << "the other failed picture was tried again too";

    live->pictures().performBlockAction(Trouble::Action::removeFromQueue, second);
    ASSERT_TRUE(waitFor([&] { return live->snapshot().items.size() == 2; }));
    EXPECT_EQ(idOf(bad[0]), first);
    EXPECT_EQ(live->undoing().undoMenuTitle(), "Undo Remove");
    // The picture has gone, its block with it: a late press does nothing.
    const qsizetype reveals = reveal->calls.size();
    for (const Trouble::Action action : {Trouble::Action::removeFromQueue, Trouble::Action::locate, Trouble::Action::showInFinder})
        live->pictures().performBlockAction(action, second);
    EXPECT_EQ(reveal->calls.size(), reveals);
    EXPECT_EQ(live->openPanelRequests(), 0);
    EXPECT_EQ(idOf(bad[0]), first);

    // Locate asks for the open panel and also takes the failed picture out, so the two left become
    // one.
    live->pictures().performBlockAction(Trouble::Action::locate, first);
    EXPECT_EQ(live->openPanelRequests(), 1);
    EXPECT_TRUE(waitFor([&] { return live->snapshot().items.size() == 1; }));
}

} // namespace
