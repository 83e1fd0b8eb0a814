#include "BrevixUI/QueueRow/RowDensity.h"

#include "BrevixUI/Look/TextScale.h"
#include "Platform/Defaults/DefaultsKeys.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <algorithm>
#include <cmath>

namespace RowDensities {

Measures measures(RowDensity density)
{
    switch (density) {
    case RowDensity::compact:
        return {32, 44, 49};
    case RowDensity::medium:
        return {72, 84, 88};
    case RowDensity::large:
        return {104, 116, 120};
    }
    return {32, 44, 49};
}

QString title(RowDensity density)
{
    switch (density) {
    case RowDensity::compact:
        return QStringLiteral("Compact");
    case RowDensity::medium:
        return QStringLiteral("Medium");
    case RowDensity::large:
        return QStringLiteral("Large");
    }
    return QStringLiteral("Compact");
}

QString rawValue(RowDensity density)
{
    switch (density) {
    case RowDensity::compact:
        return QStringLiteral("compact");
    case RowDensity::medium:
        return QStringLiteral("medium");
    case RowDensity::large:
        return QStringLiteral("large");
    }
    return QStringLiteral("compact");
}

std::optional<RowDensity> fromRawValue(const QString& raw)
{
    for (RowDensity density : {RowDensity::compact, RowDensity::medium, RowDensity::large})
        if (rawValue(density) == raw)
            return density;
    return std::nullopt;
}

RowDensity stored(const DefaultsStore& store)
{
    const std::optional<QString> raw = store.stringValue(DefaultsKeys::rowDensity);
    return raw ? fromRawValue(*raw).value_or(RowDensity::compact) : RowDensity::compact;
}

}

namespace QueueColumns {

double statusWidth(double percent)
{
    if (!(percent > 100))
        return figures;
    // The product before the division: 150 x 80 / 100 is exactly 120, where 150 / 100 x 80 may
    // land a hair above and round up to 121.
    const double scaled = std::ceil(std::min(percent, 200.0) * 80 / 100);
    return std::max(figures, scaled + cellInset + 4);
}

double statusWidth(const DefaultsStore& store)
{
    return statusWidth(TextScale::percent(store));
}

double arrowFrameWidth(double percent)
{
    return arrowFrame * std::clamp(percent, 100.0, 200.0) / 100;
}

FigureColumns figureColumns(double percent)
{
    if (!(percent > 100))
        return {};
    const double scale = std::min(percent, 200.0) / 100;
    const UIFont heading(headingSize * scale, Tokens::FontWeight::semibold, false, headingTracking);
    const auto column = [&heading, percent](const char* word) {
        // 8 clear of the divider at the column's leading edge, the inset of 12 at its trailing one.
        const double needed = 8 + heading.advance(QString::fromLatin1(word)) + arrowSpacing + arrowFrameWidth(percent) + cellInset;
        return std::max(figures, std::ceil(needed));
    };
    return {column("ORIGINAL"), column("COMPRESSED"), column("SAVED")};
}

FigureColumns figureColumns(const DefaultsStore& store)
{
    return figureColumns(TextScale::percent(store));
}

double nameLeast(double percent, const std::optional<QString>& widestName)
{
    const double scale = std::clamp(percent, 100.0, 200.0) / 100;
    const UIFont name(13 * scale, Tokens::FontWeight::medium);
    // The mark's place (20 at 100 %, growing with the text) and 4 before the name.
    const auto room = [&](const QString& text) { return 2 * cellInset + 20 * scale + 4 + std::ceil(name.advance(text)); };
    const double least = room(leastName);
    return widestName ? std::min(least, room(*widestName)) : least;
}

double nameShortest(double percent, const std::optional<QString>& widestName)
{
    const double scale = std::clamp(percent, 100.0, 200.0) / 100;
    const UIFont name(13 * scale, Tokens::FontWeight::medium);
    const double shortest =
        2 * cellInset + 20 * scale + 4 + std::ceil(name.advance(leastName.left(3) + QChar(0x2026)));
    return std::min(shortest, nameLeast(percent, widestName));
}

FigureColumns figureFloors(const FigureTexts& texts, double percent)
{
    const double scale = std::clamp(percent, 100.0, 200.0) / 100;
    const UIFont regular(13 * scale, Tokens::FontWeight::regular, true);
    const UIFont strong(13 * scale, Tokens::FontWeight::semibold, true);
    const UIFont small(11 * scale, Tokens::FontWeight::regular, true);
    // 8 clear of the divider before the column, the inset of 12 after the text.
    const auto floor = [](const UIFont& font, const QString& text, double extra = 0) {
        return 8 + extra + std::ceil(font.advance(text)) + cellInset;
    };
    // The capsule behind a row's saving stands 6 beyond its text on either side.
    constexpr double capsule = 6;
    return {floor(regular, texts.original), std::max(floor(strong, texts.compressed), floor(small, texts.outputBytes)),
            std::max(floor(strong, texts.saved, capsule), floor(small, texts.outputSaved))};
}

FigureColumns fittedColumns(double width, double thumbColumn, double percent, const std::optional<FigureColumns>& floors,
                            const std::optional<QString>& widestName, FigureColumn sorted)
{
    FigureColumns columns = figureColumns(percent);
    if (!floors)
        return columns;
    double* const widths[] = {&columns.original, &columns.compressed, &columns.saved};
    const double least[] = {floors->original, floors->compressed, floors->saved};
    const FigureColumn kinds[] = {FigureColumn::original, FigureColumn::compressed, FigureColumn::saved};
    // A figure wider than its heading widens its column rather than be shortened.
    for (int i = 0; i < 3; ++i)
        *widths[i] = std::max(*widths[i], least[i]);
    const double name = width - tickBox - thumbColumn - columns.total() - statusWidth(percent);
    const double nameWants = nameLeast(percent, widestName);
    double wanted = nameWants - name;
    if (wanted <= 0)
        return columns;
    // The columns the list is not sorted by (`sortedOne` false), or the sorted one, give what is
    // still wanted, each in proportion to what it has beyond its floor.
    const auto give = [&](bool sortedOne) {
        double spare = 0;
        for (int i = 0; i < 3; ++i)
            if ((kinds[i] == sorted) == sortedOne)
                spare += std::max(0.0, *widths[i] - least[i]);
        if (spare <= 0)
            return;
        const double given = std::min(wanted, spare);
        for (int i = 0; i < 3; ++i)
            if ((kinds[i] == sorted) == sortedOne)
                *widths[i] -= given * std::max(0.0, *widths[i] - least[i]) / spare;
        wanted -= given;
    };
    give(false);
    // The name shortens next: a sorted heading keeps its word whole while the name still shows
    // its first letters.
    wanted -= nameWants - nameShortest(percent, widestName);
    if (wanted > 0)
        give(true);
    return columns;
}

}
