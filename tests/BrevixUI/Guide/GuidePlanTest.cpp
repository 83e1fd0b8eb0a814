/*
 * Checks the guide's computed layout as plain geometry, then the page and window that show it. The
 * layout tests build a plan from a frame, a width and a text scale, where 1 is 100 %, and compare
 * section edges, dividers, text pieces and key caps with the plan's own constants. Two tests go a
 * level lower and lay out a single paragraph, so that line spacing and marked words are judged on
 * known text. The window tests start from an in-memory defaults store, declared before the widget
 * that reads it, and follow scrolling and text size through to the scroll bar and the widget's
 * height.
 */
#include "BrevixUI/Guide/GuidePage.h"
#include "BrevixUI/Guide/GuidePlan.h"
#include "BrevixUI/Guide/GuideWindow.h"

#include "Platform/Defaults/DefaultsStore.h"

#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>

namespace {

using Guide::GuidePlan;

// The text width left in the window frame once the padding is taken off both sides. The tab frame
// has no such padding: its dividers span the full width it is given.
constexpr double column = GuidePlan::windowWidth - 2 * GuidePlan::sidePadding;

TEST(GuidePlan, DividersBetweenSectionsAndBeforeTheKeyboardOnly)
{
    for (const GuidePlan::Frame frame : {GuidePlan::Frame::window, GuidePlan::Frame::tab}) {
        const GuidePlan plan = GuidePlan::make(frame, GuidePlan::windowWidth, 1);
        ASSERT_EQ(plan.sections.size(), 16);
        ASSERT_EQ(plan.dividers.size(), 16); // fifteen between sections, one before the keyboard
        EXPECT_LT(plan.sections[0].top, plan.dividers[0].top()); // none above the first section
        // Divider i lies between sections i and i + 1, so the loop stops at 15. The sixteenth,
        // dividers[15], has the keyboard below it instead of a section and is checked after the
        // loop.
        for (qsizetype i = 0; i < 15; ++i) {
            EXPECT_DOUBLE_EQ(plan.dividers[i].top() - plan.sections[i].bottom, GuidePlan::dividerAbove);
            EXPECT_DOUBLE_EQ(plan.sections[i + 1].top - plan.dividers[i].bottom(), GuidePlan::dividerBelow);
        }
        EXPECT_DOUBLE_EQ(plan.keyboardTop - plan.dividers[15].bottom(), GuidePlan::dividerBelow);
        EXPECT_DOUBLE_EQ(plan.dividers[0].height(), 1);
    }
}

TEST(GuidePlan, WindowHasItsHeadingAndPaddingAndTheTabStartsEightDown)
{
    const GuidePlan window = GuidePlan::make(GuidePlan::Frame::window, GuidePlan::windowWidth, 1);
    EXPECT_EQ(window.pieces.first().text, QStringLiteral("How this works"));
    EXPECT_DOUBLE_EQ(window.pieces.first().font.pixelSize, 22);
    EXPECT_DOUBLE_EQ(window.dividers[0].left(), GuidePlan::sidePadding);
    EXPECT_DOUBLE_EQ(window.dividers[0].width(), column);
    const GuidePlan tab = GuidePlan::make(GuidePlan::Frame::tab, 680, 1);
    EXPECT_DOUBLE_EQ(tab.sections[0].top, GuidePlan::tabTop);
    // The tab frame leaves out the heading, so its first piece differs from the window's.
    EXPECT_EQ(tab.pieces.first().text, QStringLiteral("The number"));
    EXPECT_DOUBLE_EQ(tab.dividers[0].width(), 680);
    EXPECT_GT(window.height, tab.height);
    std::cout << "guide height at 100%: " << window.height << ", key column " << window.keyColumn << "\n";
}

// No text runs past the column, and no key cap into its description, at either end of the text scale.
TEST(GuidePlan, TextStaysInItsColumnAndCapsInTheirsAtEveryScale)
{
    for (const double scale : {1.0, 2.0}) {
        const GuidePlan plan = GuidePlan::make(GuidePlan::Frame::window, GuidePlan::windowWidth, scale);
        for (const Guide::Piece& piece : plan.pieces) {
            EXPECT_GE(piece.baseline.x(), GuidePlan::sidePadding);
            // The half unit of slack keeps rounding in the measured advance from failing a piece
            // that ends right at the edge.
            EXPECT_LE(piece.baseline.x() + piece.font.advance(piece.text), GuidePlan::sidePadding + column + 0.5)
                << piece.text.toStdString() << " at " << scale;
        }
        ASSERT_EQ(plan.caps.size(), 19);
        double widest = 0;
        for (const QRectF& cap : plan.caps) {
            EXPECT_LE(cap.right(), GuidePlan::sidePadding + plan.keyColumn);
            widest = std::max(widest, cap.width());
        }
        // The key column is the widest cap rounded up to a whole number, but no narrower than
        // keyColumnLeast. A widest cap of 80.3 would give 81 if the least were smaller than that.
        EXPECT_DOUBLE_EQ(plan.keyColumn, std::max(GuidePlan::keyColumnLeast, std::ceil(widest)));
        std::cout << "scale " << scale << ": widest cap " << widest << ", height " << plan.height << "\n";
    }
}

TEST(GuidePlan, DoubleTextScaleDoublesTheTextButNotTheLineSpacing)
{
    const GuidePlan normal = GuidePlan::make(GuidePlan::Frame::window, GuidePlan::windowWidth, 1);
    const GuidePlan large = GuidePlan::make(GuidePlan::Frame::window, GuidePlan::windowWidth, 2);
    EXPECT_DOUBLE_EQ(normal.paragraphSize, 15);
    EXPECT_DOUBLE_EQ(large.paragraphSize, 30);
    const UIFont font(30);
    // A width of 200 at size 30 forces several lines, which the baseline comparison below needs.
    const Guide::Paragraph paragraph = Guide::layoutParagraph(
        QStringLiteral("A paragraph long enough to wrap onto several lines at this width."), font, 200, QPointF(0, 0),
        GuidePlan::lineSpacing, QStringLiteral("text2"));
    ASSERT_GE(paragraph.baselines.size(), 3);
    // The step from line to line is one font height plus a fixed 7. Spacing that followed the text
    // scale would add 14 here.
    EXPECT_NEAR(paragraph.baselines[1] - paragraph.baselines[0], font.ascent() + font.descent() + 7, 1e-9);
    // There is one gap fewer than there are lines: three lines take three font heights plus 14.
    EXPECT_NEAR(paragraph.height, paragraph.baselines.size() * (font.ascent() + font.descent())
                                      + (paragraph.baselines.size() - 1) * 7, 1e-9);
}

TEST(GuidePlan, MarkedWordsAreDrawnBoldAndItalicAndOthersPlain)
{
    const Guide::Paragraph paragraph = Guide::layoutParagraph(QStringLiteral("**bold** and *italic*, **unclosed"),
                                                              UIFont(15), 1000, QPointF(0, 0), 7, QStringLiteral("text2"));
    // The unbalanced mark makes the whole text plain, marks shown.
    for (const Guide::Piece& piece : paragraph.pieces)
        EXPECT_FALSE(piece.font.bold || piece.font.italic) << piece.text.toStdString();
    const Guide::Paragraph marked = Guide::layoutParagraph(QStringLiteral("**Fill**, then *Fit*"), UIFont(15), 1000,
                                                           QPointF(0, 0), 7, QStringLiteral("text2"));
    QStringList seen;
    for (const Guide::Piece& piece : marked.pieces)
        seen << piece.text + (piece.font.bold ? QStringLiteral("/b") : QString())
                    + (piece.font.italic ? QStringLiteral("/i") : QString());
    // Pieces split at spaces and where the style changes, so the plain comma is a piece of its own
    // although it touches the bold word. The spaces themselves are not pieces.
    EXPECT_EQ(seen, (QStringList{"Fill/b", ",", "then", "Fit/i"}));
    // The comma follows the bold word without a gap.
    EXPECT_NEAR(marked.pieces[1].baseline.x(), marked.pieces[0].font.advance(QStringLiteral("Fill")), 1e-9);
}

TEST(GuideWindowTest, SizedAndScrollsToASectionOrTheTop)
{
    MemoryDefaultsStore store;
    GuideWindow window(store);
    EXPECT_EQ(window.width(), 560);
    EXPECT_EQ(window.minimumHeight(), 640);
    // Asked for before the window is shown, so the request has to survive the first layout. The
    // later calls scroll a window that is already visible.
    window.showSection(QStringLiteral("size-and-crop"));
    window.show();
    QScrollBar* bar = window.scrollArea()->verticalScrollBar();
    EXPECT_EQ(bar->value(), int(std::floor(window.page()->sectionTop(QStringLiteral("size-and-crop")))));
    // Rules out a match at zero, where the comparison above would pass without any scrolling.
    EXPECT_GT(bar->value(), 0);
    window.showSection(QStringLiteral("your-files"));
    EXPECT_EQ(bar->value(), int(std::floor(window.page()->sectionTop(QStringLiteral("your-files")))));
    // An unknown section name scrolls back to the top instead of leaving the bar where it was.
    window.showSection(QStringLiteral("no-such-section"));
    EXPECT_EQ(bar->value(), 0);
}

TEST(GuideWindowTest, FollowsTheTextScale)
{
    MemoryDefaultsStore store;
    // The page is made here without a parent, so the test deletes it itself at the end.
    GuidePage* tab = GuidePage::guideTab(store, 680);
    const double before = tab->plan().height;
    // The plan is read on the next line with no event loop in between, so the page has to lay
    // itself out again while the store is being set.
    store.setDouble(QStringLiteral("textScalePercent"), 200);
    EXPECT_GT(tab->plan().height, 1.5 * before);
    EXPECT_DOUBLE_EQ(tab->plan().paragraphSize, 30);
    // The widget's height is whole pixels, rounded up so that the last fraction of the plan is not
    // cut off.
    EXPECT_EQ(tab->height(), int(std::ceil(tab->plan().height)));
    delete tab;
}

}
