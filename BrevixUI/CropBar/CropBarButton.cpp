#include "BrevixUI/CropBar/CropBarButton.h"

#include "BrevixUI/Pointer/PointerCursor.h"
#include "BrevixUI/Pointer/Tip.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/Symbols/SymbolImage.h"
#include "DesignKit/Symbols/SymbolTable.h"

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
        {QStringLiteral("arrow.counterclockwise"), QStringLiteral("arrow.uturn.backward")},
        {QStringLiteral("arrow.left.and.right.righttriangle.left.righttriangle.right"),
         QStringLiteral("arrow.up.left.and.arrow.down.right")},
        {QStringLiteral("arrow.up.and.down.righttriangle.up.righttriangle.down"), QStringLiteral("arrow.up.arrow.down")},
    };
    return standIns.value(symbol, symbol);
}

}

CropBarButton::CropBarButton(const QString& symbol, const QString& help, std::function<void()> action,
                             DefaultsStore& store, QWidget* parent)
    : RailButtonBase(std::move(action), store, parent), m_symbol(symbol), m_help(help)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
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

void CropBarButton::setDocked(bool docked)
{
    m_docked = docked;
    update();
}

void CropBarButton::setOn(bool on)
{
    m_on = on;
    update();
}

void CropBarButton::setGlyphSize(double size)
{
    m_glyphSize = size;
    update();
}

bool CropBarButton::isHot() const
{
    return isHovering() || Tip::forcedTip(this) == m_help;
}

void CropBarButton::setHotAmount(double amount)
{
    m_hot = amount;
    update();
}

void CropBarButton::hoverDidChange()
{
    easeTowardsHover("hotAmount", 120);
}

QSize CropBarButton::sizeHint() const
{
    return {32, 32};
}

void CropBarButton::paintEvent(QPaintEvent*)
{
    const ThemedColor colors = DesignEnvironment::values(this).colors();
    // The hovered share eases; a forced tip shows the hot colours outright.
    const double hot = Tip::forcedTip(this) == m_help ? 1.0 : m_hot;
    const auto mix = [](QColor a, QColor b, double t) {
        return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
                                float(a.blueF() + (b.blueF() - a.blueF()) * t),
                                float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
    };
    QColor glyph;
    QColor circle;
    if (m_tint) {
        glyph = Qt::white;
        circle = mix(*m_tint, CropBarColours::confirmHot(), hot);
    } else if (m_docked) {
        QColor rest = colors(QStringLiteral("controlRest"));
        QColor clear = rest;
        clear.setAlphaF(0);
        const double lit = m_on ? 1.0 : hot;
        glyph = mix(colors(QStringLiteral("text2")), colors(QStringLiteral("text1")), lit);
        circle = mix(clear, rest, lit);
    } else if (m_on) {
        glyph = QColor(26, 26, 26);
        circle = mix(QColor(255, 255, 255), QColor::fromRgbF(1, 1, 1, 0.88f), hot);
    } else {
        glyph = mix(QColor::fromRgbF(1, 1, 1, 0.78f), QColor(Qt::white), hot);
        circle = mix(QColor::fromRgbF(1, 1, 1, 0), QColor::fromRgbF(1, 1, 1, 0.28f), hot);
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        painter.setOpacity(0.4);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(circle);
    painter.drawEllipse(box);
    const QImage image = SymbolImage::make(CropBarColours::drawnSymbol(m_symbol), m_glyphSize, Tokens::FontWeight::medium,
                                           glyph, devicePixelRatioF());
    if (!image.isNull()) {
        const QSizeF size = QSizeF(image.size()) / image.devicePixelRatio();
        painter.drawImage(QPointF(width() - size.width(), height() - size.height()) / 2, image);
    }
}
