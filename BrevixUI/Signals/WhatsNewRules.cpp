/*
 * Works out what to tell the user after an update: the recorded version is read, the release list
 * is cut at it, and the running version is recorded. onLaunch ties these steps together and is the
 * one place that writes to the store. The list must be newest first, because notes cuts by
 * position and never orders versions itself.
 */
#include "BrevixUI/Signals/WhatsNewRules.h"

#include "Platform/Bundle/AppIdentity.h"
#include "Platform/Defaults/DefaultsKeys.h"
#include "Platform/Defaults/DefaultsStore.h"

namespace WhatsNew {

QString currentVersion() { return AppIdentity::version(); }

QList<Release> releases(const QStringList& sinceVersions, const QList<Feature>& features)
{
    QList<Release> result;
    for (const QString& version : sinceVersions) {
        Release release{version, {}};
        for (const Feature& feature : features)
            if (feature.since == version)
                release.lines << feature.summary;
        result << release;
    }
    return result;
}

QList<Release> notes(const std::optional<QString>& after, const QList<Release>& releases)
{
    if (!after)
        return releases;
    if (releases.isEmpty())
        return {};
    // With releases 1.2, 1.1, 1.0 and after 1.1, the match is at index 1 and mid(0, 1) gives 1.2
    // alone. A match at index 0 gives an empty list, which decide turns into unchanged.
    for (qsizetype i = 0; i < releases.size(); ++i)
        if (releases[i].version == *after)
            return releases.mid(0, i);
    return {releases.first()};
}

Decision decide(const QString& current, const std::optional<QString>& lastSeen, const QList<Release>& releases)
{
    if (!lastSeen)
        return Decision::firstRun();
    if (*lastSeen == current)
        return Decision::unchanged();
    QList<Release> newer = notes(lastSeen, releases);
    return newer.isEmpty() ? Decision::unchanged() : Decision::show(std::move(newer));
}

std::optional<QString> seenVersion(const DefaultsStore& defaults)
{
    const QVariant value = defaults.value(DefaultsKeys::whatsNewSeenVersion);
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

QList<Release> onLaunch(DefaultsStore& defaults, const QString& current, const QList<Release>& releases)
{
    // Must be decided before the write below, or the recorded version would already equal current
    // and nothing would ever be shown.
    const Decision decision = decide(current, seenVersion(defaults), releases);
    defaults.setString(DefaultsKeys::whatsNewSeenVersion, current);
    return decision.kind == Decision::Kind::show ? decision.releases : QList<Release>{};
}

}
