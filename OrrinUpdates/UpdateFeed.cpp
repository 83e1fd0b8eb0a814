#include "OrrinUpdates/UpdateFeed.h"

#include "OrrinUpdates/UpdateVersion.h"

#include <QXmlStreamReader>

namespace UpdateFeed {

namespace {

// Element texts longer than this are cut: release notes are a few paragraphs.
constexpr qsizetype maxTextLength = 64 * 1024;

struct ItemDraft
{
    QString title;
    QString notes;
    QString date;
    bool hasEnclosure = false;
    bool extraEnclosure = false;
    QString url;
    QString length;
    QString build;
    QString shortVersion;
    QString signature;
};

// RFC 822 dates as RSS writes them, with or without the weekday.
QDateTime parseDate(const QString& text)
{
    QDateTime date = QDateTime::fromString(text.simplified(), Qt::RFC2822Date);
    return date.isValid() ? date : QDateTime();
}

std::optional<Release> finish(const ItemDraft& item, QString& why)
{
    const QString name = item.title.isEmpty() ? QStringLiteral("an item without a title") : QLatin1Char('"') + item.title + QLatin1Char('"');
    auto refuse = [&](const QString& reason) {
        why = name + QStringLiteral(": ") + reason;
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
    if (!numeric || length <= 0 || length > maxDownloadBytes)
        return refuse(QStringLiteral("its download length is missing or out of range."));
    if (!UpdateVersion::isValid(item.build))
        return refuse(QStringLiteral("its build number is missing or not a dotted number."));
    const auto signature = QByteArray::fromBase64Encoding(item.signature.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (item.signature.isEmpty() || !signature || signature.decoded.size() != 64)
        return refuse(QStringLiteral("its signature is missing or not 64 bytes of base64."));

    Release release;
    release.build = item.build;
    release.shortVersion = item.shortVersion.isEmpty() ? item.build : item.shortVersion;
    release.title = item.title.isEmpty() ? QStringLiteral("Tessary ") + release.shortVersion : item.title;
    release.notes = item.notes;
    release.date = parseDate(item.date);
    release.url = url;
    release.length = length;
    release.signature = signature.decoded;
    return release;
}

QString boundedText(QXmlStreamReader& xml)
{
    QString text = xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
    if (text.size() > maxTextLength)
        text.truncate(maxTextLength);
    return text;
}

void readItem(QXmlStreamReader& xml, Reading& reading)
{
    ItemDraft item;
    const QString ours = QString::fromLatin1(attributeNamespace);
    while (xml.readNextStartElement()) {
        const auto name = xml.name();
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
            const QXmlStreamAttributes attributes = xml.attributes();
            item.url = attributes.value(QLatin1String("url")).toString().trimmed();
            item.length = attributes.value(QLatin1String("length")).toString().trimmed();
            item.build = attributes.value(ours, QLatin1String("build")).toString().trimmed();
            item.shortVersion = attributes.value(ours, QLatin1String("shortVersion")).toString().trimmed().left(64);
            item.signature = attributes.value(ours, QLatin1String("signature")).toString().trimmed();
            xml.skipCurrentElement();
        } else {
            xml.skipCurrentElement();
        }
    }
    if (xml.hasError())
        return;
    QString why;
    if (auto release = finish(item, why))
        reading.releases.append(*release);
    else
        reading.ignored.append(why);
}

}

Reading read(const QByteArray& document)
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
            sawChannel = true;
        } else if (xml.name() == QLatin1String("item") && sawChannel) {
            readItem(xml, reading);
        } else if (xml.name() != QLatin1String("channel")) {
            xml.skipCurrentElement();
        }
    }
    if (xml.hasError()) {
        reading.error = QStringLiteral("The update feed is not well-formed XML (line %1: %2).")
                            .arg(xml.lineNumber())
                            .arg(xml.errorString());
        reading.releases.clear();
        return reading;
    }
    if (!sawChannel)
        reading.error = QStringLiteral("The update feed has no channel.");
    return reading;
}

std::optional<Release> newest(const QList<Release>& releases, const QString& ourBuild, const QString& skippedBuild,
                              bool userInitiated)
{
    std::optional<Release> best;
    for (const Release& release : releases) {
        if (UpdateVersion::compare(release.build, ourBuild).value_or(0) <= 0)
            continue;
        if (!userInitiated && !skippedBuild.isEmpty() && UpdateVersion::compare(release.build, skippedBuild) == 0)
            continue;
        if (!best || UpdateVersion::compare(release.build, best->build).value_or(0) > 0)
            best = release;
    }
    return best;
}

}
