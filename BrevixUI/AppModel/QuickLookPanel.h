#pragma once
// Quick Look's one list of originals and its toggle. The preview window itself is a view; the
// model reaches it only through QuickLookWindow, so that tests give it a recording fake and a
// model without a window still answers. Main thread.

#include <QList>
#include <QUrl>

#include <functional>
#include <optional>

// The preview window as Quick Look drives it.
class QuickLookWindow
{
public:
    virtual ~QuickLookWindow() = default;
    // Shown on screen now (false again once the user closed it by hand).
    virtual bool isShown() const = 0;
    // Takes the list, shows its first picture, and shows and raises the window.
    virtual void reload(const QList<QUrl>& urls) = 0;
    virtual void dismiss() = 0;
};

class QuickLookPanel
{
public:
    // `window` gives the preview window, made on first use; none (or an unset function) when
    // there is no window to drive, and then toggling changes nothing.
    explicit QuickLookPanel(std::function<QuickLookWindow*()> window = {});

    const QList<QUrl>& urls() const { return m_urls; }
    int count() const { return int(m_urls.size()); }
    // The url at the index; none outside 0 to count − 1.
    std::optional<QUrl> item(int index) const;

    // The same list while the window is shown closes it; any other request reloads the window
    // at the list's first picture and shows it.
    void toggle(const QList<QUrl>& urls);

private:
    std::function<QuickLookWindow*()> m_window;
    QList<QUrl> m_urls;
};
