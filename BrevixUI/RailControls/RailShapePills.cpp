/*
 * Connects the shape plan to a choice control. A shape's position in allCases<SizeShape>() is the
 * index shared by the words, the selection, the rectangles, the writes and the focus ring, so all
 * of them must keep that order. No layout is stored: the plan is worked out again from the width,
 * font, selection and hover whenever a height, a rectangle or a paint needs it. The selection
 * itself stays in the owner's binding.
 */
#include "BrevixUI/RailControls/RailShapePills.h"

#include "BrevixUI/SettingsRail/RailInkSurface.h"
#include "DesignKit/Controls/ControlPaint.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/Symbols/SymbolImage.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <limits>

namespace {

QStringList shapeWords()
{
    QStringList words;
    for (SizeShape shape : allCases<SizeShape>())
        words.append(label(shape));
    return words;
}

}

RailShapePills::RailShapePills(RailBinding<SizeShape> selection, DefaultsStore& store, QWidget* parent)
    : RailChoiceControl(QStringLiteral("Size"), shapeWords(), store, parent), m_selection(std::move(selection))
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Lets a layout ask for the height at the width it gives, since a narrower row wraps the pills
    // over more lines.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    ChoiceGroupAccessible::add("RailShapePills");
    // Comes last because choiceRects() is this class's override and its plan reads m_selection;
    // neither is available while the base constructor runs.
    refreshRegions();
}

std::optional<int> RailShapePills::selectedIndex() const
{
    const auto shapes = allCases<SizeShape>();
    const SizeShape current = m_selection.get();
    for (size_t i = 0; i < shapes.size(); ++i)
        if (shapes[i] == current)
            return int(i);
    // A value that is not among the listed shapes leaves every pill unselected.
    return std::nullopt;
}

std::optional<SizeShape> RailShapePills::hoveredShape() const
{
    const std::optional<int> index = hovered();
    if (!index)
        return std::nullopt;
    return allCases<SizeShape>()[size_t(*index)];
}

// The width need not be the widget's own: sizeHint() asks with infinity and minimumSizeHint() with
// 0.
ShapePillsPlan RailShapePills::planFor(double width) const
{
    const std::optional<int> selected = selectedIndex();
    return planShapePills(wordFont(ShapePillsPlan::wordSize),
                          selected ? std::optional(allCases<SizeShape>()[size_t(*selected)]) : std::nullopt,
                          hoveredShape(), width);
}

void RailShapePills::writeChoice(int index)
{
    // No comparison with the present value, so choosing the selected pill writes it again. The
    // index must be a position in allCases<SizeShape>().
    m_selection.set(allCases<SizeShape>()[size_t(index)]);
}

QList<QRectF> RailShapePills::choiceRects() const
{
    // The rectangles keep the pills' order, so the one at position i belongs to the shape that
    // writeChoice(i) stores.
    QList<QRectF> rects;
    for (const ShapePillFace& face : plan().pills)
        rects.append(face.rect);
    return rects;
}

int RailShapePills::heightForWidth(int width) const
{
    return int(std::ceil(planFor(width).size.height()));
}

QSize RailShapePills::sizeHint() const
{
    // With no limit on the width nothing wraps, so the last pill's right edge is the width of the
    // whole row. Both sides are rounded up so that no fraction is cut off.
    const ShapePillsPlan open = planFor(std::numeric_limits<double>::infinity());
    return {int(std::ceil(open.pills.last().rect.right())), int(std::ceil(open.size.height()))};
}

QSize RailShapePills::minimumSizeHint() const
{
    // A pill's width does not depend on the width on offer, so the plan for 0 serves only to
    // measure them. The widest pill is the least width that holds each one whole; the height is
    // that of a single line.
    double widest = 0;
    for (const ShapePillFace& face : planFor(0).pills)
        widest = std::max(widest, face.rect.width());
    return {int(std::ceil(widest)), int(ShapePillsPlan::height)};
}

void RailShapePills::paintEvent(QPaintEvent*)
{
    const ThemedColor colors = DesignEnvironment::values(this).colors();
    const QString surface = RailInkSurface::of(this);
    const ShapePillsPlan layout = plan();
    const UIFont font = wordFont(ShapePillsPlan::wordSize);
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    for (qsizetype i = 0; i < layout.pills.size(); ++i) {
        const ShapePillFace& face = layout.pills[i];
        const ShapePillInks inks = shapePillInks(face.state, colors, surface);
        const double radius = face.rect.height() / 2;
        ControlPaint::fillRounded(painter, face.rect, radius, inks.capsule);
        // The plan fills either the symbol or the outline, and an empty symbol means the outline.
        // Words at 13 pixels give a symbol of 13; at 40 the glyph box has stopped growing at 32.5
        // and holds the symbol to that.
        if (!face.symbol.isEmpty()) {
            // The symbol at the word's size (held inside the glyph box), centred on it.
            const double side = std::min(font.pixelSize(), face.glyphBox.height());
            SymbolImage::paintCentred(painter, face.symbol, face.glyphBox.center(), side, Tokens::FontWeight::regular,
                                      inks.glyph);
        } else {
            ControlPaint::strokeInside(painter, face.outline, ShapePillsPlan::outlineRadius, ShapePillsPlan::outlineWidth,
                                       inks.glyph);
        }
        ControlPaint::textLine(painter, font, face.wordBox, face.word, inks.word, false);
        if (showsFocusOn(int(i)))
            ControlPaint::focusRing(painter, face.rect, radius, colors.accent(), {{inks.capsule}, {}});
    }
}
