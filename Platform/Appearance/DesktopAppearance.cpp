/*
 * Replaces the stored look and emits lookChanged only when the new one compares unequal to it.
 */
#include "Platform/Appearance/DesktopAppearance.h"

void DesktopAppearance::setLook(const DesktopLook& look)
{
    if (look == m_look)
        return;
    m_look = look;
    emit lookChanged();
}

MemoryAppearance::MemoryAppearance(const DesktopLook& look, QObject* parent) : DesktopAppearance(parent)
{
    setLook(look);
}
