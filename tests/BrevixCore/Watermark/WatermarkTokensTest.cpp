#include "BrevixCore/Watermark/Watermark.h"

#include "Platform/ImageIO/ImageProperties.h"
#include "support/PictureFixtures.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>

namespace {

using Token = Watermark::Token;

// A fixed time makes the fallback year 2026 on whatever day the tests run.
const QDateTime now(QDate(2026, 5, 1), QTime(12, 0));

// An empty map is left out altogether, so a test that passes {} covers a picture without that
// dictionary, not one with an empty dictionary.
QVariantMap withDictionaries(const QVariantMap& exif, const QVariantMap& tiff = {})
{
    QVariantMap properties;
    if (!exif.isEmpty())
        properties.insert(ImageProperty::exifDictionary, exif);
    if (!tiff.isEmpty())
        properties.insert(ImageProperty::tiffDictionary, tiff);
    return properties;
}

// Every value but the metadata and the batch place is fixed here, so the file token is IMG_1 and
// the clock is the constant above.
Watermark::TokenValues valuesOf(const QVariantMap& exif, const QVariantMap& tiff = {},
    std::optional<Watermark::BatchPlace> place = std::nullopt)
{
    return Watermark::tokenValues(withDictionaries(exif, tiff), QStringLiteral("IMG_1"), place, now);
}

TEST(WatermarkTokens, DatesFromExifThenTiff)
{
    // Exif writes dates with colons between year, month and day. The shown date drops the leading
    // zero of the day, so 03:07 becomes "7 Mar".
    const auto exifDate = valuesOf({{ImageProperty::exifDateTimeOriginal, QStringLiteral("2024:03:07 14:05:09")}});
    EXPECT_EQ(exifDate.value(Token::year), QStringLiteral("2024"));
    EXPECT_EQ(exifDate.value(Token::date), QStringLiteral("7 Mar 2024"));

    const auto tiffDate = valuesOf({}, {{ImageProperty::tiffDateTime, QStringLiteral("2019:12:31 23:59:59")}});
    EXPECT_EQ(tiffDate.value(Token::date), QStringLiteral("31 Dec 2019"));

    // An Exif date that does not read is not replaced by the TIFF one.
    const auto unreadable = valuesOf({{ImageProperty::exifDateTimeOriginal, QStringLiteral("0000:00:00 00:00:00")}},
        {{ImageProperty::tiffDateTime, QStringLiteral("2019:12:31 23:59:59")}});
    // The Exif entry wins by being present, even when its text is no date. The date token is then
    // missing, while the year still falls back to the current one.
    EXPECT_FALSE(unreadable.contains(Token::date));
    EXPECT_EQ(unreadable.value(Token::year), QStringLiteral("2026"));

    const auto none = valuesOf({});
    EXPECT_EQ(none.value(Token::year), QStringLiteral("2026"));
    EXPECT_EQ(none.value(Token::file), QStringLiteral("IMG_1"));
    EXPECT_EQ(none.size(), 2); // only year and file are always there
}

TEST(WatermarkTokens, CameraLensAndCounter)
{
    // The make goes in front of the model unless the model already starts with it, compared
    // without regard to case: "acme" and "ACME Z" give "ACME Z", not "acme ACME Z". Blank parts
    // drop out, and two blanks give no value.
    const struct {
        const char* make;
        const char* model;
        const char* camera; // nullptr: no value
    } cameras[] = {
        {"Acme", "Acme X1", "Acme X1"}, {"Acme", "X1", "Acme X1"}, {"", "X1", "X1"},
        {" Acme ", "", "Acme"},        {"", "", nullptr},          {"acme", "ACME Z", "ACME Z"},
    };
    for (const auto& c : cameras) {
        // Both keys are always inserted, so the empty strings test blank entries and not absent
        // ones.
        const auto values = valuesOf({}, {{ImageProperty::tiffMake, QString::fromUtf8(c.make)},
                                             {ImageProperty::tiffModel, QString::fromUtf8(c.model)}});
        if (c.camera)
            EXPECT_EQ(values.value(Token::camera), QString::fromUtf8(c.camera)) << c.make << "/" << c.model;
        else
            EXPECT_FALSE(values.contains(Token::camera));
    }

    EXPECT_EQ(valuesOf({{ImageProperty::exifLensModel, QStringLiteral(" RF 50mm ")}}).value(Token::lens), QStringLiteral("RF 50mm"));
    EXPECT_FALSE(valuesOf({{ImageProperty::exifLensModel, QStringLiteral("  ")}}).contains(Token::lens));
    // A number stored where text belongs is dropped, not turned into "42".
    EXPECT_FALSE(valuesOf({{ImageProperty::exifLensModel, 42}}).contains(Token::lens));

    // The place counts from zero and the text from one, so index 4 of 12 reads "5 of 12". A batch
    // of zero pictures gives no counter.
    EXPECT_EQ(valuesOf({}, {}, Watermark::BatchPlace{4, 12}).value(Token::counter), QStringLiteral("5 of 12"));
    EXPECT_FALSE(valuesOf({}, {}, Watermark::BatchPlace{0, 0}).contains(Token::counter));
    EXPECT_FALSE(valuesOf({}).contains(Token::counter));
}

TEST(WatermarkTokens, Exposure)
{
    const double inf = std::numeric_limits<double>::infinity();
    // Parts that can't be read are skipped and the rest are joined with a middle dot. Times under
    // a second are shown as a rounded reciprocal: 1 / 0.3 is 3.33, shown as 1/3. Longer times are
    // in seconds, and the first ISO of a list is used.
    const struct {
        QVariant fNumber, time, iso;
        const char* text; // nullptr: no value
    } cases[] = {
        {8.0, 0.3, QVariantList{qint64(200)}, "f/8 · 1/3 · ISO 200"},
        {2.8, {}, {}, "f/2.8"},
        {{}, 0.004, {}, "1/250"},
        {{}, 2.0, {}, "2s"},
        {{}, 1.5, {}, "1.5s"},
        {{}, {}, QVariantList{qint64(100), qint64(200)}, "ISO 100"},
        {0.0, -1.0, QVariantList{}, nullptr},
        {QStringLiteral("8"), {}, QVariantList{QStringLiteral("200")}, nullptr},
        // Far outside whole-number range: left out rather than written wrongly.
        {inf, 1e-300, {}, nullptr},
        {1e30, 0.5, {}, "1/2"},
    };
    for (const auto& c : cases) {
        QVariantMap exif;
        // An invalid variant means the key is absent. A stored 0.0 or -1.0 is valid, so it is
        // inserted and has to be rejected by the code under test.
        if (c.fNumber.isValid())
            exif.insert(ImageProperty::exifFNumber, c.fNumber);
        if (c.time.isValid())
            exif.insert(ImageProperty::exifExposureTime, c.time);
        if (c.iso.isValid())
            exif.insert(ImageProperty::exifISOSpeedRatings, c.iso);
        const auto values = valuesOf(exif);
        if (c.text)
            EXPECT_EQ(values.value(Token::exposure), QString::fromUtf8(c.text));
        else
            EXPECT_FALSE(values.contains(Token::exposure)) << qPrintable(values.value(Token::exposure));
    }
}

TEST(WatermarkTokens, FillTokens)
{
    // The file token is present with an empty value and must act like a missing one, so "A{File}B"
    // closes up to "AB".
    Watermark::TokenValues values{{Token::year, QStringLiteral("2024")}, {Token::file, QString()}};
    // A token without a value takes its separator with it, whether it stands first, last or in the
    // middle. Names must match exactly: {Foo} and {year} are no tokens and stay as typed. A value
    // of spaces counts as empty.
    const struct {
        const char* text;
        const char* camera;
        const char* lens;
        const char* filled;
    } cases[] = {
        {"© {Year} · {Camera} · {Lens}", nullptr, nullptr, "© 2024"},
        {"© {Year} · {Camera}", "Acme X1", nullptr, "© 2024 · Acme X1"},
        {"{Camera} | {Lens}", nullptr, "RF 50mm", "RF 50mm"},
        {"{Year}{Foo}", nullptr, nullptr, "2024{Foo}"},
        {"{year} Studio", nullptr, nullptr, "{year} Studio"},
        {"{Lens}", nullptr, nullptr, ""},
        {"  — {Lens} — Studio  ", nullptr, nullptr, "Studio"},
        {"{Camera} – {Year}", nullptr, nullptr, "2024"},
        {"A{File}B", nullptr, nullptr, "AB"},
        {"{Camera}", "  ", nullptr, ""},
    };
    for (const auto& c : cases) {
        // A fresh copy for each case keeps one case's camera or lens from filling the tokens of
        // the next.
        Watermark::TokenValues v = values;
        if (c.camera)
            v.insert(Token::camera, QString::fromUtf8(c.camera));
        if (c.lens)
            v.insert(Token::lens, QString::fromUtf8(c.lens));
        EXPECT_EQ(Watermark::fillTokens(QString::fromUtf8(c.text), v), QString::fromUtf8(c.filled)) << c.text;
    }
}

TEST(WatermarkTokens, TokenValuesFromAFile)
{
    PictureFixtures::Metadata m;
    m.make = QStringLiteral("Acme");
    m.model = QStringLiteral("X1");
    m.dateTimeOriginal = QStringLiteral("2024:03:07 14:05:09");
    const QByteArray file = PictureFixtures::withMetadata(PictureFixtures::jpeg(PictureFixtures::quadrants(32, 32)), m);
    QTemporaryDir dir;
    // The name has two dots so that the check below shows only the last suffix being removed.
    const QString path = PictureFixtures::write(dir.filePath(QStringLiteral("holiday.final.jpg")), file);
    ASSERT_FALSE(path.isEmpty());

    const auto values = Watermark::tokenValues(path, Watermark::BatchPlace{0, 3}, now);
    EXPECT_EQ(values.value(Token::file), QStringLiteral("holiday.final"));
    EXPECT_EQ(values.value(Token::camera), QStringLiteral("Acme X1"));
    EXPECT_EQ(values.value(Token::date), QStringLiteral("7 Mar 2024"));
    EXPECT_EQ(values.value(Token::counter), QStringLiteral("1 of 3"));

    // This file was never written. The read finds no metadata, but the year comes from the given
    // time and the name from the path, so both are still there.
    const auto missing = Watermark::tokenValues(dir.filePath(QStringLiteral("gone.jpg")), std::nullopt, now);
    EXPECT_EQ(missing.value(Token::year), QStringLiteral("2026"));
    EXPECT_EQ(missing.value(Token::file), QStringLiteral("gone"));
}

TEST(WatermarkTokens, CopyrightForTextMarksOnly)
{
    Watermark text = Watermark::starter(Watermark::Kind::text);
    const QVariantMap empty;
    // Both texts are trimmed and written twice, to the TIFF and the IPTC dictionary, which are
    // created when the properties have none. The IPTC byline is a list, so the artist goes in as
    // its one entry.
    const QVariantMap marked = text.addingCopyright(empty, QStringLiteral(" © 2024 Ann "), QStringLiteral(" Ann Example "));
    const QVariantMap tiff = marked.value(ImageProperty::tiffDictionary).toMap();
    const QVariantMap iptc = marked.value(ImageProperty::iptcDictionary).toMap();
    EXPECT_EQ(tiff.value(ImageProperty::tiffCopyright), QStringLiteral("© 2024 Ann"));
    EXPECT_EQ(iptc.value(ImageProperty::iptcCopyrightNotice), QStringLiteral("© 2024 Ann"));
    EXPECT_EQ(tiff.value(ImageProperty::tiffArtist), QStringLiteral("Ann Example"));
    EXPECT_EQ(iptc.value(ImageProperty::iptcByline).toList(), QVariantList{QStringLiteral("Ann Example")});

    // An artist already recorded stays; the copyright is replaced.
    QVariantMap named = withDictionaries({}, {{ImageProperty::tiffArtist, QStringLiteral("Bo")},
                                                 {ImageProperty::tiffCopyright, QStringLiteral("old")}});
    named.insert(ImageProperty::iptcDictionary, QVariantMap{{ImageProperty::iptcByline, QVariantList{QStringLiteral("Bo")}}});
    const QVariantMap kept = text.addingCopyright(named, QStringLiteral("new"), QStringLiteral("Ann"));
    EXPECT_EQ(kept.value(ImageProperty::tiffDictionary).toMap().value(ImageProperty::tiffArtist), QStringLiteral("Bo"));
    EXPECT_EQ(kept.value(ImageProperty::tiffDictionary).toMap().value(ImageProperty::tiffCopyright), QStringLiteral("new"));
    EXPECT_EQ(kept.value(ImageProperty::iptcDictionary).toMap().value(ImageProperty::iptcByline).toList(),
        QVariantList{QStringLiteral("Bo")});

    // An empty or wrongly typed artist is filled in.
    QVariantMap odd = withDictionaries({}, {{ImageProperty::tiffArtist, 5}});
    // A list holding one empty string has an entry but names nobody, so it must not block the
    // artist. The number stored as the TIFF artist above is treated the same way.
    odd.insert(ImageProperty::iptcDictionary, QVariantMap{{ImageProperty::iptcByline, QVariantList{QString()}}});
    const QVariantMap filled = text.addingCopyright(odd, QStringLiteral("c"), QStringLiteral("Ann"));
    EXPECT_EQ(filled.value(ImageProperty::tiffDictionary).toMap().value(ImageProperty::tiffArtist), QStringLiteral("Ann"));
    EXPECT_EQ(filled.value(ImageProperty::iptcDictionary).toMap().value(ImageProperty::iptcByline).toList(),
        QVariantList{QStringLiteral("Ann")});

    EXPECT_EQ(text.addingCopyright(named, QStringLiteral("  "), QStringLiteral("Ann")), named);
    Watermark silent = text;
    silent.writesMetadata = false;
    EXPECT_EQ(silent.addingCopyright(named, QStringLiteral("c"), QStringLiteral("Ann")), named);
    for (const auto kind : {Watermark::Kind::image, Watermark::Kind::qr}) {
        Watermark other = Watermark::starter(kind);
        EXPECT_EQ(other.addingCopyright(named, QStringLiteral("c"), QStringLiteral("Ann")), named);
    }
}

}
