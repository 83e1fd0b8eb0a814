/*
 * Stacks title, message and optional button from top to bottom, each centred in the width between
 * the side paddings. Each part's top comes from the measured height of the one above, so the order
 * of the steps matters.
 */
#include "DesignKit/Controls/EmptyStatePlan.h"

#include <algorithm>

EmptyStatePlan planEmptyState(const DKMetrics& metrics, const QString& title, const QString& message,
                              std::optional<QSizeF> buttonFill, double width)
{
    // Kept at 1 or more, so a widget narrower than its paddings does not hand the text layout a
    // zero or negative width.
    const double inner = std::max(1.0, width - 2 * EmptyStatePlan::paddingX);
    const Tokens::TextStyle titleStyle = metrics.title();
    EmptyStatePlan plan;
    plan.title = TextBlock::layout(UIFont(titleStyle.size, titleStyle.weight), title, inner, true);
    plan.titleTopLeft = QPointF(EmptyStatePlan::paddingX, EmptyStatePlan::paddingY);
    const double messageWidth = std::min(inner, EmptyStatePlan::messageMaxWidth);
    plan.message = TextBlock::layout(UIFont(metrics.body().size), message, messageWidth, true);
    // Centres the capped message: with 500 available and a message width of 300, it starts 100 in
    // from the padding.
    plan.messageTopLeft = QPointF(EmptyStatePlan::paddingX + (inner - messageWidth) / 2,
                                  plan.titleTopLeft.y() + plan.title.height + EmptyStatePlan::gap);
    double bottom = plan.messageTopLeft.y() + plan.message.height;
    if (buttonFill) {
        const double top = bottom + EmptyStatePlan::gap + EmptyStatePlan::buttonDrop;
        // A button wider than the space sticks out equally on both sides: 100 in 80 starts 10
        // before the padding.
        plan.buttonFill = QRectF(EmptyStatePlan::paddingX + (inner - buttonFill->width()) / 2, top,
                                 buttonFill->width(), buttonFill->height());
        bottom = plan.buttonFill->bottom();
    }
    plan.size = QSizeF(width, bottom + EmptyStatePlan::paddingY);
    return plan;
}
