#include "DesignKit/Controls/ButtonPlan.h"

#include <algorithm>
#include <cmath>

namespace {

QColor mix(const QColor& from, const QColor& to, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    const auto channel = [t](double a, double b) { return a + (b - a) * t; };
    return QColor::fromRgbF(float(channel(from.redF(), to.redF())), float(channel(from.greenF(), to.greenF())),
                            float(channel(from.blueF(), to.blueF())), float(channel(from.alphaF(), to.alphaF())));
}

QColor withOpacity(QColor color, double opacity)
{
    color.setAlphaF(float(color.alphaF() * std::clamp(opacity, 0.0, 1.0)));
    return color;
}

}

ButtonPlan planButton(const DKMetrics& metrics, DKButtonSize size, const QString& title, QSizeF widgetSize,
                      double textScale)
{
    const bool regular = size == DKButtonSize::regular;
    const Tokens::TextStyle style = regular ? metrics.control() : metrics.controlCompact();
    // Size and weight only: the style's line height is not applied.
    const double scale = std::isfinite(textScale) && textScale > 0 ? textScale : 1;
    ButtonPlan plan{UIFont(style.size * scale, style.weight, false, style.tracking * scale), regular ? 16.0 : 12.0,
                    regular ? 8.0 : 4.0, {}, {}, {}};
    const QSizeF fill(plan.font.advance(title) + 2 * plan.paddingX, plan.font.height() + 2 * plan.paddingY);
    plan.naturalSize = QSizeF(fill.width() + 2 * ButtonPlan::ringOutset, fill.height() + 2 * ButtonPlan::ringOutset);
    const QSizeF widget = widgetSize.isEmpty() ? plan.naturalSize : widgetSize;
    plan.focusRing = QRectF(QPointF(0, 0), widget);
    plan.fill = plan.focusRing.adjusted(ButtonPlan::ringOutset, ButtonPlan::ringOutset, -ButtonPlan::ringOutset,
                                        -ButtonPlan::ringOutset);
    // Widgets have whole sizes: the part of a pixel the natural size rounds up goes to the ring's
    // margin, so the padding stays exact; a button stretched further fills what it is given.
    if (plan.fill.width() - fill.width() < 1)
        plan.fill.adjust((plan.fill.width() - fill.width()) / 2, 0, -(plan.fill.width() - fill.width()) / 2, 0);
    if (plan.fill.height() - fill.height() < 1)
        plan.fill.adjust(0, (plan.fill.height() - fill.height()) / 2, 0, -(plan.fill.height() - fill.height()) / 2);
    return plan;
}

ButtonFace buttonFace(DKButtonKind kind, const ThemedColor& colors, const ButtonState& state)
{
    ButtonFace face;
    face.opacity = state.enabled ? 1.0 : 0.4;
    if (kind == DKButtonKind::primary) {
        face.label = colors.onBrand();
        face.fill = mix(mix(colors.brand(), colors.brandHover(), state.hover), colors.brandPressed(), state.pressed);
        face.border = Qt::transparent;
        return face;
    }
    const QColor ink = colors.accent();
    face.label = ink;
    // Pressed wins over hovering: the fill goes from the hover tint to the pressed one.
    const double tint = 0.10 * state.hover + (0.18 - 0.10 * state.hover) * state.pressed;
    face.fill = withOpacity(ink, tint);
    face.border = withOpacity(colors(QStringLiteral("border")), 1 - std::max(state.hover, state.pressed));
    return face;
}
