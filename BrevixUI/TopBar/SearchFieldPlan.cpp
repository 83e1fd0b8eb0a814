/*
 * Works out what the search field shows and where its parts sit, without touching a widget.
 * SearchFieldPlan::of copies the model's state into a plan, and the caller must then fill in
 * fieldSize and buttonSize before asking for rectangles. Those all derive from field(), in the
 * widget's coordinates: the magnifier from the left edge, the funnel from the right, the clear
 * button beside the funnel, and the text box in what remains.
 */
#include "BrevixUI/TopBar/SearchFieldPlan.h"

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelQueue.h"
#include "BrevixUI/TopBar/FilterChoices.h"
#include "DesignKit/Theme/Color.h"

#include <algorithm>
#include <cmath>

QSizeF SearchFieldPlan::fieldSizeFor(double textLine, double placeholderWidth, double symbolSide, double button)
{
    // The line edit keeps a few pixels of its own margin and its cursor's width beside the text.
    const double wide = 2 * padding + symbolSide + 2 * spacing + placeholderWidth + 8 + button;
    // The design size is the minimum. A text line of 30.5 with a button of 24 gives the larger of
    // 28, 35 and 28, so a height of 35.
    return {std::max(fieldWidth, std::ceil(wide)), std::max({fieldHeight, std::ceil(textLine + 4), button + 4})};
}

double SearchFieldPlan::buttonSideFor(double symbolSide)
{
    // The button grows by as much as the symbol does: 5 more on the symbol turns 16 into 21. A
    // smaller symbol does not shrink it.
    return std::max(buttonSide, std::round(buttonSide + symbolSide - symbolSize));
}

QSize SearchFieldPlan::widgetSize(QSizeF fieldSize)
{
    return {int(fieldSize.width() + 2 * ringMargin), int(fieldSize.height() + 2 * ringMargin)};
}

QString SearchFieldPlan::funnelValue() const
{
    return FilterChoices::label(filter);
}

QRectF SearchFieldPlan::field() const
{
    return {ringMargin, ringMargin, fieldSize.width(), fieldSize.height()};
}

QRectF SearchFieldPlan::magnifier(double symbolSide) const
{
    const QRectF f = field();
    return {f.left() + padding, f.center().y() - symbolSide / 2, symbolSide, symbolSide};
}

QRectF SearchFieldPlan::funnel() const
{
    const QRectF f = field();
    return {f.right() - padding - buttonSize, f.center().y() - buttonSize / 2, buttonSize, buttonSize};
}

QRectF SearchFieldPlan::clear() const
{
    return funnel().translated(-(buttonSize + spacing), 0);
}

QRectF SearchFieldPlan::textBox(double symbolSide) const
{
    const QRectF f = field();
    const double left = magnifier(symbolSide).right() + spacing;
    // The text box gives up room as soon as the plan shows the clear button, not as it fades in.
    // The width stops at 0 if the parts would overlap.
    const double right = (showsClear() ? clear() : funnel()).left() - spacing;
    return {left, f.top(), std::max(0.0, right - left), f.height()};
}

QColor SearchFieldPlan::borderColor(const ThemedColor& colors, double amount)
{
    return Color::mix(colors(QStringLiteral("border")), colors.brand(), std::clamp(amount, 0.0, 1.0));
}

QColor SearchFieldPlan::ringColor(const ThemedColor& colors, double amount)
{
    QColor ring = colors.brand();
    ring.setAlphaF(float(ring.alphaF() * ringOpacity * std::clamp(amount, 0.0, 1.0)));
    return ring;
}

QColor SearchFieldPlan::funnelColor(const ThemedColor& colors) const
{
    return filterActive ? colors.accent() : colors(QStringLiteral("text3"));
}

SearchFieldPlan SearchFieldPlan::of(const AppModel& model)
{
    SearchFieldPlan plan;
    plan.hasPictures = !model.snapshot().items.isEmpty();
    plan.searching = model.queue().isSearching();
    plan.filter = model.queue().searchFilter();
    plan.filterActive = plan.filter != AppModelTypes::SearchFilter::all;
    return plan;
}
