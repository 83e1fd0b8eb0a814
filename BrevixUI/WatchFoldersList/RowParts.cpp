/*
 * Draws a row's single text lines and icon buttons at the application's text scale. Fonts, elided
 * text and sizes are worked out from the store whenever layout or painting asks, so no cached
 * measure can go stale. A scale change therefore needs only a new layout and a repaint, which the
 * button requests through TextScale.
 */
#include "BrevixUI/WatchFoldersList/RowParts.h"

#include "BrevixUI/Look/TextScale.h"
#include "DesignKit/Controls/ControlPaint.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/Look/PaintedTextLog.h"
#include "DesignKit/Symbols/SymbolImage.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QPainter>

#include <cmath>

namespace {

constexpr double glyphSize = 15;
constexpr double buttonSide = 24;

}

ElidedLine::ElidedLine(double size, Tokens::FontWeight weight, bool monospacedDigits, QString colorToken,
                       Qt::TextElideMode elide, DefaultsStore& store, QWidget* parent)
    : ScaledTextWidget(QString(), Speech::asText, store, parent), m_size(size), m_weight(weight),
      m_monospacedDigits(monospacedDigits), m_colorToken(std::move(colorToken)), m_elide(elide)
{
    // Ignored makes the layout disregard the text's width, so a long name is elided instead of
    // widening the row.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

UIFont ElidedLine::font() const
{
    return TextScale::appFont(m_size, m_weight, m_monospacedDigits, store());
}

QString ElidedLine::shownText() const
{
    return font().elided(text(), m_elide, width());
}

QSize ElidedLine::sizeHint() const
{
    const UIFont f = font();
    // Rounded up, because a width of 80.2 cut to 80 would elide text that was given its full hint.
    return {int(std::ceil(f.advance(text()))), int(std::ceil(f.height()))};
}

QSize ElidedLine::minimumSizeHint() const
{
    return {0, sizeHint().height()};
}

void ElidedLine::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintLine(painter, font(), rect(), shownText(), DesignEnvironment::values(this).colors()(m_colorToken));
}

SymbolButton::SymbolButton(QString symbol, QString colorToken, const QString& accessibleName, DefaultsStore& store,
                           QWidget* parent)
    : QAbstractButton(parent), m_symbol(std::move(symbol)), m_colorToken(std::move(colorToken)), m_store(store)
{
    setAccessibleName(accessibleName);
    // One Tab stop; a click leaves the keyboard where it was.
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::ArrowCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    TextScale::follow(this, m_store, [this] {
        // The size hint depends on the scale, so the layout must ask again; a repaint alone would
        // draw the new glyph in the old square.
        updateGeometry();
        update();
    });
}

double SymbolButton::glyphSideAt(double percent)
{
    return TextScale::glyphSideAt(glyphSize, percent);
}

double SymbolButton::buttonSideAt(double percent)
{
    // The margin around the glyph stays at 24 - 15 = 9 at any scale: a glyph of 20 gives a button
    // of 29.
    return buttonSide + glyphSideAt(percent) - glyphSize;
}

double SymbolButton::percent() const
{
    return TextScale::percent(m_store);
}

void SymbolButton::setTurn(double degrees)
{
    // Angles are compared as given, not modulo 360: going from 0 to 360 repaints the same picture.
    if (degrees == m_turn)
        return;
    m_turn = degrees;
    update();
}

QSize SymbolButton::sizeHint() const
{
    const int side = int(buttonSideAt(percent()));
    return {side, side};
}

void SymbolButton::paintEvent(QPaintEvent*)
{
    const EnvironmentValues environment = DesignEnvironment::values(this);
    const ThemedColor colors = environment.colors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QColor ink = colors(m_colorToken);
    // Scales the token's own alpha, so an ink at 0.5 is pressed at 0.3.
    if (isDown())
        ink.setAlphaF(ink.alphaF() * 0.6);
    const double side = glyphSideAt(percent());
    const QImage glyph = SymbolImage::make(m_symbol, side, Tokens::FontWeight::regular, ink, devicePixelRatioF());
    painter.save();
    // With the origin at the centre, the glyph turns about its own middle; restore() undoes this
    // before the focus ring, which must stay upright.
    painter.translate(width() / 2.0, height() / 2.0);
    painter.rotate(m_turn);
    painter.drawImage(QRectF(-side / 2, -side / 2, side, side), glyph);
    PaintedTextLog::addGlyph(painter, m_symbol, QRectF(-side / 2, -side / 2, side, side));
    painter.restore();
    if (hasFocus())
        ControlPaint::focusRing(painter, rect(), 6, colors.accent());
}
