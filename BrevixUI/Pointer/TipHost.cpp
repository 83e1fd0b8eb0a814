/*
 * Schedules one area's tip and shows it through the shared TipWindow. entered() starts a
 * single-shot timer whose timeout runs showNow(), while cancel() stops the timer and hides the
 * area's text. The window is told which tip to hide by its text alone, so m_spoken is both what
 * gets shown and the key for taking it down.
 */
#include "BrevixUI/Pointer/TipHost.h"

#include "BrevixUI/Pointer/TipWindow.h"
#include "DesignKit/MainThread.h"

#include <cmath>

TipHost::TipHost(QObject* parent, AnchorFn anchor, ActiveFn active, ScaleFn scale)
    : QObject(parent), m_anchor(std::move(anchor)), m_active(std::move(active)), m_scale(std::move(scale))
{
    m_pending.setSingleShot(true);
    connect(&m_pending, &QTimer::timeout, this, &TipHost::showNow);
}

TipHost::~TipHost()
{
    cancel();
}

void TipHost::update(const QString& spoken, const std::optional<QString>& shortcut, bool enabled,
                     const std::optional<QString>& exemption)
{
    DesignKit::requireMainThread("TipHost");
    // A tip on screen under its old words is this area's own: it goes when the words change.
    if (spoken != m_spoken)
        cancel();
    // Assigned only after cancel(), which hides by m_spoken: with the new words already in place
    // the old tip would stay up.
    m_spoken = spoken;
    m_shortcut = shortcut;
    m_enabled = enabled;
    m_exemption = exemption;
    if (!enabled)
        cancel();
}

void TipHost::entered()
{
    DesignKit::requireMainThread("TipHost::entered");
    if (!m_enabled || m_spoken.isEmpty() || (m_active && !m_active()))
        return;
    m_pendingDelay = TipWindow::shared().delayForNextShow();
    m_pending.start(int(std::lround(m_pendingDelay * 1000)));
}

void TipHost::cancel()
{
    m_pending.stop();
    // ifMade() keeps a mere cancel, such as the destructor's, from creating the window.
    if (TipWindow* window = TipWindow::ifMade(); window && !m_spoken.isEmpty())
        window->hide(m_spoken);
}

void TipHost::showNow()
{
    DesignKit::requireMainThread("TipHost::showNow");
    m_pending.stop();
    // Asked at show time rather than on entry, since the area may have moved or gone during the
    // wait.
    const std::optional<Anchor> anchor = m_anchor ? m_anchor() : std::nullopt;
    if (!anchor || !anchor->screen)
        return;
    TipWindow::shared().show(m_spoken, m_shortcut, anchor->screen, anchor->global, m_scale ? m_scale() : 100);
}

std::optional<double> TipHost::pendingDelay() const
{
    if (!m_pending.isActive())
        return std::nullopt;
    return m_pendingDelay;
}

void TipHost::runPendingNow()
{
    if (m_pending.isActive())
        showNow();
}
