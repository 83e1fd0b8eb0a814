// What is new since the version the user last ran: the releases built from the feature catalogue
// (handed in), the releases newer than a version, and the once-per-launch decision that records
// the running version. Versions are compared as texts, never as numbers: "1.10" is not "1.1".
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class DefaultsStore;

namespace WhatsNew {

struct Release {
    QString version;
    QStringList lines; // one sentence per feature that came with it, in catalogue order

    bool operator==(const Release&) const = default;
};

// One entry of the feature catalogue, as far as What's New reads it.
struct Feature {
    QString summary;
    QString since; // the version that brought it
};

struct Decision {
    enum class Kind { show, firstRun, unchanged };
    Kind kind = Kind::unchanged;
    QList<Release> releases; // never empty for show

    static Decision show(QList<Release> releases) { return {Kind::show, std::move(releases)}; }
    static Decision firstRun() { return {Kind::firstRun, {}}; }
    static Decision unchanged() { return {Kind::unchanged, {}}; }
    bool operator==(const Decision&) const = default;
};

// The running build's version (our identifier always matches the one built in).
QString currentVersion();

// One release per version of `sinceVersions` (newest first), with the summaries of the features
// whose `since` is exactly that version.
QList<Release> releases(const QStringList& sinceVersions, const QList<Feature>& features);

// The releases before the first whose version equals `after`; all of them with no version; the
// newest alone when no release has that version.
QList<Release> notes(const std::optional<QString>& after, const QList<Release>& releases);

Decision decide(const QString& current, const std::optional<QString>& lastSeen, const QList<Release>& releases);

// The recorded version as a text; anything else stored counts as never recorded.
std::optional<QString> seenVersion(const DefaultsStore& defaults);

// Decides against the recorded version, records `current` in every case, and gives the releases
// to tell the user about (none on the first run or when nothing changed).
QList<Release> onLaunch(DefaultsStore& defaults, const QString& current, const QList<Release>& releases);

}
