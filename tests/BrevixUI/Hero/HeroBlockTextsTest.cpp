// The block's words: its spoken summary in every state, and the three texts of a picture line.
#include "BrevixUI/Hero/HeroBlockTexts.h"
#include "HeroModes.h"

#include <gtest/gtest.h>

using namespace HeroBlock;
using namespace HeroTestModes;

namespace {

// One row of the summary table. The expected summary is held as UTF-8 bytes, since it contains
// middle dots, arrows and a true minus sign (U+2212, not a hyphen), so it must go through
// QString::fromUtf8 before it is compared. The first field serves only to name the row in a
// failure message.
struct SummaryCase
{
    const char* what;
    Mode mode;
    bool showsDiagnosis;
    const char* summary;
};

}

// The summary is the eyebrow, the number and the explanation line joined by single spaces: "Total
// saved · 12 images", "−73%" and "23.14 MB saved · 31.52 MB → 8.38 MB". A queued mode has no line,
// so its summary ends after the number.
TEST(HeroBlockTexts, SummaryReadsEyebrowNumberAndLineOfEveryState)
{
    // Neighbouring rows differ in few inputs, to pin down where the wording switches. A count of 1
    // gives "image" instead of "images". No pictures worth fixing and a hidden diagnosis both fall
    // back to "queued". One failure among two pictures still reads "queued"; only when all three
    // of three have failed does the eyebrow say "failed".
    const SummaryCase cases[] = {
        {"saved", saved(), true, "Total saved · 12 images −73% 23.14 MB saved · 31.52 MB → 8.38 MB"},
        {"saved, one picture", saved(1), true, "Total saved · 1 image −73% 23.14 MB saved · 31.52 MB → 8.38 MB"},
        {"changed since saved", saved(12, 2), true,
         "Total saved · 12 images · 2 changed since saved −73% 23.14 MB saved · 31.52 MB → 8.38 MB"},
        {"grew: larger, never saved", Saved{"+142%", "63.56 MB", "44.87 MB", "108.43 MB", 12, 0, true}, true,
         "Larger in total · 12 images +142% 63.56 MB larger · 44.87 MB → 108.43 MB"},
        {"queued, worth fixing", Queued{"31.52 MB", 12, 9}, true, "12 images · 9 worth fixing 31.52 MB"},
        {"queued, one worth fixing of one", Queued{"96 KB", 1, 1}, true, "1 image · 1 worth fixing 96 KB"},
        {"queued, none worth fixing", Queued{"31.52 MB", 12, 0}, true, "12 images · queued 31.52 MB"},
        {"queued, no diagnosis", Queued{"31.52 MB", 12, 9}, false, "12 images · queued 31.52 MB"},
        {"queued, one picture", Queued{"96 KB", 1, 0}, true, "1 image · queued 96 KB"},
        {"queued beside a failure", Queued{"96 KB", 2, 0, 1}, true, "2 images · queued 96 KB"},
        {"every picture failed: none queued", Queued{"0 bytes", 3, 0, 3}, true, "3 images · failed 0 bytes"},
        {"working", working(), true, "Saved so far · 2 of 12 −74% 4.02 MB saved · compressing studio-wide.jpg"},
        {"working, no file", working(2, 12, std::nullopt), true, "Saved so far · 2 of 12 −74% 4.02 MB saved"},
        {"keep", Keep{"tiny-icon.jpg", "96 KB"}, true,
         "Already smallest tiny-icon.jpg kept as-is 96 KB · compressing would make it larger"},
        {"nowin, one", NoWin{1}, true, "Nothing to save No savings Compressing it would have made it larger."},
        {"nowin, many", NoWin{12}, true,
         "Nothing to save No savings Compressing them would have made every one larger."},
        {"set", set(), true,
         "2 of 3 outputs · 5 images · −40% each 12 files from 5 31.52 MB in → 40.10 MB out · a delivery set can be "
         "larger than the originals"},
        {"set, one source", set(1), true,
         "2 of 3 outputs · 1 image · −40% each 12 files from 1 31.52 MB in → 40.10 MB out · a delivery set can be "
         "larger than the originals"},
        {"picture: the line's spoken text alone", Picture{converted()}, true, "4.82 MB → 1.11 MB Original PNG → JPEG −77%"},
    };
    // EXPECT rather than ASSERT lets the remaining rows run after one has failed.
    for (const SummaryCase& c : cases)
        EXPECT_EQ(summaryText(c.mode, c.showsDiagnosis), QString::fromUtf8(c.summary)) << c.what;
}

// The number has a drawn and a spoken form. With nothing won an em dash is drawn where the summary
// says "No savings", and a set draws "12 files" where the summary says "12 files from 5".
TEST(HeroBlockTexts, DrawnTextsDifferFromSpokenOnlyWhereTheyMust)
{
    EXPECT_EQ(numberText(NoWin{12}), QString(QChar(0x2014)));
    EXPECT_EQ(numberText(set()), "12 files");
    // The eyebrow splits only if the diagnosis is shown and at least one picture is worth fixing;
    // otherwise the result is empty, as the two EXPECT_FALSE checks below require.
    const auto halves = queuedEyebrowHalves(Queued{"31.52 MB", 12, 9}, true);
    ASSERT_TRUE(halves);
    // The middle dot stays with the first half and neither half carries the space between them, so
    // whoever joins the halves has to supply it to get the spoken eyebrow "12 images · 9 worth
    // fixing".
    EXPECT_EQ(halves->before, QString::fromUtf8("12 images ·"));
    EXPECT_EQ(halves->after, "9 worth fixing");
    EXPECT_FALSE(queuedEyebrowHalves(Queued{"31.52 MB", 12, 0}, true));
    EXPECT_FALSE(queuedEyebrowHalves(Queued{"31.52 MB", 12, 9}, false));
    // Queued and picture modes have no explanation line, so callers must test the result before
    // reading its pieces.
    EXPECT_FALSE(explanationLine(Queued{"31.52 MB", 12, 9}));
    EXPECT_FALSE(explanationLine(Picture{converted()}));
    EXPECT_EQ(progressValue(2, 12), "2 of 12 done");
}

// Without a known original format the label is just the output format, even when the conversion is
// asked for. With one, the flag decides between "Original PNG" and the full "Original PNG → JPEG".
TEST(HeroBlockTexts, FormatLabelNamesTheConversionOnlyWhenShown)
{
    EXPECT_EQ(formatLabel(pictureLine(std::nullopt, true)), "JPEG");
    EXPECT_EQ(formatLabel(pictureLine(QStringLiteral("PNG"), false)), "Original PNG");
    EXPECT_EQ(formatLabel(pictureLine(QStringLiteral("PNG"), true)), QString::fromUtf8("Original PNG → JPEG"));
}

TEST(HeroBlockTexts, SpokenTextJoinsSizesFormatAndSaving)
{
    // While there is no result yet, the progress text takes its place after the arrow, and no
    // saving is spoken at the end.
    PictureLine measuring = pictureLine(QStringLiteral("3 formats"), true);
    measuring.progress = QStringLiteral("measuring 3 of 5");
    EXPECT_EQ(spokenText(measuring), QString::fromUtf8("4.82 MB → measuring 3 of 5 Original 3 formats → JPEG"));
    // With neither a result nor a progress text the arrow goes too, leaving the original size and
    // the format.
    EXPECT_EQ(spokenText(pictureLine(std::nullopt, false)), "4.82 MB JPEG");
    PictureLine both = converted();
    both.progress = QStringLiteral("measuring 1 of 1"); // a result wins over a progress text
    EXPECT_EQ(spokenText(both), QString::fromUtf8("4.82 MB → 1.11 MB Original PNG → JPEG −77%"));
}

TEST(HeroBlockTexts, AccessibilityTextSpellsOutUnitsAndSaysWhatChanged)
{
    EXPECT_EQ(accessibilityText(converted()),
              "Original PNG, saved as JPEG, 4.82 megabytes to 1.11 megabytes, 77 percent smaller");

    // A stale result keeps its old sizes and percentage; only the closing words are added.
    PictureLine stale = converted();
    stale.isStale = true;
    EXPECT_EQ(accessibilityText(stale),
              "Original PNG, saved as JPEG, 4.82 megabytes to 1.11 megabytes, 77 percent smaller, measuring again");

    // When both formats are the same there is no conversion to tell, so "Original" and "saved as"
    // both drop out and the format is named once.
    PictureLine sameFormat = converted();
    sameFormat.originalFormat = QStringLiteral("JPEG");
    EXPECT_EQ(accessibilityText(sameFormat), "JPEG, 4.82 megabytes to 1.11 megabytes, 77 percent smaller");

    // "bytes" is already a word and stays as it is; only abbreviated units such as MB and KB are
    // spelled out.
    PictureLine small = pictureLine(QStringLiteral("PNG"), false);
    small.original = QStringLiteral("812 bytes");
    EXPECT_EQ(accessibilityText(small), "Original PNG, 812 bytes");

    // A progress text follows a comma here, not "to" as a result does, so it can't be heard as a
    // size.
    PictureLine kilobytes = pictureLine(std::nullopt, false);
    kilobytes.original = QStringLiteral("96 KB");
    kilobytes.progress = QStringLiteral("measuring 1 of 2");
    EXPECT_EQ(accessibilityText(kilobytes), "JPEG, 96 kilobytes, measuring 1 of 2");

    // A result that isn't a size passes through the spelling out of units unchanged, and without a
    // percentage the clause about the saving is left out.
    PictureLine files = converted();
    files.result = QStringLiteral("3 files");
    files.percent.reset();
    EXPECT_EQ(accessibilityText(files), "Original PNG, saved as JPEG, 4.82 megabytes to 3 files");
}

// File names come from disk: a line break, a tab or a direction override in one must not break
// the block's line or turn it around, drawn or spoken.
TEST(HeroBlockTexts, FileNamesAreShownAsOneLineOfPlainText)
{
    // U+202E makes the text after it run from right to left, so this name would be drawn as
    // "ab.jpg". The override is dropped with nothing put in its place, whereas a line break or a
    // tab becomes a space.
    const QString overridden = QString::fromUtf8("a\u202Egpj.b");
    // This local variable hides the helper function of the same name, hence the qualified calls
    // from here on.
    const std::optional<LinePieces> working = explanationLine(HeroTestModes::working(2, 12, QStringLiteral("a\nb.jpg")));
    ASSERT_TRUE(working);
    EXPECT_EQ(working->second, QString::fromUtf8(" · compressing a b.jpg"));
    const std::optional<LinePieces> turned = explanationLine(HeroTestModes::working(2, 12, overridden));
    ASSERT_TRUE(turned);
    EXPECT_EQ(turned->second, QString::fromUtf8(" · compressing agpj.b"));
    // A kept picture's name is part of the number, not of the line, so it needs the same cleaning
    // there.
    EXPECT_EQ(numberText(Keep{QStringLiteral("a\tb.jpg"), QStringLiteral("96 KB")}), "a b.jpg kept as-is");
    EXPECT_EQ(numberText(Keep{overridden, QStringLiteral("96 KB")}), "agpj.b kept as-is");
    EXPECT_FALSE(summaryText(HeroTestModes::working(2, 12, QStringLiteral("a\r\nb.jpg")), true).contains(QLatin1Char('\n')));
}
