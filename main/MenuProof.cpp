/*
 * Turns a menu bar into indented text and, as a process mode, prints the application's own menus
 * and exits. The text is built from the inside out: itemLine writes one item, lines walks a menu
 * and calls itself for submenus, printout puts the titles above them, and print writes the result
 * and chooses the exit status. dump sets up the environment before the application object, then
 * prints from inside the event loop.
 */
#include "main/MenuProof.h"

#include "main/DeveloperSetting.h"
#include "main/MenuProofSource.h"

#include "Platform/Bundle/AppIdentity.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTextStream>
#include <QTimer>
#include <QWindow>

namespace MenuProof {

namespace {

const QString separatorLine = QStringLiteral("  ---");

QString keySymbol(Qt::Key key)
{
    switch (key) {
    case Qt::Key_Left: return QStringLiteral("←");
    case Qt::Key_Right: return QStringLiteral("→");
    case Qt::Key_Up: return QStringLiteral("↑");
    case Qt::Key_Down: return QStringLiteral("↓");
    case Qt::Key_Backspace:
    case Qt::Key_Delete: return QStringLiteral("⌫");
    case Qt::Key_Return:
    case Qt::Key_Enter: return QStringLiteral("↩");
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return QStringLiteral("⇥");
    // An empty answer tells keyText to fall back to the key's name.
    default: return {};
    }
}

// The title as the menu shows it: mnemonic marks removed ("&&" is a plain "&"), and no shortcut
// text after a tab.
QString shownTitle(const QString& text)
{
    const QString title = text.section(QLatin1Char('\t'), 0, 0);
    QString shown;
    shown.reserve(title.size());
    for (qsizetype i = 0; i < title.size(); ++i) {
        // Skipping the mark and taking the next character unseen handles both cases: "Save &&
        // E&xit" becomes "Save & Exit". A lone mark at the very end has nothing to introduce and
        // is kept.
        if (title.at(i) == QLatin1Char('&') && i + 1 < title.size())
            ++i;
        shown += title.at(i);
    }
    return shown;
}

bool isWindowEntry(const QAction& action)
{
    // Data that holds no object gives null here, and both casts then fail, so an ordinary item is
    // not taken for a window.
    const QObject* target = action.data().value<QObject*>();
    if (const auto* widget = qobject_cast<const QWidget*>(target))
        return widget->isWindow();
    return qobject_cast<const QWindow*>(target) != nullptr;
}

QString itemLine(const QAction& action)
{
    QString line = QStringLiteral("  ") + shownTitle(action.text());
    if (const QString keys = keyText(action.shortcut()); !keys.isEmpty())
        line += QStringLiteral("  [") + keys + QLatin1Char(']');
    if (!action.isEnabled())
        line += QStringLiteral("  (disabled)");
    return line;
}

}

QString keyText(const QKeySequence& shortcut)
{
    if (shortcut.isEmpty())
        return {};
    // "Ctrl+K, Ctrl+C" therefore prints as "Ctrl+K".
    const QKeyCombination chord = shortcut[0];
    const Qt::KeyboardModifiers modifiers = chord.keyboardModifiers();
    QString text;
    if (modifiers & Qt::ControlModifier)
        text += QStringLiteral("Ctrl+");
    if (modifiers & Qt::ShiftModifier)
        text += QStringLiteral("Shift+");
    if (modifiers & Qt::AltModifier)
        text += QStringLiteral("Alt+");
    const QString symbol = keySymbol(chord.key());
    // The name is made from the key without its modifiers, which are already in `text`; portable
    // text keeps it the same in every language.
    return text + (symbol.isEmpty() ? QKeySequence(chord.key()).toString(QKeySequence::PortableText).toUpper() : symbol);
}

QStringList lines(const QMenu* menu)
{
    QStringList result;
    if (!menu)
        return result;
    for (const QAction* action : menu->actions()) {
        // Skipping a hidden item also skips its whole submenu.
        if (!action->isVisible() || isWindowEntry(*action))
            continue;
        if (action->isSeparator()) {
            result.append(separatorLine);
            continue;
        }
        result.append(itemLine(*action));
        // An item without a submenu passes null and adds nothing. Each level of recursion puts two
        // more spaces in front, so a submenu's item starts at four.
        for (const QString& line : lines(action->menu()))
            result.append(QStringLiteral("  ") + line);
    }
    // Separators can end up last when the items after them were left out. Leading or doubled ones
    // stay.
    while (!result.isEmpty() && result.last() == separatorLine)
        result.removeLast();
    return result;
}

QStringList printout(const QMenuBar& bar)
{
    QStringList result;
    for (const QAction* action : bar.actions()) {
        if (!action->isVisible())
            continue;
        result.append(shownTitle(action->text()));
        result.append(lines(action->menu()));
    }
    return result;
}

int print(const QMenuBar* bar, QTextStream& out)
{
    if (!bar) {
        out << "no main menu\n";
        return 1;
    }
    for (const QString& line : printout(*bar))
        out << line << '\n';
    return 0;
}

int dump(int argc, char** argv)
{
    // Has to come before the QApplication, which picks its platform plugin while it is
    // constructed.
    DeveloperSetting::preferOffscreen();
    // Declared before the application so that it is destroyed after it.
    const DeveloperSetting::ThrowAwayFolders folders{DeveloperSetting::Folder::configuration,
                                                     DeveloperSetting::Folder::state};
    QApplication application(argc, argv);
    QCoreApplication::setApplicationName(AppIdentity::name());
    QCoreApplication::setApplicationVersion(AppIdentity::version());
    // Turns null if the bar is destroyed before the timer fires; print then reports that there is
    // no menu instead of reading a dead object.
    const QPointer<QMenuBar> bar = MenuProofSource::mainMenuBar();
    // The menus' states are read as the first turn of the event loop finds them, after whatever
    // building the application queued.
    QTimer::singleShot(0, &application, [&bar] {
        // print runs before exit is called, so the menus are read before quitting takes the window
        // down. Its status becomes the result of exec, and the stream flushes as the lambda ends.
        QTextStream out(stdout);
        QCoreApplication::exit(print(bar, out));
    });
    return application.exec();
}

}
