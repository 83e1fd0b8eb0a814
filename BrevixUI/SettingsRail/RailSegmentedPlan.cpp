#include "BrevixUI/SettingsRail/RailSegmentedPlan.h"

#include <algorithm>

std::pair<UIFont, QString> fitWord(const QString& word, const UIFont& font, double available)
{
    const double natural = font.advance(word);
    if (natural <= available)
        return {font, word};
    const double room = std::max(0.0, available);
    // Glyph advances do not shrink exactly in proportion (hinting, whole-pixel faces), so the
    // scale is corrected on the measured width a few times before anything is cut.
    double scale = 1;
    UIFont shrunk = font;
    for (int attempt = 0; attempt < 4 && scale > RailSegmentedPlan::smallestScale; ++attempt) {
        const double measured = shrunk.advance(word);
        if (measured <= room)
            break;
        scale = std::max(RailSegmentedPlan::smallestScale, scale * room / measured * 0.999);
        shrunk = UIFont(font.pixelSize() * scale, Tokens::FontWeight::medium);
    }
    return {shrunk, shrunk.elided(word, Qt::ElideRight, room)};
}

double stretchedWordRoom(const UIFont& font)
{
    return RailSegmentedPlan::stretchedRoom * std::max(0.0, font.pixelSize() / RailSegmentedPlan::wordSize - 1);
}

RailSegmentedPlan planRailSegmented(const QStringList& words, const UIFont& font, std::optional<qsizetype> selected,
                                    std::optional<qsizetype> hovered, bool hugsContent, double width)
{
    using P = RailSegmentedPlan;
    const qsizetype count = words.size();
    double inner = hugsContent ? P::hugPadding : stretchedWordRoom(font);
    const double height = std::max(P::minimumHeight, font.height());
    const double gaps = count > 1 ? P::gap * double(count - 1) : 0;

    QList<double> natural;
    double sum = 0;
    double widest = 0;
    for (const QString& word : words) {
        natural.append(font.advance(word) + 2 * inner);
        sum += natural.last();
        widest = std::max(widest, natural.last());
    }

    RailSegmentedPlan plan;
    // Stretched, the segments share the width equally: every word whole at its size needs the
    // widest one's room in each.
    const double wordsWidth = hugsContent ? sum : widest * double(count);
    plan.idealSize = QSizeF(wordsWidth + gaps + 2 * P::padding, height + 2 * P::padding);
    const double trackWidth = hugsContent ? plan.idealSize.width() : std::max(width, 2 * P::padding);
    plan.track = QRectF(0, 0, trackWidth, plan.idealSize.height());

    const double share = count > 0 ? std::max(0.0, (trackWidth - 2 * P::padding - gaps) / double(count)) : 0;
    // The control's words share one size: the widest word for its segment sets how far all of
    // them shrink, so no word is drawn smaller than its neighbours.
    UIFont shared = font;
    if (!hugsContent && count > 0) {
        // The room gives way before the words would go below the least size the views set (11 of
        // the word's 13 points): a readable word wins over the room beside it.
        const UIFont least(font.pixelSize() * P::leastWordScale, Tokens::FontWeight::medium);
        double widestLeast = 0;
        for (const QString& word : words)
            widestLeast = std::max(widestLeast, least.advance(word));
        // 1 to spare each side, so that the shrinking (which measures as it goes) stays above it.
        inner = std::clamp((share - widestLeast) / 2 - 1, 0.0, inner);
        for (qsizetype i = 0; i < count; ++i) {
            const UIFont fitted = fitWord(words[i], font, share - 2 * inner).first;
            if (fitted.pixelSize() < shared.pixelSize())
                shared = fitted;
        }
    }
    double x = P::padding;
    for (qsizetype i = 0; i < count; ++i) {
        const double segmentWidth = hugsContent ? natural[i] : share;
        const QString text = shared.elided(words[i], Qt::ElideRight, segmentWidth - 2 * inner);
        const bool isSelected = selected == i;
        const bool lifted = isSelected || hovered == i;
        plan.segments.append({QRectF(x, P::padding, segmentWidth, height), text, shared,
                              lifted ? QStringLiteral("text1") : QStringLiteral("text2"), isSelected});
        x += segmentWidth + P::gap;
    }
    return plan;
}
