/*
 * Rewrites an SVG by streaming it from an XML reader to a writer and copying only what passes. The
 * walk in clean hands style text to withoutOutsideUrls and data URIs to embeddedPicture, which
 * calls clean again when the data is not a known raster format. One Cleaning goes by reference
 * through that recursion, so the element count and the removed flag add up over nested documents.
 * A failure in the outer document gives no result at all, while a bad embedded picture is normally
 * just left out.
 */
#include "BrevixCore/Watermark/LogoContent.h"

#include <QSet>
#include <QString>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <vector>

namespace LogoContent {

namespace {

// Elements that only exist for what they point at: without their reference they draw nothing.
const QSet<QString> referenceElements = {
    QStringLiteral("image"), QStringLiteral("use"), QStringLiteral("feImage"), QStringLiteral("tref"),
    QStringLiteral("font-face-uri"), QStringLiteral("color-profile"), QStringLiteral("animation"),
    QStringLiteral("mpath"),
};
// Elements whose content is code or another kind of document; a logo needs none of them.
const QSet<QString> foreignElements = {
    QStringLiteral("script"), QStringLiteral("foreignObject"), QStringLiteral("handler"),
    QStringLiteral("listener"), QStringLiteral("iframe"), QStringLiteral("video"), QStringLiteral("audio"),
};
// The only elements whose reference may carry embedded data.
const QSet<QString> embeddingElements = {QStringLiteral("image"), QStringLiteral("feImage")};

// Cuts after the last colon, so "xlink:href" gives "href" and a name without a prefix comes back
// whole.
QString localName(QStringView qualified)
{
    const qsizetype colon = qualified.lastIndexOf(QLatin1Char(':'));
    return (colon < 0 ? qualified : qualified.mid(colon + 1)).toString();
}

// Leading blanks are ignored; an empty reference is not a fragment, so "url()" is turned into
// "none" as well.
bool isFragment(QStringView reference)
{
    return reference.trimmed().startsWith(QLatin1Char('#'));
}

// Style text with every url() that is not a fragment turned into "none" and every @import
// removed. A backslash could spell either in escapes, so styles holding one are dropped whole.
QString withoutOutsideUrls(const QString& css, bool& removed)
{
    if (css.contains(QLatin1Char('\\'))) {
        removed = true;
        return {};
    }
    QString out;
    qsizetype at = 0;
    for (;;) {
        const qsizetype url = css.indexOf(QLatin1String("url("), at, Qt::CaseInsensitive);
        const qsizetype import = css.indexOf(QLatin1String("@import"), at, Qt::CaseInsensitive);
        if (url < 0 && import < 0) {
            out += QStringView(css).mid(at);
            return out;
        }
        // The nearer match goes first, so text is copied in order and a url() inside an @import
        // disappears with it. An @import without a semicolon takes the rest of the text along.
        if (import >= 0 && (url < 0 || import < url)) {
            out += QStringView(css).mid(at, import - at);
            const qsizetype end = css.indexOf(QLatin1Char(';'), import);
            at = end < 0 ? css.size() : end + 1;
            removed = true;
            continue;
        }
        out += QStringView(css).mid(at, url - at);
        // The argument ends at the closing parenthesis after a quoted string, if it is one.
        qsizetype next = url + 4;
        while (next < css.size() && css.at(next).isSpace())
            ++next;
        // Stays -1 when the argument is never closed. For a quoted argument the search starts
        // after the closing quote, so the parenthesis in url("#a)b") does not end it early.
        qsizetype close = -1;
        if (next < css.size() && (css.at(next) == QLatin1Char('"') || css.at(next) == QLatin1Char('\''))) {
            const qsizetype quote = css.indexOf(css.at(next), next + 1);
            if (quote >= 0)
                close = css.indexOf(QLatin1Char(')'), quote + 1);
        } else {
            close = css.indexOf(QLatin1Char(')'), next);
        }
        // Without a closing parenthesis there is no telling where the argument ends, so everything
        // after it is dropped.
        if (close < 0) {
            removed = true;
            return out + QStringLiteral("none");
        }
        QStringView target = QStringView(css).mid(next, close - next).trimmed();
        // A quoted target holds both its quotes here, since the closing one was found before
        // `close`; size() - 2 therefore cannot go negative.
        if (!target.isEmpty() && (target.front() == QLatin1Char('"') || target.front() == QLatin1Char('\'')))
            target = target.mid(1, target.size() - 2);
        if (isFragment(target)) {
            out += QStringView(css).mid(url, close + 1 - url);
        } else {
            out += QStringLiteral("none");
            removed = true;
        }
        at = close + 1;
    }
}

struct Cleaning
{
    int elements = 0;
    bool removed = false;
};

// Declared ahead because embeddedPicture and clean call each other.
std::optional<QByteArray> clean(QByteArrayView svg, int level, Cleaning& cleaning);

// The picture a data URI embeds, as a canonical base64 data URI, when it may be drawn.
std::optional<QString> embeddedPicture(QStringView uri, int level, Cleaning& cleaning)
{
    const qsizetype comma = uri.indexOf(QLatin1Char(','));
    // The media type in front of ";base64" is not consulted; the type written back comes from the
    // decoded bytes, so a JPEG labelled image/png leaves as image/jpeg.
    if (comma < 0 || !uri.left(comma).endsWith(QLatin1String(";base64"), Qt::CaseInsensitive))
        return std::nullopt;
    QByteArray text = uri.mid(comma + 1).toLatin1();
    // Base64 in XML is often wrapped over lines, and the strict decoding below would fail on the
    // line breaks.
    text.removeIf([](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; });
    const auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    const QByteArray& bytes = *decoded;
    const auto canonical = [](const char* type, const QByteArray& data) {
        return QStringLiteral("data:") + QLatin1String(type) + QStringLiteral(";base64,")
             + QString::fromLatin1(data.toBase64());
    };
    if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
        return canonical("image/png", bytes);
    if (bytes.startsWith("\xff\xd8\xff"))
        return canonical("image/jpeg", bytes);
    if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a"))
        return canonical("image/gif", bytes);
    if (bytes.startsWith("BM"))
        return canonical("image/bmp", bytes);
    // RIFF is a container shared with other formats, so the form name at bytes 8 to 11 must match
    // too.
    if (bytes.size() >= 12 && bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WEBP")
        return canonical("image/webp", bytes);
    // The outer logo is level 0, so SVGs at levels 1 to 3 are cleaned and one at level 4 is
    // refused. Raster pictures have already returned above and are accepted at any level reached.
    if (level + 1 > maximumNestedDocuments)
        return std::nullopt;
    const std::optional<QByteArray> inner = clean(bytes, level + 1, cleaning);
    if (!inner)
        return std::nullopt;
    return canonical("image/svg+xml", *inner);
}

std::optional<QByteArray> clean(QByteArrayView svg, int level, Cleaning& cleaning)
{
    QXmlStreamReader reader(svg.toByteArray());
    // Names are copied as written: the renderer reads "xlink:href" by its prefix.
    reader.setNamespaceProcessing(false);
    QByteArray out;
    QXmlStreamWriter writer(&out);
    writer.writeStartDocument();

    std::vector<QString> open; // local names of the elements written and still open
    int depth = 0;
    int skipping = 0;          // depth inside an element being left out, 0 when writing
    bool sawRoot = false;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            // Counted before the skipping test, so elements that are left out use up the bounds
            // too. Depth 256 still passes, 257 fails the document.
            if (++depth > maximumDepth || ++cleaning.elements > maximumElements)
                return std::nullopt;
            const QString name = localName(reader.qualifiedName());
            if (!sawRoot && name != QLatin1String("svg"))
                return std::nullopt;
            sawRoot = true;
            // Nested starts raise the counter and ends lower it: for a script holding one child it
            // runs 1, 2, 1, 0. The end tag that brings it to 0 is not written either, which keeps
            // the writer's starts and ends paired.
            if (skipping) {
                ++skipping;
                break;
            }
            if (foreignElements.contains(name)) {
                cleaning.removed = true;
                skipping = 1;
                break;
            }
            // Collected first and written later, because the attributes decide whether the element
            // is written at all.
            std::vector<std::pair<QString, QString>> kept;
            // With namespace processing off, declarations may arrive apart from the attributes.
            for (const QXmlStreamNamespaceDeclaration& declaration : reader.namespaceDeclarations()) {
                const QString prefix = declaration.prefix().toString();
                kept.emplace_back(prefix.isEmpty() ? QStringLiteral("xmlns") : QStringLiteral("xmlns:") + prefix,
                                  declaration.namespaceUri().toString());
            }
            bool hasReference = false;
            for (const QXmlStreamAttribute& attribute : reader.attributes()) {
                const QString qualified = attribute.qualifiedName().toString();
                QString value = attribute.value().toString();
                // A declaration may also show up among the attributes; writing it twice would make
                // the output malformed XML.
                if (std::any_of(kept.cbegin(), kept.cend(), [&](const auto& k) { return k.first == qualified; }))
                    continue;
                // xml:base changes what relative references resolve against, "#id" included.
                if (qualified == QLatin1String("xml:base")) {
                    cleaning.removed = true;
                    continue;
                }
                // Applies to any element: a link loses its outside href but stays with its
                // content, as it is not among referenceElements.
                if (localName(qualified) == QLatin1String("href")) {
                    if (isFragment(value)) {
                        hasReference = true;
                    } else if (value.trimmed().startsWith(QLatin1String("data:"), Qt::CaseInsensitive)
                               && embeddingElements.contains(name)) {
                        const std::optional<QString> picture = embeddedPicture(value.trimmed(), level, cleaning);
                        // A nested failure comes back only as none. The shared count tells an
                        // exhausted element budget, which ends the whole document, from a picture
                        // that can simply be left out.
                        if (cleaning.elements > maximumElements)
                            return std::nullopt;
                        if (!picture) {
                            cleaning.removed = true;
                            continue;
                        }
                        value = *picture;
                        hasReference = true;
                    } else {
                        cleaning.removed = true;
                        continue;
                    }
                } else if (qualified == QLatin1String("style") || value.contains(QLatin1String("url("), Qt::CaseInsensitive)) {
                    value = withoutOutsideUrls(value, cleaning.removed);
                }
                kept.emplace_back(qualified, value);
            }
            // Tested after the loop, since the reference may be in any attribute: an image naming
            // a file has lost its href by now and goes with its children, while a use of "#a"
            // stays.
            if (referenceElements.contains(name) && !hasReference) {
                cleaning.removed = true;
                skipping = 1;
                break;
            }
            writer.writeStartElement(reader.qualifiedName().toString());
            for (const auto& [qualified, value] : kept)
                writer.writeAttribute(qualified, value);
            // The local name is kept so that the text of a prefixed style element is recognised
            // below.
            open.push_back(name);
            break;
        }
        case QXmlStreamReader::EndElement:
            --depth;
            if (skipping) {
                --skipping;
                break;
            }
            writer.writeEndElement();
            open.pop_back();
            break;
        case QXmlStreamReader::Characters:
            // Text outside the root has no open element, and open.back() below needs one.
            if (skipping || open.empty())
                break;
            if (open.back() == QLatin1String("style"))
                writer.writeCharacters(withoutOutsideUrls(reader.text().toString(), cleaning.removed));
            else
                writer.writeCharacters(reader.text().toString());
            break;
        case QXmlStreamReader::DTD:
            // Entities kept in other files are never fetched; their references read as nothing.
            for (const QXmlStreamEntityDeclaration& entity : reader.entityDeclarations()) {
                if (!entity.systemId().isEmpty() || !entity.publicId().isEmpty())
                    cleaning.removed = true;
            }
            break;
        case QXmlStreamReader::EntityReference:
            // An entity the file does not declare itself (one the reader would have to fetch).
            cleaning.removed = true;
            break;
        case QXmlStreamReader::ProcessingInstruction:
            // An instruction such as xml-stylesheet can point at an outside file; none is written,
            // and here only the flag is set.
            if (reader.processingInstructionTarget() != QLatin1String("xml"))
                cleaning.removed = true;
            break;
        default:
            // The DOCTYPE, comments and the document's own start and end are not carried over.
            break;
        }
    }
    // The loop also ends on a parse error, so a truncated file arrives here with partial output,
    // which is discarded.
    if (reader.hasError() || !sawRoot)
        return std::nullopt;
    writer.writeEndDocument();
    return out;
}

}

// Each call starts a fresh count at level 0. Dropped comments do not set the removed flag, so the
// result can differ from the input while the flag is false.
std::optional<SelfContained> selfContainedSvg(QByteArrayView svg)
{
    Cleaning cleaning;
    std::optional<QByteArray> cleaned = clean(svg, 0, cleaning);
    if (!cleaned)
        return std::nullopt;
    return SelfContained{std::move(*cleaned), cleaning.removed};
}

}
