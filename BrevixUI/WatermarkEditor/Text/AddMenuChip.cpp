/*
 * Draws a chip whose label is followed by a chevron and which pops up a menu at its lower left
 * corner. The chevron's size comes from the text scale, and both sizeHint() and paintEvent() build
 * on it, so the width asked for is the width painted. The base chip supplies the style, the store
 * and the hover state.
 */
#include "BrevixUI/WatermarkEditor/Text/AddMenuChip.h"

#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/Pointer/Tip.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/Symbols/SymbolImage.h"

#include <QMenu>
#include <QPainter>

#include <cmath>

namespace {

const QString addTitle = QStringLiteral("Add");

}

AddMenuChip::AddMenuChip(QMenu* menu, DefaultsStore& store, QWidget* parent)
    : Chip(addTitle, false, {}, store, parent), m_menu(menu)
{
    // The point is the chip's bottom left in its own coordinates, mapped because popup() takes
    // global ones.
    setAction([this] { m_menu->popup(mapToGlobal(QPoint(0, height()))); });
    Tip::attach(this, TipContent::exempt(QString::fromLatin1(tipExemption)), store);
}

double AddMenuChip::chevron() const
{
    return TextScale::appFont(chevronSize, Tokens::FontWeight::regular, false, store()).pixelSize();
}

QSize AddMenuChip::sizeHint() const
{
    // Must add up the same parts as the width in paintEvent(), or the content would no longer fit
    // its padding.
    const double label = style().font(store()).advance(addTitle) + gap + chevron();
    return {int(std::ceil(label + 2 * ChipButtonStyle::padding)), ChipButtonStyle::heightAt(store())};
}

void AddMenuChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const ThemedColor colors = DesignEnvironment::values(this).colors();
    const QRectF box(rect());
    // The capsule in the chip look, then the label and the chevron centred together in it.
    style().paint(painter, box, QString(), isHovering(), hasFocus(), colors, store());
    const UIFont type = style().font(store());
    const QColor ink = labelColor();
    const double size = chevron();
    const double width = type.advance(addTitle) + gap + size;
    // Label, gap and chevron are centred as one group: with a label 25 wide and a chevron of 11
    // the group is 39, so it starts 19.5 left of the centre.
    const double x = box.center().x() - width / 2;
    painter.setPen(ink);
    type.draw(painter, QPointF(x, box.center().y() - type.height() / 2 + type.ascent()), addTitle);
    SymbolImage::paint(painter, QStringLiteral("chevron.down"),
                       QRectF(x + type.advance(addTitle) + gap, box.center().y() - size / 2, size, size),
                       Tokens::FontWeight::medium, ink);
}
