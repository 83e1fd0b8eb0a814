#include "OrrinUpdates/UpdateManifest.h"

#include "OrrinUpdates/UpdateFeed.h"
#include "OrrinUpdates/UpdateSignature.h"
#include "OrrinUpdates/UpdateVersion.h"
#include "Platform/Files/FilePaths.h"

#include <QList>

namespace UpdateManifest {

namespace {

const QByteArray versionKey = "version: ";
const QByteArray buildKey = "build: ";
const QByteArray lengthKey = "length: ";
const QByteArray digestKey = "sha256: ";
const QByteArray nameKey = "name: ";

// The value of `line` after `key`; none when the line does not begin with it.
std::optional<QByteArray> value(const QByteArray& line, const QByteArray& key)
{
    if (!line.startsWith(key))
        return std::nullopt;
    return line.mid(key.size());
}

std::optional<qint64> parseLength(const QByteArray& digits)
{
    // Plain decimal digits only, no sign, no leading zero, short enough to hold.
    if (digits.isEmpty() || digits.size() > 12 || digits.startsWith('0'))
        return std::nullopt;
    qint64 n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return n;
}

std::optional<QByteArray> parseDigest(const QByteArray& hex)
{
    if (hex.size() != 64)
        return std::nullopt;
    for (char c : hex) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return std::nullopt;
    }
    return QByteArray::fromHex(hex);
}

// The text of UTF-8 bytes; none when they are not all well-formed UTF-8 (an invalid or unfinished
// sequence would otherwise be dropped or joined to the next value).
std::optional<QString> utf8Text(const QByteArray& bytes)
{
    QString text = QString::fromUtf8(bytes);
    return text.toUtf8() == bytes ? std::optional(text) : std::nullopt;
}

Opened refuse(const QString& why)
{
    return {std::nullopt, QStringLiteral("its manifest ") + why};
}

// Text a person reads as it stands: nothing invisible, nothing that moves or breaks the line,
// no spaces at either end.
bool isShowable(const QString& text)
{
    if (text.isEmpty() || text != text.trimmed())
        return false;
    for (QChar c : text) {
        switch (c.category()) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Other_Surrogate:
        case QChar::Other_PrivateUse:
        case QChar::Other_NotAssigned:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            return false;
        default:
            break;
        }
    }
    return true;
}

// Why `name` may not be the name a release is saved under in Downloads; none when it may.
std::optional<QString> fileNameFault(const QString& name)
{
    if (name.isEmpty())
        return QStringLiteral("names no file.");
    if (name.contains(QLatin1Char('/')))
        return QStringLiteral("names a file inside a folder.");
    if (name.startsWith(QLatin1Char('.')))
        return QStringLiteral("names a hidden file.");
    if (!isShowable(name))
        return QStringLiteral("names a file that cannot be shown.");
    if (!FilePaths::isSinglePathComponent(name))
        return QStringLiteral("names a file whose name is too long.");
    return std::nullopt;
}

}

QByteArray text(const Manifest& manifest)
{
    return QByteArray(firstLine) + '\n' + versionKey + manifest.version.toUtf8() + '\n' + buildKey + manifest.build.toUtf8()
        + '\n' + lengthKey + QByteArray::number(manifest.length) + '\n' + digestKey + manifest.sha256.toHex() + '\n'
        + nameKey + manifest.fileName.toUtf8() + '\n';
}

bool isShowableVersion(const QString& version)
{
    return version.size() <= maxVersionLength && isShowable(version);
}

Opened open(const QByteArray& bytes, const QByteArray& signature, const QByteArray& publicKey)
{
    if (bytes.isEmpty())
        return refuse(QStringLiteral("is missing."));
    if (bytes.size() > maxBytes)
        return refuse(QStringLiteral("is longer than %1 bytes.").arg(maxBytes));
    if (!UpdateSignature::verifyBytes(bytes, signature, publicKey))
        return refuse(QStringLiteral("is not signed by the Tessary developers."));

    // Signed by us, so written by our script; still read strictly, line by line.
    if (!bytes.endsWith('\n'))
        return refuse(QStringLiteral("does not end with a line end."));
    const QList<QByteArray> lines = bytes.left(bytes.size() - 1).split('\n');
    if (lines.size() != 6 || lines[0] != firstLine)
        return refuse(QStringLiteral("is not a release manifest of this kind."));
    const auto version = value(lines[1], versionKey);
    const auto build = value(lines[2], buildKey);
    const auto length = value(lines[3], lengthKey);
    const auto digest = value(lines[4], digestKey);
    const auto name = value(lines[5], nameKey);
    if (!version || !build || !length || !digest || !name)
        return refuse(QStringLiteral("is not a release manifest of this kind."));

    Manifest manifest;
    const std::optional<QString> versionText = utf8Text(*version);
    if (!versionText || !isShowableVersion(*versionText))
        return refuse(QStringLiteral("names a version that cannot be shown."));
    manifest.version = *versionText;
    manifest.build = QString::fromLatin1(*build);
    if (!UpdateVersion::isValid(manifest.build))
        return refuse(QStringLiteral("names a build that is not a dotted number."));
    const auto n = parseLength(*length);
    if (!n || *n > UpdateFeed::maxDownloadBytes)
        return refuse(QStringLiteral("states a length that is out of range."));
    manifest.length = *n;
    const auto sha = parseDigest(*digest);
    if (!sha)
        return refuse(QStringLiteral("states no SHA-256 digest."));
    manifest.sha256 = *sha;
    const std::optional<QString> nameText = utf8Text(*name);
    if (!nameText)
        return refuse(QStringLiteral("names a file that cannot be shown."));
    if (const auto fault = fileNameFault(*nameText))
        return refuse(*fault);
    manifest.fileName = *nameText;
    return {manifest, {}};
}

}
