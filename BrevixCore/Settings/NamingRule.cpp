/*
 * Describes the naming styles and stores a rule as JSON; it builds no file names itself.
 */
#include "BrevixCore/Settings/NamingRule.h"

#include "BrevixCore/Json/JsonReader.h"

bool NamingRule::addsAffix() const
{
    // A rule can carry an affix while its style is original or findReplace; such an affix does not
    // count.
    return (style == Style::suffix || style == Style::prefix) && !affix.isEmpty();
}

QString NamingRule::detail(Style style)
{
    switch (style) {
    case Style::original: return QStringLiteral("Keeps the name");
    case Style::suffix: return QStringLiteral("Adds text to the end");
    case Style::prefix: return QStringLiteral("Adds text to the front");
    case Style::findReplace: return QStringLiteral("Swaps text inside the name");
    }
    return {};
}

QString NamingRule::defaultAffix(Style style)
{
    return style == Style::prefix ? QStringLiteral("web-") : QStringLiteral("-web");
}

nlohmann::json NamingRule::toJson() const
{
    // The :: reaches the free toJson functions, which the member of the same name would otherwise
    // hide.
    return {
        {"style", ::toJson(style)},
        {"affix", ::toJson(affix)},
        {"find", ::toJson(find)},
        {"replacement", ::toJson(replacement)},
    };
}

std::optional<NamingRule> NamingRule::fromJson(const nlohmann::json& value)
{
    NamingRule rule;
    JsonReader in(value);
    // Absent keys leave the rule's defaults in place, and a single ok() check then covers all four
    // reads.
    in.read("style", rule.style).read("affix", rule.affix).read("find", rule.find).read("replacement", rule.replacement);
    if (!in.ok())
        return std::nullopt;
    return rule;
}
