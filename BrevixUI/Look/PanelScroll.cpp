#include "BrevixUI/Look/PanelScroll.h"

#include "BrevixUI/Look/OverlayScrollBar.h"
#include "DesignKit/Controls/FocusRingOverlay.h"

#include <QScrollArea>
#include <QScrollBar>

namespace PanelScroll {

QScrollArea* make(QWidget* content, QWidget* parent, Indicator indicator)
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
    OverlayScrollBar* bar = OverlayScrollBar::overScrollArea(scroll, QStringLiteral("panel"));
    bar->setHeld(indicator == Indicator::held);
    // A Tab stop of its own while the keys have something to scroll (a long text, large type on a
    // small screen), ringed when Tab brings them; content that fits whole makes no stop, which
    // would ring the panel's edge and do nothing.
    QScrollBar* range = scroll->verticalScrollBar();
    const auto followRange = [scroll, range] {
        scroll->setFocusPolicy(range->maximum() > range->minimum() ? Qt::TabFocus : Qt::NoFocus);
    };
    QObject::connect(range, &QScrollBar::rangeChanged, scroll, followRange);
    followRange();
    FocusRingOverlay::attach(scroll);
    return scroll;
}

}
