// When the menus' Alt letters are underlined, as the desktop's own programs do it: not while the
// pointer works the window, but while Alt is held down, while the menu bar holds the keyboard (a
// lone Alt gave it), and in a menu opened from the keys (Alt and a letter, F10, the Menu key) for
// as long as it stays open, the bar's titles with it. The letters work whether shown or not. The
// application's style (MenuMarks) asks shown() for every menu bar and menu it draws; the watcher
// follows the keys application-wide and has the bars and open menus redrawn as it changes.
#pragma once

#include <QObject>

class QWidget;

class AltMnemonics : public QObject {
    Q_OBJECT

public:
    // Installs the watcher on the application once; nothing without one.
    static void install();
    // Whether `widget` (a menu bar or a menu) underlines its Alt letters now.
    static bool shown(const QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    AltMnemonics() = default;
    void setAltHeld(bool held);
    static void redraw();

    bool m_altHeld = false;
    // The latest press came from the keys (not the pointer): a menu showing now was opened by them.
    bool m_lastPressWasKey = false;
    // Open menus opened from the keys; cleared when the last menu closes.
    bool m_keyboardMenus = false;
};
