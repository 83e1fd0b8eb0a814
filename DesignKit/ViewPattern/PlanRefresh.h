// Recomputes a view's plan at most once per event-loop turn: every model change signal calls
// request(), and the recompute runs once when control returns to the event loop, however many
// changes arrived in between. The view then updates its widgets in place (KeyedWidgets).
#pragma once

#include <QObject>

#include <functional>

class PlanRefresh : public QObject {
    Q_OBJECT

public:
    PlanRefresh(QObject* owner, std::function<void()> recompute);

    // Asks for one recompute at the next turn of the event loop.
    void request();
    // Recomputes now when one is asked for (and not again at the next turn).
    void flush();
    bool isPending() const { return m_pending; }

private:
    void run();

    std::function<void()> m_recompute;
    bool m_pending = false; // a recompute is asked for
    bool m_posted = false;  // a call is waiting in the event queue
};
