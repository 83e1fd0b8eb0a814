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
    if (!m_gate.start || !m_gate.start(path))
        return false;
    m_open.append(path);
    return true;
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
