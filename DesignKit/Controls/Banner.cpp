/*
 * Shows a tagged notice by handing the texts, the metrics and a width to planBanner and painting
 * what comes back. The same planner answers the layout: heightForWidth passes the proposed width,
 * plan() the current one and minimumSizeHint a width of 0. The plan is not cached, so each call
 * reads the environment's present metrics.
 */
#include "DesignKit/Controls/Banner.h"

#include "DesignKit/Controls/ControlAccessibility.h"
#include "DesignKit/Controls/ControlEnvironment.h"
#include "DesignKit/Controls/ControlPaint.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/MainThread.h"

#include <QAccessibleWidget>
#include <QPainter>

#include <cmath>

namespace {

// Wide enough for the tag and a word or two before the title breaks every word onto a line.
constexpr double bannerNaturalWidth = 320;

}

DKBanner::DKBanner(Tone tone, const QString& title, std::optional<QString> message, QWidget* parent)
    : QWidget(parent), m_tone(tone), m_title(title), m_message(std::move(message))
{
    ControlAccessibility::add("DKBanner", [](QObject* object) -> QAccessibleInterface* {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::StaticText);
    });
    // Reads the members, not the parameters: message has been moved from by now.
    setAccessibleName(bannerAccessibleLabel(m_tone, m_title, m_message));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    ControlEnvironment::follow(this);
}

BannerPlan DKBanner::plan() const
{
    return planBanner(DesignEnvironment::values(this).metrics(), m_tone, m_title, m_message, width());
}

int DKBanner::heightForWidth(int width) const
{
    return int(std::ceil(
        planBanner(DesignEnvironment::values(this).metrics(), m_tone, m_title, m_message, width).size.height()));
}

QSize DKBanner::sizeHint() const
{
    return {int(bannerNaturalWidth), heightForWidth(int(bannerNaturalWidth))};
}

QSize DKBanner::minimumSizeHint() const
{
    const DKMetrics metrics = DesignEnvironment::values(this).metrics();
    // The title's left edge does not depend on the width, so planning at 0 is enough to find it.
    // With padding 16 and a tag 36 wide it lies at 16 + 36 + 12 = 64, and the minimum width is 80.
    const BannerPlan narrow = planBanner(metrics, m_tone, m_title, m_message, 0);
    // The height of 0 sets no floor; the height comes from heightForWidth.
    return {int(std::ceil(narrow.titleTopLeft.x() + metrics.containerPadding())), 0};
}

void DKBanner::paintEvent(QPaintEvent*)
{
    DesignKit::requireMainThread("DKBanner::paintEvent");
    const ThemedColor colors = DesignEnvironment::values(this).colors();
    const QColor tone = BannerTone::color(m_tone, colors);
    QColor tint = tone;
    tint.setAlphaF(float(tone.alphaF() * BannerPlan::tint));
    const BannerPlan layout = plan();
    QPainter painter(this);
    // A layout may give more height than the texts need; the banner stays as tall as they are.
    ControlPaint::fillRounded(painter, QRectF(QPointF(0, 0), layout.size), BannerPlan::radius, tint);
    // The tag's draw call is given no colour, so the pen has to carry the tone.
    painter.setPen(tone);
    layout.tagFont.draw(painter, layout.tagBaseline, layout.tag);
    layout.title.paint(painter, layout.titleTopLeft, tone);
    if (layout.message)
        layout.message->paint(painter, layout.messageTopLeft, colors(QStringLiteral("text2")));
}
