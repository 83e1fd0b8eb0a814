// The differences the design contract accepts, each declared with a reason in one JSON file: an
// array of entries {"tag", "kinds", "scenes", "reason"}. An entry covers its tag and every tag
// under it ("rail.foot" covers "rail.foot.primary", not "rail.footer"), in the scenes it names
// (all when none) and for the kinds it names by their texts (all when none).
//
// The file is read strictly: a missing file, bytes that are not JSON, a top level that is not an
// array or any entry that cannot be read (no "tag", "kinds" or "reason", a value of the wrong
// type) declares nothing at all, so nothing is excused by accident. Callers show the number of
// entries they got, which is how a broken file shows.
#pragma once

#include "SpecDiffKit/SpecDiffFinding.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

namespace SpecDiff {

struct Exceptions
{
    struct Entry
    {
        QString tag;
        QStringList kinds;  // empty covers every kind
        QStringList scenes; // empty covers every scene; may be absent in the file
        QString reason;     // never read by the comparison, but required

        bool operator==(const Entry&) const = default;
        // All four keys.
        QJsonObject toJson() const;
        bool covers(const QString& scene, const QString& tag, Finding::Kind kind) const;
    };

    QList<Entry> entries;

    static Exceptions load(const QString& path);
    static Exceptions fromJson(const QByteArray& json);

    // Whether any entry covers a finding of that scene, tag and kind.
    bool covers(const QString& scene, const QString& tag, Finding::Kind kind) const;
};

}
