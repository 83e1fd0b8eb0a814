#include "BrevixUI/Guide/GuideWindow.h"

#include "DesignKit/Controls/FocusRingOverlay.h"
#include "BrevixUI/Guide/GuidePage.h"
#include "BrevixUI/Look/OverlayScrollBar.h"

#include "DesignKit/Environment/DesignEnvironment.h"

#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The Guide tab's page padding, as the features window pads its other tabs.
constexpr int tabTop = 8;
constexpr int tabSide = 20;
constexpr int tabBottom = 24;

}

GuideWindow::GuideWindow(DefaultsStore& store, QWidget* parent)
    : GuideWindow(store, Guide::GuidePlan::Frame::window, parent)
{
}

GuideWindow* GuideWindow::tabPage(DefaultsStore& store, const QString& anchor, QWidget* parent)
{
    auto* page = new GuideWindow(store, Guide::GuidePlan::Frame::tab, parent);
    page->showSection(anchor);
    return page;
}

GuideWindow::GuideWindow(DefaultsStore& store, Guide::GuidePlan::Frame frame, QWidget* parent)
    : QWidget(parent)
    , m_frame(frame)
{
    const bool window = frame == Guide::GuidePlan::Frame::window;
    setObjectName(window ? QStringLiteral("guide") : QStringLiteral("guide.tab"));
    if (window) {
        setMinimumSize(windowWidth, leastHeight);
        resize(windowWidth, leastHeight);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A Tab stop (its keys scroll the page), ringed when Tab brings them.
    FocusRingOverlay::attach(m_scroll);
    // The page paints no background: the window's "panel" shows through.
    m_scroll->setAutoFillBackground(false);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_page = new GuidePage(store, frame, windowWidth);
    m_page->setAutoFillBackground(false);
    if (window) {
        m_scroll->setWidget(m_page);
    } else {
        auto* padded = new QWidget;
        padded->setAutoFillBackground(false);
        auto* column = new QVBoxLayout(padded);
        column->setContentsMargins(tabSide, tabTop, tabSide, tabBottom);
        column->setSpacing(0);
        column->addWidget(m_page);
        column->addStretch(1);
        m_scroll->setWidget(padded);
    }
    m_scroll->setWidgetResizable(true);
    // The scroll area fills what it is given with the palette's window colour, a darker grey
    // than "panel": the page is made clear again after it is set.
    m_scroll->widget()->setAutoFillBackground(false);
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
    const bool window = m_frame == Guide::GuidePlan::Frame::window;
    const int viewportWidth = m_scroll->viewport()->width();
    const int top = window ? 0 : tabTop;
    m_page->resize(window ? viewportWidth : std::max(0, viewportWidth - 2 * tabSide), m_page->minimumHeight());
    if (!window) {
        QWidget* padded = m_scroll->widget();
        const int height = std::max(m_scroll->viewport()->height(), tabTop + m_page->minimumHeight() + tabBottom);
        padded->setMinimumHeight(tabTop + m_page->minimumHeight() + tabBottom);
        padded->resize(viewportWidth, height);
    }
    // An unknown anchor, or none, shows the top.
    const std::optional<double> section = m_page->plan().sectionTop(m_anchor);
    const int target = section ? top + int(std::floor(*section)) : 0;
    QScrollBar* bar = m_scroll->verticalScrollBar();
    bar->setValue(target);
    m_pending = !isVisible() || bar->value() != std::min(target, bar->maximum());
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
    if (m_frame != Guide::GuidePlan::Frame::window)
        return;
    QPainter(this).fillRect(rect(), DesignEnvironment::values(this).colors()(QStringLiteral("panel")));
}
