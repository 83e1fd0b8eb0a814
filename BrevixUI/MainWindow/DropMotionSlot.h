#pragma once
// The drop motion's place behind the drop invitation: it fills the invitation, over the "canvas"
// and under the words, takes no clicks and is hidden from accessibility. The invitation tells it
// the stored motion and whether files are held over the empty window; a motion scene plays the
// change itself (reduced motion honoured). The plain slot only keeps the state and draws nothing.

#include "BrevixUI/Preferences/DropMotion.h"

#include <QWidget>

class DropMotionSlot : public QWidget
{
    Q_OBJECT

public:
    explicit DropMotionSlot(QWidget* parent = nullptr);

    // Told on every change; a scene draws from here.
    virtual void setState(DropMotion motion, bool active);
    DropMotion motion() const { return m_motion; }
    bool isActive() const { return m_active; }

private:
    DropMotion m_motion = DropMotion::tiles;
    bool m_active = false;
};
