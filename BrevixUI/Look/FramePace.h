#pragma once
// A window's frames at most one per frame interval. Each update() asked of a widget ends in a
// repaint of its window at the next turn of the event loop; the parts of a busy window (eases, a
// sheen, a progress line, views refreshed in turns after a snapshot) ask theirs at different
// turns, so the window painted and flushed several times within one display frame. The pace lets
// a window paint at once when its last frame is at least an interval old, and otherwise holds the
// repaint to the interval's end, when everything asked meanwhile is painted in one frame. Nothing
// asked is lost: the toolkit keeps collecting the areas until the held repaint runs.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

class QWidget;

class FramePace : public QObject
{
    Q_OBJECT

public:
    // A 60 Hz display's frame, and the toolkit's animation step.
    static constexpr int intervalMs = 16;

    // Paces `window` (a top-level widget) for as long as it lives.
    static FramePace* install(QWidget* window, int intervalMs = FramePace::intervalMs);

    int heldFrames() const { return m_held; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FramePace(QWidget* window, int intervalMs);
    void release();

    QWidget* m_window;
    int m_interval;
    QElapsedTimer m_clock;
    qint64 m_lastFrame = -1;
    bool m_due = false; // the held repaint's own turn: it paints whatever the time
    QTimer m_release;
    int m_held = 0;
};
