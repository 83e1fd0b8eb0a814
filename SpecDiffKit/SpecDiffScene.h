// A state of the interface that the design contract describes, by name, with the settings (the
// harness) that both the mockup and the application stage it with: "state", "layout", "select"
// and, for some scenes, "since" or "scope".
#pragma once

#include <QString>

#include <map>

namespace SpecDiff {

struct Scene
{
    QString name; // unique within a run; the key of everything per scene
    std::map<QString, QString> harness;

    // A scene whose harness holds exactly these three entries.
    static Scene make(const QString& name, const QString& state, const QString& layout, const QString& select);

    // The harness entry, or "" when it has none.
    QString value(const QString& key) const;
    QString state() const { return value(QStringLiteral("state")); }
    QString layout() const { return value(QStringLiteral("layout")); }
    QString select() const { return value(QStringLiteral("select")); }

    // The harness as compact JSON with its keys sorted: {"layout":"grid","select":"off","state":"done"}.
    QString harnessJSON() const;
    // What the page is asked for this scene: its dump of the state, as one JSON string.
    QString script() const;
};

}
