/*
 * Checks the About page from its data up to its windows: acknowledgement rows are derived from the
 * names of linked libraries, texts are built from the rows' count, and the page, its row and the
 * sheet that row opens are then driven as real widgets. The page tests share a fixture with an
 * in-memory store and this build's rows. Widgets are shown and exposed before their geometry is
 * read, since layouts settle only then. A text size set through the static override outlives the
 * widgets, so the fixture clears it after each test.
 */
#include "BrevixUI/About/AboutIcon.h"
#include "BrevixUI/About/AboutTexts.h"
#include "BrevixUI/About/AboutView.h"
#include "BrevixUI/About/Acknowledgements.h"
#include "BrevixUI/About/AcknowledgementsRow.h"
#include "BrevixUI/About/AcknowledgementsSheet.h"

#include "BrevixUI/Look/OverlayScrollBar.h"
#include "BrevixUI/Look/TextScale.h"
#include "Platform/Defaults/DefaultsStore.h"
#include "support/WaitFor.h"

#include <QApplication>
#include <QLabel>
#include "BrevixUI/RailControls/FilledButton.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The linked list comes from the build itself, so linking a new library fails here until it is
// given a row or counted among the names that need none.
TEST(Acknowledgements, EveryLibraryTheBuildLinksHasItsRow)
{
    const QStringList linked = Acknowledgements::linkedByThisBuild();
    EXPECT_TRUE(linked.contains("avif") && linked.contains("heif") && linked.contains("jxl")) << linked.join(' ').toStdString();
    EXPECT_EQ(Acknowledgements::unacknowledged(linked), QStringList()) << "add a row for each of these";
    const QList<Acknowledgements::Row>& rows = Acknowledgements::ofThisBuild();
    // Asserted, not expected, because first() and at(1) below would read out of range on a shorter
    // list.
    ASSERT_GE(rows.size(), 13);
    EXPECT_EQ(rows.first().name, "libwebp");
    EXPECT_EQ(rows.at(1).name, "libavif");
    for (const Acknowledgements::Row& row : rows)
        EXPECT_TRUE(row.licence.contains(QStringLiteral(" · "))) << row.name.toStdString();
}

// The names go in as z, webpmux, SvtAv1Enc, c and the rows come out as libwebp, SVT-AV1, zlib, so
// the order is the list's own and not the caller's. Four names give three rows because "c" has
// none.
TEST(Acknowledgements, RowsFollowWhatIsLinkedInTheListsOrder)
{
    const QList<Acknowledgements::Row> rows = Acknowledgements::rows({"z", "webpmux", "SvtAv1Enc", "c"});
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows.at(0).name, "libwebp");
    EXPECT_EQ(rows.at(1).name, "SVT-AV1");
    EXPECT_TRUE(rows.at(1).licence.startsWith("BSD 3-Clause Clear + AOM Patent License 1.0"));
    EXPECT_EQ(rows.at(2).name, "zlib");
    // "c" and "stdc++" have no row either, yet they are not reported: only a name that is neither
    // acknowledged nor exempt comes back.
    EXPECT_EQ(Acknowledgements::unacknowledged({"z", "c", "stdc++", "newcodec"}), QStringList{"newcodec"});
}

TEST(AboutTexts, RowAndCopyright)
{
    EXPECT_EQ(AboutTexts::libraryCount(13), "13 libraries");
    EXPECT_EQ(AboutTexts::rowAccessibleName(13), "Acknowledgements, 13 libraries");
    EXPECT_EQ(AboutTexts::sheetSubtitle("Tessary"), "Tessary is built on these open-source libraries.");
    EXPECT_EQ(AboutTexts::copyrightLine(""), "© The Tessary developers");
    EXPECT_EQ(AboutTexts::copyrightLine("  "), "© The Tessary developers");
    EXPECT_EQ(AboutTexts::copyrightLine("© 2026 Someone"), "© 2026 Someone");
}

class AboutPage : public ::testing::Test {
protected:
    MemoryDefaultsStore store;
    QList<Acknowledgements::Row> rows = Acknowledgements::ofThisBuild();

    // Runs even after a failed ASSERT has left the test early, so an override cannot leak into the
    // next test.
    void TearDown() override { TextScale::setHarnessOverride(std::nullopt); }
};

TEST_F(AboutPage, PageRowAndSheet)
{
    QWidget window;
    // The window owns the view and deletes it. There is no layout here, so the window is sized
    // from the view's hint by hand.
    auto* view = new AboutView(store, "Version 1.0 (1)", std::nullopt, rows, &window);
    window.resize(view->sizeHint());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(view->width(), AboutView::pageWidth);
    EXPECT_GE(view->height(), AboutView::minimumPageHeight);
    EXPECT_FALSE(view->scrollArea()->verticalScrollBar()->isVisible())
        << "everything fits at the usual text size: " << view->scrollArea()->widget()->sizeHint().height();
    EXPECT_TRUE(view->icon()->drawsItsOwn());
    EXPECT_EQ(view->icon()->size(), QSize(96, 96));
    EXPECT_EQ(view->findChild<QLabel*>("aboutVersion")->text(), "Version 1.0 (1)");
    EXPECT_EQ(view->findChild<QLabel*>("aboutCopyright")->text(), "© The Tessary developers");
    bool saysPrivacy = false;
    for (const QLabel* label : view->findChildren<QLabel*>())
        saysPrivacy |= label->text() == "Your photos never leave your computer.";
    EXPECT_TRUE(saysPrivacy);

    AcknowledgementsRow* row = view->row();
    EXPECT_EQ(row->height(), AcknowledgementsRow::rowHeight);
    EXPECT_EQ(row->width(), AboutView::pageWidth - 64);
    EXPECT_EQ(row->accessibleName(), AboutTexts::rowAccessibleName(rows.size()));
    EXPECT_EQ(row->focusPolicy(), Qt::StrongFocus);

    QTest::mouseClick(row, Qt::LeftButton);
    ASSERT_TRUE(view->sheetShown());
    AcknowledgementsSheet* sheet = view->sheet();
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    EXPECT_EQ(sheet->size(), QSize(460, 520));
    // Return presses Done, and the row opens the sheet again.
    QSignalSpy done(sheet->page()->doneButton(), &QAbstractButton::clicked);
    // The key goes to the sheet and not to Done, so the click the spy counts shows that the sheet
    // hands Return on to its button.
    QTest::keyClick(sheet, Qt::Key_Return);
    EXPECT_EQ(done.count(), 1);
    EXPECT_FALSE(view->sheetShown());
    QTest::mouseClick(row, Qt::LeftButton);
    EXPECT_TRUE(view->sheetShown());
    // The sheet is fetched again instead of reusing `sheet`, so this holds whether or not closing
    // it made the view build another.
    QTest::mouseClick(view->sheet()->page()->doneButton(), Qt::LeftButton);
    EXPECT_FALSE(view->sheetShown());
}

TEST_F(AboutPage, LargerTextWidensThePageToItsContentAndNothingScrolls)
{
    // The page grows with its prose column (280 points at 100 %); the icon's frame stays 96 while
    // the drawn icon's glyph grows; at its own size nothing scrolls and the row stands whole.
    const struct
    {
        // The widths are a fixed 136 plus the prose column: 136 + 280 = 416, 136 + 420 = 556 and
        // 136 + 560 = 696.
        double percent;
        int width;
    } cases[] = {{100, 416}, {150, 556}, {200, 696}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.percent);
        // Set before the view is built, so that its very first measurements use this size.
        TextScale::setHarnessOverride(c.percent);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* view = new AboutView(store, "Version 1.0 (1)", std::nullopt, rows, &window);
        layout->addWidget(view);
        window.resize(window.sizeHint());
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QApplication::processEvents();
        EXPECT_EQ(view->width(), c.width);
        EXPECT_EQ(view->icon()->size(), QSize(96, 96));
        // 48, 72 and 96: at 200 % the glyph is as large as the icon's fixed frame.
        EXPECT_DOUBLE_EQ(view->icon()->glyphSize(), 48 * c.percent / 100);
        EXPECT_EQ(view->scrollArea()->verticalScrollBar()->maximum(), 0) << "nothing to scroll";
        EXPECT_GE(view->row()->width(), view->row()->sizeHint().width()) << "the row's words and count whole";
        EXPECT_GE(view->row()->height(), view->row()->sizeHint().height());
        AcknowledgementsPage sheet(rows, store);
        EXPECT_EQ(sheet.size(), AcknowledgementsPage::sizeAt(store));
        // The sheet widens in the page's proportion, rounded up: 460 * 556 / 416 is 614.8, so 615,
        // and at 200 % 769.6 becomes 770.
        EXPECT_EQ(sheet.size().width(), int(std::ceil(460.0 * c.width / 416)));
    }
}

TEST_F(AboutPage, LongLicenceLinesWrapInsteadOfBeingCut)
{
    // Twelve times 15 characters is 180 before the holders, far more than one line of the sheet
    // can take.
    const QList<Acknowledgements::Row> longRows{{"libexample", QString("A licence line ").repeated(12) + "· Holders"}};
    AcknowledgementsPage page(longRows, store);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    QLabel* licence = nullptr;
    for (QLabel* label : page.findChildren<QLabel*>())
        if (label->text().startsWith("A licence line"))
            licence = label;
    ASSERT_TRUE(licence);
    EXPECT_TRUE(licence->wordWrap());
    EXPECT_GT(licence->height(), 2 * licence->fontMetrics().height()) << "several lines";
    EXPECT_LE(licence->width(), AcknowledgementsPage::width - 64);
}

}

TEST(AcknowledgementsSheetScroll, ALongListShowsItsScrollIndicatorAndScrollsToItsLastRowAShortOneShowsNone)
{
    MemoryDefaultsStore store;
    QList<Acknowledgements::Row> many;
    for (int i = 0; i < 500; ++i)
        many.append({QStringLiteral("library %1").arg(i + 1), QStringLiteral("MIT · Someone")});
    // Both cases use the same kind of row, so only the count, 500 against 2, decides whether the
    // indicator shows.
    const std::pair<QList<Acknowledgements::Row>, bool> cases[] = {{many, true}, {many.mid(0, 2), false}};
    for (const auto& [rows, overflows] : cases) {
        SCOPED_TRACE(rows.size());
        AcknowledgementsSheet sheet(rows, store, nullptr);
        sheet.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
        OverlayScrollBar* indicator = sheet.page()->scrollIndicator();
        ASSERT_TRUE(indicator);
        EXPECT_EQ(indicator->isVisible(), overflows);
        if (!overflows)
            continue;
        // isVisible() above tells that the bar exists for this list; shown() is how strongly it is
        // drawn, which changes over time and so is waited for.
        EXPECT_TRUE(waitFor([indicator] { return indicator->shown() > 0; }, 2000)) << "flashed as the sheet appears";
        // Everything can be reached: the end of the range shows the last row.
        auto* scroll = sheet.findChild<QScrollArea*>(QStringLiteral("acknowledgementsScroll"));
        ASSERT_TRUE(scroll);
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        QCoreApplication::processEvents();
        // Only direct children are the row boxes; a deeper search would also return the labels
        // inside them. The last child is the last row as long as rows are added in order.
        const QList<QWidget*> boxes = scroll->widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        ASSERT_FALSE(boxes.isEmpty());
        const QRect last(boxes.last()->mapTo(scroll->viewport(), QPoint(0, 0)), boxes.last()->size());
        EXPECT_TRUE(scroll->viewport()->rect().contains(last));
    }
}
