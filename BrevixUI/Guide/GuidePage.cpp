/*
 * Holds a GuidePlan for the widget's current width and text scale and paints it; relayout alone
 * replaces the plan, and takes the widget's height from it.
 */
#include "BrevixUI/Guide/GuidePage.h"

#include "BrevixUI/Look/TextScale.h"

#include "DesignKit/Environment/DesignEnvironment.h"

#include <QPainter>

#include <cmath>

GuidePage::GuidePage(DefaultsStore& store, Guide::GuidePlan::Frame frame, double width, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_frame(frame)
{
    setObjectName(frame == Guide::GuidePlan::Frame::tab ? QStringLiteral("guide.tab") : QStringLiteral("guide.page"));
    // The width has to be set before relayout, which reads width(); the height of 0 is replaced
    // there.
    resize(int(width), 0);
    TextScale::follow(this, m_store, [this] { relayout(); });
    relayout();
}

QSize GuidePage::sizeHint() const
{
    return QSize(int(m_plan.width), int(std::ceil(m_plan.height)));
}

void GuidePage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Only a new width changes the wrapping; relayout's own change of height ends here.
    if (width() != int(m_plan.width))
        relayout();
}

void GuidePage::relayout()
{
    const double scale = TextScale::factor(m_store);
    m_plan = Guide::GuidePlan::make(m_frame, width(), scale);
    const int height = int(std::ceil(m_plan.height));
    setMinimumHeight(height);
    if (this->height() != height)
        resize(width(), height);
    updateGeometry();
    update();
}

void GuidePage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    m_plan.paint(painter, DesignEnvironment::values(this).colors());
}
