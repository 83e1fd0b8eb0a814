#include "BrevixUI/About/PanelScroll.h"

#include "BrevixUI/Look/OverlayScrollBar.h"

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
    return scroll;
}

}
