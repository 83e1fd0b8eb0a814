/*
 * Turns the two typed texts into numbers, a draft size and the look of the controls, keeping no
 * state between calls. draft and linkedText both build on parseWhole but judge its result
 * separately, and planCustomSize combines the draft with the committed size and link.
 */
#include "BrevixUI/RailControls/CustomSizePlan.h"

#include "BrevixCore/Settings/SettingsBounds.h"

#include <cmath>
#include <limits>

namespace CustomSize {

std::optional<qint64> parseWhole(const QString& text)
{
    qsizetype i = 0;
    bool negative = false;
    if (!text.isEmpty() && (text[0] == u'+' || text[0] == u'-')) {
        negative = text[0] == u'-';
        i = 1;
    }
    // Catches both an empty text and a lone sign.
    if (i == text.size())
        return std::nullopt;
    // Accumulated towards the negative end, which holds one more value than the positive one.
    constexpr qint64 lowest = std::numeric_limits<qint64>::min();
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const int digit = c - u'0';
        // Tests before multiplying, as signed overflow is undefined. Division truncates towards
        // zero, which makes the bound exact: after 922337203685477580 a further 8 is accepted and
        // a 9 refused.
        if (value < (lowest + digit) / 10)
            return std::nullopt;
        value = value * 10 - digit;
    }
    if (negative)
        return value;
    // This magnitude fits only with a minus sign, and negating it would overflow.
    if (value == lowest)
        return std::nullopt;
    return -value;
}

std::optional<PixelSize> draft(const QString& widthText, const QString& heightText)
{
    const auto side = [](const QString& text) -> std::optional<qint64> {
        const std::optional<qint64> value = parseWhole(text);
        if (!value || *value < 1 || *value > SettingsBounds::maximumBoxSide)
            return std::nullopt;
        return value;
    };
    const std::optional<qint64> width = side(widthText);
    if (!width)
        return std::nullopt;
    const std::optional<qint64> height = side(heightText);
    if (!height)
        return std::nullopt;
    return PixelSize{*width, *height};
}

std::optional<QString> linkedText(bool linked, std::optional<CustomSizeField> focus, CustomSizeField typed,
                                  const QString& typedText, PixelSize committed)
{
    // No focused field also differs from the typed one, so nothing is rewritten then.
    if (!linked || focus != typed)
        return std::nullopt;
    const std::optional<qint64> value = parseWhole(typedText);
    if (!value || *value < 1)
        return std::nullopt;
    const double t = double(*value);
    double other = t;
    // Without a usable committed size there is no ratio, and the other side simply copies the
    // typed number.
    if (committed.width >= 1 && committed.height >= 1) {
        const double ratio = double(committed.height) / double(committed.width);
        other = typed == CustomSizeField::width ? t * ratio : t / ratio;
        // With 1920 by 1080 committed, a width of 1 gives 0.5625, which rounds to 1.
        other = std::max(1.0, std::round(other));
    }
    if (!std::isfinite(other) || other > SettingsBounds::maximumBoxSide)
        return std::nullopt;
    return QString::number(qint64(other));
}

}

CustomSizePlan planCustomSize(const QString& widthText, const QString& heightText, PixelSize committed, bool linked)
{
    CustomSizePlan plan;
    plan.draft = CustomSize::draft(widthText, heightText);
    plan.canApply = plan.draft && *plan.draft != PixelSize{committed.width, committed.height};
    plan.applyInInk = plan.canApply;
    plan.linkInInk = linked;
    plan.linkPlate = linked;
    plan.linkTip = linked ? QStringLiteral("Unlink width and height") : QStringLiteral("Link width and height");
    return plan;
}
