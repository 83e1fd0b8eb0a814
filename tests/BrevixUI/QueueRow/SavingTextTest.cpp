// The small shared rules of the queue: signed per cents, the status word, the stored layout and
// row size, the Status column's width and names made one line.
#include "BrevixUI/AppModel/MainWindowLayout.h"
#include "BrevixUI/AppModel/StatusWord.h"
#include "BrevixUI/QueueRow/RowDensity.h"
#include "BrevixUI/QueueRow/SavingText.h"
#include "BrevixUI/QueueRow/SingleLine.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// The true minus sign, U+2212, which is a different character from the hyphen on the keyboard.
// Comparing with it catches a plain hyphen in the output.
const QString minusSign(QChar(0x2212));

}

TEST(SavingText, SignedPercentWritesSavingsWithTheMinusSignAndGrowthWithPlus)
{
    EXPECT_EQ(signedPercent(37), minusSign + "37%");
    // Zero is written as a saving here, sign included. outputPercentText, tested further down,
    // leaves the sign off.
    EXPECT_EQ(signedPercent(0), minusSign + "0%");
    EXPECT_EQ(signedPercent(-12), "+12%");
    // The lowest int has no positive counterpart in int, so the sign has to be turned in a wider
    // type to reach 2147483648.
    EXPECT_EQ(signedPercent(INT_MIN), "+2147483648%");
    EXPECT_FALSE(signedPercent(5).contains(QLatin1Char('-')));
}

TEST(SavingText, SavedCellSignsSavingAndGrowthAndShowsAHyphenForNeither)
{
    // The sign comes from comparing the two sizes, not from the rounded figure: 99600 and 100400
    // out of 100000 both round to 0%, yet one is a saving and the other growth. Growth is measured
    // against the original too, so 8000 to 26000 is 18000 / 8000 = 225%.
    const struct {
        qint64 original;
        std::optional<qint64> compressed;
        QString text;
    } cases[] = {
        {1000, 875, minusSign + "13%"},         // 12.5 % rounds up
        {100000, 99600, minusSign + "0%"},      // a 0.4 % saving still is one
        {1000, 1000, "-"},                  // the same size
        {1000, 1500, "+50%"},               // larger: growth, signed as such
        {8000, 26000, "+225%"},
        {100000, 100400, "+0%"},            // a 0.4 % growth still is one
        {0, 10, "-"},                       // no original
        {1000, std::nullopt, "-"},          // no result yet
        {1000, 0, minusSign + "100%"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(savedCellText(c.original, c.compressed), c.text) << c.original << " " << c.compressed.value_or(-1);
}

TEST(SavingText, OutputPercentShowsGrowthWithPlusAndNoSignForZero)
{
    EXPECT_EQ(outputPercentText(12), minusSign + "12%");
    EXPECT_EQ(outputPercentText(0), "0%");
    EXPECT_EQ(outputPercentText(-5), "+5%");
    // No figure gives an empty text, which keeps it apart from a true zero, "0%".
    EXPECT_EQ(outputPercentText(std::nullopt), "");
}

TEST(StatusWord, TheFirstRuleThatHoldsGivesTheWord)
{
    // Sets just the four fields that vary in the table, so each row reads as status, already
    // optimal, earlier save and compressed size.
    const auto item = [](ItemStatus status, bool optimal, bool earlierSave, std::optional<qint64> compressed) {
        BatchItem made;
        made.status = status;
        made.alreadyOptimal = optimal;
        made.hasEarlierSave = earlierSave;
        made.compressedBytes = compressed;
        return made;
    };
    // The order of the rules shows where two of them apply. Already optimal wins over both a
    // failure and an earlier save. A failure reads "Unreadable" without a compressed size and
    // "Failed" with one. An earlier save turns queued and ready into "Changed", but a saved
    // picture stays "Saved".
    const std::pair<BatchItem, QString> cases[] = {
        {item(ItemStatus::failed("x"), true, false, std::nullopt), "Skipped"},
        {item(ItemStatus::queued(), true, true, std::nullopt), "Skipped"},
        {item(ItemStatus::failed("x"), false, false, std::nullopt), "Unreadable"},
        {item(ItemStatus::failed("x"), false, false, 500), "Failed"},
        {item(ItemStatus::queued(), false, true, std::nullopt), "Changed"},
        {item(ItemStatus::ready(), false, true, 500), "Changed"},
        {item(ItemStatus::queued(), false, false, std::nullopt), "Queued"},
        {item(ItemStatus::ready(), false, false, 500), "Ready"},
        {item(ItemStatus::saved(), false, true, 500), "Saved"},
    };
    for (const auto& [picture, word] : cases)
        EXPECT_EQ(statusWord(picture), word);
}

TEST(MainWindowLayout, StoredWordsAndAnythingElseReadsAsTheGrid)
{
    EXPECT_EQ(MainWindowLayouts::rawValue(MainWindowLayout::grid), "grid");
    EXPECT_EQ(MainWindowLayouts::rawValue(MainWindowLayout::list), "list");
    EXPECT_EQ(MainWindowLayouts::fromStored(QStringLiteral("list")), MainWindowLayout::list);
    // The match is exact, capitals included: "List" is not "list". A missing value, an empty one
    // and an unknown word all give the grid.
    for (const std::optional<QString>& other : {std::optional<QString>(), std::optional<QString>("List"),
                                                std::optional<QString>("tiles"), std::optional<QString>("")})
        EXPECT_EQ(MainWindowLayouts::fromStored(other), MainWindowLayout::grid);
}

TEST(RowDensity, MeasuresTitlesAndStoredNames)
{
    // The picture column is the side plus 12 in all three sizes. The height is the side plus 16
    // for medium and large but plus 17 for compact, so it cannot be derived from the side by one
    // sum.
    const struct {
        RowDensity density;
        double side, column, height;
        const char* title;
    } cases[] = {
        {RowDensity::compact, 32, 44, 49, "Compact"},
        {RowDensity::medium, 72, 84, 88, "Medium"},
        {RowDensity::large, 104, 116, 120, "Large"},
    };
    for (const auto& c : cases) {
        const RowDensities::Measures m = RowDensities::measures(c.density);
        EXPECT_EQ(m.thumbSide, c.side);
        EXPECT_EQ(m.thumbColumn, c.column);
        EXPECT_EQ(m.rowHeight, c.height);
        EXPECT_EQ(RowDensities::title(c.density), c.title);
        // Writing a density out and reading it back must give the same one, or a stored choice
        // would be lost.
        EXPECT_EQ(RowDensities::fromRawValue(RowDensities::rawValue(c.density)), c.density);
    }
    // The title on show is not the stored name, so the capitalised word is refused.
    EXPECT_FALSE(RowDensities::fromRawValue("Compact"));
    MemoryDefaultsStore store;
    // An empty store gives compact, and so does the unknown word further down, so a reader of the
    // setting gets a usable density either way.
    EXPECT_EQ(RowDensities::stored(store), RowDensity::compact);
    store.setString("rowDensity", "large");
    EXPECT_EQ(RowDensities::stored(store), RowDensity::large);
    store.setString("rowDensity", "huge");
    EXPECT_EQ(RowDensities::stored(store), RowDensity::compact);
}

TEST(StatusColumn, WidthFollowsTheTextScaleCappedAt200)
{
    // The widths fit 16 + 0.8 x percent with a floor of 116: 150 gives 16 + 120 = 136 and 200
    // gives 176, while 125 gives exactly 116 and anything smaller, such as 112.5, stays there.
    const std::pair<double, double> cases[] = {{100, 116}, {125, 116}, {150, 136}, {175, 156}, {200, 176}, {112.5, 116}};
    for (const auto& [percent, width] : cases)
        EXPECT_EQ(QueueColumns::statusWidth(percent), width) << percent;
    MemoryDefaultsStore store;
    // A stored 300 gives the same 176 as 200, so the cap holds when the scale is read from the
    // store.
    store.setDouble("textScalePercent", 300);
    EXPECT_EQ(QueueColumns::statusWidth(store), 176);
    store.setDouble("textScalePercent", 150);
    EXPECT_EQ(QueueColumns::statusWidth(store), 136);
}

TEST(SingleLine, NamesFromDiskDrawOnOneLineInTheirOwnOrder)
{
    // Each control character that separates words becomes one space, so the pair \r\n leaves two
    // of them.
    EXPECT_EQ(singleLine("two\nlines\r\nand\ta tab"), "two lines  and a tab");
    // U+202E makes the text after it run from right to left, which would show this name as if it
    // ended in "exe.jpg". It is removed, and the letters stay in their stored order.
    EXPECT_EQ(singleLine(QString::fromUtf8("evil\u202Egpj.exe")), "evilgpj.exe");
    // The bell character is dropped without a space, while the tags stay as ordinary letters: the
    // function does not escape or strip markup.
    EXPECT_EQ(singleLine(QString("bell") + QChar(7) + "<b>x</b>"), "bell<b>x</b>");
    // The two bytes are not valid UTF-8, so decoding turns each into U+FFFD. Those marks are kept,
    // which lets the name still show that something was there.
    EXPECT_EQ(singleLine(QString::fromUtf8("\xff\xfe.jpg")), QString(QChar(0xfffd)) + QChar(0xfffd) + ".jpg");
}
