/*
 * Draws the outlined "Own" label with its slider symbol and keeps its size in step with the text
 * size. Two signals, the text scale's override and a change in the defaults store, lead to the
 * same relayout and repaint. Font, size and colours are worked out afresh at each use, so no
 * cached measure has to be renewed.
 */
#include "BrevixUI/PictureMarks/OwnSettingsTag.h"

#include "BrevixUI/Look/TextScale.h"
#include "DesignKit/Controls/ControlPaint.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/Symbols/SymbolImage.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QPainter>

#include <cmath>

namespace {

const QString glyph = QStringLiteral("slider.horizontal.3");

}

OwnSettingsTag::OwnSettingsTag(DefaultsStore& store, QWidget* parent) : QWidget(parent), m_store(store)
{
    setAccessibleName(spokenLabel());
    setProperty("specProbe", QStringLiteral("queue.row.own"));
    setProperty("specProbeText", word());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    const auto rescale = [this] {
        updateGeometry();
        update();
    };
    connect(&TextScale::notifier(), &TextScale::Notifier::overrideChanged, this, rescale);
    // The store reports changes to other keys too; only the text size's key affects this label.
    connect(&store, &DefaultsStore::valueChanged, this, [rescale](const QString& key) {
        if (key == TextScale::key)
            rescale();
    });
}

UIFont OwnSettingsTag::font() const
{
    return TextScale::appFont(11, Tokens::FontWeight::semibold, false, m_store);
}

// Symbol and text stand side by side, so widths add up while the height takes the taller one.
// Painting uses this same size for the outline.
QSizeF OwnSettingsTag::idealSize() const
{
    const UIFont label = font();
    const double side = label.pixelSize();
    const double height = std::max(side, label.height());
    return {leading + side + spacing + label.advance(word()) + trailing, height + 2 * vertical};
}

QSize OwnSettingsTag::sizeHint() const
{
    const QSizeF ideal = idealSize();
    // Rounded up, because the exact box may end between pixels and must still fit inside the
    // widget.
    return {int(std::ceil(ideal.width())), int(std::ceil(ideal.height()))};
}

void OwnSettingsTag::paintEvent(QPaintEvent*)
{
    const ThemedColor colours = DesignEnvironment::values(this).colors();
    const QColor ink = colours.accent();
    QColor outline = ink;
    // Scales the ink's own alpha, so an ink that is already translucent gets a fainter outline
    // still.
    outline.setAlphaF(float(ink.alphaF() * outlineOpacity));
    const UIFont label = font();
    const double side = label.pixelSize();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(QPointF(0, 0), idealSize());
    ControlPaint::strokeInside(painter, box, radius, 1, outline);
    const double middle = box.height() / 2;
    // The image is made for the screen's pixel density but drawn into a rectangle in logical
    // units, so its place in the label does not depend on the ratio.
    const double ratio = devicePixelRatioF();
    const QImage symbol = SymbolImage::make(glyph, side, Tokens::FontWeight::semibold, ink, ratio);
    painter.drawImage(QRectF(leading, middle - side / 2, side, side), symbol);
    painter.setPen(ink);
    // Half the difference of ascent and descent below the middle centres the text's full height,
    // not its baseline.
    const double baseline = middle + (label.ascent() - label.descent()) / 2;
    label.draw(painter, QPointF(leading + side + spacing, baseline), word());
}
