#pragma once

// A file's bytes while they are being written: one thread appends them as its encoder writes
// them, others read what is there so far and wait for the rest. Bytes once appended never move
// or change, so a reader works on them without holding the feed. A feed ends once: finished
// (the file is whole) or failed (the writer gave up, or the file is no longer wanted), and every
// reader waiting then wakes.

#include <QByteArray>
#include <QByteArrayView>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class ByteFeed
{
public:
    ByteFeed() = default;
    ByteFeed(const ByteFeed&) = delete;
    ByteFeed& operator=(const ByteFeed&) = delete;

    // The writer's side. Appending to an ended feed does nothing; ending it again neither.
    void append(const char* data, qsizetype length);
    void finish();
    void fail();

    // The bytes from `offset` on that are there (at least one, up to the end of their piece),
    // waiting until some are: an empty view once a finished feed has no more, none once it failed
    // or once the picture the reading thread works for is stopped (its writer may have been
    // stopped before it began, and would never end the feed).
    std::optional<QByteArrayView> from(qsizetype offset) const;
    // The first `length` bytes (or all of a finished feed shorter than that), once they are there;
    // none once the feed failed.
    std::optional<QByteArray> first(qsizetype length) const;
    // The whole file once finished (waiting until then); none once failed.
    std::optional<QByteArray> whole() const;
    bool hasFailed() const;

    // Fails a feed as it goes out of scope, unless the feed was finished by then: held by whoever
    // must make sure no reader waits on a feed that nobody will end, however its writer ends.
    class FailUnlessFinished
    {
    public:
        explicit FailUnlessFinished(ByteFeed* feed) : m_feed(feed) { }
        ~FailUnlessFinished()
        {
            if (m_feed)
                m_feed->fail();
        }
        FailUnlessFinished(const FailUnlessFinished&) = delete;
        FailUnlessFinished& operator=(const FailUnlessFinished&) = delete;

    private:
        ByteFeed* m_feed;
    };

private:
    enum class State { open, finished, failed };
    static constexpr qsizetype pieceBytes = qsizetype(1) << 16;

    void end(State how);
    // Waits until more than `offset` bytes are there or the feed has ended: false instead when the
    // reading thread's picture is stopped meanwhile, which is looked at every `stopPoll`.
    bool waitPast(qsizetype offset, std::unique_lock<std::mutex>& locked) const;
    static constexpr std::chrono::milliseconds stopPoll{5};

    mutable std::mutex m_lock;
    mutable std::condition_variable m_grown;
    std::vector<std::unique_ptr<char[]>> m_pieces;
    qsizetype m_size = 0;
    State m_state = State::open;
};
