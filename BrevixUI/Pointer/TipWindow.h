// The one window every hover tip is shown in: frameless, translucent, never focused and
// transparent to the mouse, so the bubble can reach past its control's window. One tip at a time;
// a press, key or wheel anywhere in the application hides it, and so does the application
// losing activation (input in other applications cannot be watched here). Showing and hiding
// set the arbiter's pointer again, since a new window under the mouse may have changed it.
//
// The clock of the tip delay is monotonic (time since the process's clock started, in seconds),
// so wall-clock changes never affect it; a test may replace it. Main thread only.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <QRect>
#include <QString>
#include <QTimer>

#include <functional>
#include <limits>
#include <optional>

class QScreen;
class QWidget;
class TipBubbleView;

class TipWindow : public QObject {
    Q_OBJECT

public:
    static constexpr double delay = 1.0;       // seconds of rest before the first tip
    static constexpr double quickWindow = 0.8; // seconds after a hide in which the next shows at once
    static constexpr int restoreAgainMs = 100;

    using Clock = std::function<double()>;

    static TipWindow& shared();
    // The window when it has been made, else nullptr (for code that only hides).
    static TipWindow* ifMade();
    ~TipWindow() override;

    // Shows the bubble beside `anchor` (global coordinates) within `screen`'s available area.
    void show(const QString& text, const std::optional<QString>& shortcut, QScreen* screen, const QRect& anchor,
              double textScalePercent);
    // Hides the tip on screen; with a text, only when that text is the one on screen.
    void hide(const std::optional<QString>& text = std::nullopt);

    const std::optional<QString>& showingText() const { return m_showingText; }
    double closedAt() const { return m_closedAt; }
    // How long a tip entered now waits: 0 while a tip shows or within quickWindow of the last
    // hide, delay otherwise.
    double delayForNextShow() const;

    double now() const { return m_clock(); }
    void setClock(Clock clock); // an empty one restores the monotonic clock
    // Back to a fresh window: hidden, never closed, the real clock (tests).
    void reset();

    // Whether the tip window may be translucent; none asks the window system at each show (tests
    // set it).
    void setTranslucentWindows(std::optional<bool> translucent) { m_translucent = translucent; }

    QWidget* panel() const { return m_panel; }
    TipBubbleView* bubble() const { return m_bubble; }
    bool isWatchingInput() const { return m_watching; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TipWindow();
    void makePanel();
    void watchInput(bool on);
    static void restorePointer();

    QPointer<QWidget> m_panel;
    TipBubbleView* m_bubble = nullptr;
    std::optional<QString> m_showingText;
    double m_closedAt = std::numeric_limits<double>::lowest();
    bool m_watching = false;
    Clock m_clock;
    std::optional<bool> m_translucent;
    QTimer m_restoreAgain; // the second pointer restore after a show, one at a time
};
