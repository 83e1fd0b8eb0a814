// What the list and its head show for a batch, worked out without a window.
#include "BrevixUI/QueueList/QueueListHeadPlan.h"
#include "BrevixUI/QueueList/QueueListPlan.h"
#include "BrevixUI/QueueRow/QueueRowPlan.h"
#include "BrevixUI/Snapshot/SnapshotRun.h"
#include "Platform/Defaults/DefaultsStore.h"
#include "DesignKit/Look/UIFont.h"

#include <gtest/gtest.h>

namespace {

const QString minus(QChar(0x2212));

BatchItem item(int id, ItemStatus status = ItemStatus::queued(), qint64 original = 1000,
               std::optional<qint64> compressed = std::nullopt)
{
    BatchItem made;
    made.id = id;
    made.fileName = QStringLiteral("p%1.jpg").arg(id);
    made.originalBytes = original;
    made.status = status;
    made.compressedBytes = compressed;
    return made;
}

BatchItem overLimit(int id)
{
    BatchItem made = item(id);
    Diagnosis diagnosis;
    diagnosis.verdict = Diagnosis::Verdict::win;
    diagnosis.finding = QStringLiteral("Over your 1350 px limit");
    diagnosis.remedy = Remedy::resize(1350);
    made.diagnosis = diagnosis;
    return made;
}

}

TEST(QueueListPlan, NoMatchLineNamesTheTrimmedSearchOnOneLine)
{
    const struct {
        QString search, shown;
    } cases[] = {
        {"  beach ", u"No file matches \u201Cbeach\u201D."_qs},
        {"", u"No file matches \u201C\u201D."_qs},
        {"\tsea\t", u"No file matches \u201Csea\u201D."_qs},
        {"a\nb", u"No file matches \u201Ca b\u201D."_qs},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QueueLists::noMatchText(c.search), c.shown) << c.search.toStdString();
    EXPECT_TRUE(QueueLists::showsNoMatch(3, 0));
    EXPECT_FALSE(QueueLists::showsNoMatch(0, 0));
    EXPECT_FALSE(QueueLists::showsNoMatch(3, 1));
}

TEST(QueueListPlan, BoxIsAllSelectedWhenTheSelectionHoldsEveryShownPicture)
{
    EXPECT_EQ(QueueLists::allSelected(0, {}, {}), std::nullopt);
    EXPECT_EQ(QueueLists::allSelected(3, {}, {1}), false);
    EXPECT_EQ(QueueLists::allSelected(3, {1, 2}, {1}), false);
    // A hidden tick (3) does not turn the box to "not all".
    EXPECT_EQ(QueueLists::allSelected(3, {1, 2}, {1, 2, 3}), true);
}

TEST(QueueListPlan, SharedAdviceCountsOnlyPicturesTheRemedyWouldStillChange)
{
    QList<BatchItem> items{overLimit(1), overLimit(2), overLimit(3), item(4), item(5)};
    QHash<int, int> shared = QueueLists::sharedWith(items, {});
    EXPECT_EQ(shared.value(1), 3);
    EXPECT_EQ(shared.value(3), 3);
    // Without a diagnosis, a row counts every picture without one.
    EXPECT_EQ(shared.value(4), 2);

    items[1].ownSettings.maxLongEdge = 2000;
    shared = QueueLists::sharedWith(items, {});
    EXPECT_EQ(shared.value(1), 2);
    EXPECT_EQ(shared.value(2), 2);

    // The model's held settings stand in for the item's own: here they clear the long edge.
    shared = QueueLists::sharedWith(items, {{2, PictureSettings()}});
    EXPECT_EQ(shared.value(1), 3);

    // A different long edge is different advice.
    items[2].diagnosis->remedy = Remedy::resize(1000);
    shared = QueueLists::sharedWith(items, {});
    EXPECT_EQ(shared.value(1), 1);
    EXPECT_EQ(shared.value(3), 1);
}

TEST(QueueListPlan, RemedyAppliesUnlessThePictureOverridesItsField)
{
    PictureSettings format;
    format.format = OutputFormat::jpeg;
    PictureSettings quality;
    quality.quality = 0.5;
    EXPECT_FALSE(QueueLists::remedyApplies(Remedy::resize(10), {}, true));
    EXPECT_FALSE(QueueLists::remedyApplies(Remedy::useWebP(), format, false));
    EXPECT_TRUE(QueueLists::remedyApplies(Remedy::useWebP(), quality, false));
    EXPECT_FALSE(QueueLists::remedyApplies(Remedy::setQuality(0.7), quality, false));
    EXPECT_TRUE(QueueLists::remedyApplies(Remedy::stripExtras(), format, true));
}

TEST(QueueListHeadPlan, TotalsTakeOneOfThreeForms)
{
    BatchSnapshot snapshot;
    snapshot.items = {item(1), item(2), item(3)};
    EXPECT_EQ(QueueListHeads::totals(snapshot).figure, "3 images");
    EXPECT_TRUE(QueueListHeads::totals(snapshot).summary.isEmpty());
    snapshot.items = {item(1)};
    EXPECT_EQ(QueueListHeads::totals(snapshot).figure, "1 image");

    snapshot.items = {item(1, ItemStatus::ready(), 100000, 38000)};
    const QueueListTotals saved = QueueListHeads::totals(snapshot);
    EXPECT_EQ(saved.figure, minus + "62%");
    EXPECT_EQ(saved.summary, "62 KB saved · 100 KB → 38 KB");

    snapshot.items = {item(1, ItemStatus::ready(), 8000, 26000)};
    const QueueListTotals grown = QueueListHeads::totals(snapshot);
    EXPECT_EQ(grown.figure, "+225%");
    EXPECT_EQ(grown.summary, "8 KB → 26 KB");
}

TEST(QueueListHeadPlan, HeadingsLineUpWithTheRowColumnsAndSpeakTheirOrder)
{
    BatchSnapshot snapshot;
    snapshot.items = {item(1)};
    const auto measure = [](const QString& word) { return 8.0 * word.size(); };
    QueueListHeadPlan sorted = QueueListHeads::plan({snapshot, false, true, RowDensity::compact, SortKey::name, false,
                                                     true, 932, 116},
                                                    measure);
    ASSERT_EQ(sorted.headings.size(), 5);
    const QueueListHeading& name = sorted.headings[0];
    EXPECT_EQ(name.inkToken, "text1");
    EXPECT_EQ(name.arrow, "arrow.down");
    EXPECT_EQ(name.accessibleLabel, "Name, sorted A to Z");
    EXPECT_EQ(sorted.headings[1].inkToken, "text3");
    EXPECT_EQ(sorted.headings[1].arrow, "arrow.up.arrow.down");
    EXPECT_DOUBLE_EQ(sorted.headings[1].arrowOpacity, 0.55);
    EXPECT_EQ(sorted.headings[1].accessibleLabel, "Original");
    EXPECT_EQ(sorted.headings[4].column.right(), 932);
    EXPECT_EQ(sorted.headings[4].column.width(), 116);
    EXPECT_EQ(sorted.selectBox->symbol, "minus.square");
    EXPECT_EQ(sorted.selectBox->accessibleLabel, "Select all");

    // Without sorting: no arrows, nothing active, and trailing words end 11.4 short of the edge.
    QueueListHeadPlan still = QueueListHeads::plan({snapshot, true, true, RowDensity::large, SortKey::name, true, false,
                                                    932, 176},
                                                   measure);
    EXPECT_FALSE(still.headings[0].active);
    EXPECT_FALSE(still.headings[2].arrow);
    EXPECT_DOUBLE_EQ(still.headings[2].label.width(), 8.0 * 10 + 11.4);
    EXPECT_EQ(still.headings[0].column.left(), 40 + 116);
    EXPECT_EQ(still.headings[4].column.width(), 176);
    EXPECT_EQ(still.selectBox->symbol, "checkmark.square.fill");
    EXPECT_TRUE(still.selectBox->green);
    EXPECT_EQ(still.selectBox->accessibleLabel, "Deselect all");

    QueueListHeadPlan reversed = QueueListHeads::plan({snapshot, std::nullopt, true, RowDensity::compact, SortKey::status,
                                                       true, true, 932, 116},
                                                      measure);
    EXPECT_EQ(reversed.headings[4].arrow, "arrow.up");
    EXPECT_EQ(reversed.headings[4].accessibleLabel, "Status, sorted problems last");
    EXPECT_FALSE(reversed.selectBox);
}

// However narrow the columns, no heading reaches past its own column: in one too narrow for its
// word and arrow, a heading that does not sort the list drops its arrow first, then its word is
// shortened; the sorting heading keeps its arrow. Measured as the head draws them at 200 %.
TEST(QueueListHeadPlan, NoHeadingReachesPastItsColumnAndTheArrowGoesBeforeTheWord)
{
    BatchSnapshot snapshot;
    snapshot.items = {item(1)};
    const UIFont font(22, Tokens::FontWeight::semibold, false, 0.6);
    const auto measure = [&font](const QString& word) { return font.advance(word); };
    const QueueRowFigures list{QStringLiteral("4.82 MB"), QStringLiteral("1.11 MB"), minus + QStringLiteral("77%"),
                               QStringLiteral("harbour-at-dawn.jpg")};
    bool shortened = false;
    bool dropped = false;
    // From the least a 1280 x 720 screen leaves the list at twice the text (the window's least
    // width held to the screen) up.
    for (double width = 780; width <= 1400; width += 40) {
        SCOPED_TRACE(width);
        const QueueColumns::FigureColumns figures = QueueRows::columns(
            width, RowDensity::compact, 200, list, QueueListHeads::sortedFigure(SortKey::compressed));
        const QueueListHeadPlan plan = QueueListHeads::plan(
            {snapshot, false, true, RowDensity::compact, SortKey::compressed, false, true, width,
             QueueColumns::statusWidth(200), figures, QueueColumns::arrowFrameWidth(200)},
            measure);
        for (const QueueListHeading& heading : plan.headings) {
            SCOPED_TRACE(heading.word.toStdString());
            const double from = heading.column.left() + (heading.leading ? 12 : 8);
            EXPECT_GE(heading.wordBox.left(), from - 0.01);
            EXPECT_LE((heading.arrow ? heading.arrowBox : heading.wordBox).right(), heading.column.right() + 0.01);
            EXPECT_NEAR(heading.wordBox.width(), measure(heading.shownWord), 0.01);
            if (heading.active)
                EXPECT_TRUE(heading.arrow);
            if (heading.shownWord != heading.word.toUpper()) {
                shortened = true;
                if (heading.shownWord.isEmpty())
                    continue; // not even "…" has room
                EXPECT_TRUE(heading.shownWord.endsWith(QChar(0x2026)));
                EXPECT_TRUE(heading.word.toUpper().startsWith(heading.shownWord.chopped(1)));
                EXPECT_TRUE(!heading.arrow || heading.active) << "the word shortened before the arrow went";
            }
            dropped = dropped || !heading.arrow;
        }
    }
    EXPECT_TRUE(shortened);
    EXPECT_TRUE(dropped);
}

// The sorted column gives room last: in the width a 1280 x 720 screen leaves the list at twice the
// text, the figure columns the list is not sorted by shorten first, down to their figures, then
// the name, so the sorted heading keeps its whole word and its arrow (it read COM… ↓ where the
// name kept its twelve characters). Narrower still, the sorted word shortens only once the name is
// down to its first letters and the other columns to their figures.
TEST(QueueListHeadPlan, TheSortedHeadingKeepsItsWordWholeBeforeTheOthersAndTheNameShorten)
{
    BatchSnapshot snapshot;
    snapshot.items = {item(1)};
    const UIFont font(22, Tokens::FontWeight::semibold, false, 0.6);
    const auto measure = [&font](const QString& word) { return font.advance(word); };
    const QueueRowFigures list{QStringLiteral("4.82 MB"), QStringLiteral("1.11 MB"), minus + QStringLiteral("77%"),
                               QStringLiteral("harbour-at-dawn")};
    const QueueColumns::FigureColumns floors = QueueColumns::figureFloors(list.texts(), 200);
    const auto headOver = [&](double width, const QueueColumns::FigureColumns& figures, SortKey key) {
        return QueueListHeads::plan({snapshot, false, true, RowDensity::compact, key, false, true, width,
                                     QueueColumns::statusWidth(200), figures, QueueColumns::arrowFrameWidth(200)},
                                    measure);
    };
    const auto widthOf = [](const QueueColumns::FigureColumns& f, int column) {
        return column == 1 ? f.original : column == 2 ? f.compressed : f.saved;
    };
    const auto floorOf = [&floors, &widthOf](int column) { return widthOf(floors, column); };
    const auto nameOf = [](double width, const QueueColumns::FigureColumns& f) {
        return width - 40 - 44 - f.total() - QueueColumns::statusWidth(200);
    };
    const double shortest = QueueColumns::nameShortest(200, list.name);
    const struct {
        SortKey key;
        int column; // its heading's place: 1 Original, 2 Compressed, 3 Saved
    } cases[] = {{SortKey::original, 1}, {SortKey::compressed, 2}, {SortKey::saved, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        const QueueColumns::FigureColumn sorted = QueueListHeads::sortedFigure(c.key);
        constexpr double screen = 809;
        const QueueColumns::FigureColumns shared = QueueRows::columns(screen, RowDensity::compact, 200, list);
        const QueueColumns::FigureColumns fitted = QueueRows::columns(screen, RowDensity::compact, 200, list, sorted);
        EXPECT_EQ(widthOf(fitted, c.column), widthOf(QueueColumns::figureColumns(200), c.column));
        for (int other = 1; other <= 3; ++other)
            if (other != c.column) {
                EXPECT_LE(widthOf(fitted, other), widthOf(shared, other) + 0.01);
                EXPECT_GE(widthOf(fitted, other), floorOf(other) - 0.01);
            }
        EXPECT_GE(nameOf(screen, fitted), shortest - 0.01);
        const QueueListHeading heading = headOver(screen, fitted, c.key).headings.at(c.column);
        ASSERT_TRUE(heading.active);
        EXPECT_TRUE(heading.arrow);
        EXPECT_EQ(heading.shownWord, heading.word.toUpper());

        // Narrower: the sorted word stays whole while the name can still give.
        bool cut = false;
        for (double width = screen; width >= 560; width -= 7) {
            SCOPED_TRACE(width);
            const QueueColumns::FigureColumns narrow = QueueRows::columns(width, RowDensity::compact, 200, list, sorted);
            const QueueListHeading word = headOver(width, narrow, c.key).headings.at(c.column);
            EXPECT_TRUE(word.arrow);
            for (int column = 1; column <= 3; ++column)
                EXPECT_GE(widthOf(narrow, column), floorOf(column) - 0.01) << "a figure shortened";
            if (word.shownWord == word.word.toUpper())
                continue;
            cut = true;
            EXPECT_LE(nameOf(width, narrow), shortest + 0.01) << "the sorted word shortened before the name";
            for (int other = 1; other <= 3; ++other) {
                if (other != c.column)
                    EXPECT_NEAR(widthOf(narrow, other), floorOf(other), 0.01);
            }
        }
        EXPECT_TRUE(cut) << "never narrow enough to shorten the sorted word";
    }
    // Sorted by the name, the status or the order added, the three share the squeeze.
    for (const SortKey key : {SortKey::added, SortKey::name, SortKey::status})
        EXPECT_EQ(QueueRows::columns(809, RowDensity::compact, 200, list, QueueListHeads::sortedFigure(key)),
                  QueueRows::columns(809, RowDensity::compact, 200, list));
}

// Several files each: a picture written to two files leaves its own Saved cell empty and shows each
// file's size and saving on a line under Compressed and Saved. The list's least widths are
// measured from those lines too, so at twice the text in the width a 1280 x 720 screen leaves the
// list, and narrower, every figure of every row and output line is whole in every sort (they read
// −5… and −… where only the pictures' own cells were measured), and the sorted heading's word.
TEST(QueueListPlan, TheColumnsFloorsHoldTheOutputLinesFiguresInEverySort)
{
    MemoryDefaultsStore store;
    store.setDouble(QStringLiteral("textScalePercent"), 200);
    const ThemedColor colours(Snapshotter::proofTheme(), false);
    QList<QueueRowValues> rows;
    const struct {
        const char* name;
        qint64 original;
        qint64 compressed;
        QList<QueueRowOutput> outputs;
    } pictures[] = {
        {"harbour-at-dawn.jpg", 4'820'000, 5'350'000,
         {{"full", "harbour-at-dawn-full.jpg", 4'000'000, 17, "Full size"},
          {"web", "harbour-at-dawn-web.jpg", 1'350'000, 72, "Web"}}},
        {"studio-portrait-final.jpg", 12'400'000, 10'300'000,
         {{"full", "studio-portrait-final-full.jpg", 10'300'000, 17, "Full size"},
          {"web", "studio-portrait-final-web.jpg", std::nullopt, std::nullopt, "Web"}}},
        {"logo.png", 86'000, 92'000,
         {{"full", "logo-full.png", 90'000, -5, "Full size"}, {"web", "logo-web.png", 2'000, 98, "Web"}}},
    };
    for (const auto& picture : pictures) {
        QueueRowValues values;
        values.fileName = QString::fromLatin1(picture.name);
        values.originalBytes = picture.original;
        values.compressedBytes = picture.compressed;
        values.status = QStringLiteral("Ready");
        values.processed = true;
        values.children = picture.outputs;
        rows.append(values);
    }
    const QueueRowFigures widest = QueueRows::widestFigures(rows);
    EXPECT_TRUE(widest.saved.isEmpty()) << "a picture of several files has no saving of its own";
    EXPECT_EQ(widest.outputBytes, "10.30 MB");
    EXPECT_FALSE(widest.outputSaved.isEmpty());
    const QueueColumns::FigureColumns floors = QueueColumns::figureFloors(widest.texts(), 200);
    const UIFont small(22, Tokens::FontWeight::regular, true);
    EXPECT_GE(floors.saved, 8 + small.advance(widest.outputSaved) + 12);
    EXPECT_GE(floors.compressed, 8 + small.advance(widest.outputBytes) + 12);

    BatchSnapshot snapshot;
    const UIFont headingFont(22, Tokens::FontWeight::semibold, false, 0.6);
    const auto measure = [&headingFont](const QString& word) { return headingFont.advance(word); };
    const auto whole = [](const QueueRowText& cell) {
        return cell.font.advance(cell.text) <= cell.box.width() + 0.01;
    };
    for (const SortKey key : {SortKey::added, SortKey::name, SortKey::original, SortKey::compressed, SortKey::saved,
                              SortKey::status})
        for (const double width : {700.0, 809.0, 932.0}) {
            SCOPED_TRACE(SortKeys::rawValue(key).toStdString() + " in " + std::to_string(int(width)));
            const QueueColumns::FigureColumns columns =
                QueueRows::columns(width, RowDensity::compact, 200, widest, QueueListHeads::sortedFigure(key));
            for (QueueRowValues values : rows) {
                values.listFigures = widest;
                values.sortedFigure = QueueListHeads::sortedFigure(key);
                const QueueRowPlan plan =
                    planQueueRow({values, colours, store, width, false, false, QSizeF(40, 40), QSizeF()});
                ASSERT_EQ(plan.outputs.size(), 2);
                for (const QueueRowText* cell : {&plan.original, &plan.compressed, &plan.saved})
                    EXPECT_TRUE(whole(*cell)) << "shortened: " << cell->text.toStdString();
                for (const QueueRowOutputLine& line : plan.outputs) {
                    EXPECT_TRUE(whole(line.bytes)) << "shortened: " << line.bytes.text.toStdString();
                    EXPECT_TRUE(whole(line.percent)) << "shortened: " << line.percent.text.toStdString();
                    EXPECT_LE(line.percent.box.right(), plan.status.box.left() + 0.01);
                    EXPECT_GE(line.bytes.box.left(), line.name.box.right() - 0.01);
                }
            }
            const QueueListHeadPlan head = QueueListHeads::plan(
                {snapshot, false, true, RowDensity::compact, key, false, true, width, QueueColumns::statusWidth(200),
                 columns, QueueColumns::arrowFrameWidth(200)},
                measure);
            // Narrower than a window at twice the text can be, only the figures are sure.
            for (const QueueListHeading& heading : head.headings) {
                if (heading.active && width >= 809)
                    EXPECT_EQ(heading.shownWord, heading.word.toUpper());
            }
        }

    // A figure wider than its heading widens its column: one file grown a hundredfold reads
    // +12245% in Saved, whole, where SAVED and its arrow need less.
    QueueRowValues grown = rows.first();
    grown.children.clear();
    grown.originalBytes = 1'000;
    grown.compressedBytes = 123'450;
    rows.append(grown);
    const QueueRowFigures wider = QueueRows::widestFigures(rows);
    EXPECT_EQ(wider.saved, "+12245%");
    const QueueColumns::FigureColumns columns = QueueRows::columns(1400, RowDensity::compact, 200, wider);
    EXPECT_GT(columns.saved, QueueColumns::figureColumns(200).saved);
    grown.listFigures = wider;
    const QueueRowPlan plan = planQueueRow({grown, colours, store, 1400, false, false, QSizeF(40, 40), QSizeF()});
    EXPECT_TRUE(whole(plan.saved)) << plan.saved.text.toStdString();
}
