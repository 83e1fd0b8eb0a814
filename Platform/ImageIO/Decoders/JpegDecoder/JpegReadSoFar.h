#pragma once
// How far a decode in bands has read the file's data (JpegBands.cpp), for the bands that wait on
// it and the spare core that makes the arrays' pages present ahead of it (JpegCoefficientPages.h).

#include "Platform/Threads/SpareCores.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <limits>
#include <map>
#include <mutex>

namespace JpegDecoder {

// How far the file's data has been read: each band waits for its block rows, and the reading
// wakes a band only once its rows are there (not every band at every row).
class ReadSoFar
{
public:
    // Block rows 0...rows-1 of every component are read.
    void reached(int rows)
    {
        m_rows.store(rows);
        if (rows >= m_lowestWanted.load())
            wake(rows);
    }
    void ended()
    {
        m_ended.store(true);
        wake(std::numeric_limits<int>::max());
    }
    // False when the reading ended before those rows (a failure or a stop), or the picture was
    // stopped meanwhile (a stop may come before the reading has even begun).
    bool waitFor(int rows)
    {
        std::condition_variable mine;
        std::unique_lock<std::mutex> locked(m_lock);
        const auto waiting = m_waiting.emplace(rows, &mine);
        m_lowestWanted.store(m_waiting.begin()->first);
        const auto there = [&] { return m_rows.load() >= rows || m_ended.load(); };
        bool stopped = false;
        while (!mine.wait_for(locked, std::chrono::milliseconds(5), there))
            if ((stopped = SpareCores::stopped()))
                break;
        m_waiting.erase(waiting);
        m_lowestWanted.store(m_waiting.empty() ? std::numeric_limits<int>::max() : m_waiting.begin()->first);
        return !stopped && m_rows.load() >= rows;
    }
    bool abandoned() const { return m_abandoned.load(); }
    void abandon() { m_abandoned = true; }
    // Block rows read so far, and whether the reading has ended or been given up, without waiting.
    int rows() const { return m_rows.load(); }
    bool over() const { return m_ended.load() || m_abandoned.load(); }

private:
    void wake(int rows)
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        for (auto it = m_waiting.begin(); it != m_waiting.end() && it->first <= rows; ++it)
            it->second->notify_one();
    }

    std::mutex m_lock;
    std::multimap<int, std::condition_variable*> m_waiting;
    std::atomic<int> m_rows{0};
    std::atomic<int> m_lowestWanted{std::numeric_limits<int>::max()};
    std::atomic<bool> m_ended{false};
    std::atomic<bool> m_abandoned{false};
};

}
