/*
 * Turns a JSON array of declared exceptions into entries and answers whether an entry covers a
 * given finding. load() passes the file's bytes to fromJson(), which reads each array item through
 * entry(). A failure at any of these steps gives the same empty result as an empty array, so
 * callers cannot tell the two apart.
 */
#include "SpecDiffKit/SpecDiffExceptions.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <optional>

namespace {

// A list of strings, or none when the value is not an array of strings.
std::optional<QStringList> strings(const QJsonValue& value)
{
    if (!value.isArray())
        return std::nullopt;
    QStringList list;
    for (const QJsonValue& item : value.toArray()) {
        if (!item.isString())
            return std::nullopt;
        list.append(item.toString());
    }
    return list;
}

// Keys other than the four are ignored. The kind texts are kept as written, without a check
// against the known ones, so a text that kindText() never returns matches no finding.
std::optional<SpecDiff::Exceptions::Entry> entry(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const QJsonValue tag = object.value(QLatin1String("tag"));
    const QJsonValue reason = object.value(QLatin1String("reason"));
    const std::optional<QStringList> kinds = strings(object.value(QLatin1String("kinds")));
    // Starting from a present but empty list keeps a missing "scenes" apart from a malformed one:
    // the first means every scene, the second turns to none and rejects the entry.
    std::optional<QStringList> scenes = QStringList();
    if (object.contains(QLatin1String("scenes")))
        scenes = strings(object.value(QLatin1String("scenes")));
    if (!tag.isString() || !reason.isString() || !kinds || !scenes)
        return std::nullopt;
    return SpecDiff::Exceptions::Entry{tag.toString(), *kinds, *scenes, reason.toString()};
}

}

namespace SpecDiff {

QJsonObject Exceptions::Entry::toJson() const
{
    return QJsonObject{{QStringLiteral("tag"), tag},
                       {QStringLiteral("kinds"), QJsonArray::fromStringList(kinds)},
                       {QStringLiteral("scenes"), QJsonArray::fromStringList(scenes)},
                       {QStringLiteral("reason"), reason}};
}

bool Exceptions::Entry::covers(const QString& scene, const QString& findingTag, Finding::Kind kind) const
{
    // The length test must come first, as it keeps at() inside the string. With tag "rail.foot" (9
    // characters), "rail.foot.primary" has '.' at index 9 and is covered, while "rail.footer" has
    // 'e' there and is not.
    const bool tagCovered = findingTag == tag
        || (findingTag.size() > tag.size() && findingTag.startsWith(tag) && findingTag.at(tag.size()) == QLatin1Char('.'));
    if (!tagCovered)
        return false;
    if (!scenes.isEmpty() && !scenes.contains(scene))
        return false;
    // Texts are matched whole, so an entry that names only "POSITION-X" answers false when asked
    // about Kind::position.
    return kinds.isEmpty() || kinds.contains(kindText(kind));
}

Exceptions Exceptions::load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return fromJson(file.readAll());
}

Exceptions Exceptions::fromJson(const QByteArray& json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return {};
    Exceptions exceptions;
    for (const QJsonValue& value : document.array()) {
        std::optional<Entry> read = entry(value);
        // The entries already read are dropped too, because a fresh empty value is returned
        // instead of the partly filled one.
        if (!read)
            return {};
        exceptions.entries.append(std::move(*read));
    }
    return exceptions;
}

bool Exceptions::covers(const QString& scene, const QString& tag, Finding::Kind kind) const
{
    for (const Entry& e : entries)
        if (e.covers(scene, tag, kind))
            return true;
    return false;
}

}
