// The menu dump's text of a menu bar built by hand, and its shortcuts.

#include "main/MenuProof.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

// Builds a menu bar by hand and compares MenuProof's text of it, then checks the shortcut text
// separately. The same bar goes through printout and through print, whose stream must receive the
// same lines plus a final line break. This helper adds an entry with its shortcut and enabled
// state; the menu owns the returned action, so callers may change it but must not delete it.
QAction* item(QMenu* menu, const QString& title, const QKeySequence& keys = {}, bool enabled = true)
{
    QAction* action = menu->addAction(title);
    action->setShortcut(keys);
    action->setEnabled(enabled);
    return action;
}

TEST(MenuProof, PrintsTitlesItemsKeysAndStatesAndDropsTrailingSeparators)
{
    QMenuBar bar;
    QMenu* file = bar.addMenu("&File");
    item(file, "Open…", QKeySequence(Qt::CTRL | Qt::Key_O));
    item(file, "Save &All", QKeySequence(Qt::CTRL | Qt::Key_S), false);
    // Two separators in a row inside the menu are both printed; the pair after "Fish && Chips"
    // ends the menu, and both are dropped.
    file->addSeparator();
    file->addSeparator();
    item(file, "Fish && Chips");
    file->addSeparator();
    file->addSeparator();

    QMenu* view = bar.addMenu("View");
    item(view, "Actual Pixels", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_0));
    item(view, "Next Image", QKeySequence(Qt::CTRL | Qt::Key_Right));
    item(view, "Remove Selected", QKeySequence(Qt::CTRL | Qt::Key_Backspace));
    item(view, "Keep", QKeySequence(Qt::Key_K));
    item(view, "Hidden")->setVisible(false);
    QMenu* sortBy = view->addMenu("Sort By");
    item(sortBy, "Order Added");
    item(sortBy, "Name");
    // Last in the submenu, so it is dropped there as it would be in a top-level menu.
    sortBy->addSeparator();
    // Stays in the expected text because "Not a window" still follows it once the two "Untitled"
    // entries are left out.
    view->addSeparator();
    // A window list's entry names its window and is left out.
    QWidget window;
    item(view, "Untitled")->setData(QVariant::fromValue(&window));
    QWindow surface;
    item(view, "Untitled 2")->setData(QVariant::fromValue(&surface));
    // A child widget is not a window, so its entry is kept: holding a widget pointer is not enough
    // to be left out. Declared after its parent, it is destroyed first, and the parent does not
    // try to delete it.
    QWidget inside(&window);
    item(view, "Not a window")->setData(QVariant::fromValue(&inside));

    bar.addMenu("Help");

    // "Save &All" prints as "Save All" and "&&" as a single "&". Each level is indented two more
    // spaces, and the empty Help menu still gets its title line.
    EXPECT_EQ(MenuProof::printout(bar).join("\n").toStdString(), (QStringList{
                                            "File",
                                            "  Open…  [Ctrl+O]",
                                            "  Save All  [Ctrl+S]  (disabled)",
                                            "  ---",
                                            "  ---",
                                            "  Fish & Chips",
                                            "View",
                                            "  Actual Pixels  [Ctrl+Alt+0]",
                                            "  Next Image  [Ctrl+→]",
                                            "  Remove Selected  [Ctrl+⌫]",
                                            "  Keep  [K]",
                                            "  Sort By",
                                            "    Order Added",
                                            "    Name",
                                            "  ---",
                                            "  Not a window",
                                            "Help",
                                        }).join("\n").toStdString());
    EXPECT_TRUE(MenuProof::lines(nullptr).isEmpty());

    QString printed;
    QTextStream out(&printed);
    EXPECT_EQ(MenuProof::print(&bar, out), 0);
    out.flush();
    EXPECT_EQ(printed, MenuProof::printout(bar).join('\n') + '\n');
    QString none;
    QTextStream noneOut(&none);
    // Without a menu bar the status is 1, and the message goes to the same stream as the dump
    // would.
    EXPECT_EQ(MenuProof::print(nullptr, noneOut), 1);
    noneOut.flush();
    EXPECT_EQ(none, "no main menu\n");
}

TEST(MenuProof, KeyTextPutsModifiersInOrderAndNamesSpecialKeys)
{
    // A sequence of several strokes shows its first: Ctrl+A then B gives "Ctrl+A". Meta is left
    // out, so Meta+K reads "K". Delete shares its sign with the Backspace entry above, and Return
    // with Enter, so the text cannot be turned back into the exact keys.
    const std::pair<QKeySequence, QString> cases[] = {
        {QKeySequence(Qt::ALT | Qt::SHIFT | Qt::CTRL | Qt::Key_Z), "Ctrl+Shift+Alt+Z"},
        {QKeySequence(Qt::META | Qt::Key_K), "K"},
        {QKeySequence(Qt::CTRL | Qt::Key_Comma), "Ctrl+,"},
        {QKeySequence(Qt::CTRL | Qt::Key_Plus), "Ctrl++"},
        {QKeySequence(Qt::Key_Left), "←"},
        {QKeySequence(Qt::Key_Up), "↑"},
        {QKeySequence(Qt::Key_Down), "↓"},
        {QKeySequence(Qt::Key_Delete), "⌫"},
        {QKeySequence(Qt::Key_Return), "↩"},
        {QKeySequence(Qt::Key_Enter), "↩"},
        {QKeySequence(Qt::Key_Tab), "⇥"},
        {QKeySequence(Qt::Key_F1), "F1"},
        {QKeySequence(Qt::Key_Escape), "ESC"},
        {QKeySequence(Qt::CTRL | Qt::Key_A, QKeyCombination(Qt::Key_B)), "Ctrl+A"},
        {QKeySequence(), ""},
    };
    for (const auto& [keys, text] : cases)
        EXPECT_EQ(MenuProof::keyText(keys), text) << keys.toString().toStdString();
}

}
