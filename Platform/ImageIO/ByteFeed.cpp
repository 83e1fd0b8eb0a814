/*
 * Stores a growing byte stream in separately allocated blocks of fixed size, so growth never moves
 * bytes that readers already look at. The writer copies outside the lock and then publishes the
 * new size under it, waking the readers. The reading calls all go through from(), which waits for
 * bytes past an offset or for the end.
 */
#include "Platform/ImageIO/ByteFeed.h"

#include "Platform/Threads/SpareCores.h"

#include <algorithm>
#include <cstring>

void ByteFeed::append(const char* data, qsizetype length)
{
    if (length <= 0)
        return;
    // Pieces are made outside the lock; a reader only ever looks at bytes below m_size.
    std::unique_lock<std::mutex> locked(m_lock);
    if (m_state != State::open)
        return;
    qsizetype size = m_size;
    std::vector<std::unique_ptr<char[]>> added;
    const qsizetype room = qsizetype(m_pieces.size()) * pieceBytes - size;
    // Rounds up: with 60000 bytes in one piece of 65536 the room is 5536, so appending 100000
    // needs 94464 more and gets two pieces.
    const qsizetype piecesNeeded = (std::max<qsizetype>(length - room, 0) + pieceBytes - 1) / pieceBytes;
    locked.unlock();
    for (qsizetype i = 0; i < piecesNeeded; ++i)
        added.push_back(std::make_unique<char[]>(size_t(pieceBytes)));
    locked.lock();
    // Needs the lock because the vector may reallocate while a reader indexes it; the blocks
    // themselves stay put.
    for (std::unique_ptr<char[]>& piece : added)
        m_pieces.push_back(std::move(piece));
    locked.unlock();
    // Only this thread writes, so the bytes past m_size are its own until published below.
    for (qsizetype done = 0; done < length;) {
        const qsizetype at = size % pieceBytes;
        const qsizetype part = std::min(length - done, pieceBytes - at);
        std::memcpy(m_pieces[size_t(size / pieceBytes)].get() + at, data + done, size_t(part));
        done += part;
        size += part;
    }
    locked.lock();
    m_size = size;
    locked.unlock();
    m_grown.notify_all();
}

void ByteFeed::end(State how)
{
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        // The first end wins, so fail() after finish() changes nothing.
        if (m_state != State::open)
            return;
        m_state = how;
    }
    m_grown.notify_all();
}

void ByteFeed::finish()
{
    end(State::finished);
}

void ByteFeed::fail()
{
    end(State::failed);
}

bool ByteFeed::hasFailed() const
{
    const std::lock_guard<std::mutex> guard(m_lock);
    return m_state == State::failed;
}

bool ByteFeed::waitPast(qsizetype offset, std::unique_lock<std::mutex>& locked) const
{
    const auto ready = [&] { return m_size > offset || m_state != State::open; };
    // wait_for answers false only on a timeout with nothing ready, and that is when the stop is
    // checked.
    while (!m_grown.wait_for(locked, stopPoll, ready))
        if (SpareCores::stopped())
            return false;
    return true;
}

std::optional<QByteArrayView> ByteFeed::from(qsizetype offset) const
{
    std::unique_lock<std::mutex> locked(m_lock);
    // A failed feed gives nothing, even for bytes that had arrived.
    if (!waitPast(offset, locked) || m_state == State::failed)
        return std::nullopt;
    const qsizetype size = m_size;
    if (size <= offset)
        return QByteArrayView();
    const char* piece = m_pieces[size_t(offset / pieceBytes)].get();
    const qsizetype at = offset % pieceBytes;
    // Stops at the piece's end: offset 70000 of 160000 bytes is position 4464 in the second piece
    // and yields 61072 bytes.
    return QByteArrayView(piece + at, std::min(size - offset, pieceBytes - at));
}

std::optional<QByteArray> ByteFeed::first(qsizetype length) const
{
    QByteArray bytes;
    while (bytes.size() < length) {
        const std::optional<QByteArrayView> more = from(bytes.size());
        if (!more)
            return std::nullopt;
        // Empty means finished, so the result may be shorter than `length`.
        if (more->isEmpty())
            break;
        bytes.append(more->first(std::min(more->size(), length - bytes.size())));
    }
    return bytes;
}

std::optional<QByteArray> ByteFeed::whole() const
{
    QByteArray bytes;
    for (;;) {
        const std::optional<QByteArrayView> more = from(bytes.size());
        if (!more)
            return std::nullopt;
        if (more->isEmpty())
            return bytes;
        bytes.append(*more);
    }
}
