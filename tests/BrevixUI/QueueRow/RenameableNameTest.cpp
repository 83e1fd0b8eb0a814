// The in-place name: what it shows, when it begins, and what one commit hands on.
#include "BrevixUI/Pointer/Tip.h"
#include "BrevixUI/QueueRow/RenameableName.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QAccessible>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The window comes before the two child pointers because their initialisers pass its address as
// the parent. It also owns both children, and the store is declared first so that it outlives
// them.
struct Editing {
    MemoryDefaultsStore store;
    QWidget window;
    // A second field that can take the focus, which is how the tests leave the name.
    QLineEdit* elsewhere = new QLineEdit(&window);
    // One entry for each commit, with an empty optional when the commit asks for no custom name.
    // The size therefore tells how often a commit happened.
    QList<std::optional<QString>> commits;
    int began = 0;
    RenameableName* name = new RenameableName(store, [this](const std::optional<QString>& n) { commits.append(n); },
                                              [this] { ++began; }, &window);

    std::optional<QString> custom;

    explicit Editing(const std::optional<QString>& customName = std::nullopt) : custom(customName)
    {
        name->setValues("IMG_0042.JPG", custom, false);
        name->setGeometry(10, 40, 200, 26);
        elsewhere->setGeometry(10, 0, 100, 26);
        window.resize(300, 100);
        window.show();
        // Keyboard focus inside a window takes effect once the window is active, and the tests
        // depend on focus moving between the two fields.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // Editing starts when the request turns from false to true. Sending false first makes sure
    // there is such a change, whatever the last values were, since a request that merely stays
    // true does not begin again.
    void begin()
    {
        name->setValues("IMG_0042.JPG", custom, false);
        name->setValues("IMG_0042.JPG", custom, true);
    }
};

}

TEST(RenameableName, ShowsTheCustomNameElseTheFileNameWithoutItsLastExtension)
{
    // Only the text after the last dot is dropped, so "archive.tar.gz" keeps its ".tar". A dot at
    // the very start does not begin an extension, and a custom name is shown exactly as given.
    const std::tuple<QString, std::optional<QString>, QString> cases[] = {
        {"IMG_0042.JPG", std::nullopt, "IMG_0042"},
        {"IMG_0042.JPG", "web-hero", "web-hero"},
        {"archive.tar.gz", std::nullopt, "archive.tar"},
        {"README", std::nullopt, "README"},
        {".profile", std::nullopt, ".profile"},
    };
    for (const auto& [file, custom, shown] : cases)
        EXPECT_EQ(shownName(file, custom), shown);
}

TEST(RenameableName, ACommitTrimsHandsBackNoneForBlankAndLeavesAnUnchangedNameAlone)
{
    // The columns are the typed draft, the name shown when editing began, the custom name at that
    // time and the result. The shown name is needed to tell an untouched draft from a new one:
    // "IMG_0042" typed over "IMG_0042" gives none, so a name derived from the file does not become
    // a custom one.
    const std::tuple<QString, QString, std::optional<QString>, std::optional<QString>> cases[] = {
        {"  new name\n", "IMG_0042", std::nullopt, "new name"},
        {"   \n\t", "IMG_0042", "web-hero", std::nullopt},
        {"", "IMG_0042", std::nullopt, std::nullopt},
        {"IMG_0042", "IMG_0042", std::nullopt, std::nullopt},          // unchanged: still none
        {" web-hero ", "web-hero", "web-hero", "web-hero"},           // unchanged: the custom name stays
        {"line one\nline two", "IMG_0042", std::nullopt, "line one line two"}, // pasted: one line
    };
    for (const auto& [draft, shown, custom, committed] : cases)
        EXPECT_EQ(committedName(draft, shown, custom), committed) << draft.toStdString();
}

TEST(RenameableName, ReturnThenLeavingCommitsOnce)
{
    Editing editing;
    editing.begin();
    ASSERT_TRUE(editing.name->isEditing());
    EXPECT_EQ(editing.began, 1);
    EXPECT_EQ(editing.name->field()->text(), "IMG_0042"); // the shown name, not the file name
    EXPECT_TRUE(editing.name->field()->hasFocus());
    editing.name->field()->setText("  new name\n");
    QTest::keyClick(editing.name->field(), Qt::Key_Return);
    // Return has already committed and ended the edit. Moving the focus afterwards is a second
    // reason to commit, and it must not add another entry.
    editing.elsewhere->setFocus();
    EXPECT_EQ(editing.commits, (QList<std::optional<QString>>{QString("new name")}));
    EXPECT_FALSE(editing.name->isEditing());
}

TEST(RenameableName, LeavingTheFieldCommitsAndEscapeCancels)
{
    Editing editing;
    editing.begin();
    editing.name->field()->setText("harbour");
    // No key is pressed here: losing the focus is enough to commit the draft.
    editing.elsewhere->setFocus();
    EXPECT_EQ(editing.commits, (QList<std::optional<QString>>{QString("harbour")}));

    // The same false-then-true change as in begin(), needed because the first edit has ended and a
    // new one has to start.
    editing.name->setValues("IMG_0042.JPG", std::nullopt, false);
    editing.name->setValues("IMG_0042.JPG", std::nullopt, true);
    editing.name->field()->setText("thrown away");
    QTest::keyClick(editing.name->field(), Qt::Key_Escape);
    EXPECT_FALSE(editing.name->isEditing());
    // Escape puts the draft back to the shown name, so the discarded text cannot turn up in a
    // later commit.
    EXPECT_EQ(editing.name->draft(), "IMG_0042");
    // The one entry is "harbour" from the first edit. It is counted again after the focus moves,
    // because leaving the field commits in other cases.
    EXPECT_EQ(editing.commits.size(), 1);
    editing.elsewhere->setFocus();
    EXPECT_EQ(editing.commits.size(), 1);
}

TEST(RenameableName, OpenedAndLeftUnchangedChangesNothing)
{
    Editing editing("web-hero");
    editing.begin();
    QTest::keyClick(editing.name->field(), Qt::Key_Return);
    // The commit callback still runs for an untouched name, but it hands back the same custom
    // name. Handing back none here would erase it.
    EXPECT_EQ(editing.commits, (QList<std::optional<QString>>{QString("web-hero")}));
}

TEST(RenameableName, AFirstShowWithTheRequestAlreadyMadeBegins)
{
    MemoryDefaultsStore store;
    int began = 0;
    QWidget window;
    auto* name = new RenameableName(store, [](const std::optional<QString>&) {}, [&began] { ++began; }, &window);
    // The widget is not on screen yet, so the request is kept and no edit begins until the window
    // is shown.
    name->setValues("IMG_0042.JPG", std::nullopt, true);
    EXPECT_FALSE(name->isEditing());
    window.show();
    EXPECT_TRUE(name->isEditing());
    EXPECT_EQ(began, 1);
    // Still requested on the next update: no second begin.
    name->setValues("IMG_0042.JPG", std::nullopt, true);
    EXPECT_EQ(began, 1);
}

TEST(RenameableName, TipAndSpokenName)
{
    Editing plain;
    EXPECT_EQ(Tip::of(plain.name)->content().text, "");
    // Without a custom name the tip has no text but does carry an exemption. With one it has text
    // and no exemption.
    EXPECT_TRUE(Tip::of(plain.name)->content().exemption);
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(plain.name);
    // The spoken name stays the general word "Name", while the value carries the text on show.
    EXPECT_EQ(spoken->text(QAccessible::Name), "Name");
    EXPECT_EQ(spoken->text(QAccessible::Value), "IMG_0042");

    Editing custom("web-hero");
    EXPECT_EQ(Tip::of(custom.name)->content().text, "Saved as web-hero");
    EXPECT_FALSE(Tip::of(custom.name)->content().exemption);
}
