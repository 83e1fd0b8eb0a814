/*
 * Answers size questions, choice rectangles and painting from one plan, worked out anew for a
 * given width each time. Because choiceRects and paintEvent both use the plan for the current
 * width, the rectangles match the pills on screen. No plan is stored, so there is none to go stale
 * when the words, font or selection change.
 */
#include "BrevixUI/SettingsRail/RailPills.h"

#include "DesignKit/Controls/ControlPaint.h"
#include "DesignKit/Environment/DesignEnvironment.h"

#include <QPainter>

#include <cmath>
#include <limits>

RailPillsView::RailPillsView(const QString& label, const QStringList& words, DefaultsStore& store, QWidget* parent)
    : RailChoiceControl(label, words, store, parent)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    ChoiceGroupAccessible::add("RailPillsView");
}

RailPillsPlan RailPillsView::planFor(double width) const
{
    return planRailPills(words(), wordFont(RailPillsPlan::wordSize), selectedIndex(), width);
}

QList<QRectF> RailPillsView::choiceRects() const
{
    QList<QRectF> rects;
    for (const RailPillFace& face : plan().pills)
        rects.append(face.rect);
    return rects;
}

int RailPillsView::heightForWidth(int width) const
{
    // Rounded up, so the last row of pills is not cut by a fraction.
    return int(std::ceil(planFor(width).size.height()));
}

QSize RailPillsView::sizeHint() const
{
    // Everything on one line, up to the last pill's right edge.
    const RailPillsPlan open = planFor(std::numeric_limits<double>::infinity());
    const double width = open.pills.isEmpty() ? 0 : open.pills.last().rect.right();
    return {int(std::ceil(width)), int(std::ceil(open.size.height()))};
}

QSize RailPillsView::minimumSizeHint() const
{
    // The widest pill: narrower, it would stick out past the edge.
    double widest = 0;
    // A pill's width comes from its word alone, so a plan for zero width serves to measure them.
    for (const RailPillFace& face : planFor(0).pills)
        widest = std::max(widest, face.rect.width());
    return {int(std::ceil(widest)), words().isEmpty() ? 0 : int(RailPillsPlan::height)};
}

void RailPillsView::paintEvent(QPaintEvent*)
{
    const ThemedColor colors = DesignEnvironment::values(this).colors();
    const RailPillsPlan layout = plan();
    const UIFont font = wordFont(RailPillsPlan::wordSize);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    for (qsizetype i = 0; i < layout.pills.size(); ++i) {
        const RailPillFace& face = layout.pills[i];
        // Half the height, 16 for a pill of 32, makes the ends full half circles.
        const double radius = face.rect.height() / 2;
        ControlPaint::fillRounded(painter, face.rect, radius, face.selected ? colors.brand() : colors(QStringLiteral("controlRest")));
        ControlPaint::textLine(painter, font, face.rect, face.text,
                               face.selected ? colors.onBrand() : colors(QStringLiteral("text2")), true);
        // The accent's band would vanish on the brand fill: a keyline parts them.
        if (showsFocusOn(int(i)))
            ControlPaint::focusRing(painter, face.rect, radius, colors.accent(),
                                    {{face.selected ? colors.brand() : colors(QStringLiteral("controlRest"))}, {}});
    }
}
