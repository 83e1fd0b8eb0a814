/*
 * Hands each caller a ticket under one mutex and lets tickets through strictly in order; every
 * acquire needs a release of the same byte count.
 */
#include "BrevixUI/Thumbnails/DecodeBudget.h"

#include <algorithm>

DecodeBudget::DecodeBudget(qint64 budgetBytes) : m_budget(std::max<qint64>(0, budgetBytes)) {}

void DecodeBudget::acquire(qint64 bytes)
{
    bytes = std::max<qint64>(0, bytes);
    std::unique_lock lock(m_mutex);
    const quint64 ticket = m_nextTicket++;
    // With a budget of 100 and 60 admitted, a request for 50 waits, and a later one for 10 waits
    // behind it.
    m_changed.wait(lock, [&] {
        return ticket == m_serving && (m_admitted == 0 || m_admitted + bytes <= m_budget);
    });
    ++m_serving;
    m_admitted += bytes;
    m_peak = std::max(m_peak, m_admitted);
    m_changed.notify_all(); // the next in line may fit too
}

void DecodeBudget::release(qint64 bytes)
{
    {
        std::lock_guard lock(m_mutex);
        m_admitted -= std::max<qint64>(0, bytes);
    }
    // Wakes all, since only the ticket being served can go on.
    m_changed.notify_all();
}

qint64 DecodeBudget::admittedBytes() const
{
    std::lock_guard lock(m_mutex);
    return m_admitted;
}

qint64 DecodeBudget::peakAdmittedBytes() const
{
    std::lock_guard lock(m_mutex);
    return m_peak;
}

int DecodeBudget::waitingCount() const
{
    std::lock_guard lock(m_mutex);
    return int(m_nextTicket - m_serving);
}
