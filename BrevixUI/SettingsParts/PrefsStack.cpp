/*
 * Measures and places a column of child widgets by hand, without a QLayout. Reported height and
 * actual positions both come from childHeights fed into the subclass's childTops, so the two
 * agree. Since no layout watches the children, every change (a child added, a LayoutRequest, a
 * resize, a new text scale) has to end in relayout.
 */
#include "BrevixUI/SettingsParts/PrefsStack.h"

#include "BrevixUI/Look/TextScale.h"

#include <QEvent>

#include <algorithm>
#include <cmath>

PrefsStack::PrefsStack(DefaultsStore& store, QWidget* parent) : QWidget(parent), m_store(store)
{
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    TextScale::follow(this, store, [this] {
        updateGeometry();
        relayout();
        update();
    });
}

void PrefsStack::addContent(QWidget* child)
{
    child->setParent(this);
    m_content.append(child);
    // setParent hides a widget, so without this the new child would be left out by visibleContent.
    child->show();
    updateGeometry();
    relayout();
}

QList<QWidget*> PrefsStack::content() const
{
    QList<QWidget*> children;
    for (const QPointer<QWidget>& child : m_content)
        if (child)
            children.append(child);
    return children;
}

QList<QWidget*> PrefsStack::visibleContent() const
{
    QList<QWidget*> children;
    // Asks isHidden, not isVisible: before the window opens nothing is visible yet, and the stack
    // would measure as empty.
    for (QWidget* child : content())
        if (!child->isHidden())
            children.append(child);
    return children;
}

double PrefsStack::childWidth(const QWidget* child, double width) const
{
    if (child->sizePolicy().horizontalPolicy() & QSizePolicy::ExpandFlag)
        return width;
    // A child that asks for 487 in a stack 400 wide gets 400.
    return std::min(width, double(child->sizeHint().width()));
}

QList<double> PrefsStack::childHeights(double width) const
{
    QList<double> heights;
    for (const QWidget* child : visibleContent()) {
        const int w = int(childWidth(child, width));
        heights.append(child->hasHeightForWidth() ? child->heightForWidth(w) : child->sizeHint().height());
    }
    return heights;
}

int PrefsStack::heightForWidth(int width) const
{
    double height = 0;
    childTops(childHeights(width), &height);
    return int(std::ceil(height));
}

QSize PrefsStack::sizeHint() const
{
    double width = headerWidth();
    for (const QWidget* child : visibleContent())
        width = std::max(width, double(child->sizeHint().width()));
    const int w = int(std::ceil(width));
    return {w, heightForWidth(w)};
}

QSize PrefsStack::minimumSizeHint() const
{
    return {0, 0};
}

void PrefsStack::relayout()
{
    const QList<QWidget*> children = visibleContent();
    const QList<double> heights = childHeights(width());
    double height = 0;
    // childHeights walks the same visible children in the same order, so index i means one child
    // in all three lists.
    const QList<double> tops = childTops(heights, &height);
    for (qsizetype i = 0; i < children.size(); ++i)
        children[i]->setGeometry(0, int(std::lround(tops.value(i))), int(childWidth(children[i], width())),
                                 int(std::lround(heights[i])));
}

bool PrefsStack::event(QEvent* event)
{
    if (event->type() == QEvent::LayoutRequest) {
        // A child changed its size or was shown or hidden.
        updateGeometry();
        relayout();
    }
    return QWidget::event(event);
}

void PrefsStack::resizeEvent(QResizeEvent* event)
{
    relayout();
    QWidget::resizeEvent(event);
}
