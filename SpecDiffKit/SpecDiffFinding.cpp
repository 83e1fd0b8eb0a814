/*
 * Translates finding kinds to their texts and back by searching one table, so the two directions
 * cannot disagree. A kind without a row gives a null string, and an unknown text gives none.
 */
#include "SpecDiffKit/SpecDiffFinding.h"

#include <array>
#include <utility>

namespace {

using Kind = SpecDiff::Finding::Kind;

// A new kind needs a row here and a larger array size. Exceptions are matched by these texts, so
// changing one stops existing entries that name it from matching.
const std::array<std::pair<Kind, const char*>, 9> kindTexts{{
    {Kind::missingInApp, "MISSING IN APP"},
    {Kind::extraInApp, "NOT IN CONTRACT"},
    {Kind::presence, "PRESENCE"},
    {Kind::text, "TEXT"},
    {Kind::size, "SIZE"},
    {Kind::position, "POSITION"},
    {Kind::positionX, "POSITION-X"},
    {Kind::positionY, "POSITION-Y"},
    {Kind::windowSize, "WINDOW"},
}};

}

namespace SpecDiff {

QString kindText(Finding::Kind kind)
{
    for (const auto& [k, text] : kindTexts)
        if (k == kind)
            return QString::fromLatin1(text);
    return QString();
}

std::optional<Finding::Kind> kindFromText(const QString& text)
{
    for (const auto& [k, t] : kindTexts)
        if (text == QLatin1String(t))
            return k;
    return std::nullopt;
}

}
