/*
 * Works out the words, numbers and parts of the Format and Quality groups from plain values. The
 * option lists walk the enums' cases, so the order of those cases is the order on screen.
 */
#include "BrevixUI/Rail/FormatQualityPlan.h"

#include "BrevixCore/Json/StoredNames.h"
#include "BrevixCore/Settings/Rounding.h"

namespace FormatQualityPlan {

QList<RailOption<OutputFormat>> formatOptions()
{
    // The labels and tips are the format's own facts, the same words every format menu uses.
    QList<RailOption<OutputFormat>> options;
    for (const OutputFormat format : allCases<OutputFormat>())
        options.append({format, label(format), hint(format)});
    return options;
}

QList<RailOption<EncoderEffort>> effortOptions()
{
    QList<RailOption<EncoderEffort>> options;
    for (const EncoderEffort effort : allCases<EncoderEffort>())
        options.append({effort, label(effort), detail(effort)});
    return options;
}

// Rounds because the product can fall just short of the whole number: 0.29 * 100 is slightly under
// 29 in floating point, and cutting it off would show 28.
int percent(double quality)
{
    return roundedInt(quality * 100);
}

QString percentText(double quality)
{
    return QString::number(percent(quality));
}

QString spokenQuality(const CompressionSettings& settings)
{
    return percentText(settings.quality) + QStringLiteral(", ") + settings.qualityLabel();
}

// The title row and the gap follow from showsQuality alone, so they matter only when showsEffort
// is set too. PNG gets the title "Effort" and a gap of 0; any other format gets "Quality" and a
// gap of 16.
QualityLayout qualityLayout(OutputFormat format)
{
    QualityLayout layout;
    layout.showsQuality = format != OutputFormat::png;
    layout.title = layout.showsQuality ? QStringLiteral("Quality") : QStringLiteral("Effort");
    layout.showsEffort = usesEffort(format);
    layout.effortShowsTitle = layout.showsQuality;
    layout.effortPaddingAbove = layout.showsQuality ? effortPaddingAbove : 0;
    return layout;
}

std::optional<QString> effortHint(OutputFormat format, EncoderEffort effort)
{
    return hint(effort, format);
}

// Zero and negative counts give no line.
std::optional<QString> warningLine(int filesOverTarget)
{
    if (filesOverTarget < 1)
        return std::nullopt;
    if (filesOverTarget == 1)
        return QStringLiteral("1 file won\u2019t fit");
    return QString::number(filesOverTarget) + QStringLiteral(" files won\u2019t fit");
}

}
