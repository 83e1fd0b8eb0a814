/*
 * Checks how failures become the titles, explanations and offered actions shown to the user. A
 * batch-level trouble is built by a factory for its case and compared by case and values. An item
 * trouble is classified first, from the write problem and from whether the source still exists on
 * disk, and its kind then selects the texts and actions. Because that classification looks at the
 * file system, its tests share a fixture with one real file and one path where nothing exists.
 * Action lists are compared in order, so rearranging the buttons also fails.
 */
#include "BrevixCore/Troubles/ItemTrouble.h"
#include "BrevixCore/Troubles/Trouble.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using Action = Trouble::Action;

TEST(Trouble, TextsAndActionsOfEachCase)
{
    struct Case {
        Trouble trouble;
        const char* title;
        const char* detail;
        QList<Action> actions;
    };
    // Shared by the cases where the folder itself is the obstacle; trying again in the same place
    // is not offered for them.
    const QList<Action> folderActions{Action::chooseAnotherFolder, Action::showInFinder};
    // An absent amount and a null string both lead to "some space", so the text never has a gap
    // where the number belongs. Counts are written without digit grouping, as 12345 shows. A
    // refused save changes its title once at least one file was saved: 0 of 4 reads "Couldn’t
    // save", while 2 of 7 reports the progress.
    const Case cases[] = {
        {Trouble::destinationUnwritable("Exports"), "Can’t write to that folder",
         "“Exports” is read-only. Nothing was saved.", folderActions},
        {Trouble::diskFull(3, 10, std::nullopt), "Ran out of disk space after 3 of 10",
         "The rest are still here. Free up some space to finish.", {Action::tryTheRest}},
        {Trouble::diskFull(12345, 20000, QString("48 MB")), "Ran out of disk space after 12345 of 20000",
         "The rest are still here. Free up about 48 MB to finish.", {Action::tryTheRest}},
        {Trouble::diskFull(0, 2, QString()), "Ran out of disk space after 0 of 2",
         "The rest are still here. Free up some space to finish.", {Action::tryTheRest}},
        {Trouble::saveRefused("Shared", 0, 4), "Couldn’t save to “Shared”",
         "The app isn’t allowed to write there. Your originals are untouched.", folderActions},
        {Trouble::saveRefused("Shared", 1, 1), "Saved 1 of 1, then “Shared” refused the rest",
         "The rest are still here, and your originals are untouched.", folderActions},
        {Trouble::saveRefused("Shared", 2, 7), "Saved 2 of 7, then “Shared” refused the rest",
         "The rest are still here, and your originals are untouched.", folderActions},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // The expected texts hold curly quotes, so they are decoded explicitly as UTF-8.
        EXPECT_EQ(c.trouble.title(), QString::fromUtf8(c.title));
        EXPECT_EQ(c.trouble.detail(), QString::fromUtf8(c.detail));
        EXPECT_EQ(c.trouble.actions(), c.actions);
    }
}

// Equality covers the optional amount as well as the counts. The last pair shares the folder name
// "A" but belongs to different cases, so the name alone must not make them equal.
TEST(Trouble, EqualWhenCaseAndValuesAreEqual)
{
    EXPECT_EQ(Trouble::diskFull(3, 10, std::nullopt), Trouble::diskFull(3, 10, std::nullopt));
    EXPECT_NE(Trouble::diskFull(3, 10, std::nullopt), Trouble::diskFull(3, 10, QString("1 MB")));
    EXPECT_NE(Trouble::saveRefused("A", 0, 1), Trouble::destinationUnwritable("A"));
}

// The raw text is the lasting identifier and the title is only for display, so the two may differ:
// showInFinder is titled "Show in File Manager". Each raw text must also lead back to its action.
TEST(TroubleAction, TitlesRawTextsAndOrder)
{
    struct Case {
        Action action;
        const char* raw;
        const char* title;
    };
    const Case cases[] = {
        {Action::chooseAnotherFolder, "chooseAnotherFolder", "Choose another folder…"},
        {Action::showInFinder, "showInFinder", "Show in File Manager"},
        {Action::tryTheRest, "tryTheRest", "Try the rest"},
        {Action::tryAgain, "tryAgain", "Try again"},
        {Action::removeFromQueue, "removeFromQueue", "Remove from queue"},
        {Action::locate, "locate", "Locate…"},
    };
    // Collected from the table so that allActions is checked for both completeness and order.
    QList<Action> inOrder;
    for (const Case& c : cases) {
        inOrder.append(c.action);
        EXPECT_EQ(Trouble::rawValue(c.action), c.raw);
        EXPECT_EQ(Trouble::title(c.action), QString::fromUtf8(c.title));
        EXPECT_EQ(Trouble::action(c.raw), c.action);
    }
    EXPECT_EQ(Trouble::allActions(), inOrder);
}

// Lookup is exact: wrong case, a trailing space or a title-like text gives an empty result, not a
// fallback action.
TEST(TroubleAction, UnknownRawTextGivesNoAction)
{
    for (const char* raw : {"", "TryAgain", "tryAgain ", "Show in Finder", "delete"})
        EXPECT_EQ(Trouble::action(raw), std::nullopt) << raw;
}

// The hash must equal that of the raw text under the same seed. In the set, the enumerator and the
// action parsed from "tryAgain" collapse into one entry, leaving two.
TEST(TroubleAction, HashesLikeItsRawText)
{
    EXPECT_EQ(qHash(Action::locate, 7), qHash(QStringLiteral("locate"), 7));
    const QSet<Action> set{Action::tryAgain, *Trouble::action("tryAgain"), Action::locate};
    EXPECT_EQ(set.size(), 2);
}

// Gives each test its own temporary directory with one existing file, since fromFailure decides by
// looking at the path it is given.
class ItemTroubleTest : public testing::Test {
protected:
    // Removes itself and its contents when the fixture is destroyed, so the tests need no clean-up
    // of their own.
    QTemporaryDir dir;
    QString present;
    // Only a path; nothing is ever created there.
    QString gone;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        present = dir.filePath("there.jpg");
        gone = dir.filePath("gone.jpg");
        // Opening for writing creates the file, and the destructor closes it at the end of SetUp.
        // It stays empty, because only its existence matters here.
        QFile file(present);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
};

// The checks have a fixed precedence. Lack of space wins over everything, even a missing source;
// then a missing source wins over failed encoding; then failed encoding gives uncompressed;
// whatever is left is unreadable. A refused or read-only problem does not change the kind on this
// path.
TEST_F(ItemTroubleTest, KindFromProblemAndWhetherTheSourceIsStillThere)
{
    using Kind = ItemTrouble::Kind;
    struct Case {
        const char* what;
        bool sourceExists;
        std::optional<WriteProblem> problem;
        Kind expected;
        // Defaults to false so that only the encoding rows have to state it.
        bool inEncoding = false;
    };
    const Case cases[] = {
        {"present, no problem", true, std::nullopt, Kind::unreadable},
        {"present, refused", true, WriteProblem::refused, Kind::unreadable},
        {"present, read-only", true, WriteProblem::readOnlyVolume, Kind::unreadable},
        {"gone, no problem", false, std::nullopt, Kind::missing},
        {"gone, refused", false, WriteProblem::refused, Kind::missing},
        {"present, out of space", true, WriteProblem::outOfSpace, Kind::noRoom},
        {"gone, out of space", false, WriteProblem::outOfSpace, Kind::noRoom},
        {"present, failed encoding", true, WriteProblem::refused, Kind::uncompressed, true},
        {"gone, failed encoding", false, WriteProblem::refused, Kind::missing, true},
        {"failed encoding, out of space", true, WriteProblem::outOfSpace, Kind::noRoom, true},
    };
    for (const Case& c : cases) {
        const ItemTrouble trouble =
            ItemTrouble::fromFailure("a.jpg", "why", c.sourceExists ? present : gone, c.problem, c.inEncoding);
        EXPECT_EQ(trouble, (ItemTrouble{c.expected, "a.jpg", "why"})) << c.what;
    }
}

// When saving fails, the source has already been read, so each write problem gets a kind of its
// own and the message must not blame the picture. The folder is kept by its last path component
// only: "/media/me/rofs" becomes "rofs".
TEST_F(ItemTroubleTest, AFailedSaveNamesItsWriteProblemNeverAnUnreadableSource)
{
    using Kind = ItemTrouble::Kind;
    const std::pair<WriteProblem, Kind> cases[] = {
        {WriteProblem::outOfSpace, Kind::noRoom},
        {WriteProblem::readOnlyVolume, Kind::readOnly},
        {WriteProblem::refused, Kind::refused},
    };
    for (const auto& [problem, kind] : cases) {
        const ItemTrouble trouble = ItemTrouble::fromSaveFailure("a.jpg", "why", "/media/me/rofs", problem);
        EXPECT_EQ(trouble, (ItemTrouble{kind, "a.jpg", "why", "rofs"}));
        EXPECT_FALSE(trouble.title().contains("couldn’t be read"));
    }
}

// The test is whether something exists at the path, not whether it is a regular file. An empty
// path counts as missing.
TEST_F(ItemTroubleTest, FolderAtTheSourcePathStillCountsAsThere)
{
    EXPECT_EQ(ItemTrouble::fromFailure("x", "", dir.path(), std::nullopt).kind, ItemTrouble::Kind::unreadable);
    EXPECT_EQ(ItemTrouble::fromFailure("x", "", QString(), std::nullopt).kind, ItemTrouble::Kind::missing);
}

TEST(ItemTrouble, TextsAndActionsOfEachKind)
{
    using Kind = ItemTrouble::Kind;
    struct Case {
        ItemTrouble trouble;
        const char* title;
        const char* detail;
        QList<Action> actions;
    };
    // Only unreadable and uncompressed show the detail they were given, and unreadable has a
    // standard sentence for an empty one. The other kinds use fixed texts, which is why "ignored"
    // and "Permission denied" do not appear in the expected output. The readOnly and refused texts
    // match those of the batch-level troubles, with the folder name filled in.
    const Case cases[] = {
        {{Kind::unreadable, "IMG_1.HEIC", ""}, "IMG_1.HEIC couldn’t be read", "It isn’t a decodable image.",
         {Action::tryAgain, Action::removeFromQueue, Action::showInFinder}},
        {{Kind::unreadable, "IMG_1.HEIC", "The file is damaged."}, "IMG_1.HEIC couldn’t be read",
         "The file is damaged.", {Action::tryAgain, Action::removeFromQueue, Action::showInFinder}},
        {{Kind::uncompressed, "wide.png", "Encoding the compressed image failed."}, "wide.png couldn’t be compressed",
         "Encoding the compressed image failed.", {Action::tryAgain, Action::removeFromQueue}},
        {{Kind::missing, "b.png", "ignored"}, "b.png has moved",
         "The drive may have been ejected, or the file was renamed.", {Action::locate, Action::removeFromQueue}},
        {{Kind::noRoom, "c.tif", "ignored"}, "There’s no room on the disk",
         "“c.tif” is fine. Free up some space and try again.", {Action::tryAgain}},
        {{Kind::readOnly, "d.jpg", "Read-only file system", "rofs"}, "Can’t write to that folder",
         "“rofs” is read-only. Nothing was saved.", {Action::chooseAnotherFolder, Action::showInFinder}},
        {{Kind::refused, "e.jpg", "Permission denied", "Exports"}, "Couldn’t save to “Exports”",
         "The app isn’t allowed to write there. Your originals are untouched.",
         {Action::chooseAnotherFolder, Action::showInFinder}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(c.trouble.title(), QString::fromUtf8(c.title));
        EXPECT_EQ(c.trouble.detail(), QString::fromUtf8(c.detail));
        EXPECT_EQ(c.trouble.actions(), c.actions);
    }
}
