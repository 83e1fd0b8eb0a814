// Our update feed: an RSS 2.0 document whose items are releases. Each item has a title, release
// notes (its description, shown as plain text), a date and one enclosure: the download's https
// address and its length, with our own attributes for the release's signed manifest
// (UpdateManifest, base64), its Ed25519 signature (base64) and, for people reading the feed, the
// build number and the short version. What a release is (version, build, length, digest, the
// name its file is saved under) comes from its manifest alone, read only when its signature holds under the key this build carries;
// an enclosure whose length, build or version says otherwise is a relabelled release and is left
// out. The feed comes from outside, so reading it is defensive: a document type declaration, a
// malformed document or one that is not RSS fails the whole reading with its reason; an item
// missing something or holding an odd value is left out, and so is every item of a build the
// feed lists more than once.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace UpdateFeed {

// The namespace of our enclosure attributes.
inline constexpr char attributeNamespace[] = "urn:org.tessary:update-feed:1";

// The largest feed read (the transport stops there too) and the largest download offered.
inline constexpr qint64 maxFeedBytes = 1024 * 1024;
inline constexpr qint64 maxDownloadBytes = qint64(2) * 1024 * 1024 * 1024;

struct Release
{
    QString title;           // "Tessary " and the signed version
    QString notes;
    QDateTime date;          // invalid when the feed gives none we can read
    QUrl url;                // always https
    // From here on, all from the verified manifest.
    qint64 length = 0;       // 1 ... maxDownloadBytes
    QString build;           // a dotted number
    QString shortVersion;    // what people read
    QByteArray sha256;       // the file's digest, 32 bytes
    QString fileName;        // what it is saved as: a plain file name, never the address's
};

struct Reading
{
    QList<Release> releases;
    QStringList ignored;     // why each left-out item was left out, one sentence each
    QString error;           // set when the feed as a whole could not be read
};

// `publicKey`: the 32-byte key the releases' manifests must be signed with.
Reading read(const QByteArray& document, const QByteArray& publicKey);

// The release to offer: the highest build above `ourBuild`; on an automatic check, never the
// build the user chose to skip. None when there is nothing newer.
std::optional<Release> newest(const QList<Release>& releases, const QString& ourBuild, const QString& skippedBuild,
                              bool userInitiated);

}
