/*
 * Checks the watermark record on its own, without drawing: reading it from JSON, writing it back,
 * comparing two records, and the small helpers that turn, place and name a mark. Reading is
 * lenient about absent or null keys, which take the record's defaults, and strict about wrong
 * types and unknown names, which fail the whole read. Numbers outside the drawable range are
 * pulled to its ends instead of failing. Starters are a second set of defaults, one per kind, and
 * the tests keep them apart from what reading an incomplete record gives.
 */
#include "BrevixCore/Json/JsonReader.h"
#include "BrevixCore/Watermark/Watermark.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using nlohmann::json;
using Kind = Watermark::Kind;
using Position = Watermark::Position;

TEST(Watermark, EmptyObjectReadsTheRecordDefaults)
{
    // The result is an optional, so a failed read stops the test here before the reference below
    // is taken.
    const std::optional<Watermark> read = Watermark::fromJson(json::object());
    ASSERT_TRUE(read);
    const Watermark& m = *read;
    EXPECT_EQ(m.kind, Kind::text);
    EXPECT_EQ(m.text, QStringLiteral("© Your name"));
    EXPECT_EQ(m.imageType, QStringLiteral("public.png"));
    EXPECT_EQ(m.position, Position::bottomRight);
    EXPECT_EQ(m.angle, -30);
    EXPECT_EQ(m.spacing, 2);
    EXPECT_EQ(m.widthShare, 0.18);
    EXPECT_EQ(m.opacity, 0.7);
    EXPECT_EQ(m.inset, 0.035);
    EXPECT_EQ(m.ink, Watermark::Ink::automatic);
    EXPECT_TRUE(m.shadow && m.writesMetadata && m.dropsWhiteBackground);
    EXPECT_EQ(m.qrCentre, Watermark::QRCentre::initials);
    EXPECT_FALSE(m.isAcross);
    EXPECT_FALSE(m.image);
    EXPECT_FALSE(m.libraryID);
    EXPECT_TRUE(m.font.isEmpty() && m.imageName.isEmpty() && m.address.isEmpty() && m.initialsFont.isEmpty());
    // The checks above fix the values one by one. This one ties the reader's fallbacks to a
    // default-built record, so a field changed in one place and not the other shows up even if it
    // isn't listed.
    EXPECT_EQ(m, Watermark());
}

TEST(Watermark, ReadQrDiffersFromTheQrStarter)
{
    // Naming a kind must not pull in that kind's starter. The share stays at 0.18 here, while the
    // QR starter below has 0.12, so a reader that began from the starter would change how an
    // incomplete record looks.
    const Watermark read = *Watermark::fromJson(json::parse(R"({"kind": "qr"})"));
    EXPECT_EQ(read.kind, Kind::qr);
    EXPECT_EQ(read.widthShare, 0.18);
    EXPECT_EQ(read.opacity, 0.7);
    EXPECT_TRUE(read.initialsFont.isEmpty());

    const Watermark qr = Watermark::starter(Kind::qr);
    EXPECT_EQ(qr.widthShare, 0.12);
    EXPECT_EQ(qr.opacity, 1.0);
    EXPECT_EQ(qr.initialsFont, QStringLiteral("Didot-Bold"));
    EXPECT_EQ(qr.text, QStringLiteral("© Your name"));
    // The text starter is the one that begins with empty text; the image and QR starters keep the
    // record's default wording.
    EXPECT_TRUE(Watermark::starter(Kind::text).text.isEmpty());
    EXPECT_EQ(Watermark::starter(Kind::image).text, QStringLiteral("© Your name"));
}

TEST(Watermark, NullsTakeDefaultsAndBadValuesFailTheRecord)
{
    // A null counts as an absent key, so text and both flags fall back to their defaults, and an
    // unknown key such as "other" is ignored.
    const Watermark m = *Watermark::fromJson(json::parse(R"({"text": null, "dropsWhiteBackground": null, "isAcross": null, "other": 1})"));
    EXPECT_EQ(m.text, QStringLiteral("© Your name"));
    EXPECT_TRUE(m.dropsWhiteBackground);
    EXPECT_FALSE(m.isAcross);

    // Each entry breaks one rule: an unknown name for ink, kind or position, text where a number
    // or flag belongs, a fraction for the whole-number turn, image data or an id that can't be
    // decoded, or a root that isn't an object. One bad value is enough to lose the whole record.
    const char* failing[] = {
        R"({"ink": "black"})", R"({"angle": "-30"})", R"({"kind": "logo"})", R"({"position": "bottom"})",
        R"({"turn": 1.5})",    R"({"image": 5})",      R"({"image": "***"})", R"({"libraryID": "row-1"})",
        R"({"shadow": "yes"})", R"([])",
    };
    for (const char* text : failing)
        EXPECT_FALSE(Watermark::fromJson(json::parse(text))) << text;
}

// A record from a file cannot ask for a drawing that takes minutes: a repeat width share of
// 0.0003 would place tens of millions of marks on a photograph.
TEST(Watermark, ReadingHoldsCostlyNumbersToWhatCanBeDrawn)
{
    struct Case
    {
        const char* json;
        double widthShare;
        double spacing;
    };
    // The width share is held to 0.01 to 1 and the spacing to 1 to 4. So 0.0003 and -2 both read
    // as 0.01, 40 reads as 1, and the last row, already in range, comes back unchanged.
    const Case cases[] = {
        {R"({"widthShare": 0.0003, "spacing": 0.001})", 0.01, 1.0},
        {R"({"widthShare": -2, "spacing": -1e308})", 0.01, 1.0},
        {R"({"widthShare": 40, "spacing": 1e308})", 1.0, 4.0},
        {R"({"widthShare": 0.25, "spacing": 2.5})", 0.25, 2.5},
    };
    for (const Case& c : cases) {
        const Watermark m = *Watermark::fromJson(json::parse(c.json));
        EXPECT_EQ(m.widthShare, c.widthShare) << c.json;
        EXPECT_EQ(m.spacing, c.spacing) << c.json;
    }
}

TEST(Watermark, JsonRoundTrip)
{
    Watermark plain = Watermark::starter(Kind::text);
    const json written = plain.toJson();
    EXPECT_FALSE(written.contains("image"));
    EXPECT_FALSE(written.contains("libraryID"));
    // The count covers every key except the two optional ones, which are left out when unset. A
    // new field changes this number and the 26 below.
    EXPECT_EQ(written.size(), 24u);
    EXPECT_EQ(written["ink"], "auto");
    // Comparing an optional with a plain record is false when the read failed, so this covers
    // success and equality together.
    EXPECT_EQ(Watermark::fromJson(written), plain);

    Watermark full;
    full.kind = Kind::image;
    // The length is given because the bytes hold a zero at index 8. Without it the array would end
    // there and the last two bytes would never be tested.
    full.image = QByteArray("\x89PNG\r\n\x1a\n\0\xff", 10);
    full.imageName = QStringLiteral("brand.final.png");
    full.position = Position::topCentre;
    full.isAcross = true;
    full.pattern = Watermark::Pattern::band;
    full.turn = 270;
    full.ink = Watermark::Ink::dark;
    full.qrShape = Watermark::QRShape::dots;
    full.qrCentre = Watermark::QRCentre::none;
    full.angle = 12.25;
    full.libraryID = QUuid::createUuid();
    const json fullJson = full.toJson();
    EXPECT_EQ(fullJson.size(), 26u);
    EXPECT_EQ(Watermark::fromJson(fullJson), full);
    // Empty image data is still an image, and still written.
    full.image = QByteArray();
    EXPECT_EQ(Watermark::fromJson(full.toJson()), full);
}

// Full equality includes the library id, while sameDesign ignores it and still sees a change in a
// visible setting such as opacity.
TEST(Watermark, EqualityAndSameDesign)
{
    Watermark a = Watermark::starter(Kind::text);
    Watermark b = a;
    b.libraryID = QUuid::createUuid();
    EXPECT_NE(a, b);
    EXPECT_TRUE(Watermark::sameDesign(a, b));
    b.opacity = 0.5;
    EXPECT_FALSE(Watermark::sameDesign(a, b));
}

// Each kind looks at its own content: text and address count as blank when they hold nothing but
// white space, but an image counts as soon as data is present, even with zero bytes.
TEST(Watermark, IsBlank)
{
    Watermark text = Watermark::starter(Kind::text);
    EXPECT_TRUE(text.isBlank());
    text.text = QStringLiteral(" \n\t ");
    EXPECT_TRUE(text.isBlank());
    text.text = QStringLiteral(" © ");
    EXPECT_FALSE(text.isBlank());

    Watermark image = Watermark::starter(Kind::image);
    EXPECT_TRUE(image.isBlank());
    image.image = QByteArray(); // present though empty
    EXPECT_FALSE(image.isBlank());

    Watermark qr = Watermark::starter(Kind::qr);
    qr.address = QStringLiteral("  \n");
    EXPECT_TRUE(qr.isBlank());
    qr.address = QStringLiteral("example.com");
    EXPECT_FALSE(qr.isBlank());
}

TEST(Watermark, RotateStaysWithinAFullTurn)
{
    // The sum has to be made in a type wider than int: twice the largest int overflows, though its
    // remainder is 254. A negative remainder needs 360 added, as -129 becomes 231, but -360 must
    // give 0 and not 360.
    const std::tuple<int, int, int> cases[] = {
        {0, -90, 270}, {0, 450, 90}, {270, 90, 0}, {359, 1, 0}, {10, -370, 0},
        {std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), int((2 * qint64(std::numeric_limits<int>::max())) % 360)},
        {std::numeric_limits<int>::min(), -1, int(((qint64(std::numeric_limits<int>::min()) - 1) % 360) + 360)},
    };
    for (const auto& [turn, degrees, expected] : cases) {
        Watermark m;
        m.turn = turn;
        m.rotate(degrees);
        EXPECT_EQ(m.turn, expected) << turn << " + " << degrees;
        EXPECT_GE(m.turn, 0);
        EXPECT_LT(m.turn, 360);
    }
}

// The unit square is cut into thirds with y growing downwards. Points exactly on 1/3 and 2/3
// belong to the middle cell, and points outside the square go to the nearest edge cell, so (-1, 5)
// is bottom left.
TEST(Watermark, PositionFromUnitPoint)
{
    EXPECT_EQ(Watermark::positionAt(0.5, 0.9), Position::bottomCentre);
    EXPECT_EQ(Watermark::positionAt(0.2, 0.2), Position::topLeft);
    EXPECT_EQ(Watermark::positionAt(1.0 / 3, 2.0 / 3), Position::centre);
    EXPECT_EQ(Watermark::positionAt(0.9, 0.5), Position::right);
    EXPECT_EQ(Watermark::positionAt(-1, 5), Position::bottomLeft);
}

TEST(Watermark, SuggestedNames)
{
    struct Case
    {
        Kind kind;
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {Kind::text, "  {Year} Studio  ", "Year Studio"},
        {Kind::text, "{File}", "File name"},
        {Kind::text, "© {Date} by {Camera}", "© Date taken by Camera"},
        {Kind::text, "", "Text watermark"},
        {Kind::image, "brand.final.png", "brand.final"},
        {Kind::image, "logo", "logo"},
        {Kind::image, " .png", "Logo"},
        {Kind::image, "", "Logo"},
        {Kind::qr, " https://www.example.com/shop ", "example.com"},
        {Kind::qr, "http://studio.example.org", "studio.example.org"},
        {Kind::qr, "example.com/page", "example.com/page"},
        {Kind::qr, "  not a url ", "not a url"},
        {Kind::qr, " \n", "Website QR"},
    };
    for (const Case& c : cases) {
        Watermark m = Watermark::starter(c.kind);
        const QString value = QString::fromUtf8(c.text);
        if (c.kind == Kind::text)
            m.text = value;
        else if (c.kind == Kind::image)
            m.imageName = value;
        else
            m.address = value;
        EXPECT_EQ(m.suggestedName(), QString::fromUtf8(c.expected)) << c.text;
    }
}

TEST(Watermark, TokensAndTypes)
{
    const auto tokens = allCases<Watermark::Token>();
    ASSERT_EQ(tokens.size(), 7u);
    EXPECT_EQ(placeholder(Watermark::Token::year), QStringLiteral("{Year}"));
    EXPECT_EQ(placeholder(Watermark::Token::counter), QStringLiteral("{Counter}"));
    EXPECT_EQ(title(Watermark::Token::date), QStringLiteral("Date taken"));
    EXPECT_EQ(title(Watermark::Token::lens), QStringLiteral("Lens"));

    EXPECT_EQ(Watermark::logoContentTypes().size(), 9);
    Watermark svg = Watermark::starter(Kind::image);
    svg.image = QByteArray("<svg/>");
    svg.imageType = QStringLiteral("public.svg-image");
    EXPECT_TRUE(svg.isVectorImage());
    EXPECT_FALSE(svg.hasBitmapImage());
    // The bytes are still SVG here. Changing the declared type alone is enough to make it count as
    // a bitmap.
    svg.imageType = QStringLiteral("public.png");
    EXPECT_TRUE(svg.hasBitmapImage());
    svg.kind = Kind::text;
    EXPECT_FALSE(svg.hasBitmapImage());

    // The declared type isn't enough for vector content: empty data fails. For SVG the tag is
    // found in either case and after an XML prolog, but only near the start, so 4096 spaces before
    // it hide it.
    EXPECT_TRUE(Watermark::isVectorContent("%PDF-1.7", QStringLiteral("com.adobe.pdf")));
    EXPECT_FALSE(Watermark::isVectorContent("", QStringLiteral("com.adobe.pdf")));
    EXPECT_TRUE(Watermark::isVectorContent("<?xml?>\n<SVG xmlns=''>", QStringLiteral("public.svg-image")));
    EXPECT_FALSE(Watermark::isVectorContent(QByteArray(4096, ' ') + "<svg>", QStringLiteral("public.svg-image")));
}

} // namespace
