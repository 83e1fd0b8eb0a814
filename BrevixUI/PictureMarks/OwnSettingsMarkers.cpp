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
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    TextScale::follow(this, store, [this] {
        updateGeometry();
        update();
    });
}

UIFont OwnSettingsLabelMarker::font() const
{
    return TextScale::appFont(11, Tokens::FontWeight::semibold, false, m_store);
}

QSizeF OwnSettingsLabelMarker::idealSize() const
{
    const UIFont label = font();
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
    const ThemedColor colours = DesignEnvironment::values(this).colors();
    const bool tag = m_style == Style::tag;
    const QColor ink = tag ? colours.accent() : QColor(Qt::white);
    const UIFont label = font();
    const double side = label.pixelSize();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(QPointF(0, 0), idealSize());
    if (!tag)
        ControlPaint::fillRounded(painter, box, radius, colours(QStringLiteral("onMedia")));
    ControlPaint::strokeInside(painter, box, radius, 1,
                               faded(ink, tag ? OwnSettingsTag::outlineOpacity : OwnSettingsChip::outlineOpacity));
    const double middle = box.height() / 2;
    const QImage symbol = SymbolImage::make(glyph, side, Tokens::FontWeight::semibold, ink, devicePixelRatioF());
    painter.drawImage(QRectF(leading, middle - side / 2, side, side), symbol);
    painter.setPen(ink);
    label.draw(painter, QPointF(leading + side + spacing, middle + (label.ascent() - label.descent()) / 2), word());
}

OwnSettingsTag::OwnSettingsTag(DefaultsStore& store, QWidget* parent) : OwnSettingsLabelMarker(Style::tag, store, parent) {}

OwnSettingsChip::OwnSettingsChip(DefaultsStore& store, QWidget* parent) : OwnSettingsLabelMarker(Style::chip, store, parent) {}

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
    ControlPaint::fillRounded(painter, circle, side / 2, ink);
    ControlPaint::strokeInside(painter, circle, side / 2, rim, faded(Qt::black, rimOpacity));
    painter.restore();
}
