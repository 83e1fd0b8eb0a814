#include "BrevixUI/QueueList/ScrollIfInteractive.h"

#include "BrevixUI/Look/OverlayScrollBar.h"

#include <QBoxLayout>
#include <QScrollBar>

ScrollIfInteractive::ScrollIfInteractive(std::optional<bool> explicitInteractive, Qt::Orientation axis,
                                         QWidget* content, QWidget* parent)
    : QWidget(parent), m_content(content)
{
    auto* layout = new QBoxLayout(axis == Qt::Vertical ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight, this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (explicitInteractive.value_or(true)) {
        m_area = new QScrollArea(this);
        m_area->setFrameShape(QFrame::NoFrame);
        // Nothing shows that the area itself has the keys: it is no Tab stop (its owner may be).
        m_area->setFocusPolicy(Qt::NoFocus);
        m_area->setWidgetResizable(true);
        m_area->setHorizontalScrollBarPolicy(axis == Qt::Horizontal ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        m_area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_area->setAutoFillBackground(false);
        m_area->viewport()->setAutoFillBackground(false);
        m_area->setWidget(content);
        // Down the rows, the thin overlay bar: it takes no width, so the rows keep the same column
        // edges as anything laid out above them (the list's head) whether they scroll or not.
        if (axis == Qt::Vertical)
            m_bar = OverlayScrollBar::overScrollArea(m_area, QStringLiteral("canvas"));
        content->setAutoFillBackground(false);
        layout->addWidget(m_area);
        return;
    }
    layout->addWidget(content, 0, axis == Qt::Vertical ? Qt::AlignTop : Qt::AlignLeft);
    layout->addStretch(1);
}

void ScrollIfInteractive::ensureVisible(const QRect& rect)
{
    if (!m_area)
        return;
    // QScrollArea::ensureVisible with no margins: the least movement that shows the rectangle.
    m_area->ensureVisible(rect.center().x(), rect.center().y(), rect.width() / 2 + 1, rect.height() / 2 + 1);
}
