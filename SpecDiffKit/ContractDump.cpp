/*
 * Turns the JSON text of one scene's answer into typed facts and files them under the scene's
 * name. fromJson() gives a whole dump or nothing: one unreadable fact discards those already read.
 * store() then keeps the two maps of the capture in step for that scene.
 */
#include "SpecDiffKit/ContractDump.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

namespace {

std::optional<SpecDiff::WindowFact> windowFact(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const QJsonValue width = object.value(QLatin1String("width"));
    const QJsonValue height = object.value(QLatin1String("height"));
    // The measures must be JSON numbers; a quoted "1440" is refused.
    if (!width.isDouble() || !height.isDouble())
        return std::nullopt;
    return SpecDiff::WindowFact{width.toDouble(), height.toDouble()};
}

}

namespace SpecDiff {

std::optional<ContractDump> ContractDump::fromJson(const QByteArray& json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const QJsonValue facts = object.value(QLatin1String("facts"));
    if (!facts.isObject())
        return std::nullopt;
    ContractDump dump;
    const QJsonObject byTag = facts.toObject();
    // An empty "facts" object skips the loop and still gives a dump, which differs from an
    // unreadable answer.
    for (auto it = byTag.begin(); it != byTag.end(); ++it) {
        std::optional<SpecFact> fact = SpecFact::fromJson(it.value());
        if (!fact)
            return std::nullopt;
        dump.facts.insert_or_assign(it.key(), std::move(*fact));
    }
    // An optional value: null reads as absent.
    const QJsonValue window = object.value(QLatin1String("window"));
    if (!window.isUndefined() && !window.isNull()) {
        dump.window = windowFact(window);
        if (!dump.window)
            return std::nullopt;
    }
    return dump;
}

void ContractCapture::store(const QString& scene, const ContractDump& dump)
{
    facts.insert_or_assign(scene, dump.facts);
    // Without the erase, a later answer that has no window would leave the earlier window beside
    // the new facts.
    if (dump.window)
        windows.insert_or_assign(scene, *dump.window);
    else
        windows.erase(scene);
}

}
