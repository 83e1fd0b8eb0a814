/*
 * Draws a capsule label whose geometry and colours are worked out from the design environment each
 * time they are asked for. sizeHint and paintEvent both go through plan(), so the space requested
 * and the capsule drawn agree.
 */
#include "DesignKit/Controls/Badge.h"

#include "DesignKit/Controls/ControlAccessibility.h"
#include "DesignKit/Controls/ControlEnvironment.h"
#include "DesignKit/Controls/ControlPaint.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/MainThread.h"

#include <QAccessibleWidget>
#include <QPainter>

#include <cmath>

DKBadge::DKBadge(const QString& text, Tone tone, Emphasis emphasis, QWidget* parent)
    : QWidget(parent), m_text(text), m_tone(tone), m_emphasis(emphasis)
{
    ControlAccessibility::add("DKBadge", [](QObject* object) -> QAccessibleInterface* {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::StaticText);
    });
    // The text has no setter, so the name given once here stays in step with it.
    setAccessibleName(text);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    ControlEnvironment::follow(this);
}

BadgePlan DKBadge::plan() const
{
    return planBadge(DesignEnvironment::values(this).metrics(), m_text);
}

BadgeColors DKBadge::colors() const
{
    DesignKit::requireMainThread("DKBadge::colors");
    const EnvironmentValues env = DesignEnvironment::values(this);
    return badgeColors(m_tone, env.designKitTheme, env.isDark());
}

QSize DKBadge::sizeHint() const
{
    // Rounded up so that a fraction of a pixel is not cut off: 45.2 by 17.5 asks for 46 by 18.
    const QSizeF size = plan().size;
    return {int(std::ceil(size.width())), int(std::ceil(size.height()))};
}

void DKBadge::paintEvent(QPaintEvent*)
{
    const BadgePlan layout = plan();
    const BadgeColors tones = colors();
    // Uses the planned size, not the widget's, so extra space does not stretch the capsule.
    const QRectF capsule(QPointF(0, 0), layout.size);
    QPainter painter(this);
    ControlPaint::fillRounded(painter, capsule, capsule.height() / 2, tones.background(m_emphasis));
    ControlPaint::textLine(painter, layout.font, capsule.adjusted(BadgePlan::paddingX, 0, -BadgePlan::paddingX, 0),
                           m_text, tones.text(m_emphasis), false);
}
