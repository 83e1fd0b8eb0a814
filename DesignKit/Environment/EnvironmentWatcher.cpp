/*
 * Remembers the last resolved values of one view and signals only when a fresh resolve differs. It
 * signs in on construction and out on destruction, because the registry keeps plain pointers.
 */
#include "DesignKit/Environment/EnvironmentWatcher.h"

#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/Environment/EnvironmentRegistry.h"

#include <QWidget>

EnvironmentWatcher::EnvironmentWatcher(QWidget* view)
    : QObject(view), m_view(view), m_values(DesignEnvironment::values(view))
{
    DesignEnvironment::Registry::addWatcher(view, this);
}

EnvironmentWatcher::~EnvironmentWatcher()
{
    // Destroyed with the view's children, while the view still has its node.
    if (m_view)
        DesignEnvironment::Registry::removeWatcher(m_view, this);
}

void EnvironmentWatcher::refresh()
{
    if (!m_view)
        return;
    EnvironmentValues now = DesignEnvironment::values(m_view);
    if (now == m_values)
        return;
    // Stored before the signal, so a listener that calls values() already gets the new ones.
    m_values = std::move(now);
    emit changed(m_values);
}
