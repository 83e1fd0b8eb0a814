#pragma once
// Admission of decodes by the memory their decoded sources take: decodes go ahead in the order
// they ask, each once what is already admitted plus its own bytes fits the budget; one larger than
// the whole budget waits until nothing else runs and then runs alone. Asking in order means a
// large decode is not overtaken for ever by small ones.

#include <QtGlobal>

#include <condition_variable>
#include <mutex>

class DecodeBudget {
public:
    explicit DecodeBudget(qint64 budgetBytes);

    // Blocks until the bytes are admitted. Negative bytes count as 0.
    void acquire(qint64 bytes);
    void release(qint64 bytes);

    qint64 budget() const { return m_budget; }
    // For tests and benchmarks: what is admitted now, the most ever admitted at once, and how many
    // decodes wait to be admitted.
    qint64 admittedBytes() const;
    qint64 peakAdmittedBytes() const;
    int waitingCount() const;

private:
    const qint64 m_budget;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    qint64 m_admitted = 0;
    qint64 m_peak = 0;
    quint64 m_nextTicket = 0; // handed to each caller of acquire, in order
    quint64 m_serving = 0;    // the ticket that may be admitted next
};
