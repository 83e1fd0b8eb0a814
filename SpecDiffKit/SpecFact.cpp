/*
 * Converts a fact to and from JSON and writes it as one line for a person. Reading goes through
 * two small helpers that return none for a missing key or a wrong type, and fromJson() gives a
 * fact only when every field was read.
 */
#include "SpecDiffKit/SpecFact.h"

#include "SpecDiffKit/SpecMeasure.h"

namespace {

std::optional<double> number(const QJsonObject& object, const char* key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isDouble())
        return std::nullopt;
    return value.toDouble();
}

std::optional<QString> string(const QJsonObject& object, const char* key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

}

QJsonObject SpecFact::toJson() const
{
    return QJsonObject{{QStringLiteral("tag"), tag},    {QStringLiteral("shown"), shown},
                       {QStringLiteral("text"), text},  {QStringLiteral("x"), x},
                       {QStringLiteral("y"), y},        {QStringLiteral("width"), width},
                       {QStringLiteral("height"), height}};
}

std::optional<SpecFact> SpecFact::fromJson(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    // Kept as a raw value until its type is checked, since toBool() would read a string or a
    // number as false.
    const QJsonValue shown = object.value(QLatin1String("shown"));
    const std::optional<QString> tag = string(object, "tag");
    const std::optional<QString> text = string(object, "text");
    const std::optional<double> x = number(object, "x");
    const std::optional<double> y = number(object, "y");
    const std::optional<double> width = number(object, "width");
    const std::optional<double> height = number(object, "height");
    if (!shown.isBool() || !tag || !text || !x || !y || !width || !height)
        return std::nullopt;
    // The values are matched to fields by position, and the last four are all doubles, so a
    // changed field order in the struct would still compile and swap measures silently.
    return SpecFact{*tag, shown.toBool(), *text, *x, *y, *width, *height};
}

QString SpecFact::textForm() const
{
    using SpecMeasure::whole;
    return (shown ? QStringLiteral("\u2713 ") : QStringLiteral("\u00B7 ")) + tag + QLatin1String(" \"") + text
        + QLatin1String("\" ") + whole(width) + QStringLiteral("\u00D7") + whole(height) + QLatin1String(" @")
        + whole(x) + QLatin1Char(',') + whole(y);
}
