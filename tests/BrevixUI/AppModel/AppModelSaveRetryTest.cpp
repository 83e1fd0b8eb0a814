// A save that its folder refused, or that ran out of room, is finished from the banner without
// compressing anything again: "Choose another folder…" saves the rest where the user points,
// "Try the rest" saves them where they failed. Driven through the real engine, with a file
// manager whose moves fail on demand and, where the machine allows mounts, a real read-only volume.

#include "AppModelFixture.h"

#include "BrevixUI/AppModel/AppModelSaving.h"
#include "BrevixUI/AppModel/AppModelPictures.h"
#include "BrevixUI/Preferences/RecentDestinations.h"
#include "Platform/Files/FileErrors.h"
#include "Platform/Files/FileManager.h"

#include <QDir>

#include <atomic>
#include <cerrno>

#include <sys/mount.h>

namespace {

// Lets `movesAllowed` moves through, then fails the later ones with `error`; a folder it is told
// to refuse cannot be made. Called on the engine's thread.
class FaultyFiles : public FileManager
{
public:
    std::atomic<int> movesAllowed{1 << 30};
    mutable std::atomic<int> moves{0};
    std::atomic<int> error{ENOSPC};
    QString refusedFolder; // set before the save that should meet it

    std::optional<PlatformError> createFolder(const QString& path) const override
    {
        if (!refusedFolder.isEmpty() && path == refusedFolder)
            return FileErrors::make(EACCES, QStringLiteral("Couldn’t make the folder"), path);
        return FileManager::createFolder(path);
    }
    std::optional<PlatformError> moveItem(const QString& from, const QString& to) const override
    {
        if (moves++ >= movesAllowed)
            return FileErrors::make(error, QStringLiteral("Couldn’t move"), from);
        return FileManager::moveItem(from, to);
    }
};

class AppModelSaveRetry : public AppModelFixture
{
protected:
    FaultyFiles faulty;
    std::shared_ptr<std::atomic<int>> encodes = std::make_shared<std::atomic<int>>(0);

    // A live model whose engine counts its encodes and saves through `faulty`.
    std::unique_ptr<AppModel> model()
    {
        CompressionEngine::Options options = engineOptions();
        options.services.files = &faulty;
        options.encoder = [inner = fastEncoder(), count = encodes](auto&&... args) {
            ++*count;
            return inner(args...);
        };
        return liveModel({QStringLiteral("tessary")}, CompressionSettings(),
                         std::make_shared<CompressionEngine>(CompressionSettings(), options));
    }

    QString folder(const QString& name)
    {
        const QString path = dir.filePath(name);
        QDir().mkpath(path);
        return path;
    }

    static QStringList files(const QString& folder) { return QDir(folder).entryList(QDir::Files, QDir::Name); }

    static QSet<int> unsaved(const AppModel& model)
    {
        QSet<int> ids;
        for (const BatchItem& item : model.snapshot().items)
            if (item.saveFailure)
                ids.insert(item.id);
        return ids;
    }

    // Saves the whole batch into `into` and waits until the model has reported it.
    static bool saveAllInto(AppModel& model, const QString& into)
    {
        model.saving().setChooseDestination([into] { return std::optional<QString>(into); });
        model.post(std::nullopt);
        model.saving().saveAll();
        return waitFor([&] { return model.notice() || model.trouble(); });
    }
};

TEST_F(AppModelSaveRetry, ARefusedSaveIsFinishedInAnotherFolderWithoutCompressingAgain)
{
    const std::unique_ptr<AppModel> live = model();
    ASSERT_TRUE(runBatch(*live, pictures(5)));
    const int compressed = *encodes;
    const QString refusing = folder("Shared");
    faulty.movesAllowed = 0;
    faulty.error = EACCES;
    ASSERT_TRUE(saveAllInto(*live, refusing));

    EXPECT_EQ(live->trouble(), Trouble::saveRefused("Shared", 0, 5));
    EXPECT_TRUE(files(refusing).isEmpty());
    // Ready again, counted by the main button, and its block names the refusal.
    EXPECT_EQ(unsaved(*live).size(), 5);
    EXPECT_EQ(live->snapshot().readyCount(), 5);
    EXPECT_EQ(live->saving().primaryAction(), AppModel::PrimaryAction::save(5, false));
    EXPECT_EQ(live->saving().primaryActionTitle(), "Save images");
    ASSERT_TRUE(live->pictures().itemTrouble());
    EXPECT_EQ(live->pictures().itemTrouble()->kind, ItemTrouble::Kind::refused);
    EXPECT_EQ(live->pictures().itemTrouble()->title(), "Couldn’t save to “Shared”");
    EXPECT_TRUE(live->history().load().isEmpty()) << "nothing was saved";

    // Cancelled panel: the banner goes, nothing else changes.
    const size_t panelsBefore = dialogs->panels.size();
    live->saving().performTroubleAction(Trouble::Action::chooseAnotherFolder);
    ASSERT_TRUE(waitFor([&] { return dialogs->panels.size() == panelsBefore + 1; }));
    EXPECT_TRUE(dialogs->panels.back().alwaysSaveHere) << "shown as the first save shows it";
    EXPECT_FALSE(live->trouble());
    EXPECT_EQ(unsaved(*live).size(), 5);

    // A folder chosen: the five land there, as they would have in the first place.
    faulty.movesAllowed = 1 << 30;
    live->setTrouble(Trouble::saveRefused("Shared", 0, 5));
    const QString other = dir.filePath("Other");
    dialogs->answers.push_back(ModelDialogs::FolderChoice{other, false});
    live->post(std::nullopt);
    live->saving().performTroubleAction(Trouble::Action::chooseAnotherFolder);
    ASSERT_TRUE(waitFor([&] { return live->notice() == "Saved 5 files."; }));
    EXPECT_FALSE(live->trouble());
    EXPECT_EQ(*encodes, compressed) << "nothing was compressed again";
    const QStringList saved = files(other);
    ASSERT_EQ(saved.size(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(saved[i], QStringLiteral("photo-%1-web.jpg").arg(i));
        QFile out(other + "/" + saved[i]);
        ASSERT_TRUE(out.open(QIODevice::ReadOnly));
        EXPECT_EQ(out.readAll(), QByteArray(3, 'x'));
    }
    EXPECT_TRUE(unsaved(*live).isEmpty());
    EXPECT_FALSE(live->pictures().itemTrouble());
    EXPECT_EQ(live->snapshot().savedCount(), 5);
    EXPECT_EQ(RecentDestinations::existing(*defaults).first().path, other);
    const QList<SessionHistory::Entry> history = live->history().load();
    ASSERT_EQ(history.size(), 1);
    EXPECT_EQ(history[0].files, 5);
    EXPECT_EQ(history[0].destination, "Other");
}

// Pictures whose saves failed in two folders, one refused and one full. "Choose another folder…"
// on a refused one's block saves that picture alone, where the user points, says where, and
// leaves the others failed where they were; no save preference changes unless the box is ticked.
// The folder the first failed in was deleted before the choice: the panel opens elsewhere.
TEST_F(AppModelSaveRetry, OnePicturesOtherFolderSavesThatPictureAloneAndChangesNoPreference)
{
    const std::unique_ptr<AppModel> live = model();
    ASSERT_TRUE(runBatch(*live, pictures(3)));
    const int aqua = live->snapshot().items.at(0).id;
    const int dune = live->snapshot().items.at(1).id;
    const int reef = live->snapshot().items.at(2).id;
    const auto saveInto = [&](int id, const QString& into, int error) {
        faulty.error = error;
        faulty.movesAllowed = faulty.moves.load();
        live->saving().setChooseDestination([into] { return std::optional<QString>(into); });
        live->post(std::nullopt);
        live->saving().saveSelected({id});
        return waitFor([&] { return live->item(id)->saveFailure.has_value() && !live->saving().isSaving(); });
    };
    const QString locked = folder("Locked");
    const QString full = folder("Full");
    ASSERT_TRUE(saveInto(aqua, locked, EACCES));
    ASSERT_TRUE(saveInto(dune, full, ENOSPC));
    const QString shared = folder("Shared");
    ASSERT_TRUE(saveInto(reef, shared, EACCES));
    faulty.movesAllowed = 1 << 30;
    defaults->setString(QStringLiteral("saveLocationMode"), QStringLiteral("ask"));
    const auto saveLocation = [this] {
        return std::tuple(defaults->stringValue(QStringLiteral("saveLocationMode")),
                          defaults->stringValue(QStringLiteral("saveLocationPath")),
                          defaults->dataValue(QStringLiteral("saveLocationBookmark")));
    };
    const auto locationBefore = saveLocation();
    ASSERT_TRUE(QDir(locked).removeRecursively());

    const QString c = dir.filePath("C");
    dialogs->answers.push_back(ModelDialogs::FolderChoice{c, false});
    live->post(std::nullopt);
    live->pictures().performBlockAction(Trouble::Action::chooseAnotherFolder, aqua);
    ASSERT_TRUE(waitFor([&] { return live->notice() == "Saved 1 file into C."; }));
    ASSERT_EQ(dialogs->panels.size(), 1);
    EXPECT_NE(dialogs->panels.back().startFolder, locked) << "the folder it failed in is gone";
    EXPECT_FALSE(dialogs->panels.back().alwaysSaveHere);
    EXPECT_EQ(files(c), QStringList{"photo-0-web.jpg"});
    EXPECT_FALSE(live->item(aqua)->saveFailure);
    ASSERT_TRUE(live->item(dune)->saveFailure);
    EXPECT_EQ(live->item(dune)->saveFailure->folder, full);
    EXPECT_TRUE(files(full).isEmpty());
    // The save location is as it was; only the list of recent folders learnt of C.
    EXPECT_EQ(saveLocation(), locationBefore);
    EXPECT_EQ(RecentDestinations::existing(*defaults).first().path, c);

    // The third one's block, its folder still there: the panel opens in it; ticked, the folder
    // chosen becomes the fixed one.
    const QString d = dir.filePath("D");
    dialogs->answers.push_back(ModelDialogs::FolderChoice{d, true});
    live->post(std::nullopt);
    live->pictures().performBlockAction(Trouble::Action::chooseAnotherFolder, reef);
    ASSERT_TRUE(waitFor([&] { return live->notice() == "Saved 1 file into D."; }));
    EXPECT_EQ(dialogs->panels.back().startFolder, shared);
    EXPECT_EQ(files(d), QStringList{"photo-2-web.jpg"});
    EXPECT_EQ(defaults->stringValue(QStringLiteral("saveLocationPath")), d);
    EXPECT_EQ(defaults->stringValue(QStringLiteral("saveLocationMode")), "fixed");
    EXPECT_EQ(unsaved(*live), QSet<int>{dune});
}

TEST_F(AppModelSaveRetry, TryTheRestSavesOnlyWhatDidNotFitOnceThereIsRoom)
{
    const std::unique_ptr<AppModel> live = model();
    ASSERT_TRUE(runBatch(*live, pictures(5)));
    const int compressed = *encodes;
    const QString small = folder("Small");
    faulty.movesAllowed = 2;
    ASSERT_TRUE(saveAllInto(*live, small));
    ASSERT_TRUE(live->trouble());
    EXPECT_EQ(live->trouble()->title(), "Ran out of disk space after 2 of 5");
    EXPECT_EQ(live->notice(), "Saved 2 files.");
    EXPECT_EQ(live->saving().primaryAction(), AppModel::PrimaryAction::save(3, false));
    EXPECT_EQ(live->pictures().itemTrouble()->kind, ItemTrouble::Kind::noRoom);

    faulty.movesAllowed = 1 << 30; // room made
    live->post(std::nullopt);
    live->saving().performTroubleAction(Trouble::Action::tryTheRest);
    EXPECT_FALSE(live->trouble());
    ASSERT_TRUE(waitFor([&] { return live->notice() == "Saved 3 files."; }));
    EXPECT_EQ(*encodes, compressed);
    const QStringList saved = files(small);
    EXPECT_EQ(saved.size(), 5);
    for (const QString& name : saved)
        EXPECT_FALSE(name.contains(" (")) << name.toStdString();
    EXPECT_EQ(live->snapshot().savedCount(), 5);
    // One entry per attempt that saved files, each with what it really saved.
    const QList<SessionHistory::Entry> history = live->history().load();
    ASSERT_EQ(history.size(), 2);
    EXPECT_EQ(history[0].files, 3);
    EXPECT_EQ(history[1].files, 2);
    EXPECT_EQ(history[0].resultBytes + history[1].resultBytes, 15);
}

TEST_F(AppModelSaveRetry, AnUnreadablePictureKeepsItsOwnBlockBesideFourThatFailedToSave)
{
    const std::unique_ptr<AppModel> live = model();
    QStringList files = pictures(1, "bad");
    files += pictures(4);
    ASSERT_TRUE(runBatch(*live, files));
    faulty.movesAllowed = 0;
    faulty.error = EROFS;
    ASSERT_TRUE(saveAllInto(*live, folder("Card")));
    EXPECT_EQ(live->trouble(), Trouble::destinationUnwritable("Card"));

    EXPECT_EQ(live->saving().primaryAction(), AppModel::PrimaryAction::save(4, false));
    EXPECT_EQ(live->saving().primaryActionSpokenTitle(), "Save 4 images");
    ASSERT_TRUE(live->pictures().itemTrouble());
    EXPECT_EQ(live->pictures().itemTrouble()->kind, ItemTrouble::Kind::unreadable);
    EXPECT_EQ(live->pictures().itemTrouble()->fileName, "bad-0.jpg");

    // Once it is removed, the block is that of the four: the read-only folder.
    live->pictures().removeItem(live->snapshot().items.first().id);
    ASSERT_TRUE(waitFor([&] { return live->snapshot().items.size() == 4; }));
    EXPECT_EQ(live->pictures().itemTrouble()->kind, ItemTrouble::Kind::readOnly);
    EXPECT_EQ(live->pictures().itemTrouble()->detail(), "“Card” is read-only. Nothing was saved.");
}

TEST_F(AppModelSaveRetry, AVanishedFolderARemovedPictureAndASecondPressLoseNothingAndWriteOnce)
{
    const std::unique_ptr<AppModel> live = model();
    ASSERT_TRUE(runBatch(*live, pictures(3)));
    faulty.movesAllowed = 0;
    faulty.error = EACCES;
    ASSERT_TRUE(saveAllInto(*live, folder("Shared")));
    ASSERT_EQ(unsaved(*live).size(), 3);

    // The folder chosen in the panel is gone, and cannot be made again, by the time the save runs.
    faulty.movesAllowed = 1 << 30;
    const QString gone = folder("Gone");
    QDir(gone).removeRecursively();
    faulty.refusedFolder = gone;
    dialogs->answers.push_back(ModelDialogs::FolderChoice{gone, false});
    live->setTrouble(std::nullopt);
    live->saving().performTroubleAction(Trouble::Action::chooseAnotherFolder);
    ASSERT_TRUE(waitFor([&] { return live->trouble().has_value(); }));
    EXPECT_EQ(live->trouble(), Trouble::saveRefused("Gone", 0, 3));
    EXPECT_EQ(unsaved(*live).size(), 3);
    for (const BatchItem& item : live->snapshot().items)
        EXPECT_TRUE(item.stagedURL && QFile::exists(*item.stagedURL)) << item.fileName.toStdString();

    // One of them removed: the retry saves the other two, nothing for it; pressed twice, once.
    const BatchItem removed = live->snapshot().items.first();
    live->pictures().removeItem(removed.id);
    ASSERT_TRUE(waitFor([&] { return live->snapshot().items.size() == 2; }));
    faulty.refusedFolder.clear();
    live->saving().performTroubleAction(Trouble::Action::tryTheRest);
    live->saving().performTroubleAction(Trouble::Action::tryTheRest);
    ASSERT_TRUE(finishes(live->engine()->publish()));
    ASSERT_TRUE(waitFor([&] { return live->snapshot().savedCount() == 2; }));
    EXPECT_EQ(files(gone), (QStringList{"photo-1-web.jpg", "photo-2-web.jpg"}));
    // The history's line is written when the save's answer reaches the model, which may come
    // after the snapshot that shows the pictures saved.
    ASSERT_TRUE(waitFor([&] { return !live->history().load().isEmpty(); }));
    ASSERT_EQ(live->history().load().size(), 1);
    EXPECT_EQ(live->history().load().first().files, 2);
    EXPECT_FALSE(QFile::exists(*removed.stagedURL)) << "its staged result went with it";
}

} // namespace
