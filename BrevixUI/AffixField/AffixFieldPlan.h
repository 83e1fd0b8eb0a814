// Where the affix field draws what. A box 30 high, at most 760 wide at the leading edge of what
// it is offered, "fieldSurface" in a rounded rectangle of radius 8 with a 1-point "fieldBorder"
// line inside. With a text field: the field 104 wide (its 8 of padding each side included) and a
// 1-point divider over the full height. Then the example area, 8 of padding each side: the
// example, a gap of at least 12, and the count, always whole, at the right end.
//
// The example is the first that fits at its ideal width: the source (with " → " unless there is
// a note) followed by the result; else the result alone in a frame at least 180 wide; else
// nothing. So names are shown whole, never cut. Texts are shown as given. Pure.
#pragma once

#include "DesignKit/Look/UIFont.h"

#include <QRectF>
#include <QString>

#include <optional>

enum class AffixExample { full, resultAlone, none };

struct AffixFieldFonts
{
    UIFont source;  // 13, regular
    UIFont result;  // 13, semibold
    UIFont count;   // 13, regular, equal-width digits
};

struct AffixFieldPlan
{
    static constexpr double height = 30;
    static constexpr double radius = 8;
    static constexpr double borderWidth = 1;
    static constexpr double fieldWidth = 104;
    static constexpr double padding = 8;
    static constexpr double dividerWidth = 1;
    static constexpr double resultMinimum = 180;
    static constexpr double minimumGap = 12;
    static constexpr double maximumWidth = 760;
    static constexpr double textSize = 13; // at 100 %

    QRectF box;
    std::optional<QRectF> field;   // where the text field goes, padding included
    std::optional<QRectF> divider;
    AffixExample example = AffixExample::none;
    std::optional<QRectF> sourceBox;
    QString sourceText;
    std::optional<QRectF> resultBox;
    QString resultText;
    QRectF countBox;
    QString countText;
    double idealWidth = 0; // the whole example, the gap and the count, within 760
};

// "1 file", else the count in plain digits and " files"; with a note: the note, " · ", then that.
QString affixCountText(qint64 count, const std::optional<QString>& note);
// The source as shown: followed by " → " unless there is a note.
QString affixSourceText(const QString& source, const std::optional<QString>& note);

AffixFieldPlan planAffixField(bool hasField, const std::optional<QString>& source, const std::optional<QString>& result,
                              qint64 count, const std::optional<QString>& note, const AffixFieldFonts& fonts,
                              double width);
