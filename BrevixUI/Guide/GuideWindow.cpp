#include "BrevixUI/Guide/GuideWindow.h"

#include "BrevixUI/Guide/GuidePage.h"
#include "BrevixUI/Look/OverlayScrollBar.h"

#include "DesignKit/Environment/DesignEnvironment.h"

#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

GuideWindow::GuideWindow(DefaultsStore& store, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("guide"));
    setMinimumSize(windowWidth, leastHeight);
    resize(windowWidth, leastHeight);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The page paints no background: the window's "panel" shows through.
    m_scroll->setAutoFillBackground(false);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_page = new GuidePage(store, Guide::GuidePlan::Frame::window, windowWidth);
    m_page->setAutoFillBackground(false);
    m_scroll->setWidget(m_page);
    m_scroll->setWidgetResizable(true);
    OverlayScrollBar::overScrollArea(m_scroll, QStringLiteral("panel"));
    layout->addWidget(m_scroll);
}

QStringList GuideWindow::anchors()
{
    QStringList list;
    for (const Guide::Section& section : Guide::sections())
        list << section.anchor();
    return list;
}

void GuideWindow::showSection(const QString& anchor)
{
    m_anchor = anchor;
    m_pending = true;
    scrollToAnchor();
}

void GuideWindow::scrollToAnchor()
{
    // The scroll range is known only once the page has its height in the viewport; until the
    // window is laid out the jump is tried again on its resize and showing.
    m_page->resize(m_scroll->viewport()->width(), m_page->minimumHeight());
    const int top = int(std::floor(m_page->sectionTop(m_anchor)));
    QScrollBar* bar = m_scroll->verticalScrollBar();
    bar->setValue(top);
    m_pending = !isVisible() || bar->value() != std::min(top, bar->maximum());
}

void GuideWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_pending)
        scrollToAnchor();
}

void GuideWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_pending)
        scrollToAnchor();
}

void GuideWindow::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), DesignEnvironment::values(this).colors()(QStringLiteral("panel")));
}
