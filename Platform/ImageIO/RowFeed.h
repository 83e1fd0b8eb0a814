#pragma once

// A picture's rows while they are being decoded: one thread writes them top to bottom into the
// picture's own memory and says how many are done; others read the rows done so far and wait for
// the rest (an encoder that starts before the decode has ended). Rows once said to be done never
// change, and the picture's memory stays where it is until every reader has ended. A feed ends
// once: every row done, or failed (the decode gave up, or its picture is no longer wanted), and
// every reader waiting then wakes.

#include "Platform/ImageIO/Picture.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>

class RowFeed
{
public:
    RowFeed() = default;
    RowFeed(const RowFeed&) = delete;
    RowFeed& operator=(const RowFeed&) = delete;

    // The writer's side. begin() names the picture whose rows will come (its size, depth and
    // profile are final; its pixels are read through a view, so the picture is never copied), once.
    // advance() says that rows 0 ... rows - 1 are done; it never goes back, and once every row is
    // done the feed has ended. Anything on an ended feed does nothing.
    void begin(const Picture& picture);
    void advance(int rows);
    void fail();
    // Holds on to the memory the readers were shown until the feed goes, however the writer's
    // picture ends: a decode that stops or fails frees its picture while the readers may still be
    // reading rows it said were done. The writer hands it over once it has written its last row.
    void keep(const QByteArray& pixels);

    // The reader's side: the picture, once begun (its rows are only to be read once waited for);
    // none once the feed failed first, or once the picture the reading thread works for is stopped.
    const Picture* picture() const;
    // Waits until `rows` rows are done: false once the feed has failed, or when the reading
    // thread's picture is stopped meanwhile.
    bool waitFor(int rows) const;
    // The same, answering how many rows are done once `rows` are (more may be by then), so that
    // a reader asks again only past them; none where waitFor gives false.
    std::optional<int> doneOnceAtLeast(int rows) const;
    // Rows done so far, without waiting.
    int done() const;
    // For a spare core beside the writer: makes the memory of the rows still to come present
    // ahead of the writer (a fresh picture's pages are otherwise faulted in one by one by the
    // writing thread), until the writer has caught up or the feed has ended. Writes nothing.
    void faultInAhead() const;
    bool hasFailed() const;

    // Fails a feed as it goes out of scope unless every row was done: held by whoever must make
    // sure that no reader waits on a feed that nobody will end, however its writer ends.
    class FailUnlessDone
    {
    public:
        explicit FailUnlessDone(RowFeed* feed) : m_feed(feed) { }
        ~FailUnlessDone()
        {
            if (m_feed)
                m_feed->fail();
        }
        FailUnlessDone(const FailUnlessDone&) = delete;
        FailUnlessDone& operator=(const FailUnlessDone&) = delete;

    private:
        RowFeed* m_feed;
    };

private:
    // Waits until `ready` holds: false once the feed has failed, or when the reading thread's
    // picture is stopped meanwhile, which is looked at every `stopPoll`.
    template<typename Ready>
    bool waitUntil(std::unique_lock<std::mutex>& locked, const Ready& ready) const;
    static constexpr std::chrono::milliseconds stopPoll{5};

    mutable std::mutex m_lock;
    mutable std::condition_variable m_changed;
    std::optional<Picture> m_view;
    QByteArray m_kept;
    int m_done = 0;
    bool m_failed = false;
};
