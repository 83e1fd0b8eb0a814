/*
 * Places the text column at the left and the switch at the right, centring both vertically. The
 * switch's box includes room for the focus ring; the track is that box inset by the ring's outset,
 * and the knob is placed inside the track.
 */
#include "DesignKit/Controls/TogglePlan.h"

#include <algorithm>

TogglePlan planToggle(const EnvironmentValues& env, const QString& label, const std::optional<QString>& description,
                      bool isOn, QSizeF size)
{
    const DKMetrics metrics = env.metrics();
    TogglePlan plan{TextColumn(metrics, label, description), {}, 0, {}, {}, {}, {}};
    const QSizeF column = plan.column.naturalSize();
    const QSizeF switchBox(TogglePlan::trackSize.width() + 2 * TogglePlan::ringOutset,
                           TogglePlan::trackSize.height() + 2 * TogglePlan::ringOutset);
    // The tallest of the three sets the height, so a two-line column can make the control taller
    // than controlHeight.
    const double height = std::max({metrics.controlHeight(), column.height(), switchBox.height()});
    plan.naturalSize = QSizeF(column.width() + TogglePlan::minimumGap + switchBox.width(), height);

    // Never smaller than the switch or the natural height, so a cramped widget cuts the drawing
    // off instead of getting negative offsets.
    const double width = std::max(size.width(), switchBox.width());
    const double frameHeight = std::max(size.height(), height);
    plan.columnTopLeft = QPointF(0, (frameHeight - column.height()) / 2);
    plan.columnWidth = std::max(0.0, width - switchBox.width() - TogglePlan::minimumGap);
    plan.focusRing = QRectF(width - switchBox.width(), (frameHeight - switchBox.height()) / 2, switchBox.width(),
                            switchBox.height());
    plan.track = plan.focusRing.adjusted(TogglePlan::ringOutset, TogglePlan::ringOutset, -TogglePlan::ringOutset,
                                         -TogglePlan::ringOutset);
    const double knobSide = TogglePlan::trackSize.height() - 2 * TogglePlan::knobInset;
    // For a 40 by 24 track with inset 2, the knob is 20 wide and starts 18 from the track's left
    // when on, 2 when off.
    const double knobX = isOn ? plan.track.right() - TogglePlan::knobInset - knobSide
                              : plan.track.left() + TogglePlan::knobInset;
    plan.knob = QRectF(knobX, plan.track.top() + TogglePlan::knobInset, knobSide, knobSide);
    return plan;
}
