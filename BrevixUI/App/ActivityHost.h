#pragma once
// The watch panel's home. Where the desktop has a tray: an icon titled "Tessary" whose click opens
// the panel as a popup beside it, and closing the main window leaves Tessary running (watch folders
// and the clipboard go on). Where it has none: the same panel in an "Activity" window, shown on
// request (View ▸ Activity), and closing the last main window quits. The tray icon also has a
// menu, "Show Activity" and "Quit Tessary", for trays that only show menus: with a tray and no
// window it is the way out. The panel's content comes from the application (the activity panel
// over its centres); without one, a note and a button that opens the main window.
//
// The panel sits in an opaque frame with a 1-pixel "border" edge (translucency needs a
// compositor). Escape closes the popup. Its size follows what the panel shows: whenever it
// grows or shrinks while open, the popup is placed again beside the icon it opened from (upwards
// from a tray at the foot of the screen), and the Activity window is kept inside its area. Its
// height is held to the room the work area has for it, frame included: the popup's beside the
// icon (the room on its side with the more, where besideIcon then puts it if it does not fit the
// other: it never covers the icon), the window's in the whole area. A panel taller than that
// (large text on a small screen) keeps its foot in view and scrolls the rest (the content holds
// itself to the height it is given).

#include <QObject>
#include <QPointer>
#include <QRect>

#include <functional>
#include <memory>

class QMenu;
class QSystemTrayIcon;
class QWidget;

class ActivityHost : public QObject
{
    Q_OBJECT

public:
    static inline const QString trayTitle = QStringLiteral("Tessary");
    static inline const QString windowTitle = QStringLiteral("Activity");
    static inline const QString objectID = QStringLiteral("activity");

    static inline const QString showItem = QStringLiteral("Show Activity");
    static inline const QString quitItem = QStringLiteral("Quit Tessary");

    // The panel's content, parented later, and how it is held to a height; no widget: the note.
    struct Content
    {
        QWidget* widget = nullptr;
        // Holds the content to at most this height: it fits itself in (its own list scrolls above
        // its foot). Content without one keeps its own height.
        std::function<void(int height)> holdTo;
    };
    using ContentMaker = std::function<Content()>;

    // `withTray`: whether the desktop offers a tray (QSystemTrayIcon::isSystemTrayAvailable).
    ActivityHost(bool withTray, std::function<void()> openMainWindow, std::function<void()> quit,
                 ContentMaker content = {}, QObject* parent = nullptr);
    ~ActivityHost() override;

    bool hasTray() const { return m_tray != nullptr; }
    const QSystemTrayIcon* tray() const { return m_tray.get(); }
    // Shows the panel: beside the tray icon as a popup, or as the Activity window.
    void show();
    QWidget* panel() const { return m_panel; }
    // Closes the popup (an Activity window stays: the user closes it).
    void dismiss();
    // The tray icon's menu; none without a tray.
    QMenu* trayMenu() const { return m_menu.get(); }

    // The tray's symbol, a circle around a downward arrow, drawn in `ink`.
    static QImage symbol(int pixels, const QColor& ink);
    // Where the popup's top-left goes beside a tray icon at `icon`: under it when the area has
    // room below, else above it, never over it; its left edge with the icon's, held inside `area`.
    static QPoint besideIcon(const QRect& icon, const QSize& panel, const QRect& area);
    // The tallest the popup may be beside a tray icon at `icon` and stay whole in `area` without
    // covering the icon: the room on the side of it with more (a tray outside the area, along
    // its foot, has the whole area above it).
    static int roomBesideIcon(const QRect& icon, const QRect& area);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* makePanel();
    // The popup beside the rectangle it opened from, at its size now.
    void placeBesideAnchor();
    // The work area of the screen the panel opens on.
    QRect workArea() const;
    // The content held to the room the panel has: beside its icon, or in the work area less the
    // window's frame.
    void holdContent();
    // The open popup at its layout's new size, beside its icon, in one step.
    void resizeBesideAnchor();

    std::function<void()> m_openMainWindow;
    std::function<void()> m_quit;
    ContentMaker m_makeContent;
    std::unique_ptr<QMenu> m_menu;
    std::unique_ptr<QSystemTrayIcon> m_tray;
    QPointer<QWidget> m_panel;
    // The content, watched for its size, and how it is held.
    QPointer<QWidget> m_content;
    std::function<void(int)> m_holdContent;
    QRect m_anchor; // the tray icon the popup opened beside, or the pointer
};
