/*
 * Lays out and paints a wrapped message beside a glyph, on a tinted rounded ground. plan() is the
 * one source of geometry: heightForWidth() takes its height from it and paintEvent() draws from
 * it, so the measured and the painted layout agree for the same width, text and scale. Nothing is
 * cached between the two, so a change of text or scale is met at the next call.
 */
#include "BrevixUI/WatchFoldersList/WatchFolderNotice.h"

#include "BrevixUI/Look/TextScale.h"
#include "DesignKit/Controls/ControlPaint.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/Symbols/SymbolImage.h"
#include "DesignKit/Tokens/Tokens.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Wide enough for a sentence on two or three lines in the Settings window's pane.
constexpr int naturalWidth = 480;

}

QString WatchFolderNotice::colorToken(Tone tone)
{
    return tone == Tone::danger ? QStringLiteral("dangerInk") : QStringLiteral("warning");
}

QString WatchFolderNotice::symbol(Tone tone)
{
    return tone == Tone::danger ? QStringLiteral("exclamationmark.triangle") : QStringLiteral("info.circle");
}

WatchFolderNotice::Plan WatchFolderNotice::plan(const QString& text, double width, const DefaultsStore& store)
{
    // The font and the glyph are scaled from the same store, so they grow together.
    const UIFont font = TextScale::appFont(Tokens::Content::caption.size, Tokens::FontWeight::regular, false, store);
    const double glyphSize = TextScale::glyphSide(WatchFolderNotice::glyphSize, store);
    const double textLeft = padding + glyphSize + gap;
    Plan plan;
    // At 100 % and a width of 480 the text starts at 8 + 11 + 6 = 25 and has 480 - 25 - 8 = 447 to
    // wrap in. The floor of 1 keeps the layout width positive when the widget is narrower than its
    // paddings and glyph.
    plan.text = TextBlock::layout(font, text, std::max(1.0, width - textLeft - padding), false);
    plan.textTopLeft = QPointF(textLeft, padding);
    // The glyph stands on the first line's baseline, as a letter of it would.
    const double firstBaseline = padding + (plan.text.lines.isEmpty() ? font.ascent() : plan.text.lines.first().baseline);
    // The glyph's bottom edge comes out half a descent below the baseline.
    plan.glyph = QRectF(padding, firstBaseline - glyphSize + font.descent() / 2, glyphSize, glyphSize);
    // The taller of text and glyph decides, so an empty text still leaves room for the glyph.
    plan.size = QSizeF(width, padding + std::max(plan.text.height, glyphSize) + padding);
    return plan;
}

WatchFolderNotice::WatchFolderNotice(const QString& text, Tone tone, DefaultsStore& store, QWidget* parent)
    : ScaledTextWidget(text, Speech::asText, store, parent), m_tone(tone)
{
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int WatchFolderNotice::heightForWidth(int width) const
{
    // Rounded up, because a height rounded down could cut the last line.
    return int(std::ceil(plan(text(), width, store()).size.height()));
}

QSize WatchFolderNotice::sizeHint() const
{
    return {naturalWidth, heightForWidth(naturalWidth)};
}

QSize WatchFolderNotice::minimumSizeHint() const
{
    // At 100 % the least width is 16 + 11 + 6 + 40 = 73. The height is the one for the natural
    // width; what a narrower width needs comes from heightForWidth().
    return {int(2 * padding + TextScale::glyphSide(glyphSize, store()) + gap + 40), heightForWidth(naturalWidth)};
}

void WatchFolderNotice::paintEvent(QPaintEvent*)
{
    const QColor ink = DesignEnvironment::values(this).colors()(colorToken(m_tone));
    const Plan layout = plan(text(), width(), store());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A copy, since the glyph and the words below still need the ink at full strength.
    QColor tint = ink;
    tint.setAlphaF(0.1);
    ControlPaint::fillRounded(painter, rect(), radius, tint);
    painter.drawImage(layout.glyph, SymbolImage::make(symbol(m_tone), layout.glyph.width(), Tokens::FontWeight::regular,
                                                      ink, devicePixelRatioF()));
    layout.text.paint(painter, layout.textTopLeft, ink);
}
