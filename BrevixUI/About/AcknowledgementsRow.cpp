#include "BrevixUI/About/AcknowledgementsRow.h"

#include "BrevixUI/About/AboutTexts.h"
#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/Pointer/Tip.h"
#include "DesignKit/Controls/ControlPaint.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/Look/UIFont.h"
#include "DesignKit/Symbols/SymbolImage.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int padding = 12;
constexpr int gap = 8;
constexpr double textPoints = 13;
constexpr double chevronPoints = 11;

}

AcknowledgementsRow::AcknowledgementsRow(qsizetype count, DefaultsStore& store, QWidget* parent)
    : QAbstractButton(parent)
    , m_count(AboutTexts::libraryCount(count))
    , m_store(store)
{
    setObjectName(QStringLiteral("acknowledgementsRow"));
    setText(AboutTexts::rowTitle);
    setAccessibleName(AboutTexts::rowAccessibleName(count));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::ArrowCursor);
    Tip::attach(this, TipContent::exempt(QStringLiteral("the row says its word, its count and where it leads")), store);
    TextScale::follow(this, store, [this] {
        updateGeometry();
        update();
    });
}

QSize AcknowledgementsRow::sizeHint() const
{
    return {200, rowHeight};
}

void AcknowledgementsRow::paintEvent(QPaintEvent*)
{
    const EnvironmentValues values = DesignEnvironment::values(this);
    const ThemedColor colors = values.colors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    const QRectF plate = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(plate, radius - 0.5, radius - 0.5);
    painter.fillPath(path, colors(QStringLiteral("controlRest")));
    painter.setPen(QPen(colors(QStringLiteral("border")), 1));
    painter.drawPath(path);

    const QFont font = TextScale::appFont(textPoints, Tokens::FontWeight::regular, false, m_store).widgetFont();
    const UIFont chevronFont = TextScale::appFont(chevronPoints, Tokens::FontWeight::semibold, false, m_store);
    const double chevron = chevronFont.pixelSize();
    const QImage glyph = SymbolImage::make(QStringLiteral("chevron.right"), chevron, Tokens::FontWeight::semibold,
                                           colors(QStringLiteral("text3")), devicePixelRatioF());
    QRectF content = QRectF(rect()).adjusted(padding, 0, -padding, 0);
    const QRectF chevronBox(content.right() - chevron, (rowHeight - chevron) / 2.0, chevron, chevron);
    if (!glyph.isNull())
        painter.drawImage(chevronBox, glyph);
    content.setRight(chevronBox.left() - gap);

    painter.setFont(font);
    painter.setPen(colors(QStringLiteral("text3")));
    const QFontMetricsF metrics(font);
    const double countWidth = metrics.horizontalAdvance(m_count);
    painter.drawText(QRectF(content.right() - countWidth, 0, countWidth, rowHeight), Qt::AlignVCenter | Qt::AlignRight, m_count);
    painter.setPen(colors(QStringLiteral("text1")));
    painter.drawText(QRectF(content.left(), 0, content.width() - countWidth - gap, rowHeight),
                     Qt::AlignVCenter | Qt::AlignLeft, metrics.elidedText(text(), Qt::ElideRight, content.width() - countWidth - gap));

    if (hasFocus())
        ControlPaint::focusRing(painter, rect(), radius, colors.accent());
}
