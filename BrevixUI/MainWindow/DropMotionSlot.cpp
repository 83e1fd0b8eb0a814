/*
 * Keeps the motion and active flag for subclasses to read; setState stores them without asking for
 * a repaint.
 */
#include "BrevixUI/MainWindow/DropMotionSlot.h"

DropMotionSlot::DropMotionSlot(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("slot.dropMotionScene"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void DropMotionSlot::setState(DropMotion motion, bool active)
{
    m_motion = motion;
    m_active = active;
}
