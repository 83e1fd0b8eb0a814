#include "BrevixUI/About/PanelScroll.h"

#include "BrevixUI/Look/OverlayScrollBar.h"
#include "DesignKit/Controls/FocusRingOverlay.h"

#include <QScrollArea>
#include <QScrollBar>

namespace PanelScroll {

QScrollArea* make(QWidget* content, QWidget* parent)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    scroll->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(content);
    content->setAutoFillBackground(false); // setWidget turns it on
    // The overlay bar of the rest of the application, on the panel: it shows only while the
    // content outgrows the area and takes no width from it.
    OverlayScrollBar::overScrollArea(scroll, QStringLiteral("panel"));
    // A Tab stop of its own (the keys scroll a long text), ringed when Tab brings them.
    scroll->setFocusPolicy(Qt::TabFocus);
    FocusRingOverlay::attach(scroll);
    return scroll;
}

}
