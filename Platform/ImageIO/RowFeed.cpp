/*
 * Hands the rows of a picture from the thread decoding it to the threads reading it, through one
 * mutex and one condition variable. begin() publishes a view of the writer's memory, advance()
 * raises the row count and fail() ends the feed early; each changes state under the lock, then
 * wakes the waiters. The waiting readers go through waitUntil(), so failure and stopping are
 * handled in one place.
 */
#include "Platform/ImageIO/RowFeed.h"

#include "Platform/Threads/SpareCores.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

void RowFeed::begin(const Picture& picture)
{
    Picture view;
    view.width = picture.width;
    view.height = picture.height;
    view.depth = picture.depth;
    view.premultiplied = picture.premultiplied;
    view.iccProfile = picture.iccProfile;
    // Readers only ever read through the view, so it never detaches from the writer's memory.
    view.pixels = QByteArray::fromRawData(picture.pixels.constData(), picture.pixels.size());
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        if (m_failed || m_view)
            return;
        m_view = std::move(view);
    }
    m_changed.notify_all();
}

void RowFeed::advance(int rows)
{
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        if (m_failed || !m_view || m_done >= m_view->height)
            return;
        // The count neither falls nor passes the height: with 40 of 100 rows done, 30 leaves 40
        // and 120 gives 100.
        m_done = std::clamp(rows, m_done, m_view->height);
    }
    m_changed.notify_all();
}

void RowFeed::fail()
{
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        if (m_failed || (m_view && m_done >= m_view->height))
            return;
        m_failed = true;
    }
    m_changed.notify_all();
}

void RowFeed::keep(const QByteArray& pixels)
{
    const std::lock_guard<std::mutex> guard(m_lock);
    // Only the buffer the view points into is worth holding; the assignment shares it, so the
    // readers' pointers stay valid.
    if (m_view && pixels.constData() == m_view->pixels.constData())
        m_kept = pixels;
}

template<typename Ready>
bool RowFeed::waitUntil(std::unique_lock<std::mutex>& locked, const Ready& ready) const
{
    const auto woken = [&] { return m_failed || ready(); };
    while (!m_changed.wait_for(locked, stopPoll, woken))
        if (SpareCores::stopped())
            return false;
    // Failure wins over readiness: even rows already done are refused once the feed has failed.
    return !m_failed;
}

const Picture* RowFeed::picture() const
{
    std::unique_lock<std::mutex> locked(m_lock);
    if (!waitUntil(locked, [&] { return m_view.has_value(); }))
        return nullptr;
    // Usable after the lock is released, because m_view is set once and never replaced.
    return &*m_view;
}

bool RowFeed::waitFor(int rows) const
{
    return doneOnceAtLeast(rows).has_value();
}

std::optional<int> RowFeed::doneOnceAtLeast(int rows) const
{
    std::unique_lock<std::mutex> locked(m_lock);
    // Capped at the height, so asking for too many rows waits for the last one instead of forever.
    if (!waitUntil(locked, [&] { return m_view && m_done >= std::min(rows, m_view->height); }))
        return std::nullopt;
    return m_done;
}

int RowFeed::done() const
{
    const std::lock_guard<std::mutex> guard(m_lock);
    return m_done;
}

bool RowFeed::hasFailed() const
{
    const std::lock_guard<std::mutex> guard(m_lock);
    return m_failed;
}

void RowFeed::faultInAhead() const
{
    const Picture* view = picture();
    if (!view)
        return;
    static const std::uintptr_t page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    // A megabyte a call: small enough to stay ahead of the writer from its first rows on.
    constexpr std::uintptr_t step = std::uintptr_t(1) << 20;
    const auto first = reinterpret_cast<std::uintptr_t>(view->pixels.constData());
    // Rounded down, as the start is rounded up, so only pages wholly inside the pixels are
    // touched.
    const std::uintptr_t end = (first + std::uintptr_t(view->pixels.size())) & ~(page - 1);
    const std::uintptr_t rowBytes = std::uintptr_t(view->bytesPerLine());
    for (std::uintptr_t at = first;;) {
        const int rows = done();
        if (rows >= view->height || hasFailed())
            return;
        // Never behind the writer: what it has written is there already.
        at = (std::max(at, first + std::uintptr_t(rows) * rowBytes) + page - 1) & ~(page - 1);
        const std::uintptr_t to = std::min(at + step, end);
        if (to <= at || madvise(reinterpret_cast<void*>(at), to - at, MADV_POPULATE_WRITE) != 0)
            return; // the end, or a kernel without it
        at = to;
    }
}
