/*
 * Lays out and paints a group's optional rule and title above its stacked children. Every position
 * comes from planPrefsGroup, so the header is painted in the room that childTops left for it,
 * provided both work from the same title, divided flag and store.
 */
#include "BrevixUI/SettingsParts/PrefsGroup.h"

#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/MainThread.h"

#include <QPainter>

PrefsGroup::PrefsGroup(const QString& title, bool divided, DefaultsStore& store, QWidget* parent)
    : PrefsStack(store, parent), m_title(title), m_divided(divided)
{
    DesignKit::requireMainThread("PrefsGroup");
    setAccessibleName(title);
}

PrefsGroupPlan PrefsGroup::plan() const
{
    return planPrefsGroup(store(), m_title, m_divided, childHeights(width()));
}

QList<double> PrefsGroup::childTops(const QList<double>& heights, double* height) const
{
    // Uses the heights it is handed; plan would measure the children again at the current width.
    const PrefsGroupPlan layout = planPrefsGroup(store(), m_title, m_divided, heights);
    *height = layout.stack.height;
    return layout.stack.childTops;
}

double PrefsGroup::headerWidth() const
{
    // The title's font and x do not depend on the children, so an empty list is enough.
    const PrefsGroupPlan layout = planPrefsGroup(store(), m_title, m_divided, {});
    return layout.titleX + layout.titleFont.advance(layout.title);
}

void PrefsGroup::paintEvent(QPaintEvent*)
{
    const PrefsGroupPlan layout = plan();
    const ThemedColor colors = DesignEnvironment::values(this).colors();
    QPainter painter(this);
    // The planned rule has no width of its own, so the widget's current width is used.
    if (layout.rule)
        painter.fillRect(QRectF(0, layout.rule->top(), width(), layout.rule->height()),
                         colors(QStringLiteral("borderStrong")));
    if (!layout.title.isEmpty()) {
        // The quiet ink of the "panel" surface the window draws its panes on.
        painter.setPen(colors(QStringLiteral("text3")));
        layout.titleFont.draw(painter, QPointF(layout.titleX, layout.titleBaseline), layout.title);
    }
}
