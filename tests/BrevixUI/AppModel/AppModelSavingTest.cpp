/*
 * These tests press the save side of the app model and check which action it offers, when it asks
 * for a folder, what reaches the disk, and which notice, trouble or preference is left behind.
 * Checks of wording and choice use models built by given() from ready-made pictures, while tests
 * that compress or write files use liveModel(), whose results arrive later and so are awaited with
 * waitFor. Test and model share the fixture's stores and recorders, so watch folders are stored
 * before the model is built, and panel answers are queued before the call that needs them.
 */
#include "AppModelFixture.h"

#include "BrevixUI/AppModel/AppModelSaving.h"
#include "BrevixUI/AppModel/AppModelUndo.h"
#include "BrevixUI/AppModel/AppModelSettings.h"
#include "BrevixUI/AppModel/AppModelMeasuring.h"
#include "BrevixUI/Preferences/RecentDestinations.h"

#include <QDir>
#include <QUuid>

namespace {

class AppModelSavingTest : public AppModelFixture
{
protected:
    // Both names come from the id, so id 2 gives /pictures/p2.jpg, which later path checks rely
    // on. No file is created there, so these pictures suit only tests that neither compress nor
    // write.
    static BatchItem picture(int id, const ItemStatus& status)
    {
        BatchItem item;
        item.id = id;
        item.sourceURL = QStringLiteral("/pictures/p%1.jpg").arg(id);
        item.fileName = QStringLiteral("p%1.jpg").arg(id);
        item.status = status;
        return item;
    }

    // The selection is set after construction because the constructor takes none. Ids in it should
    // belong to the items given.
    std::unique_ptr<AppModel> given(const QList<BatchItem>& items, const QSet<int>& selection = {})
    {
        auto model = std::make_unique<AppModel>(items, CompressionSettings(), QList<CustomPreset>{}, watchStore,
                                                QList<SavedWatermark>{}, false, services());
        model->setSelection(selection);
        return model;
    }
};

// Captures the lines of one logging category while alive.
class LogCapture
{
public:
    // Qt takes a plain function pointer as handler, so the lambda cannot capture anything and
    // finds its object through s_capture. That is why the pointer is set before the handler is
    // installed, and why only one capture may be alive at a time.
    explicit LogCapture(const char* category) : m_category(category)
    {
        s_capture = this;
        m_previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext& context, const QString& text) {
            // The category can be null, and it is compared by content, not by address. Messages of
            // other categories are dropped while the capture lives, since nothing is passed on to
            // the previous handler.
            if (s_capture && context.category && QByteArray(context.category) == s_capture->m_category)
                s_capture->lines.append(text);
        });
    }
    ~LogCapture()
    {
        // The old handler goes back first, so the capturing one is no longer installed when its
        // pointer is cleared.
        qInstallMessageHandler(m_previous);
        s_capture = nullptr;
    }
    QStringList lines;

private:
    static inline LogCapture* s_capture = nullptr;
    QByteArray m_category;
    QtMessageHandler m_previous = nullptr;
};

// Each case gives a batch and a selection and expects one action. Queued and cancelled pictures
// count as work to compress, and one of them is enough to put compressing ahead of saving:
// cancelled plus ready gives compress(1), not save(1). Failed and saved pictures count for
// neither, which leaves nothing() and the bare title "Save". With a selection only the ticked
// pictures count, so the queued picture 1 does not stop save(2) for 2 and 3.
TEST_F(AppModelSavingTest, TheActionAndItsTitlesFollowTheScopeAndTheStatuses)
{
    const ItemStatus queued = ItemStatus::queued();
    const ItemStatus ready = ItemStatus::ready();
    const ItemStatus saved = ItemStatus::saved();
    const ItemStatus failed = ItemStatus::failed("Broken");
    struct Case
    {
        QList<BatchItem> items;
        QSet<int> selection;
        // The second argument tells whether the action is limited to the selection, and it turns
        // "images" into "selected" in the title.
        AppModel::PrimaryAction action;
        QString title;
        // Unlike the title, the spoken form carries the count and has a singular, as in "Compress
        // 1 image".
        QString spoken;
    };
    const QList<Case> cases{
        {{picture(1, queued)}, {}, AppModel::PrimaryAction::compress(1, false), "Compress images", "Compress 1 image"},
        {{picture(1, queued), picture(2, ready), picture(3, ready)},
         {2, 3},
         AppModel::PrimaryAction::save(2, true),
         "Save selected",
         "Save 2 images"},
        {{picture(1, ItemStatus::cancelled()), picture(2, ready)},
         {},
         AppModel::PrimaryAction::compress(1, false),
         "Compress images",
         "Compress 1 image"},
        {{picture(1, queued), picture(2, queued)}, {1, 2}, AppModel::PrimaryAction::compress(2, true), "Compress selected",
         "Compress 2 images"},
        {{picture(1, ready), picture(2, ready)}, {}, AppModel::PrimaryAction::save(2, false), "Save images", "Save 2 images"},
        {{picture(1, failed), picture(2, saved)}, {}, AppModel::PrimaryAction::nothing(), "Save", "Save"},
        {{}, {}, AppModel::PrimaryAction::nothing(), "Save", "Save"},
    };
    for (const Case& c : cases) {
        const auto model = given(c.items, c.selection);
        EXPECT_EQ(model->saving().primaryAction(), c.action) << c.title.toStdString();
        EXPECT_EQ(model->saving().primaryActionTitle(), c.title);
        EXPECT_EQ(model->saving().primaryActionSpokenTitle(), c.spoken);
    }

    // A saved picture whose name the rule now changes is saved again (renamed).
    auto renaming = given({picture(1, saved), picture(2, saved)});
    // Both pictures are saved, but only the one listed in renamePending counts, so the action is
    // save(1) and not save(2) or nothing().
    renaming->editSnapshot([](BatchSnapshot& snapshot) { snapshot.renamePending = {2}; });
    EXPECT_EQ(renaming->saving().primaryAction(), AppModel::PrimaryAction::save(1, false));
}

// The reason depends on what the batch holds: no pictures at all, pictures of which none was
// compressed, or pictures that are all saved. Failed pictures fall in the second group, so the
// user is told to compress and not that everything is saved.
TEST_F(AppModelSavingTest, APressWithNothingToDoSaysWhy)
{
    struct Case
    {
        QList<BatchItem> items;
        QString notice;
    };
    const QList<Case> cases{
        {{}, "Nothing to do. Drop some images first."},
        {{picture(1, ItemStatus::failed("Broken")), picture(2, ItemStatus::failed("Broken"))},
         "Nothing to do. Compress some images first."},
        {{picture(1, ItemStatus::saved())}, "Everything is already saved."},
    };
    for (const Case& c : cases) {
        const auto model = given(c.items);
        model->saving().performPrimaryAction();
        EXPECT_EQ(model->notice(), c.notice);
    }
}

TEST_F(AppModelSavingTest, APressLogsOneLineThenQueuesAndForgetsWhatWasOnlyLookedAt)
{
    std::unique_ptr<AppModel> model = liveModel();
    // With compressing on drop turned off, the added pictures stay queued until the press.
    // Otherwise they could be under way or ready by then, and the logged statuses would vary from
    // run to run.
    ASSERT_TRUE(finishes(model->engine()->setCompressesOnDrop(false)));
    ASSERT_EQ(resultOf(model->engine()->add(pictures(3))), QStringList{});
    ASSERT_TRUE(waitFor([&] { return model->snapshot().items.size() == 3; }));
    // These two lines set up state that the press has to clear: pictures marked as only looked at,
    // and a settings change still in progress.
    model->measuring().setLookedAtOnly({1, 2});
    model->settingsEditing().setIsAdjusting(true);

    LogCapture log("primary-action");
    model->saving().performPrimaryAction();
    // The line is read straight after the press without waiting, so it must be written inside the
    // call. It shows the state before the work starts: all three still queued, and scope 0 because
    // nothing is ticked.
    EXPECT_EQ(log.lines, QStringList{"primary action: compress(3, scoped: false) · scope 0 · items 3 · ready 0 · "
                                     "saved 0 · statuses queued,queued,queued"});
    EXPECT_FALSE(model->settingsEditing().isAdjusting());
    EXPECT_TRUE(model->measuring().lookedAtOnly().isEmpty());
    // Only the compressing itself is awaited, since the two flags above are already cleared when
    // the press returns.
    EXPECT_TRUE(waitFor([&] { return model->snapshot().readyCount() == 3; }));
    EXPECT_FALSE(model->notice());
}

// The press only schedules the save. Two pictures are ticked at the press and one when the save
// runs, and the single file written shows that the later selection counts.
TEST_F(AppModelSavingTest, TheDeferredSaveReadsTheScopeAgainAndReportsWhatWasWritten)
{
    std::unique_ptr<AppModel> model = liveModel();
    ASSERT_TRUE(runBatch(*model, pictures(3)));
    const QString out = dir.filePath("out");
    QDir().mkpath(out);
    int asked = 0;
    // This chooser stands in for the folder panel, and its counter shows when and how often the
    // model asks. It captures locals by reference, so the save must finish before the test
    // returns.
    model->saving().setChooseDestination([&] {
        ++asked;
        return std::optional<QString>(out);
    });
    const int first = model->snapshot().items[0].id;
    const int second = model->snapshot().items[1].id;
    model->setSelection({first, second});
    EXPECT_EQ(model->saving().primaryActionTitle(), "Save selected");

    model->saving().performPrimaryAction();
    EXPECT_EQ(asked, 0); // not inside the press
    // No events have run since the press, so this change still comes before the deferred save
    // reads its scope.
    model->setSelection({first});
    ASSERT_TRUE(waitFor([&] { return model->notice() == "Saved 1 file."; }));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(QDir(out).entryList(QDir::Files).size(), 1);
    ASSERT_EQ(model->history().load().size(), 1);
    // The history keeps the folder's name, not its full path.
    EXPECT_EQ(model->history().load().first().destination, "out");
}

// Three further saves are tried while the first is under way: one from inside the chooser, one for
// all and one for a selection. All are ignored, which the single question, the single notice for 2
// files and the single history entry prove together.
TEST_F(AppModelSavingTest, ASaveWhileOneRunsStartsNothing)
{
    std::unique_ptr<AppModel> model = liveModel();
    ASSERT_TRUE(runBatch(*model, pictures(2)));
    const QString out = dir.filePath("out");
    QDir().mkpath(out);
    int asked = 0;
    model->saving().setChooseDestination([&] {
        ++asked;
        // Pressed again while the folder panel is open.
        model->saving().saveAll();
        return std::optional<QString>(out);
    });
    // Unlike performPrimaryAction(), saveAll() asks for the folder inside the call. The nested
    // saveAll() in the chooser therefore runs before this line returns, and would recurse without
    // end if the saving flag were set only after the answer.
    model->saving().saveAll();
    EXPECT_TRUE(model->saving().isSaving());
    model->saving().saveAll(); // while the engine writes
    model->saving().saveSelected({model->snapshot().items[0].id});
    ASSERT_TRUE(waitFor([&] { return !model->saving().isSaving(); }));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(model->notice(), "Saved 2 files.");
    EXPECT_EQ(model->history().load().size(), 1);

    // A cancelled panel ends the save too.
    ASSERT_TRUE(runBatch(*model, pictures(3).mid(2)));
    model->saving().setChooseDestination([] { return std::optional<QString>(); });
    model->saving().saveAll();
    // The flag has to drop on a cancelled panel as well, because while it is set every later save
    // would be ignored.
    EXPECT_FALSE(model->saving().isSaving());
}

// The chosen folder is not the watched one but a folder inside it, which is refused too. The
// notice names the watch folder, "Inbox", and not the "sub" that was picked.
TEST_F(AppModelSavingTest, AWatchedDestinationIsRefusedAndNothingIsSaved)
{
    const QString inbox = dir.filePath("Inbox");
    QDir().mkpath(inbox + "/sub");
    QDir().mkpath(dir.filePath("Done"));
    WatchFolder watch;
    watch.id = QUuid::createUuid();
    watch.folder = inbox;
    watch.destination = dir.filePath("Done");
    watchStore->save({watch});

    std::unique_ptr<AppModel> model = liveModel();
    ASSERT_TRUE(runBatch(*model, pictures(1)));
    model->saving().setChooseDestination([&] { return std::optional<QString>(inbox + "/sub"); });
    model->saving().saveAll();
    EXPECT_EQ(model->notice(),
              "“Inbox” is a watch folder, so anything saved there would be compressed again. Pick somewhere else.");
    // An absence is checked next, so the engine is made to answer once and pending events are run
    // first. A save that had been started after all gets a chance to show itself.
    ASSERT_TRUE(finishes(model->engine()->publish()));
    QCoreApplication::processEvents();
    EXPECT_TRUE(QDir(inbox + "/sub").isEmpty());
    EXPECT_TRUE(model->history().load().isEmpty());

    model->saving().saveSelected({});
    EXPECT_EQ(model->notice(), "Nothing selected to save.");
    model->saving().setChooseDestination([] { return std::optional<QString>(); });
    // The old notice is cleared by hand, so the check below proves that a cancelled panel posts
    // nothing of its own.
    model->post(std::nullopt);
    model->saving().saveAll(); // the panel was cancelled: nothing at all
    EXPECT_FALSE(model->notice());
}

// reportSave() is given finished outcomes directly, so no disk has to be full or read-only. The
// notice lists what went well, joined by middle dots, and the trouble describes the failures.
// Either can be absent.
TEST_F(AppModelSavingTest, TheReportOfASaveNamesWhatHappenedAndRaisesTrouble)
{
    auto failure = [](WriteProblem problem) {
        // The trouble shows only the last part of this path, "Shared".
        return SaveOutcome::Failure{"a.jpg", "/home/me/Shared", "Read-only file system", problem};
    };
    struct Case
    {
        SaveOutcome outcome;
        std::optional<QString> notice;
        std::optional<Trouble> trouble;
    };
    SaveOutcome written;
    written.written = 3;
    written.keptOriginal = 1;
    SaveOutcome keptOnly;
    keptOnly.keptOriginal = 2;
    keptOnly.keptAnimated = 1;
    // The same problem gives different troubles depending on what was written before it. After one
    // written file it is saveRefused with a total of 1 written + 1 failed = 2; with none written
    // it is destinationUnwritable and no notice.
    SaveOutcome readOnlyAfterOne;
    readOnlyAfterOne.written = 1;
    readOnlyAfterOne.failures = {failure(WriteProblem::readOnlyVolume)};
    SaveOutcome readOnly;
    readOnly.failures = {failure(WriteProblem::readOnlyVolume)};
    // Two written and one failed make diskFull(2, 3), the total again being the sum of both.
    SaveOutcome full;
    full.written = 2;
    full.failures = {failure(WriteProblem::outOfSpace)};
    // Nothing is written here, so the renamed files are simply "files". In the next two outcomes
    // something is written as well, and the word "earlier" sets the renamed files apart from the
    // new ones.
    SaveOutcome tail;
    tail.skipped = 1;
    tail.earlierUnderPlainName = {"a.jpg"};
    tail.renamed = 2;
    tail.renamedInto = "June";
    // With no folder in renamedInto the report says "in place"; with one it says "into
    // Compressed".
    SaveOutcome besideNew;
    besideNew.written = 1;
    besideNew.renamed = 2;
    SaveOutcome besideNewInto = besideNew;
    besideNewInto.renamed = 1;
    besideNewInto.renamedInto = "Compressed";
    const QList<Case> cases{
        {written, "Saved 3 files · kept 1 original (already smallest).", std::nullopt},
        {keptOnly, "Kept 1 original (already smallest) · kept 1 animated file whole.", std::nullopt},
        {readOnlyAfterOne, "Saved 1 file.", Trouble::saveRefused("Shared", 1, 2)},
        {readOnly, std::nullopt, Trouble::destinationUnwritable("Shared")},
        {full, "Saved 2 files.", Trouble::diskFull(2, 3, std::nullopt)},
        {tail, "1 had nothing to save, so compress it again · an earlier a.jpg is still there · renamed 2 files into June.",
         std::nullopt},
        {besideNew, "Saved 1 file · renamed 2 earlier files in place.", std::nullopt},
        {besideNewInto, "Saved 1 file · renamed 1 earlier file into Compressed.", std::nullopt},
        {SaveOutcome{}, "Nothing to save. These images are already saved.", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto model = given({});
        // Old words are posted first, so the case that expects no notice shows that reportSave()
        // removes a stale one and does not merely leave it alone.
        model->post("earlier words");
        model->saving().reportSave(c.outcome);
        EXPECT_EQ(model->notice(), c.notice);
        EXPECT_EQ(model->trouble(), c.trouble);
    }

    // A trouble still showing stays through a later save, which then clears the notice when empty.
    const auto model = given({});
    model->saving().reportSave(readOnly);
    model->post("earlier words");
    // Without a trouble an empty outcome says "Nothing to save", as in the last case above. While
    // one is showing that sentence is held back, and the old notice is cleared.
    model->saving().reportSave(SaveOutcome{});
    EXPECT_FALSE(model->notice());
    EXPECT_EQ(model->trouble(), Trouble::destinationUnwritable("Shared"));
}

TEST_F(AppModelSavingTest, TroubleActionsAndShowInFileManagerFindTheRightPicture)
{
    BatchItem savedOne = picture(1, ItemStatus::saved());
    savedOne.outputURL = "/out/p1.jpg";
    const BatchItem failedOne = picture(2, ItemStatus::failed("Broken"));
    const BatchItem waiting = picture(3, ItemStatus::queued());

    const auto model = given({savedOne, failedOne, waiting});
    int settingsOpened = 0;
    model->setOpenSettings([&] { ++settingsOpened; });
    model->setTrouble(Trouble::destinationUnwritable("Shared"));

    // The failed picture is preferred over the first one in the batch, so p2 is shown and not p1.
    // The banner stays, since showing a file does not settle the trouble.
    model->saving().performTroubleAction(Trouble::Action::showInFinder);
    EXPECT_EQ(reveal->calls, QList<QStringList>{{"/pictures/p2.jpg"}});
    EXPECT_TRUE(model->trouble());
    // Another folder is chosen in the save panel, not in Settings; cancelled, it only closes the banner.
    model->saving().performTroubleAction(Trouble::Action::chooseAnotherFolder);
    EXPECT_TRUE(dialogs->panels.empty()) << "not inside the press";
    // No answer is queued in the recorder, so this panel counts as cancelled.
    EXPECT_TRUE(waitFor([&] { return dialogs->panels.size() == 1u; }));
    EXPECT_EQ(settingsOpened, 0);
    EXPECT_FALSE(model->trouble());
    // With a failed picture present, locate takes it out of the batch as an undoable removal and
    // then asks for the open panel, so that the file can be added again from where it is now.
    model->saving().performTroubleAction(Trouble::Action::locate);
    EXPECT_EQ(model->openPanelRequests(), 1);
    EXPECT_EQ(model->undoing().undoMenuTitle(), "Undo Remove");

    model->saving().revealInFinder({savedOne, waiting});
    // A saved picture is shown at its output, a waiting one at its source, and both go into one
    // call.
    EXPECT_EQ(reveal->calls.last(), (QStringList{"/out/p1.jpg", "/pictures/p3.jpg"}));
    EXPECT_EQ(model->saving().savedOutputURLs(), QStringList{"/out/p1.jpg"});

    // Without a failed picture the first one is shown; locate only asks for the open panel.
    const auto quiet = given({waiting});
    quiet->saving().performTroubleAction(Trouble::Action::showInFinder);
    EXPECT_EQ(reveal->calls.last(), QStringList{"/pictures/p3.jpg"});
    quiet->saving().performTroubleAction(Trouble::Action::locate);
    EXPECT_EQ(quiet->openPanelRequests(), 1);
    EXPECT_FALSE(quiet->undoing().canUndo());
    EXPECT_TRUE(quiet->saving().savedOutputURLs().isEmpty());
}

// One model goes through six panels in a row, and each step starts from the preferences the step
// before left, so the order matters. The panel opens ticked when no path is stored or the mode is
// fixed, and unticked when a path is stored under the mode "ask".
TEST_F(AppModelSavingTest, TheDestinationIsTheFixedFolderOrThePanelsAndIsRememberedEvenWhenRefused)
{
    const QString inbox = dir.filePath("Inbox");
    const QString elsewhere = dir.filePath("Elsewhere");
    QDir().mkpath(inbox);
    QDir().mkpath(elsewhere);
    WatchFolder watch;
    watch.id = QUuid::createUuid();
    watch.folder = inbox;
    watch.destination = elsewhere;
    watchStore->save({watch});
    const auto model = given({picture(1, ItemStatus::ready())});

    // Cancelled: nothing written.
    EXPECT_FALSE(model->saving().pickDestination());
    ASSERT_EQ(dialogs->panels.size(), 1u);
    EXPECT_TRUE(dialogs->panels[0].alwaysSaveHere); // no path stored yet
    EXPECT_FALSE(defaults->hasStoredValue("saveLocationPath"));
    EXPECT_FALSE(defaults->hasStoredValue(RecentDestinations::key));

    // Unticked: the path and bookmark are kept, the mode is not; the refused folder is still recent.
    dialogs->answers.push_back(ModelDialogs::FolderChoice{inbox, false});
    // This goes through saveAll() because the watch folder check belongs to the save. The choice
    // is stored before the refusal, so the next panel can start from the refused folder.
    model->saving().saveAll();
    EXPECT_EQ(model->notice(),
              "“Inbox” is a watch folder, so anything saved there would be compressed again. Pick somewhere else.");
    EXPECT_EQ(defaults->stringValue("saveLocationPath"), inbox);
    EXPECT_TRUE(defaults->dataValue("saveLocationBookmark"));
    EXPECT_EQ(defaults->stringValue("saveLocationMode"), "ask");
    const QList<RecentDestinations::Entry> recent = RecentDestinations::existing(*defaults);
    ASSERT_EQ(recent.size(), 1);
    EXPECT_EQ(recent[0].path, inbox);

    // Ticked: the folder becomes the fixed one, and the next save asks nothing.
    dialogs->answers.push_back(ModelDialogs::FolderChoice{elsewhere, true});
    EXPECT_EQ(model->saving().pickDestination(), elsewhere);
    EXPECT_FALSE(dialogs->panels.back().alwaysSaveHere); // a path was stored, the mode was ask
    EXPECT_EQ(dialogs->panels.back().startFolder, inbox);
    EXPECT_EQ(defaults->stringValue("saveLocationMode"), "fixed");
    // The mode is fixed and the folder exists, so the answer comes without a panel and the count
    // below stays at 3.
    EXPECT_EQ(model->saving().pickDestination(), elsewhere);
    EXPECT_EQ(dialogs->panels.size(), 3u);
    EXPECT_EQ(RecentDestinations::existing(*defaults).first().path, elsewhere);

    // A fixed folder that has gone: the panel again, ticked. Unticked there, the next save asks
    // again, starting in the folder chosen.
    QDir(elsewhere).removeRecursively();
    EXPECT_FALSE(model->saving().pickDestination());
    EXPECT_EQ(dialogs->panels.size(), 4u);
    EXPECT_TRUE(dialogs->panels.back().alwaysSaveHere);
    const QString third = dir.filePath("Third");
    QDir().mkpath(third);
    dialogs->answers.push_back(ModelDialogs::FolderChoice{third, false});
    EXPECT_EQ(model->saving().pickDestination(), third);
    EXPECT_EQ(defaults->stringValue("saveLocationMode"), "ask");
    // Unticking moved the mode from fixed back to ask, so even the folder just chosen is not used
    // without a sixth panel.
    EXPECT_FALSE(model->saving().pickDestination());
    EXPECT_EQ(dialogs->panels.size(), 6u);
    EXPECT_EQ(dialogs->panels.back().startFolder, third);
    EXPECT_FALSE(dialogs->panels.back().alwaysSaveHere);
}

// A save that only renames files saved before renames them where they are and asks for no folder,
// whether the preferences ask each time or name a fixed folder that has gone; a save that also has
// new files asks as before. A new name taken meanwhile gets the next " (N)", and nothing is replaced.
TEST_F(AppModelSavingTest, ASaveThatOnlyRenamesAsksForNoFolderAndChangesNoSaveFolderPreference)
{
    const auto filesIn = [](const QString& folder) { return QDir(folder).entryList(QDir::Files, QDir::Name); };
    const QStringList keys{"saveLocationMode", "saveLocationPath", "saveLocationBookmark", RecentDestinations::key};
    // Raw values are collected in the order of the keys, so two calls can be compared as a whole,
    // keys without a value included.
    const auto preferences = [&] {
        QVariantList values;
        for (const QString& key : keys)
            values.append(defaults->value(key));
        return values;
    };
    // The edit reaches the snapshot later, so the helper waits until the expected number of saved
    // pictures is due for a new name, and returns false if that never happens.
    const auto renameTo = [](AppModel& model, const QString& affix, int pending) {
        model.editSettings([affix](CompressionSettings& s) { s.naming.affix = affix; });
        return waitFor([&] { return model.snapshot().renamePending.size() == pending; });
    };
    struct Case
    {
        const char* name;
        bool fixedFolderGone; // else the preferences ask each time, starting in A
    };
    for (const Case& c : {Case{"ask", false}, Case{"fixed folder gone", true}}) {
        SCOPED_TRACE(c.name);
        // Both rounds share the fixture, so the preferences and the panel recorder are reset here.
        // The recorder is replaced before liveModel() builds the model that is to use it.
        for (const QString& key : keys)
            defaults->remove(key);
        dialogs = std::make_shared<RecordingDialogs>();
        const QString a = dir.filePath(QStringLiteral("A-%1").arg(c.name));
        const QString b = dir.filePath(QStringLiteral("B-%1").arg(c.name));
        QDir().mkpath(a);
        QDir().mkpath(b);
        std::unique_ptr<AppModel> model = liveModel();
        const QStringList files = pictures(3);
        // The third picture is held back until the mixed save further down.
        ASSERT_TRUE(runBatch(*model, files.mid(0, 2)));
        dialogs->answers.push_back(ModelDialogs::FolderChoice{a, false});
        model->saving().saveAll();
        ASSERT_TRUE(waitFor([&] { return model->notice() == "Saved 2 files."; }));
        // The preference changes only after the first save, so the files lie in A while the fixed
        // folder is one that was never created. A rename that followed the preference would have
        // no place to go.
        if (c.fixedFolderGone) {
            defaults->setString("saveLocationMode", "fixed");
            defaults->setString("saveLocationPath", dir.filePath("Gone"));
            defaults->remove("saveLocationBookmark");
        }
        // This file takes the name photo-1 would get with the "-v2" affix. Its content is read
        // back later to prove that it was not overwritten.
        QFile taken(a + "/photo-1-v2.jpg");
        ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
        taken.write("taken");
        taken.close();

        const QVariantList before = preferences();
        // The renaming save must finish without a panel, and the total of 2 panels at the end
        // confirms it: one for the first save and one for the mixed save.
        dialogs->refusesPanel = true;
        ASSERT_TRUE(renameTo(*model, "-v2", 2));
        EXPECT_EQ(model->saving().primaryAction(), AppModel::PrimaryAction::save(2, false));
        model->saving().saveAll();
        ASSERT_TRUE(waitFor([&] { return model->notice() == "Renamed 2 files."; }));
        // QDir sorts by name and a space comes before a dot, so the numbered file is listed ahead
        // of the one that was in the way.
        EXPECT_EQ(filesIn(a), (QStringList{"photo-0-v2.jpg", "photo-1-v2 (2).jpg", "photo-1-v2.jpg"}));
        ASSERT_TRUE(taken.open(QIODevice::ReadOnly));
        EXPECT_EQ(taken.readAll(), "taken");
        taken.close();
        EXPECT_EQ(preferences(), before);
        // A save that only renames adds no history entry, so the one from the first save stays
        // alone.
        EXPECT_EQ(model->history().load().size(), 1);
        // The two old entries must be gone first, since the next renameTo() waits for the count 2
        // again and could otherwise be satisfied by the stale ones.
        EXPECT_TRUE(waitFor([&] { return model->snapshot().renamePending.isEmpty(); }));

        // A new picture as well: the panel, as before; the earlier files stay in A.
        dialogs->refusesPanel = false;
        ASSERT_TRUE(runBatch(*model, files.mid(2)));
        // Three pictures are in the batch, but only the two saved ones can be due for renaming;
        // the new one simply gets the new name when it is written.
        ASSERT_TRUE(renameTo(*model, "-v3", 2));
        dialogs->answers.push_back(ModelDialogs::FolderChoice{b, false});
        model->saving().saveAll();
        ASSERT_TRUE(waitFor([&] { return model->notice() == "Saved 1 file · renamed 2 earlier files in place."; }));
        ASSERT_EQ(dialogs->panels.size(), 2u);
        EXPECT_EQ(dialogs->panels.back().alwaysSaveHere, c.fixedFolderGone);
        // The "-v2" file left in A is the one put there by the test. Nothing occupies
        // photo-1-v3.jpg, so no number is added this time.
        EXPECT_EQ(filesIn(a), (QStringList{"photo-0-v3.jpg", "photo-1-v2.jpg", "photo-1-v3.jpg"}));
        EXPECT_EQ(filesIn(b), QStringList{"photo-2-v3.jpg"});
        EXPECT_EQ(RecentDestinations::existing(*defaults).first().path, b);
    }
}

TEST(RecentDestinations, KeepsFiveNewestFirstAndReadsEntryByEntry)
{
    const QDateTime at = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
    QList<RecentDestinations::Entry> list;
    // Six inserts with a limit of five push out /f0 and leave f5, f4, f3, f2, f1. All share one
    // time, so the order comes from inserting and not from the dates. Adding /f3 again moves it to
    // the front without a second copy.
    for (int i = 0; i < 6; ++i)
        list = RecentDestinations::inserting(QStringLiteral("/f%1").arg(i), std::nullopt, at, list);
    list = RecentDestinations::inserting("/f3", QByteArray("mark"), at, list);
    QStringList paths;
    for (const auto& entry : list)
        paths.append(entry.path);
    EXPECT_EQ(paths, (QStringList{"/f3", "/f5", "/f4", "/f2", "/f1"}));
    EXPECT_EQ(RecentDestinations::decode(RecentDestinations::encode(list)), list);

    // A bad entry costs only itself: a path that is no string, a bookmark that is not valid Base64
    // and a bare string are skipped. A null bookmark counts as none and a missing lastUsed is
    // accepted, so /a and /c remain.
    const QByteArray mixed = R"([{"path":"/a","lastUsed":10.5},{"path":7},{"path":"/b","bookmark":"!!"},)"
                             R"({"path":"/c","bookmark":null},"text"])";
    const QList<RecentDestinations::Entry> read = RecentDestinations::decode(mixed);
    ASSERT_EQ(read.size(), 2);
    EXPECT_EQ(read[0].path, "/a");
    // Times are stored as seconds since the start of 2001 in UTC, so 10.5 becomes ten and a half
    // seconds past that midnight.
    EXPECT_EQ(read[0].lastUsed, QDateTime(QDate(2001, 1, 1), QTime(0, 0, 10, 500), Qt::UTC));
    EXPECT_EQ(read[1].path, "/c");
    EXPECT_FALSE(read[1].bookmark);
    // The top level must be an array; an object gives an empty list.
    EXPECT_TRUE(RecentDestinations::decode("{}").isEmpty());
}

} // namespace
