/*
 * Turns the batch's naming settings into what the rail displays: the styles to choose from and the
 * name a sample picture would be saved under. The style list holds three entries, or four while
 * the rule is find-and-replace, and FileNameSection compares that length to learn when its control
 * must be rebuilt. The example takes its rule and its delivery from OutputsPlan.
 */
#include "BrevixUI/Rail/FileNamePlan.h"

#include "BrevixCore/Naming/Naming.h"
#include "BrevixCore/Settings/OutputRows.h"
#include "BrevixUI/Rail/OutputsPlan.h"

namespace FileNamePlan {

QList<RailOption<NamingRule::Style>> namingStyleOptions(NamingRule::Style current)
{
    using Style = NamingRule::Style;
    QList<RailOption<Style>> options{
        {Style::original, QStringLiteral("Original"), QStringLiteral("Keeps the name")},
        {Style::suffix, QStringLiteral("Suffix"), QStringLiteral("Adds text to the end")},
        {Style::prefix, QStringLiteral("Prefix"), QStringLiteral("Adds text to the front")},
    };
    if (current == Style::findReplace)
        options.append({Style::findReplace, QStringLiteral("Replace"), QStringLiteral("Swaps text inside the name")});
    return options;
}

bool showsAffix(NamingRule::Style style)
{
    return style == NamingRule::Style::suffix || style == NamingRule::Style::prefix;
}

QString namingExample(const CompressionSettings& settings, const std::optional<QString>& selectedID, const QString& source)
{
    const NamingRule rule = OutputsPlan::savedRule(settings);
    const std::optional<Delivery> delivery = OutputsPlan::selectedDelivery(settings, selectedID);
    if (delivery)
        return Naming::displayName(source, rule, std::nullopt, *delivery);
    // Every output is off, so nothing is saved: the rule's name in the edited output's format.
    Delivery none;
    // Delivery::all gave nothing to name here, so a bare delivery carries just the settings of the
    // edited output into the same naming call.
    none.settings = OutputRows::selected(selectedID, settings);
    return Naming::displayName(source, rule, std::nullopt, none);
}

}
