/*
 * Holds the rules a watermark applies to its own data: starting values, comparison, blankness,
 * suggested names, turning and the accepted logo types. The kind decides which fields count, so
 * several methods switch on it and look only at that kind's content. Tokens are shown through
 * their placeholder and title, and the two vector type names are shared by the type list and the
 * content check.
 */
#include "BrevixCore/Watermark/Watermark.h"

#include "BrevixCore/Json/JsonReader.h"
#include "Platform/Types/UniformType.h"

#include <QUrl>

namespace {

const QString svgType = QStringLiteral("public.svg-image");
const QString pdfType = QStringLiteral("com.adobe.pdf");

QString withoutPathExtension(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // Only the last extension goes, so "logo.v2.png" becomes "logo.v2"; a leading dot is no
    // extension and ".logo" stays whole.
    return dot > 0 ? name.left(dot) : name;
}

} // namespace

QString placeholder(Watermark::Token token)
{
    return QLatin1Char('{') + storedNameText(token) + QLatin1Char('}');
}

QString title(Watermark::Token token)
{
    switch (token) {
    case Watermark::Token::date: return QStringLiteral("Date taken");
    case Watermark::Token::file: return QStringLiteral("File name");
    default: return storedNameText(token);
    }
}

Watermark Watermark::starter(Kind kind)
{
    Watermark mark;
    mark.kind = kind;
    if (kind == Kind::text)
        mark.text.clear();
    if (kind == Kind::qr) {
        mark.widthShare = 0.12;
        mark.opacity = 1.0;
        mark.initialsFont = initialsFontName();
    }
    return mark;
}

bool Watermark::sameDesign(const Watermark& a, const Watermark& b)
{
    // Works on copies with the link cleared, so a mark equals its library row's design whichever
    // row either is linked to.
    Watermark unlinkedA = a, unlinkedB = b;
    unlinkedA.libraryID.reset();
    unlinkedB.libraryID.reset();
    return unlinkedA == unlinkedB;
}

Watermark::Position Watermark::positionAt(double unitX, double unitY)
{
    // Values exactly on a third fall in the middle. The point (0.9, 0.1) has column 2 and row 0,
    // giving position 2, so the enumerators must run row by row from the top left.
    const int column = unitX < 1.0 / 3 ? 0 : (unitX > 2.0 / 3 ? 2 : 1);
    const int row = unitY < 1.0 / 3 ? 0 : (unitY > 2.0 / 3 ? 2 : 1);
    return Position(row * 3 + column);
}

bool Watermark::isBlank() const
{
    switch (kind) {
    case Kind::text: return text.trimmed().isEmpty();
    case Kind::image: return !image.has_value();
    case Kind::qr: return address.trimmed().isEmpty();
    }
    return true;
}

bool Watermark::isVectorImage() const
{
    // Looks at the type alone, even when no image is set, which is why hasBitmapImage also checks
    // the kind and the image.
    return vectorContentTypes().contains(imageType);
}

bool Watermark::hasBitmapImage() const
{
    return kind == Kind::image && image && !isVectorImage();
}

QString Watermark::suggestedName() const
{
    switch (kind) {
    case Kind::text: {
        QString name = text;
        // Tokens become readable titles, not values, because no picture is at hand here.
        for (Token token : allCases<Token>())
            name.replace(placeholder(token), title(token));
        name = name.trimmed();
        return name.isEmpty() ? QStringLiteral("Text watermark") : name;
    }
    case Kind::image: {
        const QString name = withoutPathExtension(imageName).trimmed();
        return name.isEmpty() ? QStringLiteral("Logo") : name;
    }
    case Kind::qr: {
        const QString trimmed = address.trimmed();
        // An address typed without a scheme parses as a path and has no host, so the trimmed text
        // itself becomes the name.
        const QUrl url(trimmed, QUrl::StrictMode);
        const QString host = url.isValid() ? url.host() : QString();
        if (!host.isEmpty())
            return host.startsWith(QStringLiteral("www.")) ? host.mid(4) : host;
        return trimmed.isEmpty() ? QStringLiteral("Website QR") : trimmed;
    }
    }
    return {};
}

void Watermark::rotate(int degrees)
{
    // 64-bit so that a stored turn near the integer limits cannot overflow.
    const qint64 sum = (qint64(turn) + degrees) % 360;
    // The remainder takes the sign of the sum, so negatives are lifted into 0 to 359: 270 plus 180
    // gives 90, and 0 minus 90 gives 270.
    turn = int(sum < 0 ? sum + 360 : sum);
}

QStringList Watermark::logoContentTypes()
{
    // The last two are newer types; where the type table lacks one, any image stands in its slot.
    const auto knownOrImage = [](const QString& type) { return UniformType::exists(type) ? type : UniformType::image; };
    return {svgType, pdfType, QStringLiteral("public.png"), QStringLiteral("public.heic"),
            QStringLiteral("public.jpeg"), QStringLiteral("public.tiff"), QStringLiteral("org.webmproject.webp"),
            knownOrImage(QStringLiteral("public.avif")), knownOrImage(QStringLiteral("public.jpeg-xl"))};
}

QStringList Watermark::vectorContentTypes()
{
    return {svgType, pdfType};
}

bool Watermark::isVectorContent(const QByteArray& bytes, const QString& type)
{
    // The PDF signature must be the very first bytes, in this letter case.
    if (type == pdfType)
        return bytes.startsWith("%PDF");
    // Every other type is tested as SVG. The tag may follow an XML declaration or comments, so it
    // is sought in any letter case within the first 4096 bytes.
    return bytes.left(4096).toLower().contains("<svg");
}
