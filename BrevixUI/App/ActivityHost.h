#pragma once
// The watch panel's home. Where the desktop has a tray: an icon titled "Tessary" whose click opens
// the panel as a popup beside it, and closing the main window leaves Tessary running (watch folders
// and the clipboard go on). Where it has none: the same panel in an "Activity" window, shown on
// request, and closing the last main window quits. The panel's content comes with the watch
// centre; until then it says so and offers to open the main window or to quit (with a tray, the
// window's close leaves no other way out until the menu bar lands).

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class QSystemTrayIcon;
class QWidget;

class ActivityHost : public QObject
{
    Q_OBJECT

public:
    static inline const QString trayTitle = QStringLiteral("Tessary");
    static inline const QString windowTitle = QStringLiteral("Activity");
    static inline const QString objectID = QStringLiteral("activity");

    // `withTray`: whether the desktop offers a tray (QSystemTrayIcon::isSystemTrayAvailable).
    ActivityHost(bool withTray, std::function<void()> openMainWindow, std::function<void()> quit,
                 QObject* parent = nullptr);
    ~ActivityHost() override;

    bool hasTray() const { return m_tray != nullptr; }
    const QSystemTrayIcon* tray() const { return m_tray.get(); }
    // Shows the panel: beside the tray icon as a popup, or as the Activity window.
    void show();
    QWidget* panel() const { return m_panel; }

    // The tray's symbol, a circle around a downward arrow, drawn in `ink`.
    static QImage symbol(int pixels, const QColor& ink);

private:
    QWidget* makePanel();

    std::function<void()> m_openMainWindow;
    std::function<void()> m_quit;
    std::unique_ptr<QSystemTrayIcon> m_tray;
    QPointer<QWidget> m_panel;
};
