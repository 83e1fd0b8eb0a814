// What the rail's Format and Quality groups show, worked out from plain values: the format and
// effort choices with their tips, the quality's number, word and spoken value, which parts the
// Quality group holds for a format and how far apart, the effort's hint and the warning of files
// that do not fit their target. Pure: no widgets, no model.
#pragma once

#include "BrevixCore/Settings/CompressionSettings.h"
#include "BrevixUI/SettingsRail/RailBinding.h"

#include <QList>
#include <QString>

#include <optional>

namespace FormatQualityPlan {

inline constexpr int fitRowPaddingAbove = 8;
inline constexpr int targetRowPaddingAbove = 6;
inline constexpr int effortPaddingAbove = 16;
inline constexpr int targetFieldWidth = 70;
inline constexpr int targetRowSpacing = 8;
inline constexpr double qualityLower = 0.1;
inline constexpr double qualityUpper = 1.0;
// The quality's grid: the whole points its number shows. A drag and the keys store whole points,
// so a quality dragged or stepped back to 75 is a preset's 0.75 again.
inline constexpr double qualityStep = 0.01;
// Without a number in the field, turning "Fit under a size" on asks for a megabyte.
inline constexpr qint64 defaultTargetBytes = 1000000;
inline constexpr double warningSize = 11;
inline constexpr double warningLineHeight = 14;

// The six formats in menu order, each with its short label and what it is good for.
QList<RailOption<OutputFormat>> formatOptions();
// Fast, Balanced, Thorough with what each costs and gains.
QList<RailOption<EncoderEffort>> effortOptions();

// The quality as a whole percentage, halves away from zero: 0.6 is 60.
int percent(double quality);
QString percentText(double quality);
// "60, Medium": the number and the quality word of the settings.
QString spokenQuality(const CompressionSettings& settings);

// Which parts the Quality group holds for a format. PNG has no quality to choose, only effort,
// so the group is titled "Effort" and the effort stands alone without its title row.
struct QualityLayout
{
    QString title;
    bool showsQuality = true;
    bool showsEffort = false;
    bool effortShowsTitle = false;
    int effortPaddingAbove = 0;

    bool operator==(const QualityLayout&) const = default;
};
QualityLayout qualityLayout(OutputFormat format);

// The line under the effort choice: per effort for PNG, one line for AVIF and JPEG XL, none for
// the formats whose encoders take no effort.
std::optional<QString> effortHint(OutputFormat format, EncoderEffort effort);

// "1 file won’t fit", "3 files won’t fit"; none when every file fits.
std::optional<QString> warningLine(int filesOverTarget);

}
