// The feature catalogue: one entry per thing the application does, with the texts the features
// window lists, searches and shows on What's New. Constant data, built once on first use.
// WhatsNew::Feature stays the two fields the launch's What's New decision reads; this is the whole
// entry.
#pragma once

#include "BrevixUI/Signals/WhatsNewRules.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

struct Feature {
    // The headings, in the order they are shown.
    enum class Group { compressing, seeing, files, automatic, goodToKnow };

    QString id;       // lower-case words joined by "-", unique; a row's identity
    Group group = Group::compressing;
    QString name;     // the title line
    QString summary;  // one sentence under the title
    QString how;      // the paragraph of an opened row and a What's New card
    std::optional<QStringList> shortcut; // key caps in the order they are held ("Ctrl", "O")
    QStringList at;   // where it lives, broadest first; the first word picks the symbol
    QString since;    // the version that brought it

    bool operator==(const Feature&) const = default;

    static const QList<Group>& allGroups();
    // The heading's title ("Seeing the result").
    static QString title(Group group);
    // The group whose title is exactly `title`.
    static std::optional<Group> groupTitled(const QString& title);

    // The catalogue, built once on first use (safe when first uses race) and never changed.
    static const QList<Feature>& all();
    // The catalogue's entries, every one since `version`; "updates" only with an updater.
    static QList<Feature> catalogue(bool withUpdater, const QString& version);
    // Whether this build has a software updater, asked once when all() is first built; without
    // one set, no updater.
    static void decideUpdaterBy(std::function<bool()> test);

    // The catalogue's releases for What's New, newest first, each with its features' summaries.
    static QList<WhatsNew::Release> releases(const QList<Feature>& features = all());

    // The distinct `since` texts, newest first (numeric order per dotted part).
    static QStringList sinceVersions(const QList<Feature>& features = all());
    // <0 when a is older than b, 0 when they name the same numbers, >0 when newer.
    static int compareVersions(const QString& a, const QString& b);
    // The entries whose `since` is exactly `version`, in catalogue order.
    static QList<Feature> introduced(const QString& version, const QList<Feature>& features = all());
    // True with fewer than two versions in the catalogue, else when `version` is the oldest.
    static bool isFirstRelease(const QString& version, const QList<Feature>& features = all());

    // Whether the search field's text finds this entry: trimmed of spaces and tabs, lower-cased,
    // compared in composed form against the name, summary, how and location words.
    bool matches(const QString& search) const;
};
