#include "BrevixUI/About/PanelScroll.h"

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
    // Hidden until the content outgrows the area; the scroll area shows it then (a still render
    // never lays it out again, and would draw a bar over content that fits).
    scroll->verticalScrollBar()->hide();
    return scroll;
}

}
