/*
 * Draws a button by hand and measures it with the same fonts, paddings and gaps, so what
 * sizeHint() asks for is what paintEvent() fills. Painting works inwards from the right edge:
 * chevron, count, then the title in the room left over. A change of text scale asks for a new
 * layout and a repaint, as both the size and the glyphs depend on it. Clicking is left to
 * QAbstractButton; whoever owns the row connects to it.
 */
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

#include <algorithm>
#include <cmath>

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
    // QAbstractButton only stores this text; sizeHint() and paintEvent() read it back to measure
    // and draw it.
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
    // Its words and its count whole, with the chevron; 32 high, or the text's line and 4 above
    // and below when that is more.
    const UIFont font = TextScale::appFont(textPoints, Tokens::FontWeight::regular, false, m_store);
    const double chevron = TextScale::glyphSide(chevronPoints, m_store);
    // Paddings and gaps come to 2 * 12 + 2 * 8 = 40, added to the two texts and the chevron.
    const double words = font.advance(text()) + gap + font.advance(m_count) + gap + chevron + 2 * padding;
    return {int(std::ceil(words)), std::max(rowHeight, int(std::ceil(font.height())) + 8)};
}

QSize AcknowledgementsRow::minimumSizeHint() const
{
    // The same as the hint, so a layout does not squeeze the row until its title is cut short.
    return sizeHint();
}

void AcknowledgementsRow::paintEvent(QPaintEvent*)
{
    const EnvironmentValues values = DesignEnvironment::values(this);
    const ThemedColor colors = values.colors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    // Inset by half the pen's width, so the 1-wide border lies wholly within the widget instead of
    // being clipped at its edge.
    const QRectF plate = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(plate, radius - 0.5, radius - 0.5);
    painter.fillPath(path, colors(QStringLiteral("controlRest")));
    painter.setPen(QPen(colors(QStringLiteral("border")), 1));
    painter.drawPath(path);

    const UIFont font = TextScale::appFont(textPoints, Tokens::FontWeight::regular, false, m_store);
    const double chevron = TextScale::glyphSide(chevronPoints, m_store);
    const double middle = height() / 2.0;
    QRectF content = QRectF(rect()).adjusted(padding, 0, -padding, 0);
    const QRectF chevronBox(content.right() - chevron, middle - chevron / 2, chevron, chevron);
    SymbolImage::paint(painter, QStringLiteral("chevron.right"), chevronBox, Tokens::FontWeight::semibold,
                       colors(QStringLiteral("text3")));
    // From here the content box ends one gap short of the chevron; the count is set against that
    // edge and the title is limited by it.
    content.setRight(chevronBox.left() - gap);

    // Centres the line on its ascent and descent, not on the baseline: with a middle of 16, an
    // ascent of 12 and a descent of 4, the baseline is 20 and the text spans 8 to 24.
    const double baseline = middle + (font.ascent() - font.descent()) / 2;
    const double countWidth = font.advance(m_count);
    painter.setPen(colors(QStringLiteral("text3")));
    font.draw(painter, QPointF(content.right() - countWidth, baseline), m_count);
    painter.setPen(colors(QStringLiteral("text1")));
    // The title gives way first: it is elided when the row is narrower than its hint, while the
    // count is drawn whole.
    font.draw(painter, QPointF(content.left(), baseline),
              font.elided(text(), Qt::ElideRight, content.width() - countWidth - gap));

    // Painted last, so that the plate and its border do not cover the ring.
    if (hasFocus())
        ControlPaint::focusRing(painter, rect(), radius, colors.accent());
}
