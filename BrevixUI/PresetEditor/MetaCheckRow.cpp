/*
 * Measures and paints a check box with a wrapped explanation beside it. The static layout function
 * is the one place where the geometry is worked out: heightForWidth takes its height and
 * paintEvent its positions, with the same fonts, so the row is as tall as what it draws. A user's
 * flip runs the owner's setter through the toggled handler, while setOn shows the owner's value
 * with that handler muted.
 */
#include "BrevixUI/PresetEditor/MetaCheckRow.h"

#include "BrevixUI/Look/BrevixTokens.h"
#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/Pointer/Tip.h"
#include "BrevixUI/PresetEditor/PresetText.h"
#include "DesignKit/Controls/ControlPaint.h"
#include "DesignKit/Controls/FocusRepaint.h"
#include "DesignKit/Environment/DesignEnvironment.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

// Works in the row's own coordinates, from the left edge and the top down. The texts start at 3 +
// 16 + 8 = 27, so a row 227 wide wraps its explanation at 200. The label gets exactly one line,
// the explanation as many as it needs.
MetaCheckRow::Layout MetaCheckRow::layout(const UIFont& labelFont, const UIFont& detailFont, const QString& detail,
                                          double width)
{
    Layout plan;
    const double textLeft = ringRoom + boxSize + textGap;
    // Kept at 1 or more, so that a row narrower than the box and its gap still wraps at a positive
    // width.
    plan.textWidth = std::max(1.0, width - textLeft);
    const double labelHeight = PresetText::scaledLine(labelFont, 13, 18);
    const double detailLine = PresetText::scaledLine(detailFont, 11, 14);
    // The box sits on the label's line, centred on it.
    plan.box = QRectF(ringRoom, gap + (labelHeight - boxSize) / 2.0, boxSize, boxSize);
    plan.labelTopLeft = QPointF(textLeft, gap);
    plan.detailTopLeft = QPointF(textLeft, gap + labelHeight);
    plan.detailLines = PresetText::linesFor(detailFont, detail, plan.textWidth, std::nullopt);
    const double detailHeight = plan.detailLines.size() * detailLine;
    // The taller of the texts and the box with its ring decides, so a short text cannot cut the
    // ring off. With lines of 18 and 14 and two lines of explanation, the texts take 18 + 28 = 46
    // and the box 29 - 12 + 3 = 20, which gives 12 + 46 + 12 = 70.
    plan.height = gap + std::max(labelHeight + detailHeight, plan.box.bottom() - gap + ringRoom) + gap;
    return plan;
}

MetaCheckRow::MetaCheckRow(const QString& label, const QString& detail, bool isOn, std::function<void(bool)> setOn,
                           DefaultsStore& store, QWidget* parent)
    : QCheckBox(label, parent), m_label(label), m_detail(detail), m_setOn(std::move(setOn)), m_store(store)
{
    setChecked(isOn);
    setAccessibleName(label);
    setAccessibleDescription(detail);
    // Tab reaches it; a click never takes the keyboard from where it was.
    setFocusPolicy(Qt::TabFocus);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setCursor(Qt::PointingHandCursor);
    FocusRepaint::follow(this, this);
    Tip::attach(this, TipContent::exempt(QString::fromLatin1(exemption)), store);
    TextScale::follow(this, m_store, [this] {
        updateGeometry();
        update();
    });
    connect(this, &QAbstractButton::toggled, this, [this](bool on) {
        if (!m_quiet && m_setOn)
            m_setOn(on);
    });
}

void MetaCheckRow::setOn(bool on)
{
    // The toggled handler runs inside setChecked, so the flag keeps the owner's value from being
    // handed straight back to the owner.
    m_quiet = true;
    setChecked(on);
    m_quiet = false;
}

UIFont MetaCheckRow::labelFont() const
{
    return TextScale::appFont(13, Tokens::FontWeight::medium, false, m_store);
}

UIFont MetaCheckRow::detailFont() const
{
    return TextScale::appFont(11, Tokens::FontWeight::regular, false, m_store);
}

int MetaCheckRow::heightForWidth(int width) const
{
    // Rounded up, as a height cut to a whole number could clip the last line.
    return int(std::ceil(layout(labelFont(), detailFont(), m_detail, width).height));
}

QSize MetaCheckRow::sizeHint() const
{
    const double textLeft = ringRoom + boxSize + textGap;
    const int width = int(std::ceil(textLeft + std::max(labelFont().advance(m_label), detailFont().advance(m_detail))));
    // The natural width fits both texts unwrapped; beyond 600 the explanation wraps instead, and
    // the height below is measured at the capped width to match.
    const int capped = std::min(width, 600);
    return {capped, heightForWidth(capped)};
}

QSize MetaCheckRow::minimumSizeHint() const
{
    // The height of the words unwrapped: measured at the narrowest width, every word would wrap
    // onto a line of its own and the column would stand that much taller than what it shows.
    // The layout asks heightForWidth for the width the row really gets.
    return {ringRoom * 2 + boxSize, sizeHint().height()};
}

bool MetaCheckRow::hitButton(const QPoint& pos) const
{
    // QCheckBox by default accepts clicks where the style would put its square and label. This row
    // paints its own, so its whole area counts.
    return rect().contains(pos);
}

void MetaCheckRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ThemedColor colours = DesignEnvironment::values(this).colors();
    const UIFont label = labelFont();
    const UIFont detail = detailFont();
    const Layout plan = layout(label, detail, m_detail, width());
    const double radius = 4;
    if (isChecked()) {
        ControlPaint::fillRounded(painter, plan.box, radius, BrevixTokens::successGreen());
        QPainterPath tick;
        const QRectF b = plan.box;
        // The tick's corners are fractions of the box: at 16 it runs from (4, 8.3) down to (6.9,
        // 11.2) and up to (12.2, 5.1).
        tick.moveTo(b.left() + b.width() * 0.25, b.top() + b.height() * 0.52);
        tick.lineTo(b.left() + b.width() * 0.43, b.top() + b.height() * 0.70);
        tick.lineTo(b.left() + b.width() * 0.76, b.top() + b.height() * 0.32);
        QPen pen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(tick);
    } else {
        ControlPaint::fillRounded(painter, plan.box, radius, colours(QStringLiteral("fieldSurface")));
        ControlPaint::strokeInside(painter, plan.box, radius, 1, colours(QStringLiteral("borderStrong")));
    }
    // The ring's radius grows by as much as its distance from the box, 4 + 3 = 7, which keeps the
    // two sets of corners concentric.
    if (hasFocus())
        ControlPaint::focusRing(painter, plan.box.adjusted(-ringRoom, -ringRoom, ringRoom, ringRoom), radius + ringRoom,
                                colours.accent(),
                                {{isChecked() ? BrevixTokens::successGreen() : colours(QStringLiteral("fieldSurface"))}, {}});
    painter.setPen(colours(QStringLiteral("text1")));
    const double labelLine = PresetText::scaledLine(label, 13, 18);
    const double detailLine = PresetText::scaledLine(detail, 11, 14);
    // The text is placed by its baseline: the font's height is centred in the line, then the
    // ascent added. In a line of 18, a font 16 high with an ascent of 12 has its baseline 1 + 12 =
    // 13 below the line's top. The label is elided, not wrapped, because layout keeps one line for
    // it.
    label.draw(painter, plan.labelTopLeft + QPointF(0, (labelLine - label.height()) / 2 + label.ascent()),
               label.elided(m_label, Qt::ElideRight, plan.textWidth));
    painter.setPen(colours(QStringLiteral("text2")));
    double top = plan.detailTopLeft.y();
    for (const QString& line : plan.detailLines) {
        detail.draw(painter, QPointF(plan.detailTopLeft.x(), top + (detailLine - detail.height()) / 2 + detail.ascent()),
                    line);
        top += detailLine;
    }
}
