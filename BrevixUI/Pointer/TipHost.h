// The hover logic of one tip area, a widget or a painted region: entering waits the tip window's
// delay (none while a tip shows or just after one hid) and then shows the tip beside the area;
// leaving, disabling or going away cancels the wait and hides the area's own text, never another
// area's. Tips appear only in the active window.
#pragma once

#include <QObject>
#include <QRect>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>

class QScreen;

class TipHost : public QObject {
    Q_OBJECT

public:
    struct Anchor
    {
        QScreen* screen = nullptr;
        QRect global; // the area in global coordinates
    };
    // Where the area is on screen; none while it is in no shown window or on no screen.
    using AnchorFn = std::function<std::optional<Anchor>()>;
    // The area's window is the active one.
    using ActiveFn = std::function<bool()>;
    // The text scale (percent) the bubble is measured with.
    using ScaleFn = std::function<double()>;

    TipHost(QObject* parent, AnchorFn anchor, ActiveFn active, ScaleFn scale);
    ~TipHost() override;

    // Takes the fields over; disabled cancels.
    void update(const QString& spoken, const std::optional<QString>& shortcut, bool enabled,
                const std::optional<QString>& exemption);

    const QString& spoken() const { return m_spoken; }
    const std::optional<QString>& shortcut() const { return m_shortcut; }
    const std::optional<QString>& exemption() const { return m_exemption; }
    bool isEnabled() const { return m_enabled; }
    // Counted by the census: it has words or an exemption.
    bool isCounted() const { return !m_spoken.isEmpty() || m_exemption.has_value(); }

    void entered();
    void exited() { cancel(); }
    void cancel();
    void showNow();

    // The wait of a scheduled show, in seconds; none when nothing waits.
    std::optional<double> pendingDelay() const;
    // Runs a scheduled show at once, as its timer would (tests).
    void runPendingNow();

private:
    AnchorFn m_anchor;
    ActiveFn m_active;
    ScaleFn m_scale;
    QString m_spoken;
    std::optional<QString> m_shortcut;
    std::optional<QString> m_exemption;
    bool m_enabled = true;
    QTimer m_pending;
    double m_pendingDelay = 0;
};
