/*
 * Paints a fixed-size symbol button by hand. The colours and the glyph size are asked for at each
 * paint and not kept, so a change of hover, theme or text scale needs only a repaint. The click
 * action goes to RailButtonBase.
 */
#include "BrevixUI/WatermarkEditor/TurnButton.h"

#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/Pointer/PointerCursor.h"
#include "BrevixUI/Pointer/Tip.h"
#include "DesignKit/Controls/ControlPaint.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/Symbols/SymbolImage.h"
#include "DesignKit/Tokens/Tokens.h"

#include <QPainter>

TurnButton::TurnButton(const QString& symbol, const QString& name, std::function<void()> action, DefaultsStore& store,
                       QWidget* parent)
    : RailButtonBase(std::move(action), store, parent), m_symbol(symbol), m_name(name)
{
    setAccessibleName(name);
    // The box keeps 32 × 26 at every text scale; only the symbol inside it grows.
    setFixedSize(width, height);
    Tip::attach(this, TipContent(name), store);
    PointerCursor::attach(this, QCursor(Qt::PointingHandCursor));
}

// Taken from the font that footnote text uses, so symbol and text scale alike. QFont::pixelSize()
// gives -1 for a font sized in points, so this relies on appFont() sizing in pixels.
double TurnButton::glyphSize() const
{
    return TextScale::appFont(Tokens::Content::footnote.size, Tokens::FontWeight::medium, false, store()).pixelSize();
}

QColor TurnButton::fillColor() const
{
    return DesignEnvironment::values(this).colors()(isHovering() ? QStringLiteral("rowLift") : QStringLiteral("controlRest"));
}

QColor TurnButton::glyphColor() const
{
    return DesignEnvironment::values(this).colors()(isHovering() ? QStringLiteral("text1") : QStringLiteral("text2"));
}

void TurnButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0, 0, width, height);
    ControlPaint::fillRounded(painter, box, radius, fillColor());
    const double glyph = glyphSize();
    SymbolImage::paintCentred(painter, m_symbol, box.center(), glyph, Tokens::FontWeight::medium, glyphColor());
    // Drawn last, so that the ring lies over the fill.
    if (hasFocus())
        ControlPaint::focusRing(painter, box, radius, DesignEnvironment::values(this).colors().accent());
}
