/*
 * Checks the values that carry advice about a picture: a diagnosis holds a verdict, a finding and
 * perhaps a remedy, and a remedy holds one change to the compression settings. Equality comes
 * first, since other tests compare whole diagnoses. After it come the wording, the effect of
 * applying a remedy and the conditions for offering one.
 */
#include "BrevixCore/Input/Diagnosis.h"
#include "BrevixCore/Settings/CompressionSettings.h"

#include <gtest/gtest.h>

namespace {

TEST(Remedy, EqualWhenCaseAndPayloadAreEqual)
{
    EXPECT_EQ(Remedy::resize(2048), Remedy::resize(2048));
    EXPECT_NE(Remedy::resize(2048), Remedy::resize(1024));
    EXPECT_EQ(Remedy::setQuality(0.75), Remedy::setQuality(0.75));
    EXPECT_NE(Remedy::setQuality(0.75), Remedy::setQuality(0.7));
    EXPECT_NE(Remedy::useJPEG(), Remedy::useWebP());
    // A value left over on a case without one does not make two remedies differ.
    Remedy stray = Remedy::useJPEG();
    // The long edge belongs to resize alone, so equality must look at the case before it looks at
    // the payload.
    stray.longEdge = 99;
    EXPECT_EQ(stray, Remedy::useJPEG());
    // Both payloads are zero here, so only the case can tell the two apart.
    EXPECT_NE(Remedy::resize(0), Remedy::setQuality(0));
}

TEST(Remedy, TitlesAndTheirOneChange)
{
    CompressionSettings base;
    base.format = OutputFormat::avif;
    // All three flags start on, so that stripping extras has something to turn off; it keeps the
    // first.
    base.metadata = {true, true, true};

    struct Case
    {
        Remedy remedy;
        const char* title;
        void (*expect)(CompressionSettings&);
    };
    // Quality is shown as a rounded percentage: 0.125 is 12.5 and reads 13.
    const Case cases[] = {
        {Remedy::resize(1600), "Resize", [](CompressionSettings& s) { s.maxLongEdge = 1600; }},
        {Remedy::setQuality(0.75), "Set quality to 75", [](CompressionSettings& s) { s.quality = 0.75; }},
        {Remedy::setQuality(0.125), "Set quality to 13", [](CompressionSettings& s) { s.quality = 0.125; }},
        {Remedy::useJPEG(), "Use JPEG", [](CompressionSettings& s) { s.format = OutputFormat::jpeg; }},
        {Remedy::stripExtras(), "Strip extras", [](CompressionSettings& s) { s.metadata = {true, false, false}; }},
        {Remedy::use8BitPNG(), "Use 8-bit PNG", [](CompressionSettings& s) { s.format = OutputFormat::png; }},
        {Remedy::useWebP(), "Use WebP", [](CompressionSettings& s) { s.format = OutputFormat::webp; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(c.remedy.title(), QString::fromUtf8(c.title));
        CompressionSettings expected = base;
        c.expect(expected);
        // Comparing the whole settings also catches a remedy that touches a field besides its own.
        EXPECT_EQ(c.remedy.apply(base), expected);
    }
}

TEST(Diagnosis, ComparesEveryFieldAndTheRemedyPayload)
{
    const Diagnosis d{Diagnosis::Verdict::win, QStringLiteral("Very large"), Remedy::resize(2048), false};
    EXPECT_EQ(d, d);
    Diagnosis other = d;
    other.remedy = Remedy::resize(4096);
    EXPECT_NE(d, other);
    other = d;
    // A missing remedy must differ from a present one, not just one payload from another.
    other.remedy.reset();
    EXPECT_NE(d, other);
    other = d;
    other.isWarning = true;
    EXPECT_NE(d, other);

    const Diagnosis unreadable = Diagnosis::unreadable();
    EXPECT_EQ(unreadable.verdict, Diagnosis::Verdict::fail);
    EXPECT_EQ(unreadable.finding, QStringLiteral("Couldn’t be read"));
    EXPECT_FALSE(unreadable.remedy);
    EXPECT_FALSE(unreadable.isWarning);
}

TEST(Diagnosis, VerdictStoredNamesInOrder)
{
    const auto verdicts = allCases<Diagnosis::Verdict>();
    ASSERT_EQ(verdicts.size(), 3u);
    EXPECT_EQ(storedName(verdicts[0]), "win");
    EXPECT_EQ(storedName(verdicts[1]), "none");
    EXPECT_EQ(storedName(verdicts[2]), "fail");
    // Stored names are case-sensitive, so "Win" yields no verdict.
    EXPECT_FALSE(fromStoredName<Diagnosis::Verdict>(std::string_view("Win")));
}

} // namespace

TEST(Diagnosis, RemedyIsOfferedForUnprocessedPicturesAndWordedWithTheFilesSharingIt)
{
    const Diagnosis resize {Diagnosis::Verdict::win, QStringLiteral("Very large"), Remedy::resize(2048), false};
    const Diagnosis plain {Diagnosis::Verdict::win, QStringLiteral("Big savings"), std::nullopt, false};
    EXPECT_TRUE(resize.offersRemedy(false));
    EXPECT_FALSE(resize.offersRemedy(true));
    // Without a remedy there is nothing to offer, even for an unprocessed picture.
    EXPECT_FALSE(plain.offersRemedy(false));

    // The file count appears from two upwards; zero and one give the bare title.
    EXPECT_EQ(resize.remedyLine(0), QStringLiteral("Resize"));
    EXPECT_EQ(resize.remedyLine(1), QStringLiteral("Resize"));
    EXPECT_EQ(resize.remedyLine(2), QStringLiteral("Resize · 2 files"));
    EXPECT_EQ(resize.remedyLine(3), QStringLiteral("Resize · 3 files"));
    EXPECT_EQ(plain.remedyLine(3), std::nullopt);
}
