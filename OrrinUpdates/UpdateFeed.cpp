/*
 * Turns the feed's bytes into releases that can be offered. The reader walks the XML once and
 * gathers each item into a draft of raw text; the draft becomes a release only if its fields are
 * sound and its signed manifest opens and agrees with them. Faults in one item are noted and the
 * rest go on, while faults in the document drop all releases. Repeated builds are removed once the
 * whole list is known, and newest() then picks from what remains.
 */
#include "OrrinUpdates/UpdateFeed.h"

#include "OrrinUpdates/UpdateManifest.h"
#include "OrrinUpdates/UpdateVersion.h"

#include <QXmlStreamReader>

#include <algorithm>

namespace UpdateFeed {

namespace {

// Element texts longer than this are cut: release notes are a few paragraphs.
constexpr qsizetype maxTextLength = 64 * 1024;

// Holds an item's text as found, unjudged, because its elements may come in any order; finish()
// does the checking once the item is complete.
struct ItemDraft
{
    QString title;
    QString notes;
    QString date;
    bool hasEnclosure = false;
    // A second enclosure overwrites the fields of the first, so this flag has to get the item
    // refused.
    bool extraEnclosure = false;
    QString url;
    QString length;
    QString build;
    QString shortVersion;
    QString manifest;
    QString signature;
};

// RFC 822 dates as RSS writes them, with or without the weekday.
QDateTime parseDate(const QString& text)
{
    // An unreadable date does not cost the item its place; the release just carries an invalid
    // one.
    QDateTime date = QDateTime::fromString(text.simplified(), Qt::RFC2822Date);
    return date.isValid() ? date : QDateTime();
}

std::optional<QByteArray> base64(const QString& text)
{
    // Empty text would decode successfully to no bytes, so a missing attribute is caught here.
    if (text.isEmpty())
        return std::nullopt;
    const auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    return decoded ? std::optional(decoded.decoded) : std::nullopt;
}

// Why an item is left out, as a sentence a person reads: "“Tessary 1.2” is left out because its
// manifest is missing or not base64."
QString leftOut(const QString& title, const QString& because)
{
    const QString item = title.isEmpty() ? QStringLiteral("An item without a title") : QStringLiteral("“%1”").arg(title);
    return item + QStringLiteral(" is left out because ") + because;
}

// Checks run in order and the first to fail fills `why`, which is set only when nothing is
// returned.
std::optional<Release> finish(const ItemDraft& item, const QByteArray& publicKey, QString& why)
{
    auto refuse = [&](const QString& reason) {
        why = leftOut(item.title, reason);
        return std::nullopt;
    };
    if (!item.hasEnclosure)
        return refuse(QStringLiteral("it has no enclosure."));
    if (item.extraEnclosure)
        return refuse(QStringLiteral("it has more than one enclosure."));
    const QUrl url(item.url, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty())
        return refuse(QStringLiteral("its download address is not an https address."));
    bool numeric = false;
    const qint64 length = item.length.toLongLong(&numeric);
    // Exactly 2147483648 bytes is still accepted; one more is refused.
    if (!numeric || length <= 0 || length > maxDownloadBytes)
        return refuse(QStringLiteral("its download length is missing or out of range."));
    const auto signature = base64(item.signature);
    if (!signature || signature->size() != 64)
        return refuse(QStringLiteral("its signature is missing or not 64 bytes of base64."));
    const auto text = base64(item.manifest);
    if (!text)
        return refuse(QStringLiteral("its manifest is missing or not base64."));
    // Nothing in the manifest may be used before this succeeds: it ties the text to the signature
    // and our key.
    const UpdateManifest::Opened opened = UpdateManifest::open(*text, *signature, publicKey);
    if (!opened.manifest)
        return refuse(opened.error);
    const UpdateManifest::Manifest& manifest = *opened.manifest;
    // What the feed says beside the manifest must be what the manifest says.
    if (length != manifest.length || (!item.build.isEmpty() && item.build != manifest.build)
        || (!item.shortVersion.isEmpty() && item.shortVersion != manifest.version))
        return refuse(QStringLiteral("the feed labels it otherwise than its signed manifest, which names build %1, version %2.")
                          .arg(manifest.build, manifest.version));

    // Address, notes and date are the feed's own; the manifest's length and digest are what the
    // downloaded file is later held to.
    Release release;
    release.build = manifest.build;
    release.shortVersion = manifest.version;
    release.title = QStringLiteral("Tessary ") + manifest.version;
    release.notes = item.notes;
    release.date = parseDate(item.date);
    release.url = url;
    release.length = manifest.length;
    release.sha256 = manifest.sha256;
    release.fileName = manifest.fileName;
    return release;
}

// Two releases under one build number cannot both be ours: neither is offered.
void dropRepeatedBuilds(Reading& reading)
{
    QList<Release> kept;
    // Each release counts itself, so 1 means unique. A build that cannot be compared gives 0 and
    // is left out as well.
    for (const Release& release : std::as_const(reading.releases)) {
        const auto same = std::count_if(reading.releases.cbegin(), reading.releases.cend(), [&](const Release& other) {
            return UpdateVersion::compare(other.build, release.build) == 0;
        });
        if (same == 1)
            kept.append(release);
        else
            reading.ignored.append(leftOut(release.title, QStringLiteral("the feed lists build %1 more than once.").arg(release.build)));
    }
    // Replaced only after the loop, since the counts need the full list: of builds 5, 5 and 6,
    // removing the first 5 early would let the second pass as unique.
    reading.releases = kept;
}

QString boundedText(QXmlStreamReader& xml)
{
    // Text inside child elements is dropped, not flattened. The reader ends on the closing tag,
    // where readItem()'s loop needs it.
    QString text = xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
    if (text.size() > maxTextLength)
        text.truncate(maxTextLength);
    return text;
}

void readItem(QXmlStreamReader& xml, const QByteArray& publicKey, Reading& reading)
{
    ItemDraft item;
    const QString ours = QString::fromLatin1(attributeNamespace);
    // Stops at the item's end tag or at an error. Each branch must consume its whole child, or the
    // loop would take nested elements for the item's own.
    while (xml.readNextStartElement()) {
        const auto name = xml.name();
        // An element of another vocabulary may also be called "title"; it must not replace ours.
        if (!xml.namespaceUri().isEmpty()) {
            xml.skipCurrentElement();
        } else if (name == QLatin1String("title")) {
            item.title = boundedText(xml);
        } else if (name == QLatin1String("description")) {
            item.notes = boundedText(xml);
        } else if (name == QLatin1String("pubDate")) {
            item.date = boundedText(xml);
        } else if (name == QLatin1String("enclosure")) {
            if (item.hasEnclosure)
                item.extraEnclosure = true;
            item.hasEnclosure = true;
            // Taken before skipCurrentElement(), which moves the reader past them. Ours are looked
            // up by namespace, so the feed may use any prefix.
            const QXmlStreamAttributes attributes = xml.attributes();
            item.url = attributes.value(QLatin1String("url")).toString().trimmed();
            item.length = attributes.value(QLatin1String("length")).toString().trimmed();
            item.build = attributes.value(ours, QLatin1String("build")).toString().trimmed();
            item.shortVersion = attributes.value(ours, QLatin1String("shortVersion")).toString();
            item.manifest = attributes.value(ours, QLatin1String("manifest")).toString().trimmed();
            item.signature = attributes.value(ours, QLatin1String("signature")).toString().trimmed();
            xml.skipCurrentElement();
        } else {
            xml.skipCurrentElement();
        }
    }
    // A half-read item is neither a release nor an ignored one; read() reports the fault for the
    // whole feed.
    if (xml.hasError())
        return;
    QString why;
    if (auto release = finish(item, publicKey, why))
        reading.releases.append(*release);
    else
        reading.ignored.append(why);
}

}

Reading read(const QByteArray& document, const QByteArray& publicKey)
{
    Reading reading;
    if (document.size() > maxFeedBytes) {
        reading.error = QStringLiteral("The update feed is larger than 1 MB.");
        return reading;
    }
    QXmlStreamReader xml(document);
    // Our feed declares no entities; a document that tries is not ours to expand.
    xml.setEntityExpansionLimit(0);
    bool sawRss = false;
    bool sawChannel = false;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        // The declaration precedes the root element, so the feed is refused before any item is
        // read.
        if (token == QXmlStreamReader::DTD) {
            reading.error = QStringLiteral("The update feed declares a document type, which is not accepted.");
            reading.releases.clear();
            return reading;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (!sawRss) {
            if (xml.name() != QLatin1String("rss") || !xml.namespaceUri().isEmpty()) {
                reading.error = QStringLiteral("The update feed is not an RSS document.");
                return reading;
            }
            sawRss = true;
        } else if (xml.name() == QLatin1String("channel")) {
            // The channel is entered, not skipped, so that its items reach this loop.
            sawChannel = true;
        } else if (xml.name() == QLatin1String("item") && sawChannel) {
            readItem(xml, publicKey, reading);
        } else if (xml.name() != QLatin1String("channel")) {
            // Skips the whole subtree, so an item nested in some other element is not taken for a
            // release. An item ahead of the channel ends here too.
            xml.skipCurrentElement();
        }
    }
    if (xml.hasError()) {
        // The reader's own words go to the log; the user reads ours.
        qWarning("update feed unreadable at line %lld: %s", xml.lineNumber(), qPrintable(xml.errorString()));
        reading.error = QStringLiteral("The update feed is not well-formed XML: the fault is at line %1.").arg(xml.lineNumber());
        // A feed cut off midway may have given good releases already; they are dropped, as the
        // missing rest could have repeated their builds.
        reading.releases.clear();
        return reading;
    }
    if (!sawChannel)
        reading.error = QStringLiteral("The update feed has no channel.");
    dropRepeatedBuilds(reading);
    return reading;
}

std::optional<Release> newest(const QList<Release>& releases, const QString& ourBuild, const QString& skippedBuild,
                              bool userInitiated)
{
    std::optional<Release> best;
    for (const Release& release : releases) {
        // A build that cannot be compared counts as not newer.
        if (UpdateVersion::compare(release.build, ourBuild).value_or(0) <= 0)
            continue;
        // Only the skipped build itself is passed over. Running 10 with 11 and 12 listed and 12
        // skipped, a background check offers 11, a user's check 12; once 13 appears, both offer
        // that.
        if (!userInitiated && !skippedBuild.isEmpty() && UpdateVersion::compare(release.build, skippedBuild) == 0)
            continue;
        if (!best || UpdateVersion::compare(release.build, best->build).value_or(0) > 0)
            best = release;
    }
    return best;
}

}
