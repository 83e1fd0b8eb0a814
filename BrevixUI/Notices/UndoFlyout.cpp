/*
 * Shows a short text on a capsule that wraps to the width it is given. Measuring, line counting
 * and painting all lay the text out afresh with the same font and line height, and wrappedAt()
 * serves the cases with a given width, so the height reported for a width matches what is painted
 * at that width.
 */
#include "BrevixUI/Notices/UndoFlyout.h"

#include "BrevixUI/ContractProbe/ContractProbe.h"
#include "BrevixUI/Notices/NoticeText.h"
#include "DesignKit/Controls/ControlPaint.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/Tokens/Tokens.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr auto flyoutStyle = Tokens::Content::callout; // 15 pt, 20 tall, drawn medium

UIFont flyoutFont()
{
    return UIFont(flyoutStyle.size, Tokens::FontWeight::medium);
}

NoticeText::Wrapped wrappedAt(const QString& text, int width)
{
    // Takes the padding off both sides and keeps at least 1, so a widget narrower than 32 still
    // gets a layout.
    return NoticeText::Wrapped(flyoutFont(), text, std::max(1, width - 2 * UndoFlyout::paddingX), flyoutStyle.lineHeight);
}

}

UndoFlyout::UndoFlyout(const QString& text, QWidget* parent)
    : QWidget(parent)
    , m_text(text)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Tells layouts to ask heightForWidth(); without it they would keep the one-line height when
    // the text wraps.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    ContractProbe::tag(this, QString::fromLatin1(probeTag), text);
    setAccessibleName(text);
}

QSize UndoFlyout::sizeHint() const
{
    // One line as wide as the text needs (QTextLayout's own measure, so the line never breaks at
    // the width it asked for).
    const NoticeText::Wrapped line(flyoutFont(), m_text, QWIDGETSIZE_MAX / 2, flyoutStyle.lineHeight);
    // The extra 1 is slack on top of the rounding: a line of 100.4 asks for 101 + 1 + 32 = 134,
    // and one line is 20 + 16 = 36 tall.
    return QSize(int(std::ceil(line.width())) + 1 + 2 * paddingX, int(std::ceil(line.height())) + 2 * paddingY);
}

QSize UndoFlyout::minimumSizeHint() const
{
    return QSize(2 * paddingX + 1, int(flyoutStyle.lineHeight) + 2 * paddingY);
}

int UndoFlyout::heightForWidth(int width) const
{
    // Three lines need 3 * 20 + 16 = 76.
    return int(std::ceil(wrappedAt(m_text, width).height())) + 2 * paddingY;
}

int UndoFlyout::lineCount() const
{
    return wrappedAt(m_text, width()).lineCount();
}

void UndoFlyout::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    // Half the shorter side gives fully round ends: 18 for a box of 134 x 36.
    const double capsule = std::min(box.width(), box.height()) / 2;
    ControlPaint::fillRounded(painter, box, capsule, DesignEnvironment::values(this).colors()(QStringLiteral("onMedia")));
    ControlPaint::strokeInside(painter, box, capsule, 1, NoticeText::white(0.12));
    wrappedAt(m_text, width()).draw(painter, QPointF(paddingX, paddingY), Qt::white);
}
