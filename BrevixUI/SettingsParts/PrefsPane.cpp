/*
 * Shows a title above a stack of children, with the positions of both taken from planPrefsPane.
 * childTops plans with the heights it is given, while painting goes through plan, which measures
 * the children at the current width.
 */
#include "BrevixUI/SettingsParts/PrefsPane.h"

#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/MainThread.h"

#include <QPainter>

PrefsPane::PrefsPane(const QString& title, DefaultsStore& store, QWidget* parent)
    : PrefsStack(store, parent), m_title(title)
{
    DesignKit::requireMainThread("PrefsPane");
    setAccessibleName(title);
}

void PrefsPane::setTitle(const QString& title)
{
    if (title == m_title)
        return;
    m_title = title;
    // The constructor copied the title into the accessible name, so it has to be set again or the
    // old title would still be spoken.
    setAccessibleName(title);
    updateGeometry();
    update();
}

PrefsPanePlan PrefsPane::plan() const
{
    return planPrefsPane(store(), m_title, childHeights(width()));
}

QList<double> PrefsPane::childTops(const QList<double>& heights, double* height) const
{
    const PrefsPanePlan layout = planPrefsPane(store(), m_title, heights);
    *height = layout.stack.height;
    return layout.stack.childTops;
}

double PrefsPane::headerWidth() const
{
    return plan().titleFont.advance(m_title);
}

void PrefsPane::paintEvent(QPaintEvent*)
{
    const PrefsPanePlan layout = plan();
    QPainter painter(this);
    painter.setPen(DesignEnvironment::values(this).colors()(QStringLiteral("text1")));
    layout.titleFont.draw(painter, QPointF(0, layout.titleBaseline), layout.title);
}
