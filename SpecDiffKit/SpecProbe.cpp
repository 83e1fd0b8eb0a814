/*
 * Marks widgets with a tag, a text and a measuring flag, and later walks a widget tree to turn the
 * flagged ones into facts. The flag is set only if a walk is running when place() is called, so
 * the views must be built during the walk that is to collect them.
 */
#include "SpecDiffKit/SpecProbe.h"

#include "SpecDiffKit/SpecWalk.h"

#include <QVariant>
#include <QWidget>

namespace {

void collectUnder(const QWidget* widget, const QWidget* root, SpecFacts& facts)
{
    // The root is exempt because a top-level root is itself a window and would end the walk at
    // once. isHidden() tells only of the widget's own state, which is enough here since the
    // recursion never enters a hidden parent.
    if (widget != root && (widget->isHidden() || widget->isWindow()))
        return;
    if (const std::optional<SpecFact> found = SpecProbe::fact(widget, root))
        facts.try_emplace(found->tag, *found);
    for (const QObject* child : widget->children())
        if (child->isWidgetType())
            collectUnder(static_cast<const QWidget*>(child), root, facts);
}

}

namespace SpecProbe {

void place(QWidget* widget, const QString& tag, const QString& text)
{
    widget->setObjectName(tag);
    widget->setProperty(textProperty, text);
    // Placing a probe again outside a walk clears an earlier mark: setting an invalid QVariant
    // removes the dynamic property.
    if (SpecWalk::isWalking())
        widget->setProperty(measuringProperty, true);
    else if (widget->property(measuringProperty).isValid())
        widget->setProperty(measuringProperty, QVariant());
}

bool isMeasuring(const QWidget* widget)
{
    return widget->property(measuringProperty).toBool();
}

std::optional<SpecFact> fact(const QWidget* widget, const QWidget* window)
{
    if (!isMeasuring(widget))
        return std::nullopt;
    // mapTo() requires `window` to be the widget itself or one of its ancestors.
    const QPoint origin = widget->mapTo(window, QPoint(0, 0));
    return SpecFact{widget->objectName(),
                    true,
                    widget->property(textProperty).toString(),
                    double(origin.x()),
                    double(origin.y()),
                    double(widget->width()),
                    double(widget->height())};
}

SpecFacts collect(const QWidget* root)
{
    SpecFacts facts;
    if (root)
        collectUnder(root, root, facts);
    return facts;
}

}
