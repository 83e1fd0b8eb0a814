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
// from a tray at the foot of the screen), and the Activity window is kept inside its area. A
// panel taller than the work area (large text on a small screen) scrolls inside a frame as tall
// as the area.

#include <QObject>
#include <QPointer>
#include <QRect>

#include <functional>
#include <memory>

class QMenu;
class QScrollArea;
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

    // Makes the panel's content, parented later; none: the note.
    using ContentMaker = std::function<QWidget*()>;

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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* makePanel();
    // The popup beside the rectangle it opened from, at its size now.
    void placeBesideAnchor();
    // The work area of the screen the panel opens on.
    QRect workArea() const;
    // The scroll area round the content at the content's size, no taller than the work area.
    void fitScroll();
    // The open popup at its layout's new size, beside its icon, in one step.
    void resizeBesideAnchor();

    std::function<void()> m_openMainWindow;
    std::function<void()> m_quit;
    ContentMaker m_content;
    std::unique_ptr<QMenu> m_menu;
    std::unique_ptr<QSystemTrayIcon> m_tray;
    QPointer<QWidget> m_panel;
    QPointer<QScrollArea> m_scroll; // round the content, when there is one
    // The content itself, watched for its size. Kept apart from the scroll area so that the
    // events the content gets while the scroll area is being torn down never reach through a
    // pointer to a half-destroyed scroll area.
    QPointer<QWidget> m_scrolled;
    QRect m_anchor; // the tray icon the popup opened beside, or the pointer
};
