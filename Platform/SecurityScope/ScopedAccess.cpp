/*
 * Pairs each granted start with one later stop: begin and keep append to the same list, and
 * endAll, which the destructor also runs, empties it through the gate.
 */
#include "Platform/SecurityScope/ScopedAccess.h"

#include "Platform/Files/FilePaths.h"

#include <utility>

ScopedAccess::Gate ScopedAccess::Gate::standard()
{
    return {[](const QString& path) { return !path.isEmpty() && FilePaths::exists(path); }, [](const QString&) {}};
}

ScopedAccess::ScopedAccess()
    : ScopedAccess(Gate::standard())
{
}

ScopedAccess::ScopedAccess(Gate gate)
    : m_gate(std::move(gate))
{
}

ScopedAccess::~ScopedAccess()
{
    endAll();
}

bool ScopedAccess::begin(const QString& path)
{
    ++m_beginCount;
    // Calling an empty std::function would throw, so a gate without a start refuses every path
    // instead.
    if (!m_gate.start || !m_gate.start(path))
        return false;
    m_open.append(path);
    return true;
}

ScopedAccess::Grants ScopedAccess::ask(const Gate& gate, const QStringList& paths)
{
    Grants grants;
    grants.asked = int(paths.size());
    for (const QString& path : paths) {
        if (gate.start && gate.start(path))
            grants.granted.append(path);
    }
    return grants;
}

void ScopedAccess::keep(const Grants& grants)
{
    // Refusals count too: 5 paths asked with 3 granted raise the count by 5 and the open list by
    // 3.
    m_beginCount += grants.asked;
    m_open.append(grants.granted);
}

void ScopedAccess::endAll()
{
    // Taken out first, so that a gate calling back into the holder sees it empty.
    const QStringList ending = std::exchange(m_open, {});
    for (const QString& path : ending) {
        if (m_gate.stop)
            m_gate.stop(path);
    }
}
