/*
 * Keeps the list last handed to the preview window; toggle() asks for the window on each call,
 * then dismisses or reloads it.
 */
#include "BrevixUI/AppModel/QuickLookPanel.h"

#include "BrevixUI/AppModel/MainThread.h"

QuickLookPanel::QuickLookPanel(std::function<QuickLookWindow*()> window)
    : m_window(std::move(window))
{
}

std::optional<QUrl> QuickLookPanel::item(int index) const
{
    if (index < 0 || index >= count())
        return std::nullopt;
    return m_urls.at(index);
}

void QuickLookPanel::toggle(const QList<QUrl>& urls)
{
    MainThread::require("QuickLookPanel::toggle");
    QuickLookWindow* window = m_window ? m_window() : nullptr;
    if (!window)
        return;
    // The list stays after a dismissal, so only isShown() lets the same urls open again.
    if (window->isShown() && urls == m_urls) {
        window->dismiss();
        return;
    }
    m_urls = urls;
    window->reload(m_urls);
}
