#include "SpecDiffKit/SpecDiffScene.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace SpecDiff {

Scene Scene::make(const QString& name, const QString& state, const QString& layout, const QString& select)
{
    return Scene{name,
                 {{QStringLiteral("state"), state}, {QStringLiteral("layout"), layout}, {QStringLiteral("select"), select}}};
}

QString Scene::value(const QString& key) const
{
    const auto found = harness.find(key);
    return found == harness.end() ? QString() : found->second;
}

QString Scene::harnessJSON() const
{
    // A JSON object keeps its keys sorted, and every string can be written, so the text depends
    // only on the entries. Its escapes make any value safe inside the page's script.
    QJsonObject object;
    for (const auto& [key, text] : harness)
        object.insert(key, text);
    const QByteArray json = QJsonDocument(object).toJson(QJsonDocument::Compact);
    return json.isEmpty() ? QStringLiteral("{}") : QString::fromUtf8(json);
}

QString Scene::script() const
{
    return QStringLiteral("JSON.stringify(window.__specDump(") + harnessJSON() + QStringLiteral("))");
}

}
