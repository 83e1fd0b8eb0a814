/*
 * Presses keys on widgets in a window and checks which of them SelectionEscape offers to its
 * closures before the focused widget handles them. A closure that answers true uses the key up,
 * and one that answers false lets it go on. The fixture records this from several sides: counts of
 * the closures asked, key presses seen by the window and by the text field, and an Escape command
 * that fires when nothing has claimed the key. The later tests cover the cases in which keys must
 * be left alone, such as text fields, other windows, modal dialogs, a hidden window and the menu
 * bar.
 */
#include "BrevixUI/WindowInput/SelectionEscape.h"

#include "BrevixUI/Look/MenuMarks.h"
#include "support/WaitFor.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Counts the key presses an object really received (after the application's filters).
class PressCounter final : public QObject
{
public:
    int presses = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress)
            ++presses;
        return false;
    }
};

// One record of what the closures were asked, reset by assigning {} between cases. The total shows
// that no other closure was asked besides the expected one.
struct Asked {
    int handle = 0, fieldFirst = 0, onReturn = 0, onSpace = 0, onArrow = 0;
    TileMove move = TileMove::up;
    bool extend = false;
    int total() const { return handle + fieldFirst + onReturn + onSpace + onArrow; }
};

class SelectionEscapeKeys : public ::testing::Test
{
protected:
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QWidget* plain = new QWidget(window.get());
    QLineEdit* field = new QLineEdit(window.get());
    QPushButton* button = new QPushButton(QStringLiteral("Go"), window.get());
    QSlider* slider = new QSlider(window.get());
    SelectionEscape* keys = new SelectionEscape(window.get());
    // This command stands for whatever else in the window wants Escape. It fires only if the key
    // is left unclaimed, so its count shows what the filter let through.
    QAction* escapeCommand = new QAction(window.get());
    int escapeCommands = 0;
    PressCounter windowPresses, fieldPresses;
    Asked asked;
    // The closures read this through the fixture each time they run, so a test can change the
    // answer halfway without calling update() again.
    bool answer = true; // what every closure answers

    void SetUp() override
    {
        plain->setFocusPolicy(Qt::StrongFocus);
        auto* column = new QVBoxLayout(window.get());
        // A braced list in a range-for needs a single element type, hence the casts to QWidget*.
        for (QWidget* child : {plain, static_cast<QWidget*>(field), static_cast<QWidget*>(button),
                               static_cast<QWidget*>(slider)})
            column->addWidget(child);
        escapeCommand->setShortcut(Qt::Key_Escape);
        window->addAction(escapeCommand);
        QObject::connect(escapeCommand, &QAction::triggered, [this] { ++escapeCommands; });
        // An ignored key press climbs from the focused widget to its parents, so this counter
        // shows the presses that nobody below used up.
        window->installEventFilter(&windowPresses);
        field->installEventFilter(&fieldPresses);
        keys->update(closures());
        // The window has to be active before the focus is set: the Escape shortcut belongs to the
        // window and matches only while that window is the active one.
        showActive(window.get());
        plain->setFocus();
    }

    SelectionEscape::Closures closures()
    {
        SelectionEscape::Closures c;
        c.handle = [this] { ++asked.handle; return answer; };
        c.fieldFirst = [this] { ++asked.fieldFirst; return answer; };
        c.onReturn = [this] { ++asked.onReturn; return answer; };
        c.onSpace = [this] { ++asked.onSpace; return answer; };
        c.onArrow = [this](TileMove move, bool extend) {
            ++asked.onArrow;
            asked.move = move;
            asked.extend = extend;
            return answer;
        };
        return c;
    }

    static void showActive(QWidget* shown)
    {
        shown->show();
        shown->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(shown));
    }
};

struct KeyCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int Asked::*closure; // nullptr: nothing asked
};

// The keys of the plain window, with every closure answering true: a claimed key is asked once
// and never reaches the focused widget's parents; an unclaimed one is asked nothing.
TEST_F(SelectionEscapeKeys, EachKeyGoesToItsGroupOrPasses)
{
    // The keypad flag does not matter, while Shift, Ctrl, Alt or Meta makes the keys listed with
    // them pass. Tab can move the focus away from the plain widget, so it stands last, where no
    // later case depends on the focus.
    const KeyCase cases[] = {
        {"Return", Qt::Key_Return, Qt::NoModifier, &Asked::onReturn},
        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, &Asked::onReturn},
        {"Space", Qt::Key_Space, Qt::NoModifier, &Asked::onSpace},
        {"Escape", Qt::Key_Escape, Qt::NoModifier, &Asked::handle},
        {"Left", Qt::Key_Left, Qt::NoModifier, &Asked::onArrow},
        {"keypad Up", Qt::Key_Up, Qt::KeypadModifier, &Asked::onArrow},
        {"Shift+Return", Qt::Key_Return, Qt::ShiftModifier, nullptr},
        {"Alt+Escape", Qt::Key_Escape, Qt::AltModifier, nullptr},
        {"Ctrl+Space", Qt::Key_Space, Qt::ControlModifier, nullptr},
        {"Meta+Right", Qt::Key_Right, Qt::MetaModifier, nullptr},
        {"Ctrl+Left", Qt::Key_Left, Qt::ControlModifier, nullptr},
        {"Shift+Space", Qt::Key_Space, Qt::ShiftModifier, nullptr},
        {"Tab", Qt::Key_Tab, Qt::NoModifier, nullptr},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        asked = {};
        windowPresses.presses = 0;
        QTest::keyClick(plain, c.key, c.modifiers);
        const int expected = c.closure ? 1 : 0;
        EXPECT_EQ(asked.total(), expected);
        if (c.closure) {
            // Together with a total of 1, this shows that the right closure was asked and no
            // other.
            EXPECT_EQ(asked.*(c.closure), 1);
            EXPECT_EQ(windowPresses.presses, 0) << "a consumed key went on";
        }
    }
}

TEST_F(SelectionEscapeKeys, ArrowsCarryTheirMoveAndShiftExtends)
{
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        TileMove move;
        bool extend;
    } cases[] = {
        {Qt::Key_Left, Qt::ShiftModifier, TileMove::left, true},
        {Qt::Key_Right, Qt::NoModifier, TileMove::right, false},
        {Qt::Key_Down, Qt::KeypadModifier, TileMove::down, false},
        {Qt::Key_Up, Qt::ShiftModifier | Qt::GroupSwitchModifier, TileMove::up, true},
    };
    for (const auto& c : cases) {
        asked = {};
        QTest::keyClick(plain, c.key, c.modifiers);
        ASSERT_EQ(asked.onArrow, 1);
        EXPECT_EQ(asked.move, c.move);
        EXPECT_EQ(asked.extend, c.extend);
    }
}

TEST_F(SelectionEscapeKeys, AnUnusedKeyIsAskedOnceAndGoesOn)
{
    answer = false;
    // Qt shows the same press to the application's filters again for each parent it climbs to. The
    // filter must recognise the second delivery, or the closure would be asked twice for one key
    // press.
    QTest::keyClick(plain, Qt::Key_Return); // the plain widget ignores it: its window gets it
    EXPECT_EQ(asked.onReturn, 1) << "asked again as the key climbed to the parent";
    EXPECT_EQ(windowPresses.presses, 1);

    QTest::keyClick(plain, Qt::Key_Escape); // not used: the Escape command fires
    EXPECT_EQ(asked.handle, 1);
    EXPECT_EQ(escapeCommands, 1);
}

TEST_F(SelectionEscapeKeys, AClaimedEscapeFiresNoCommand)
{
    // Qt matches shortcuts before it delivers the key press, so the claim has to be made before
    // that point. A filter that looked only at the press would find the command already fired.
    QTest::keyClick(plain, Qt::Key_Escape);
    EXPECT_EQ(asked.handle, 1);
    EXPECT_EQ(escapeCommands, 0);
}

TEST_F(SelectionEscapeKeys, SpaceAutoRepeatPasses)
{
    // The last argument marks the press as a repeat from a held key. It is built by hand because
    // keyClick() sends only fresh presses.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
    QApplication::sendEvent(plain, &repeat);
    EXPECT_EQ(asked.onSpace, 0);
}

TEST_F(SelectionEscapeKeys, TextFieldsAndButtonsKeepTheirKeys)
{
    field->setFocus();
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Space, Qt::Key_Left, Qt::Key_Down})
        QTest::keyClick(field, key);
    EXPECT_EQ(asked.total(), 0);
    // The field received all four keys itself, but only Space adds a character.
    EXPECT_EQ(field->text(), QStringLiteral(" "));

    button->setFocus();
    QTest::keyClick(button, Qt::Key_Space);
    QTest::keyClick(button, Qt::Key_Return);
    EXPECT_EQ(asked.total(), 0);
    QTest::keyClick(button, Qt::Key_Left); // a button has no use for arrows
    // Which keys are left alone depends on the focused widget: the button keeps Space and Return
    // but not the arrows, while the slider below keeps its arrows, so the count stays at 1.
    EXPECT_EQ(asked.onArrow, 1);

    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_Up);
    EXPECT_EQ(asked.onArrow, 1);

    // A painted choice control (segments, pills) that says it owns its keys keeps all four.
    plain->setProperty("ownsArrowKeys", true);
    plain->setFocus();
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Space, Qt::Key_Left, Qt::Key_Down})
        QTest::keyClick(plain, key);
    // The 1 is still the button's Left from above; the plain widget's four keys added nothing.
    EXPECT_EQ(asked.total(), 1);
}

TEST_F(SelectionEscapeKeys, EscapeInAFieldGoesToTheFieldAloneWhenFieldFirstSaysSo)
{
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_EQ(asked.fieldFirst, 1);
    EXPECT_EQ(asked.handle, 0);
    // The claim means that the field alone sees the key: it arrives there once, then goes neither
    // to the parents nor to the Escape command.
    EXPECT_EQ(fieldPresses.presses, 1);
    EXPECT_EQ(windowPresses.presses, 0) << "the field ignores Escape; its parents must not see it";
    EXPECT_EQ(escapeCommands, 0);

    answer = false; // the field does not come first: Escape passes unchanged
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_EQ(asked.fieldFirst, 2);
    // A refusal by fieldFirst does not fall back to handle: inside a field that closure is not
    // asked at all, and the command fires instead.
    EXPECT_EQ(asked.handle, 0);
    EXPECT_EQ(escapeCommands, 1);
}

TEST_F(SelectionEscapeKeys, KeysOfAnotherWindowOrUnderAModalDialogPass)
{
    QWidget other;
    auto* elsewhere = new QWidget(&other);
    elsewhere->setFocusPolicy(Qt::StrongFocus);
    showActive(&other);
    elsewhere->setFocus();
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Space, Qt::Key_Escape, Qt::Key_Left})
        QTest::keyClick(elsewhere, key);
    EXPECT_EQ(asked.total(), 0);

    // The first window is made active again, so that below only the modal sheet can be the reason
    // for the keys to pass.
    showActive(window.get());
    QDialog sheet(window.get());
    sheet.setWindowModality(Qt::WindowModal);
    sheet.show();
    // The keys are aimed at the plain widget behind the sheet, in the window that the sheet
    // blocks.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Space, Qt::Key_Escape, Qt::Key_Left})
        QTest::keyClick(plain, key);
    EXPECT_EQ(asked.total(), 0);
}

TEST_F(SelectionEscapeKeys, ShownHiddenShownTakesEachKeyOnceAndNoneAfterTheLastHide)
{
    window->hide();
    EXPECT_FALSE(keys->isInstalled());
    showActive(window.get());
    // Showing a window that is already shown must not install the filter a second time, or the
    // Space below would be counted twice.
    showActive(window.get());
    plain->setFocus();
    EXPECT_TRUE(keys->isInstalled());
    QTest::keyClick(plain, Qt::Key_Space);
    EXPECT_EQ(asked.onSpace, 1);

    window->hide();
    EXPECT_FALSE(keys->isInstalled());
    // The key is sent directly to the hidden widget, so the unchanged count shows that the filter
    // is really gone.
    QTest::keyClick(plain, Qt::Key_Space);
    EXPECT_EQ(asked.onSpace, 1);
}

TEST_F(SelectionEscapeKeys, AnUpdateReplacesEveryClosure)
{
    // An update replaces the whole set. If the old closures were kept where the new ones are
    // empty, handle would still claim this Escape.
    keys->update({}); // none set: each answers false
    QTest::keyClick(plain, Qt::Key_Escape);
    EXPECT_EQ(escapeCommands, 1);
    EXPECT_EQ(asked.total(), 0);
}

} // namespace

namespace {

// A lone Alt gave the menu bar the keyboard: its arrows walk the titles and Escape leaves it; the
// window claims none of them.
TEST_F(SelectionEscapeKeys, WhileTheMenuBarHasTheKeyboardEveryKeyIsTheBars)
{
    auto* bar = new QMenuBar(window.get());
    bar->addMenu(QStringLiteral("&File"));
    bar->show();
    bar->setFocus(Qt::MenuBarFocusReason);
    // If the bar did not really hold the focus, the zero count below would prove nothing about
    // menu bars.
    ASSERT_EQ(QApplication::focusWidget(), bar);
    for (const Qt::Key key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Escape})
        QTest::keyClick(bar, key);
    EXPECT_EQ(asked.total(), 0);
}

}

namespace {

// A menu opened by its Alt letter and closed with Escape gives the keys back to where they were,
// not to the bar that opened it.
TEST_F(SelectionEscapeKeys, AMenuOpenedByItsAltLetterGivesTheKeysBackAtEscape)
{
    MenuMarks style;
    auto* bar = new QMenuBar(window.get());
    bar->setStyle(&style);
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("Open"));
    bar->show();
    plain->setFocus();
    QTest::keyClick(plain, Qt::Key_F, Qt::AltModifier);
    ASSERT_TRUE(waitFor([&] { return file->isVisible(); }, 2000));
    // The key goes to the open menu, a pop-up of its own, so this Escape closes it and the
    // window's closures are not asked.
    QTest::keyClick(file, Qt::Key_Escape);
    EXPECT_FALSE(file->isVisible());
    // The window's keyboard (the offscreen platform leaves no window active once a pop-up closed).
    EXPECT_EQ(window->focusWidget(), plain);
    EXPECT_EQ(asked.total(), 0);
    // setStyle() does not take ownership. The bar lives until the fixture destroys the window,
    // while the style is a local that ends here, so the bar has to let go of it first.
    bar->setStyle(nullptr);
}

}
