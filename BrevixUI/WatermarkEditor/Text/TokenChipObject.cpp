/*
 * Lets a text document hold watermark tokens as inline objects. format() stamps an object
 * character with the token, tokenIn() reads it back, and the document's layout calls
 * intrinsicSize() to reserve room and drawObject() to paint the capsule there. Both take their
 * font from fontOf(), so the title is painted in the font it was measured in.
 */
#include "BrevixUI/WatermarkEditor/Text/TokenChipObject.h"

#include "DesignKit/Environment/DesignEnvironment.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTextDocument>
#include <QTextEdit>

namespace {

constexpr int tokenProperty = QTextFormat::UserProperty + 105;
constexpr double brandShare = 0.2;

QFont fontOf(QTextDocument* document, const QTextFormat& format)
{
    QFont font = document->defaultFont();
    font.resolve(format.toCharFormat().font());
    return font;
}

}

TokenChipObject::TokenChipObject(QTextEdit* field) : QObject(field), m_field(field)
{
    // The registration belongs to this document's layout, so a field given another document would
    // need a new handler for its chips to show.
    field->document()->documentLayout()->registerHandler(objectType, this);
}

QTextCharFormat TokenChipObject::format(Watermark::Token token)
{
    QTextCharFormat format;
    format.setObjectType(objectType);
    format.setProperty(tokenProperty, int(token));
    // The chip's foot on the line's foot, so its title shares the baseline of the text around it.
    format.setVerticalAlignment(QTextCharFormat::AlignBottom);
    return format;
}

std::optional<Watermark::Token> TokenChipObject::tokenIn(const QTextFormat& format)
{
    // Both checks matter: another kind of object may carry no token, and a missing property would
    // read as 0.
    if (format.objectType() != objectType || !format.hasProperty(tokenProperty))
        return std::nullopt;
    const int value = format.intProperty(tokenProperty);
    // The cast below is only made for values from year to counter, which relies on those two being
    // the first and last of the enum.
    if (value < int(Watermark::Token::year) || value > int(Watermark::Token::counter))
        return std::nullopt;
    return Watermark::Token(value);
}

QSizeF TokenChipObject::intrinsicSize(QTextDocument* document, int, const QTextFormat& format)
{
    const std::optional<Watermark::Token> token = tokenIn(format);
    if (!token)
        return {};
    const QFontMetricsF metrics(fontOf(document, format));
    // The 2 extra in height are 1 above and 1 below the text; drawObject() counts on the lower one
    // for its baseline.
    return {metrics.horizontalAdvance(title(*token)) + 2 * padding, metrics.height() + 2};
}

void TokenChipObject::drawObject(QPainter* painter, const QRectF& rect, QTextDocument* document, int,
                                 const QTextFormat& format)
{
    const std::optional<Watermark::Token> token = tokenIn(format);
    if (!token)
        return;
    // The colours come from the field because the document handed in here is no widget and has no
    // environment.
    const ThemedColor colors = DesignEnvironment::values(m_field).colors();
    QColor fill = colors.brand();
    fill.setAlphaF(float(brandShare));
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Half a unit is left free on every side, so two chips standing next to each other keep a gap
    // of 1.
    const QRectF capsule = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
    painter->fillPath(path, fill);
    const QFont font = fontOf(document, format);
    const QFontMetricsF metrics(font);
    painter->setFont(font);
    painter->setPen(colors(QStringLiteral("text1")));
    painter->drawText(QPointF(rect.left() + padding, rect.bottom() - 1 - metrics.descent()), title(*token));
    painter->restore();
}
