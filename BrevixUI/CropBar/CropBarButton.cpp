/*
 * Draws one round glyph button and works out the colours it needs. The setters store state and ask
 * for a repaint or a new layout; hovering eases `hotAmount`, which repaints at each step. Painting
 * passes that state to `ink()`, fills the circle, lays the symbol over it, then adds the focus
 * ring, whose ground is derived from the same circle colour. Glyph and frame sizes are worked out
 * from the store's text scale at each request, so no scaled size is kept here.
 */
#include "BrevixUI/CropBar/CropBarButton.h"

#include "BrevixUI/CropBar/CropBarPlan.h"
#include "BrevixUI/CropBar/StageBar.h"
#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/Pointer/PointerCursor.h"
#include "BrevixUI/Pointer/Tip.h"
#include "DesignKit/Controls/ControlPaint.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/Symbols/SymbolImage.h"
#include "DesignKit/Symbols/SymbolTable.h"
#include "DesignKit/Theme/Color.h"

#include <QHash>
#include <QPainter>

namespace CropBarColours {

QColor confirm()
{
    return QColor::fromRgbF(0.204f, 0.78f, 0.349f);
}

QColor confirmHot()
{
    return QColor(47, 179, 80);
}

namespace {

// Keeps the colour's own red, green and blue and drops only the alpha, so both ends of a fade
// share one hue. `Qt::transparent` is transparent black and would bring black into the mix.
QColor clearOf(QColor colour)
{
    colour.setAlphaF(0);
    return colour;
}

}

CropBarInk ink(CropBarLook look, const std::optional<QColor>& tint, bool docked, bool on, double hot,
               const ThemedColor& colours)
{
    const QColor text1 = colours(QStringLiteral("text1"));
    const QColor text2 = colours(QStringLiteral("text2"));
    const QColor rest = colours(QStringLiteral("controlRest"));
    // The tint is tested first, so it overrides the look as well. Whatever tint was given, the
    // circle heads for `confirmHot()` as `hot` rises.
    if (tint)
        return {Qt::white, Color::mix(*tint, confirmHot(), hot)};
    if (look != CropBarLook::button) {
        // A menu glyph, and the turn control while its panel is closed: the glyph alone.
        const QColor glyph = docked ? text2 : QColor::fromRgbF(1, 1, 1, 0.851f);
        // Hover plays no part for menus and the turn control: `hot` is not read in this branch. A
        // menu look ignores `on` too.
        if (look == CropBarLook::turn && on)
            return docked ? CropBarInk{text1, rest} : CropBarInk{Qt::white, QColor::fromRgbF(1, 1, 1, 0.28f)};
        return {glyph, clearOf(docked ? rest : QColor(Qt::white))};
    }
    if (docked) {
        // Lit counts as fully hovered, so a lit docked button does not change under the pointer.
        const double lit = on ? 1.0 : hot;
        return {Color::mix(text2, text1, lit), Color::mix(clearOf(rest), rest, lit)};
    }
    // Floating and lit turns the scheme round, a dark glyph on white; hovering only thins the
    // white towards 0.88 alpha.
    if (on)
        return {QColor(26, 26, 26), Color::mix(QColor(Qt::white), QColor::fromRgbF(1, 1, 1, 0.88f), hot)};
    return {Color::mix(QColor::fromRgbF(1, 1, 1, 0.78f), QColor(Qt::white), hot),
            Color::mix(QColor::fromRgbF(1, 1, 1, 0), QColor::fromRgbF(1, 1, 1, 0.28f), hot)};
}

FocusRing::Ground ringGround(const QColor& circle, bool docked, const ThemedColor& colours)
{
    FocusRing::Ground ground;
    // Docked, the bar lies on the window's own surface; floating, on its capsule over the picture.
    if (!docked)
        ground.around = FocusRing::overAnyPicture(colours(QStringLiteral("onMedia")));
    // An opaque circle hides what lies below, so it is the ring's only inner colour. A translucent
    // one on the floating bar is blended over each colour in `around`, which must therefore be
    // filled first. In the remaining cases `control` is left as it was constructed.
    if (circle.alpha() == 255) {
        ground.control = {circle};
    } else if (circle.alpha() > 0 && !docked) {
        for (const QColor& under : ground.around)
            ground.control.append(FocusRing::over(circle, under));
    }
    return ground;
}

QString drawnSymbol(const QString& symbol)
{
    if (SymbolTable::find(symbol))
        return symbol;
    static const QHash<QString, QString> standIns{
        {QStringLiteral("aspectratio"), QStringLiteral("crop")},
        {QStringLiteral("rectangle.fill"), QStringLiteral("square")},
        {QStringLiteral("rectangle.inset.filled"), QStringLiteral("minus.square")},
        {QStringLiteral("plus.viewfinder"), QStringLiteral("plus.circle")},
        {QStringLiteral("rotate.right"), QStringLiteral("arrow.clockwise")},
        {QStringLiteral("grid"), QStringLiteral("square.grid.2x2")},
    };
    return standIns.value(symbol, symbol);
}

}

CropBarButton::CropBarButton(const QString& symbol, const QString& help, std::function<void()> action,
                             DefaultsStore& store, QWidget* parent)
    : RailButtonBase(std::move(action), store, parent), m_symbol(symbol), m_help(help)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The button shows no text, so the help text doubles as its accessible name; `setHelp()` keeps
    // the two equal.
    setAccessibleName(help);
    PointerCursor::attach(this, QCursor(Qt::PointingHandCursor));
}

void CropBarButton::setSymbol(const QString& symbol)
{
    if (symbol == m_symbol)
        return;
    m_symbol = symbol;
    update();
}

void CropBarButton::setHelp(const QString& help)
{
    m_help = help;
    setAccessibleName(help);
}

void CropBarButton::setTint(std::optional<QColor> tint)
{
    m_tint = tint;
    update();
}

void CropBarButton::setOn(bool on)
{
    m_on = on;
    update();
}

void CropBarButton::setLook(CropBarLook look)
{
    m_look = look;
    update();
}

// Without a frame glyph the frame follows this size as well, so the layout has to be told besides
// the repaint.
void CropBarButton::setGlyphSize(double size)
{
    m_glyphSize = size;
    updateGeometry();
    update();
}

void CropBarButton::setFrameGlyph(double size)
{
    m_frameGlyph = size;
    updateGeometry();
}

double CropBarButton::drawnGlyphSide() const
{
    return TextScale::glyphSide(m_glyphSize, store());
}

double CropBarButton::side() const
{
    // For example, a 13 pt glyph with a frame glyph of 16 gets the same frame as a 16 pt button,
    // while `drawnGlyphSide()` still scales 13.
    return TextScale::glyphButtonSide(CropBars::buttonSide, m_frameGlyph.value_or(m_glyphSize), store());
}

bool CropBarButton::isHot() const
{
    // The forced tip is matched by its text, so changing the help also changes which tip lights
    // the button. This answers at once, while `m_hot` may still be easing.
    return isHovering() || Tip::forcedTip(this) == m_help;
}

void CropBarButton::setHotAmount(double amount)
{
    m_hot = amount;
    update();
}

void CropBarButton::hoverDidChange()
{
    // The string must match the `Q_PROPERTY` name, since the easing reaches `setHotAmount()`
    // through it.
    easeTowardsHover("hotAmount", 120);
}

QSize CropBarButton::sizeHint() const
{
    // Truncates to whole pixels: a side of 35.8 gives a 35 x 35 button.
    const int s = int(side());
    return {s, s};
}

void CropBarButton::paintEvent(QPaintEvent*)
{
    // The hovered share eases; a forced tip shows the hot colours outright.
    const double hot = Tip::forcedTip(this) == m_help ? 1.0 : m_hot;
    const CropBarInk ink =
        CropBarColours::ink(m_look, m_tint, barDocked(this), m_on, hot, DesignEnvironment::values(this).colors());
    const QColor& glyph = ink.glyph;
    const QColor& circle = ink.circle;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        painter.setOpacity(0.4);
    // Half a pixel in on each side keeps the smoothed edge inside the widget: a 32 x 32 button
    // gets a circle 31 across.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(circle);
    painter.drawEllipse(box);
    const QImage image = SymbolImage::make(CropBarColours::drawnSymbol(m_symbol), drawnGlyphSide(), Tokens::FontWeight::medium,
                                           glyph, devicePixelRatioF());
    if (!image.isNull()) {
        // The image is measured in device pixels, so it is divided by its ratio before centring:
        // 26 pixels at ratio 2 take up 13 units.
        const QSizeF size = QSizeF(image.size()) / image.devicePixelRatio();
        painter.drawImage(QPointF(width() - size.width(), height() - size.height()) / 2, image);
    }
    // Only Tab gives a button the keyboard (a click never does): the ring shows where it went.
    if (hasFocus()) {
        // Lifts the 0.4 opacity of the disabled state, which would otherwise dim the ring too.
        painter.setOpacity(1);
        const ThemedColor colours = DesignEnvironment::values(this).colors();
        ControlPaint::focusRing(painter, QRectF(rect()), width() / 2.0, colours.accent(),
                                CropBarColours::ringGround(circle, barDocked(this), colours));
    }
}
