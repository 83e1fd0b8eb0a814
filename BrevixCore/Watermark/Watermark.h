#pragma once

// One watermark: a text, logo (image) or QR code mark, drawn once at one of nine places or, for
// text and logo marks, laid across the picture in a pattern. The same value travels in the
// compression settings, a picture's own settings, the saved-watermark library and the editor,
// all in the one JSON form below. Drawing, tokens filling and logo loading live elsewhere.
//
// The record clamps and validates nothing: out-of-range numbers are kept as stored, and the
// drawing applies its own limits.

#include "BrevixCore/Json/StoredNames.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QHashFunctions>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariantMap>

#include <nlohmann/json_fwd.hpp>

#include <optional>

struct Watermark
{
    enum class Kind { text, image, qr };
    // Rows top, middle, bottom; columns left, centre, right.
    enum class Position { topLeft, topCentre, topRight, left, centre, right, bottomLeft, bottomCentre, bottomRight };
    enum class Ink {
        automatic, // "auto": resolved from the picture (a C++ keyword cannot name a case)
        white,
        dark,
    };
    enum class Pattern { repeat, lattice, band };
    enum class QRShape { square, rounded, dots };
    enum class QRCentre { none, initials };

    // A placeholder in a text mark, written "{Year}"; never stored.
    enum class Token { year, date, camera, lens, exposure, file, counter };

    // A picture's place in its batch, for the counter token.
    struct BatchPlace
    {
        int index = 0; // from 0
        int count = 0;
        bool operator==(const BatchPlace&) const = default;
    };

    struct Range
    {
        double lower;
        double upper;
    };

    // The editor's slider ranges and the drawing's fixed values.
    static constexpr Range widthShareRange{0.04, 0.4};
    static constexpr Range opacityRange{0.1, 1.0};
    static constexpr Range insetRange{0, 0.12};
    static constexpr double insetStep = 0.005;
    static constexpr Range angleRange{-45, 45};
    static constexpr Range spacingRange{1, 4};
    static constexpr double spacingStep = 0.25;
    static constexpr double defaultInset = 0.035;
    // What a stored record's width share is held to when read: a repeated mark narrower than a
    // hundredth of the picture is drawn hundreds of thousands of times (seconds per picture, more
    // as it shrinks), and one wider than the picture only costs memory.
    static constexpr Range drawableWidthShareRange{0.01, 1.0};
    static constexpr int logoMaxWidth = 2400;
    static constexpr int minimumMarkWidth = 120;
    static QString defaultFontName() { return QStringLiteral("HelveticaNeue-Medium"); }
    static QString initialsFontName() { return QStringLiteral("Didot-Bold"); }

    // The fields in declaration order, holding the defaults a record read from JSON takes for a
    // missing key (a new mark starts from starter() instead).
    Kind kind = Kind::text;
    QString text = QStringLiteral("© Your name");
    QString font; // empty: defaultFontName()
    std::optional<QByteArray> image; // PNG bytes for bitmap logos, the file's bytes for SVG and PDF
    QString imageName;
    QString imageType = QStringLiteral("public.png");
    bool dropsWhiteBackground = true;
    Position position = Position::bottomRight;
    bool isAcross = false;
    Pattern pattern = Pattern::repeat;
    double angle = -30;
    double spacing = 2.0;
    int turn = 0; // whole degrees
    double widthShare = 0.18;
    double opacity = 0.7;
    double inset = defaultInset;
    Ink ink = Ink::automatic;
    bool shadow = true;
    bool writesMetadata = true;
    QString address;
    QString label;
    QRShape qrShape = QRShape::square;
    QRCentre qrCentre = QRCentre::initials;
    QString initials;
    QString initialsFont; // empty: initialsFontName()
    std::optional<QUuid> libraryID;

    bool operator==(const Watermark&) const = default;

    // The mark a new watermark of the kind begins with.
    static Watermark starter(Kind kind);
    // Equal once both library links are dropped.
    static bool sameDesign(const Watermark& a, const Watermark& b);
    // The place whose third of the picture holds a point in unit coordinates (origin top left);
    // exactly 1/3 and 2/3 fall into the middle third.
    static Position positionAt(double unitX, double unitY);

    // Nothing to draw: a text mark whose trimmed text is empty, an image mark without image data
    // (empty data counts as present), a QR mark whose trimmed address is empty.
    bool isBlank() const;
    bool isVectorImage() const;
    bool hasBitmapImage() const;
    // A name for a library row made from the mark.
    QString suggestedName() const;
    // Turns the single mark; the result is always within 0…359, whatever `turn` held.
    void rotate(int degrees);

    // The file types the logo chooser offers, and the vector ones among them.
    static QStringList logoContentTypes();
    static QStringList vectorContentTypes();
    // Whether logo bytes hold the vector content the type promises: "%PDF" at the start of a
    // PDF, "<svg" in any letter case within the first 4096 bytes of anything else.
    static bool isVectorContent(const QByteArray& bytes, const QString& type);

    // A logo file read for a mark: the bytes for `image`, the name for `imageName`, the type for
    // `imageType`.
    struct Logo
    {
        QByteArray data;
        QString name;
        QString type;
    };
    // SVG and PDF files are kept as their own bytes when they hold what their name promises;
    // any other picture is decoded, brought down to logoMaxWidth and stored as PNG. None when the
    // file is not usable as a logo.
    static std::optional<Logo> loadLogo(const QString& path);

    // Token values of one picture: `year` and `file` are always present, every other token only
    // when a value was found. Made from the picture's property dictionary (ImageProperties.h),
    // its file name, its place in the batch and the current time (for `year` without a date).
    using TokenValues = QHash<Token, QString>;
    static TokenValues tokenValues(const QVariantMap& properties, const QString& fileName,
        const std::optional<BatchPlace>& place, const QDateTime& now);
    // The same read from a picture file (empty properties when it cannot be read); the file name
    // is the last path component without its extension.
    static TokenValues tokenValues(const QString& path, const std::optional<BatchPlace>& place, const QDateTime& now);
    // The text with its tokens filled; a token without a value takes the separator before it
    // along ("© {Year} · {Lens}" without a lens gives "© 2024").
    static QString fillTokens(const QString& text, const TokenValues& values);
    // The properties with the filled text as TIFF copyright and IPTC copyright notice, and the
    // artist's name where the picture names none; unchanged unless this is a text mark that
    // writes metadata and the text is not empty.
    QVariantMap addingCopyright(const QVariantMap& properties, const QString& filledText, const QString& artist) const;

    // Every key but "image" and "libraryID" is always written; those two only when present.
    nlohmann::json toJson() const;
    static std::optional<Watermark> fromJson(const nlohmann::json& value);
};

// "{Year}"
QString placeholder(Watermark::Token token);
// "Date taken"
QString title(Watermark::Token token);

inline size_t qHash(Watermark::Token token, size_t seed = 0)
{
    return qHash(int(token), seed);
}

template<>
struct StoredNames<Watermark::Kind>
{
    static constexpr std::array table{
        std::pair{Watermark::Kind::text, std::string_view("text")},
        std::pair{Watermark::Kind::image, std::string_view("image")},
        std::pair{Watermark::Kind::qr, std::string_view("qr")},
    };
};

template<>
struct StoredNames<Watermark::Position>
{
    static constexpr std::array table{
        std::pair{Watermark::Position::topLeft, std::string_view("topLeft")},
        std::pair{Watermark::Position::topCentre, std::string_view("topCentre")},
        std::pair{Watermark::Position::topRight, std::string_view("topRight")},
        std::pair{Watermark::Position::left, std::string_view("left")},
        std::pair{Watermark::Position::centre, std::string_view("centre")},
        std::pair{Watermark::Position::right, std::string_view("right")},
        std::pair{Watermark::Position::bottomLeft, std::string_view("bottomLeft")},
        std::pair{Watermark::Position::bottomCentre, std::string_view("bottomCentre")},
        std::pair{Watermark::Position::bottomRight, std::string_view("bottomRight")},
    };
};

template<>
struct StoredNames<Watermark::Ink>
{
    static constexpr std::array table{
        std::pair{Watermark::Ink::automatic, std::string_view("auto")},
        std::pair{Watermark::Ink::white, std::string_view("white")},
        std::pair{Watermark::Ink::dark, std::string_view("dark")},
    };
};

template<>
struct StoredNames<Watermark::Pattern>
{
    static constexpr std::array table{
        std::pair{Watermark::Pattern::repeat, std::string_view("repeat")},
        std::pair{Watermark::Pattern::lattice, std::string_view("lattice")},
        std::pair{Watermark::Pattern::band, std::string_view("band")},
    };
};

template<>
struct StoredNames<Watermark::QRShape>
{
    static constexpr std::array table{
        std::pair{Watermark::QRShape::square, std::string_view("square")},
        std::pair{Watermark::QRShape::rounded, std::string_view("rounded")},
        std::pair{Watermark::QRShape::dots, std::string_view("dots")},
    };
};

template<>
struct StoredNames<Watermark::QRCentre>
{
    static constexpr std::array table{
        std::pair{Watermark::QRCentre::none, std::string_view("none")},
        std::pair{Watermark::QRCentre::initials, std::string_view("initials")},
    };
};

// Tokens are never stored; the table gives their raw values ("Year", "Date", ...) and order.
template<>
struct StoredNames<Watermark::Token>
{
    static constexpr std::array table{
        std::pair{Watermark::Token::year, std::string_view("Year")},
        std::pair{Watermark::Token::date, std::string_view("Date")},
        std::pair{Watermark::Token::camera, std::string_view("Camera")},
        std::pair{Watermark::Token::lens, std::string_view("Lens")},
        std::pair{Watermark::Token::exposure, std::string_view("Exposure")},
        std::pair{Watermark::Token::file, std::string_view("File")},
        std::pair{Watermark::Token::counter, std::string_view("Counter")},
    };
};
