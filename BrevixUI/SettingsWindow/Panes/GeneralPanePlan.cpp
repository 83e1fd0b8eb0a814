/*
 * Builds the choices the General pane offers, as plain lists computed from the arguments and fixed
 * tables, with no store or widget touched. For the preset menu, saved presets become sections of
 * rows, and the sections are then flattened into menu entries; the pane redoes both steps each
 * time it rebuilds that menu. A row's id links the two directions: it is what a pick stores and
 * what the stored value is matched against.
 */
#include "BrevixUI/SettingsWindow/Panes/GeneralPanePlan.h"

#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/SettingsRail/PresetTitles.h"

namespace GeneralPanePlan {

QList<RailOption<QString>> themeOptions()
{
    return {
        {QStringLiteral("system"), QStringLiteral("System"),
         QStringLiteral("Follows the computer\u2019s own Light or Dark setting")},
        {QStringLiteral("light"), QStringLiteral("Light"), QStringLiteral("Always light, whatever the computer does")},
        {QStringLiteral("dark"), QStringLiteral("Dark"), QStringLiteral("Always dark, whatever the computer does")},
    };
}

QList<RailOption<double>> textSizeOptions()
{
    QList<RailOption<double>> options;
    // The label drops any fraction while the tag keeps the exact step: a step of 112.5 would read
    // "112%".
    for (double percent : TextScale::steps)
        options.append({percent, QString::number(qint64(percent)) + QLatin1Char('%'), QString()});
    return options;
}

QList<RailOption<qint64>> imagesAtOnceOptions()
{
    QList<RailOption<qint64>> options{{0, QStringLiteral("Automatic"), QString()}};
    for (qint64 count : {1, 2, 4, 8})
        options.append({count, QString::number(count), QString()});
    return options;
}

// The pane's fill makes its groups by its own calls, so a group added, renamed or moved there
// needs the same change here.
QStringList groupTitles(bool hasHaptics, bool hasUpdater)
{
    QStringList titles{QStringLiteral("Appearance"), QStringLiteral("Keyboard")};
    if (hasHaptics)
        titles << QStringLiteral("Trackpad");
    titles << QStringLiteral("On drop") << QStringLiteral("Performance");
    if (hasUpdater)
        titles << QStringLiteral("Updates");
    return titles;
}

QString OnDropRow::id() const
{
    if (const auto* yours = std::get_if<CustomPreset>(&kind))
        return yours->id;
    if (const auto* builtIn = std::get_if<Preset>(&kind))
        return builtIn->id;
    // Whatever is neither kind of preset ends here, so a new alternative in the variant would pass
    // for "last used" until it gets its own branch.
    return QString::fromLatin1(lastUsedID);
}

QString OnDropRow::text() const
{
    if (const auto* yours = std::get_if<CustomPreset>(&kind))
        return PresetTitles::of(*yours);
    if (const auto* builtIn = std::get_if<Preset>(&kind))
        return PresetTitles::of(*builtIn);
    return QString::fromLatin1(lastUsedText);
}

QList<OnDropSection> onDropSections(const QList<CustomPreset>& customPresets)
{
    QList<OnDropSection> sections;
    // Without saved presets the section is left out whole, so no heading stands over nothing.
    if (!customPresets.isEmpty()) {
        OnDropSection yours{QString::fromLatin1(yourPresetsHeading), {}};
        for (const CustomPreset& preset : customPresets)
            yours.rows.append({preset});
        sections.append(yours);
    }
    // The heading stays unset, so these rows follow the separator directly.
    OnDropSection builtIns;
    for (const Preset& preset : Preset::builtIn())
        builtIns.rows.append({preset});
    builtIns.rows.append({OnDropRow::LastUsed{}});
    sections.append(builtIns);
    return sections;
}

QList<PresetMenuEntry> onDropMenu(const QList<OnDropSection>& sections)
{
    QList<PresetMenuEntry> entries;
    for (const OnDropSection& section : sections) {
        // Tests the entries so far, so the menu never opens with a separator. One saved preset
        // gives heading, item, separator, built-ins, "Last used".
        if (!entries.isEmpty())
            entries.append(PresetMenuEntry::separator());
        if (section.heading)
            entries.append(PresetMenuEntry::heading(*section.heading));
        for (const OnDropRow& row : section.rows)
            entries.append(PresetMenuEntry::item(row.text(), row.id()));
    }
    return entries;
}

std::optional<QString> onDropTitle(const QList<OnDropSection>& sections, const QString& id)
{
    // Ids are compared as they are; the first match wins, as the menu ticks it.
    for (const OnDropSection& section : sections)
        for (const OnDropRow& row : section.rows)
            if (row.id() == id)
                return row.text();
    return std::nullopt;
}

}
