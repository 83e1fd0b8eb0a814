/*
 * Draws the markers for pictures with their own settings, both as widgets and directly onto
 * another view's painter. The tag and the chip pass through one measuring function and one
 * painting function, so the size they report and the box they draw agree. The widgets take their
 * font from the defaults store at each use, while the static chip functions build theirs from a
 * percentage given by the caller. The dot has a fixed size and shares only the spoken label and
 * the fading helper with the others.
 */
#include "BrevixUI/PictureMarks/OwnSettingsMarkers.h"

#include "BrevixUI/ContractProbe/ContractProbe.h"
#include "BrevixUI/Look/TextScale.h"
#include "DesignKit/Controls/ControlPaint.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/Symbols/SymbolImage.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QPainter>

#include <cmath>

namespace {

const QString glyph = QStringLiteral("slider.horizontal.3");

// Multiplies the alpha the colour already has instead of replacing it: 0.5 faded by 0.35 gives
// 0.175.
QColor faded(QColor colour, double opacity)
{
    colour.setAlphaF(float(colour.alphaF() * opacity));
    return colour;
}

}

OwnSettingsLabelMarker::OwnSettingsLabelMarker(Style style, DefaultsStore& store, QWidget* parent)
    : QWidget(parent), m_style(style), m_store(store)
{
    setAccessibleName(spokenLabel());
    ContractProbe::tag(this, style == Style::tag ? QStringLiteral("queue.row.own") : QStringLiteral("sheet.tile.own"), word());
    // With a fixed policy a layout gives the label exactly its size hint, so the word is neither
    // squeezed nor stretched.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    TextScale::follow(this, store, [this] {
        // A new text size changes the size hint as well as the pixels, so both a new layout and a
        // repaint are asked for.
        updateGeometry();
        update();
    });
}

// Hides QWidget::font(): the label's font comes from the text size in the store, not from the
// widget's own font property.
UIFont OwnSettingsLabelMarker::font() const
{
    return TextScale::appFont(11, Tokens::FontWeight::semibold, false, m_store);
}

QSizeF OwnSettingsLabelMarker::idealSize() const
{
    return idealSize(font());
}

// The symbol is a square as wide as the font's pixel size. At 11 the width is 6 + 11 + 4 + 8 = 29
// plus the word's advance; the height is the taller of symbol and text, plus 4.
QSizeF OwnSettingsLabelMarker::idealSize(const UIFont& label)
{
    const double side = label.pixelSize();
    const double height = std::max(side, label.height());
    return {leading + side + spacing + label.advance(word()) + trailing, height + 2 * vertical};
}

QSize OwnSettingsLabelMarker::sizeHint() const
{
    const QSizeF ideal = idealSize();
    return {int(std::ceil(ideal.width())), int(std::ceil(ideal.height()))};
}

void OwnSettingsLabelMarker::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintLabel(painter, QPointF(0, 0), m_style, font(), DesignEnvironment::values(this).colors());
}

void OwnSettingsLabelMarker::paintLabel(QPainter& painter, QPointF topLeft, Style style, const UIFont& label,
                                        const ThemedColor& colours)
{
    const bool tag = style == Style::tag;
    const QColor ink = tag ? colours.accent() : QColor(Qt::white);
    const double side = label.pixelSize();
    painter.save();
    // From here on all coordinates start at the label's own corner; the restore at the end gives
    // the caller its origin, pen and hints back.
    painter.translate(topLeft);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(QPointF(0, 0), idealSize(label));
    // Only the chip has a ground of its own, since it lies on a picture; the tag lets the row show
    // through.
    if (!tag)
        ControlPaint::fillRounded(painter, box, radius, colours(QStringLiteral("onMedia")));
    ControlPaint::strokeInside(painter, box, radius, 1,
                               faded(ink, tag ? OwnSettingsTag::outlineOpacity : OwnSettingsChip::outlineOpacity));
    const double middle = box.height() / 2;
    SymbolImage::paint(painter, glyph, QRectF(leading, middle - side / 2, side, side), Tokens::FontWeight::semibold, ink);
    painter.setPen(ink);
    // Centres the line of text on the box's middle. With an ascent of 10 and a descent of 3 the
    // baseline lies 3.5 below the middle, so the text reaches 6.5 both up and down.
    label.draw(painter, QPointF(leading + side + spacing, middle + (label.ascent() - label.descent()) / 2), word());
    painter.restore();
}

OwnSettingsTag::OwnSettingsTag(DefaultsStore& store, QWidget* parent) : OwnSettingsLabelMarker(Style::tag, store, parent) {}

OwnSettingsChip::OwnSettingsChip(DefaultsStore& store, QWidget* parent) : OwnSettingsLabelMarker(Style::chip, store, parent) {}

namespace {

// Used by both paint() and size(), so a chip laid out in advance takes the same room when drawn.
// At 150 percent the font is 16.5 px.
UIFont chipLabel(double textScalePercent)
{
    return UIFont(11 * textScalePercent / 100.0, Tokens::FontWeight::semibold);
}

}

// The returned rectangle is in the caller's coordinates, because the translation inside
// paintLabel() has been undone by then.
QRectF OwnSettingsChip::paint(QPainter& painter, QPointF topLeft, double textScalePercent, const ThemedColor& colours)
{
    const UIFont label = chipLabel(textScalePercent);
    paintLabel(painter, topLeft, Style::chip, label, colours);
    return QRectF(topLeft, idealSize(label));
}

QSizeF OwnSettingsChip::size(double textScalePercent)
{
    return idealSize(chipLabel(textScalePercent));
}

// The size is fixed once, because the dot has no text and nothing to rescale.
OwnSettingsDot::OwnSettingsDot(QWidget* parent) : QWidget(parent)
{
    setAccessibleName(OwnSettingsLabelMarker::spokenLabel());
    setFixedSize(sizeHint());
}

void OwnSettingsDot::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint(painter, QPointF(0, 0), DesignEnvironment::values(this).colors());
}

void OwnSettingsDot::paint(QPainter& painter, QPointF topLeft, const ThemedColor& colours)
{
    // The dark ink in both appearances: the dot looks the same on every strip.
    const QColor ink = colours.theme.accentInk(true);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF circle(topLeft, QSizeF(side, side));
    // A radius of half the side, 4 of 8, rounds the square into a circle; the rim is drawn
    // afterwards so that it lies over the fill.
    ControlPaint::fillRounded(painter, circle, side / 2, ink);
    ControlPaint::strokeInside(painter, circle, side / 2, rim, faded(Qt::black, rimOpacity));
    painter.restore();
}
