#pragma once
// What a tile's size plate shows at a given width: the name (kept in place while hidden), the
// format chips, and the first form of the sizes that fits: original → result with the saving
// badge, then the result with its badge, then the badge alone. Text widths come from the caller,
// so the plan is worked out and tested without fonts.

#include "BrevixUI/PictureMarks/TileSizeLine.h"

#include <QString>

#include <functional>
#include <optional>

struct TileSizePlatePlan {
    // The plate's measures, in points.
    static constexpr double rowSpacing = 4;
    static constexpr double chipSpacing = 4;
    static constexpr double chipPaddingX = 6, chipPaddingY = 1, chipRadius = 4, chipTracking = 0.6;
    static constexpr double pillLeading = 8, pillTrailing = 8, pillTrailingBeforeBadge = 4, pillPaddingY = 2;
    static constexpr double pillRadius = 8, pillSpacing = 6;
    static constexpr double badgePaddingX = 4, badgeRadius = 4;
    static constexpr int fadeMilliseconds = 200;

    enum class TextRole {
        name,  // 13 pt semibold
        chip,  // 11 pt bold, tracked 0.6 pt
        arrow, // 11 pt medium
        size,  // 13 pt semibold, monospaced digits
        badge, // 11 pt bold, monospaced digits
    };
    using Measure = std::function<double(const QString& text, TextRole role)>;

    enum class Sizes { withOriginal, withoutOriginal, badgeOnly };

    struct Chip {
        QString text; // uppercased
        bool dimmed = false;
        double width = 0;
        bool operator==(const Chip&) const = default;
    };

    bool showsName = false; // hidden, the name still takes its place
    std::optional<Chip> originalChip;
    bool showsArrow = false;
    std::optional<Chip> outputChip;

    Sizes sizes = Sizes::withOriginal;
    QString sizeText;       // empty when only the badge shows
    bool sizeTextShowsResult = false; // brighter white; the original alone is dimmer
    std::optional<QString> badge;
    double sizesWidth = 0;  // the chosen form's whole width

    static TileSizePlatePlan make(const TileSizeLine& line, bool showsName, double availableWidth, const Measure& measure);
};
