// The values of a text mark's tokens for one picture, filling them into the text, and the filled
// text written into the picture's metadata as its copyright.

#include "BrevixCore/Watermark/Watermark.h"

#include "Platform/ImageIO/ImageProperties.h"
#include "Platform/ImageIO/ImageSource.h"

#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace {

// A missing entry, or one of another type, reads as an empty map, so later lookups simply find
// nothing and need no check of their own.
QVariantMap subDictionary(const QVariantMap& properties, QLatin1StringView key)
{
    const QVariant value = properties.value(key);
    return value.typeId() == QMetaType::QVariantMap ? value.toMap() : QVariantMap();
}

// The type is tested first because toString would also turn a number into text. An empty string
// still counts as a value.
std::optional<QString> textValue(const QVariantMap& dictionary, QLatin1StringView key)
{
    const QVariant value = dictionary.value(key);
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

// Numbers stored as text are refused, although QVariant could convert them.
std::optional<double> numberValue(const QVariantMap& dictionary, QLatin1StringView key)
{
    const QVariant value = dictionary.value(key);
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return value.toDouble();
    default:
        return std::nullopt;
    }
}

// Exif's original date when it holds text, else the TIFF date; a text that does not read gives
// no date and the other one is not tried.
std::optional<QDateTime> pictureDate(const QVariantMap& exif, const QVariantMap& tiff)
{
    std::optional<QString> text = textValue(exif, ImageProperty::exifDateTimeOriginal);
    if (!text)
        text = textValue(tiff, ImageProperty::tiffDateTime);
    if (!text)
        return std::nullopt;
    // "2024:05:03 14:07:09" reads as 3 May 2024. The C locale keeps the reading independent of the
    // user's language.
    const QDateTime date = QLocale::c().toDateTime(*text, QStringLiteral("yyyy:MM:dd HH:mm:ss"));
    return date.isValid() ? std::optional(date) : std::nullopt;
}

std::optional<QString> camera(const QVariantMap& tiff)
{
    const QString make = textValue(tiff, ImageProperty::tiffMake).value_or(QString()).trimmed();
    const QString model = textValue(tiff, ImageProperty::tiffModel).value_or(QString()).trimmed();
    // Keeps the make from appearing twice: make "Acme" with model "ACME X1" gives "ACME X1", with
    // model "X1" it gives "Acme X1". An empty make is a prefix of every model, so a model alone
    // gets no leading space.
    if (!model.isEmpty())
        return model.toLower().startsWith(make.toLower()) ? model : make + QLatin1Char(' ') + model;
    if (!make.isEmpty())
        return make;
    return std::nullopt;
}

// A whole number without its fraction, else one decimal. Numbers too large for a 64-bit whole
// number (or not finite) have no sensible exposure text and give none.
std::optional<QString> shortNumber(double value)
{
    // The limit lies just below 2^63, about 9.22e18. It must be tested before the cast, since
    // converting a double outside the range of qint64 is undefined.
    if (!std::isfinite(value) || std::abs(value) >= 9.2e18)
        return std::nullopt;
    if (value == std::trunc(value))
        return QString::number(qint64(value));
    // 1.78 gives "1.8". A value that only rounds to a whole number keeps its decimal: 2.96 gives
    // "3.0", while 3 gives "3".
    return QString::asprintf("%.1f", value);
}

// Expects a time above zero, which exposure makes sure of before calling.
std::optional<QString> exposureTime(double seconds)
{
    if (seconds >= 1) {
        const std::optional<QString> number = shortNumber(seconds);
        return number ? std::optional(*number + QLatin1Char('s')) : std::nullopt;
    }
    // 0.004 gives 1/250, and 0.0166 gives 60.24, so 1/60. A tiny time can make the reciprocal huge
    // or infinite, which the next test turns away before the cast.
    const double reciprocal = std::round(1 / seconds);
    if (!std::isfinite(reciprocal) || reciprocal >= 9.2e18)
        return std::nullopt;
    return QStringLiteral("1/") + QString::number(qint64(reciprocal));
}

// F-number 2.8, time 0.004 and ISO 200 give "f/2.8 · 1/250 · ISO 200". Parts are gathered in a
// list first, so one that is missing takes its dot with it.
std::optional<QString> exposure(const QVariantMap& exif)
{
    QStringList parts;
    if (const auto f = numberValue(exif, ImageProperty::exifFNumber); f && *f > 0)
        if (const auto text = shortNumber(*f))
            parts << QStringLiteral("f/") + *text;
    if (const auto t = numberValue(exif, ImageProperty::exifExposureTime); t && *t > 0)
        if (const auto text = exposureTime(*t))
            parts << *text;
    const QVariant iso = exif.value(ImageProperty::exifISOSpeedRatings);
    if (iso.typeId() == QMetaType::QVariantList && !iso.toList().isEmpty()) {
        const QVariant first = iso.toList().first();
        // Only the first entry is used, and only as a positive signed whole number; otherwise the
        // ISO part is left out and the others stay.
        if ((first.typeId() == QMetaType::LongLong || first.typeId() == QMetaType::Int) && first.toLongLong() > 0)
            parts << QStringLiteral("ISO ") + QString::number(first.toLongLong());
    }
    if (parts.isEmpty())
        return std::nullopt;
    return parts.join(QStringLiteral(" · "));
}

// The text is not trimmed, so one made of spaces counts as present.
bool hasText(const QVariant& value)
{
    return value.typeId() == QMetaType::QString && !value.toString().isEmpty();
}

// A list of texts whose first entry is not empty.
bool hasByline(const QVariant& value)
{
    // A QStringList in a QVariant has a type of its own, so both are let through; toList then
    // gives one form for the test of the entries.
    if (value.typeId() != QMetaType::QVariantList && value.typeId() != QMetaType::QStringList)
        return false;
    const QVariantList list = value.toList();
    for (const QVariant& entry : list)
        if (entry.typeId() != QMetaType::QString)
            return false;
    return !list.isEmpty() && !list.first().toString().isEmpty();
}

QString withoutExtension(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // Above zero covers two cases: no dot at all (-1) and a name that starts with its only dot,
    // such as ".logo", which stays whole. "a.b.png" gives "a.b".
    return dot > 0 ? name.left(dot) : name;
}

}

Watermark::TokenValues Watermark::tokenValues(const QVariantMap& properties, const QString& fileName,
    const std::optional<BatchPlace>& place, const QDateTime& now)
{
    const QVariantMap exif = subDictionary(properties, ImageProperty::exifDictionary);
    const QVariantMap tiff = subDictionary(properties, ImageProperty::tiffDictionary);
    const QLocale posix = QLocale::c();

    TokenValues values;
    const std::optional<QDateTime> date = pictureDate(exif, tiff);
    values.insert(Token::year, posix.toString(date.value_or(now), QStringLiteral("yyyy")));
    if (date)
        values.insert(Token::date, posix.toString(*date, QStringLiteral("d MMM yyyy")));
    if (const auto name = camera(tiff))
        values.insert(Token::camera, *name);
    if (const QString lens = textValue(exif, ImageProperty::exifLensModel).value_or(QString()).trimmed(); !lens.isEmpty())
        values.insert(Token::lens, lens);
    if (const auto text = exposure(exif))
        values.insert(Token::exposure, *text);
    // Taken as given: this overload strips no extension, the one that reads a path does.
    values.insert(Token::file, fileName);
    // Index 2 in a batch of 10 gives "3 of 10". Widening before the addition keeps the largest int
    // from overflowing.
    if (place && place->count > 0)
        values.insert(Token::counter, QString::number(qint64(place->index) + 1) + QStringLiteral(" of ") + QString::number(place->count));
    return values;
}

Watermark::TokenValues Watermark::tokenValues(const QString& path, const std::optional<BatchPlace>& place, const QDateTime& now)
{
    QVariantMap properties;
    // When the file does not open, the map stays empty: the year then comes from now, and date,
    // camera, lens and exposure are left out.
    if (const std::optional<ImageSource> source = ImageSource::open(path))
        properties = source->properties(0).value_or(QVariantMap());
    return tokenValues(properties, withoutExtension(QFileInfo(path).fileName()), place, now);
}

// Each match covers a token together with the spaces and the one separator before it, so both can
// be kept or dropped in one replacement. In "© {Year} · {Lens}" the matches are " {Year}" and " ·
// {Lens}"; with 2024 and no lens the second goes and the first becomes " 2024".
QString Watermark::fillTokens(const QString& text, const TokenValues& values)
{
    // Made for each call: pipeline jobs fill texts on several threads at once.
    const QRegularExpression tokenPattern(QStringLiteral(R"(\s*[·•|\-–—]?\s*\{(\w+)\})"),
        QRegularExpression::UseUnicodePropertiesOption);
    // Needed when the first token has no value: "{Camera} · {Year}" without a camera leaves " ·
    // 2024", and the dot has to go as well.
    const QRegularExpression leadingSeparator(QStringLiteral(R"(^\s*[·•|\-–—]\s*)"),
        QRegularExpression::UseUnicodePropertiesOption);

    // All matches are collected before the text changes, so a value that looks like a token
    // itself, such as a file named "{Year}", is not filled in turn.
    QList<QRegularExpressionMatch> matches;
    for (auto it = tokenPattern.globalMatch(text); it.hasNext();)
        matches << it.next();

    QString filled = text;
    // From the last match to the first, so that earlier ranges stay where they were found.
    for (auto match = matches.crbegin(); match != matches.crend(); ++match) {
        // A word in braces that names no token stays in the text as written, separator included.
        const std::optional<Token> token = fromStoredName<Token>(match->captured(1));
        if (!token)
            continue;
        // An absent token gives an empty string here, so it ends like a value made only of spaces:
        // with an empty replacement.
        const QString value = values.value(*token).trimmed();
        QString replacement;
        if (!value.isEmpty()) {
            // Starts from the whole match and swaps only the placeholder, which keeps the
            // separator and spacing before it.
            replacement = match->captured(0);
            replacement.replace(placeholder(*token), value);
        }
        filled.replace(match->capturedStart(0), match->capturedLength(0), replacement);
    }
    // Runs on every text, with or without tokens: "- Studio" becomes "Studio".
    filled.remove(leadingSeparator);
    return filled.trimmed();
}

QVariantMap Watermark::addingCopyright(const QVariantMap& properties, const QString& filledText, const QString& artist) const
{
    if (kind != Kind::text || !writesMetadata)
        return properties;
    const QString copyright = filledText.trimmed();
    if (copyright.isEmpty())
        return properties;

    QVariantMap tiff = subDictionary(properties, ImageProperty::tiffDictionary);
    QVariantMap iptc = subDictionary(properties, ImageProperty::iptcDictionary);
    tiff.insert(ImageProperty::tiffCopyright, copyright);
    iptc.insert(ImageProperty::iptcCopyrightNotice, copyright);

    // An artist already recorded in the picture stays.
    if (const QString name = artist.trimmed(); !name.isEmpty()) {
        if (!hasText(tiff.value(ImageProperty::tiffArtist)))
            tiff.insert(ImageProperty::tiffArtist, name);
        // Judged apart from the TIFF artist: a picture that names its artist only there still gets
        // the given name as byline. The byline is a list, hence the single name wrapped in one.
        if (!hasByline(iptc.value(ImageProperty::iptcByline)))
            iptc.insert(ImageProperty::iptcByline, QVariantList{name});
    }

    QVariantMap result = properties;
    // The two dictionaries were changed as copies and take effect only once put back; the other
    // entries pass through as they were.
    result.insert(ImageProperty::tiffDictionary, tiff);
    result.insert(ImageProperty::iptcDictionary, iptc);
    return result;
}
