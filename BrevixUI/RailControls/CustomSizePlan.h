// What the custom size fields decide, without a widget. Texts parse as whole numbers only: an
// optional "+" or "-" and ASCII digits, nothing else (no spaces, group separators, decimal point,
// full-width or other digits), within 64 bits. A draft size is two such numbers from 1 up to the
// largest box side the settings keep (SettingsBounds::maximumBoxSide): a bigger side could only be
// committed narrowed, so it is no size at all.
//
// The linked update keeps the proportions of the committed size, never of the texts, so typing
// one field again and again never drifts: from the focused field only, rounded halves away from
// zero, at least 1. It computes in double; a result that is not finite or is beyond the largest box
// side leaves the other text as it is. Pure.
#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

enum class CustomSizeField { width, height };

struct PixelSize
{
    qint64 width = 0;
    qint64 height = 0;

    bool operator==(const PixelSize&) const = default;
};

namespace CustomSize {

std::optional<qint64> parseWhole(const QString& text);

std::optional<PixelSize> draft(const QString& widthText, const QString& heightText);

// The other field's new text after `typedText` was typed into `typed`; none when it stays.
std::optional<QString> linkedText(bool linked, std::optional<CustomSizeField> focus, CustomSizeField typed,
                                  const QString& typedText, PixelSize committed);

}

struct CustomSizePlan
{
    static constexpr double spacing = 8;
    static constexpr double fieldWidth = 62;
    static constexpr double linkSide = 24;
    static constexpr double linkRadius = 8;
    static constexpr double linkSymbolSize = 13; // at 100 %, medium
    static constexpr double applySize = 11;      // at 100 %, semibold
    static constexpr double applyTracking = 0.2;
    static constexpr const char* applyExemption = "the control shows its word";

    std::optional<PixelSize> draft;
    bool canApply = false;   // a draft that differs from the committed size
    bool applyInInk = false; // else "text3"
    bool linkInInk = false;  // else "text3"
    bool linkPlate = false;  // "controlRest" behind the link symbol
    QString linkTip;
};

CustomSizePlan planCustomSize(const QString& widthText, const QString& heightText, PixelSize committed, bool linked);
