/*
 * Builds the feature list once, on first request, and answers questions about it: which versions
 * it names, which entries a version brought and whether a search finds an entry. The updater test
 * must be set before the first call of `all()`, since its answer is frozen into that list.
 * Versions are ordered by their numbers through `compareVersions`, while picking the entries of
 * one version compares the exact text. The functions that take a list look at that list alone, so
 * they can be given another than the shared one.
 */
#include "BrevixUI/Features/Feature.h"

#include "Platform/Bundle/AppIdentity.h"

#include <QMutex>

#include <algorithm>
#include <charconv>
#include <string>

namespace {

QMutex updaterTestLock;
std::function<bool()>& updaterTest()
{
    static std::function<bool()> test;
    return test;
}

bool buildHasUpdater()
{
    // The test runs while the lock is held, so it must not call `decideUpdaterBy`, which waits for
    // the same non-recursive mutex.
    QMutexLocker locker(&updaterTestLock);
    return updaterTest() ? updaterTest()() : false;
}

// One dotted part as a signed 64-bit decimal; anything else (letters, spaces, a bare sign, an
// overflow) counts as 0.
qint64 versionPart(QStringView part)
{
    std::string ascii;
    ascii.reserve(size_t(part.size()));
    for (QChar c : part) {
        if (c.unicode() > 0x7f)
            return 0;
        ascii.push_back(char(c.unicode()));
    }
    std::string_view digits(ascii);
    // `from_chars` takes a minus but no plus, so a plus is removed here. Without the check that
    // follows, "+-5" would be read as -5.
    if (!digits.empty() && digits.front() == '+') {
        digits.remove_prefix(1);
        if (!digits.empty() && digits.front() == '-')
            return 0;
    }
    qint64 value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The whole part must be used up: "3beta" stops at the b and counts as 0, not 3.
    if (error != std::errc() || end != digits.data() + digits.size())
        return 0;
    return value;
}

QList<qint64> versionNumbers(const QString& version)
{
    QList<qint64> numbers;
    for (QStringView part : QStringView(version).split(u'.', Qt::SkipEmptyParts))
        numbers << versionPart(part);
    return numbers;
}

bool isSearchSpace(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

// Both sides of a search pass through here, so an e typed with a separate accent finds the
// composed é.
QString searchForm(const QString& text)
{
    return text.toLower().normalized(QString::NormalizationForm_C);
}

}

const QList<Feature::Group>& Feature::allGroups()
{
    static const QList<Group> groups{Group::compressing, Group::seeing, Group::files, Group::automatic,
                                     Group::goodToKnow};
    return groups;
}

QString Feature::title(Group group)
{
    switch (group) {
    case Group::compressing: return QStringLiteral("Compressing");
    case Group::seeing: return QStringLiteral("Seeing the result");
    case Group::files: return QStringLiteral("Files and names");
    case Group::automatic: return QStringLiteral("Working on its own");
    case Group::goodToKnow: return QStringLiteral("Good to know");
    }
    return {};
}

std::optional<Feature::Group> Feature::groupTitled(const QString& title)
{
    for (Group group : allGroups())
        if (Feature::title(group) == title)
            return group;
    return std::nullopt;
}

void Feature::decideUpdaterBy(std::function<bool()> test)
{
    QMutexLocker locker(&updaterTestLock);
    updaterTest() = std::move(test);
}

const QList<Feature>& Feature::all()
{
    // A function-local static: one list even when first uses race.
    static const QList<Feature> list = catalogue(buildHasUpdater(), AppIdentity::version());
    return list;
}

int Feature::compareVersions(const QString& a, const QString& b)
{
    const QList<qint64> left = versionNumbers(a);
    const QList<qint64> right = versionNumbers(b);
    for (qsizetype i = 0; i < std::max(left.size(), right.size()); ++i) {
        // Missing parts count as 0, so "1.2" equals "1.2.0"; parts compare as numbers, so "1.10"
        // is newer than "1.9".
        const qint64 l = i < left.size() ? left[i] : 0;
        const qint64 r = i < right.size() ? right[i] : 0;
        if (l != r)
            return l < r ? -1 : 1;
    }
    return 0;
}

QStringList Feature::sinceVersions(const QList<Feature>& features)
{
    QStringList versions;
    for (const Feature& feature : features)
        if (!versions.contains(feature.since))
            versions << feature.since;
    // Texts that differ but compare equal, such as "1.2" and "1.2.0", both stay, in the order they
    // first appeared.
    std::stable_sort(versions.begin(), versions.end(),
                     [](const QString& a, const QString& b) { return compareVersions(a, b) > 0; });
    return versions;
}

QList<WhatsNew::Release> Feature::releases(const QList<Feature>& features)
{
    QList<WhatsNew::Feature> told;
    for (const Feature& feature : features)
        told.append({feature.summary, feature.since});
    return WhatsNew::releases(sinceVersions(features), told);
}

QList<Feature> Feature::introduced(const QString& version, const QList<Feature>& features)
{
    QList<Feature> found;
    for (const Feature& feature : features)
        if (feature.since == version)
            found << feature;
    return found;
}

bool Feature::isFirstRelease(const QString& version, const QList<Feature>& features)
{
    const QStringList versions = sinceVersions(features);
    // The list is newest first, so its last text is the oldest. The match is on the text, not on
    // the numbers.
    return versions.size() < 2 || version == versions.last();
}

bool Feature::matches(const QString& search) const
{
    qsizetype begin = 0;
    qsizetype end = search.size();
    while (begin < end && isSearchSpace(search[begin]))
        ++begin;
    while (end > begin && isSearchSpace(search[end - 1]))
        --end;
    // An empty or blank search leaves the list unfiltered.
    if (begin == end)
        return true;
    const QString needle = searchForm(search.mid(begin, end - begin));
    QStringList fields{name, summary, how};
    fields << at;
    // Joining with single spaces lets a search run from the end of one field into the start of the
    // next.
    return searchForm(fields.join(u' ')).contains(needle);
}
