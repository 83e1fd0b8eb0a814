// The block laid out: paddings, fonts, inks and places of every part in every state, the format
// tags' three cases, the pill, the progress bar and the scrim, against the design's numbers.
#include "BrevixUI/Hero/HeroBlockPlan.h"
#include "HeroModes.h"

#include <gtest/gtest.h>

using namespace HeroBlock;
using namespace HeroTestModes;

namespace {

// A recognisable colour handed in through Inputs. The format tag test expects it back unchanged as
// the fill of the tags that are not dimmed.
const QColor onMedia(20, 22, 26, 200);

// Lays a state out in a block 980 wide with no edge given for wrapping its words. The arguments
// come in another order than in Inputs: showsDiagnosis is last here but second there.
Plan planOf(const Mode& mode, bool compact = false, double percent = 100, bool showsDiagnosis = true)
{
    return plan(Inputs{mode, showsDiagnosis, compact, percent, onMedia, 980});
}

// QColor keeps its channels as integers, so an alpha such as 0.18 comes back slightly off. That is
// why callers compare it within 0.001.
double alpha(const QColor& c)
{
    return c.alphaF();
}

// A picture with no result yet. Passing std::nullopt gives an original whose format is not known,
// which removes its tag.
PictureLine original(bool showsOutput, std::optional<QString> originalFormat = QStringLiteral("PNG"))
{
    return pictureLine(std::move(originalFormat), showsOutput);
}

}

// Follows the stack downwards, where each part's top is the bottom of the one before plus a gap:
// 8, 4 and 12 in the full form, then the bottom padding.
TEST(HeroBlockPlan, PaddingsStackThePartsAndGiveTheHeight)
{
    const Plan full = planOf(working());
    EXPECT_EQ(full.padding, (Padding{64, 24, 24, 24}));
    // The parts are optional and are dereferenced below, so a missing one has to end the test
    // here.
    ASSERT_TRUE(full.eyebrow && full.line && full.bar);
    EXPECT_DOUBLE_EQ(full.eyebrow->frame.top(), 64);
    EXPECT_DOUBLE_EQ(full.eyebrow->frame.left(), 24);
    EXPECT_DOUBLE_EQ(full.number.frame.top(), full.eyebrow->frame.bottom() + 8);
    EXPECT_DOUBLE_EQ(full.line->frame.top(), full.number.frame.bottom() + 4);
    EXPECT_DOUBLE_EQ(full.bar->track.top(), full.line->frame.bottom() + 12);
    EXPECT_DOUBLE_EQ(full.height, full.bar->track.bottom() + 24);

    const Plan compact = planOf(saved(), true);
    // The third value is the bottom padding, the 16 that closes the height below. The sides keep
    // their 24.
    EXPECT_EQ(compact.padding, (Padding{12, 24, 16, 24}));
    EXPECT_DOUBLE_EQ(compact.number.frame.top(), compact.eyebrow->frame.bottom() + 2);
    // The saved state has no progress bar, so the line is the last part and the bottom padding
    // follows it directly.
    EXPECT_DOUBLE_EQ(compact.height, compact.line->frame.bottom() + 16);
}

TEST(HeroBlockPlan, BigNumbersUseFixedSystemSizesByState)
{
    struct Case
    {
        const char* what;
        Mode mode;
        bool compact;
        double size;
        double tracking;
        const char* text;
    };
    // Compact takes saved and set from 72 down to 28 and drops their tracking, while working keeps
    // its full size. Queued, keep and nowin are at 28 even in the full form.
    const Case cases[] = {
        {"saved", saved(), false, 72, -1.2, "−73%"},
        {"saved, compact", saved(), true, 28, 0, "−73%"},
        {"working, compact stays big", working(), true, 72, -1.2, "−74%"},
        {"queued", Queued{"31.52 MB", 12, 9}, false, 28, -0.4, "31.52 MB"},
        {"keep", Keep{"tiny-icon.jpg", "96 KB"}, false, 28, -0.4, "tiny-icon.jpg kept as-is"},
        {"nowin", NoWin{12}, false, 28, 0, "—"},
        {"set", set(), false, 72, -1.2, "12 files"},
        {"set, compact", set(), true, 28, 0, "12 files"},
    };
    for (const Case& c : cases) {
        // The text size leaves them alone.
        const Plan p = planOf(c.mode, c.compact, 200);
        ASSERT_FALSE(p.number.runs.isEmpty()) << c.what;
        const HeroBlock::Run& number = p.number.runs.first();
        EXPECT_EQ(number.text, QString::fromUtf8(c.text)) << c.what;
        // Asked for at 200 %, the same text size the plan was made with. A font that followed it
        // would answer 144 for the 72 number.
        EXPECT_DOUBLE_EQ(number.font.pixelSize(200), c.size) << c.what;
        EXPECT_DOUBLE_EQ(number.font.tracking, c.tracking) << c.what;
        EXPECT_EQ(number.font.weight, Tokens::FontWeight::semibold) << c.what;
        EXPECT_TRUE(number.font.monospacedDigits) << c.what;
        EXPECT_EQ(number.ink, Ink::loud()) << c.what;
    }
}

// The two texts behave differently: the count keeps its fixed size, while the words beside it
// follow the text size.
TEST(HeroBlockPlan, SetNumberHasItsSourcesBesideItOnOneBaseline)
{
    for (bool compact : {false, true}) {
        const Plan p = planOf(set(), compact, 150);
        ASSERT_EQ(p.number.runs.size(), 2);
        const HeroBlock::Run& files = p.number.runs[0];
        const HeroBlock::Run& from = p.number.runs[1];
        EXPECT_EQ(from.text, "from 5");
        // At 150 % the full form gives 17 × 1.5 = 25.5 and the compact one 11 × 1.5 = 16.5.
        EXPECT_DOUBLE_EQ(from.font.pixelSize(150), (compact ? 11 : 17) * 1.5);
        EXPECT_EQ(from.font.weight, Tokens::FontWeight::regular);
        EXPECT_EQ(from.ink, Ink::eyebrow());
        // The sizes differ, so the texts are lined up by baseline and not by the tops of their
        // boxes.
        EXPECT_DOUBLE_EQ(from.baseline.y(), files.baseline.y());
        // The gap stays 8 at 150 %; it does not grow with the text.
        EXPECT_DOUBLE_EQ(from.box.left(), files.box.right() + 8);
    }
}

TEST(HeroBlockPlan, EyebrowIsUpperCasedSmallTextThatFollowsTheTextSize)
{
    const Plan p = planOf(saved(12, 2), false, 150);
    ASSERT_TRUE(p.eyebrow);
    // The whole eyebrow is a single run here: its " · " separators are ordinary characters within
    // the text.
    ASSERT_EQ(p.eyebrow->runs.size(), 1);
    const HeroBlock::Run& run = p.eyebrow->runs.first();
    EXPECT_EQ(run.text, QString::fromUtf8("TOTAL SAVED · 12 IMAGES · 2 CHANGED SINCE SAVED"));
    // The base size is 11, so 150 % gives 16.5.
    EXPECT_DOUBLE_EQ(run.font.pixelSize(150), 16.5);
    EXPECT_EQ(run.font.weight, Tokens::FontWeight::semibold);
    EXPECT_FALSE(run.font.monospacedDigits);
    EXPECT_DOUBLE_EQ(run.font.tracking, 0.6);
    EXPECT_EQ(run.ink, Ink::eyebrow());
    EXPECT_FALSE(p.eyebrow->dot);
}

TEST(HeroBlockPlan, QueuedEyebrowPutsTheDiagnosisDotBetweenItsHalves)
{
    const Plan p = planOf(Queued{"31.52 MB", 12, 9});
    ASSERT_TRUE(p.eyebrow && p.eyebrow->dot);
    ASSERT_EQ(p.eyebrow->runs.size(), 2);
    const QRectF dot = *p.eyebrow->dot;
    EXPECT_EQ(dot.size(), QSizeF(8, 8));
    // The dot is 8 wide with 4 on either side, so the second text starts 16 after the first one
    // ends.
    EXPECT_DOUBLE_EQ(dot.left(), p.eyebrow->runs[0].box.right() + 4);
    EXPECT_DOUBLE_EQ(p.eyebrow->runs[1].box.left(), dot.right() + 4);
    // The drawn dot takes the place of a " · ", so the second half's text starts straight at its
    // number.
    EXPECT_EQ(p.eyebrow->runs[1].text, "9 WORTH FIXING");
    // Centred on the row with the texts.
    EXPECT_NEAR(dot.center().y(), p.eyebrow->runs[0].box.center().y(), 0.01);

    // Two ways to have no dot: nothing worth fixing, or the diagnosis switched off although 9 are.
    // Both fall back to the same plain text in the first run.
    for (const Plan& plain : {planOf(Queued{"31.52 MB", 12, 0}), planOf(Queued{"31.52 MB", 12, 9}, false, 100, false)}) {
        EXPECT_FALSE(plain.eyebrow->dot);
        EXPECT_EQ(plain.eyebrow->runs.first().text, QString::fromUtf8("12 IMAGES · QUEUED"));
    }
}

TEST(HeroBlockPlan, ExplanationLineHasABodyAndADimPiece)
{
    const Plan p = planOf(saved(), false, 125);
    ASSERT_TRUE(p.line);
    ASSERT_EQ(p.line->runs.size(), 2);
    // The space between the pieces belongs to the first run, which is why the second can start
    // exactly at its right edge.
    EXPECT_EQ(p.line->runs[0].text, "23.14 MB saved ");
    EXPECT_EQ(p.line->runs[0].ink, Ink::body());
    EXPECT_EQ(p.line->runs[1].text, QString::fromUtf8("· 31.52 MB → 8.38 MB"));
    EXPECT_EQ(p.line->runs[1].ink, Ink::dim());
    EXPECT_DOUBLE_EQ(p.line->runs[1].box.left(), p.line->runs[0].box.right());
    // 17 × 1.25 = 21.25: the line follows the text size, unlike the big number above it.
    EXPECT_DOUBLE_EQ(p.line->runs[0].font.pixelSize(125), 17 * 1.25);
    EXPECT_TRUE(p.line->runs[0].font.monospacedDigits);

    EXPECT_DOUBLE_EQ(planOf(saved(), true).line->runs[0].font.pixelSize(100), 11);

    // Working without a file: the bytes saved alone.
    const Plan noFile = planOf(working(2, 12, std::nullopt));
    ASSERT_EQ(noFile.line->runs.size(), 1);
    EXPECT_EQ(noFile.line->runs[0].text, "4.02 MB saved");

    // The nowin sentence keeps its 17 pt, proportional digits and body ink even when compact.
    const HeroBlock::Run nowin = planOf(NoWin{1}, true).line->runs.value(0);
    EXPECT_EQ(nowin.text, "Compressing it would have made it larger.");
    EXPECT_DOUBLE_EQ(nowin.font.pixelSize(100), 17);
    EXPECT_FALSE(nowin.font.monospacedDigits);
    EXPECT_EQ(nowin.ink, Ink::body());

    // A queued block has no explanation line at all, so code reading the line has to allow for its
    // absence.
    EXPECT_FALSE(planOf(Queued{"31.52 MB", 12, 9}).line);
}

TEST(HeroBlockPlan, WorkingLineStaysOnOneLine)
{
    Working longName = working();
    // Two hundred letters cannot fit a block 480 wide, so the name has to be shortened.
    longName.currentFile = QString(200, QLatin1Char('x')) + ".jpg";
    const Plan p = plan(Inputs{longName, true, false, 100, onMedia, 480});
    ASSERT_TRUE(p.line);
    // The right edge is the width less the side padding, 480 − 24 = 456, with half a unit of slack
    // for measuring.
    EXPECT_LE(p.line->frame.right(), 480 - 24 + 0.5);
    // The cut falls at the end of the text, so the file's extension goes first.
    EXPECT_TRUE(p.line->runs.last().text.endsWith(QChar(0x2026)));
}

TEST(HeroBlockPlan, ProgressBarShowsTheDoneShareOfA220PointTrack)
{
    struct Case
    {
        int done;
        int count;
        double fraction;
    };
    // A count of 0 done still has a bar, just an empty one, and 15 of 12 is held at a full bar
    // instead of running past the track.
    for (const Case c : {Case{2, 12, 2.0 / 12}, Case{0, 12, 0}, Case{15, 12, 1}, Case{12, 12, 1}}) {
        const Plan p = planOf(working(c.done, c.count));
        ASSERT_TRUE(p.bar);
        // The top is taken from the plan itself, so this checks the left edge, width and height
        // alone. The stacking test covers the vertical place.
        EXPECT_EQ(p.bar->track, QRectF(24, p.bar->track.top(), 220, 4));
        EXPECT_DOUBLE_EQ(p.bar->fraction, c.fraction) << c.done << " of " << c.count;
        EXPECT_NEAR(alpha(p.bar->trackFill), 0.18, 0.001);
        EXPECT_EQ(p.bar->fill, QColor(Qt::white));
    }
    // With a count of zero there is no share to work out, and the bar is left out instead of
    // dividing by zero.
    EXPECT_FALSE(planOf(working(0, 0)).bar);
    EXPECT_FALSE(planOf(saved()).bar);
}

TEST(HeroBlockPlan, ScrimDarkensTowardsTheBottomEdge)
{
    // Pairs of position and opacity. Position 0 is the bottom edge, where the scrim is strongest,
    // and at 1 it has faded out completely.
    const QList<ScrimStop> expected{{0, 0.88}, {0.34, 0.78}, {0.62, 0.52}, {1.0, 0}};
    EXPECT_EQ(planOf(saved()).scrim, expected);
    EXPECT_EQ(planOf(Picture{converted()}, true).scrim, expected);
}

TEST(HeroBlockPlan, PictureStateIsTagsOverASizeRowAndNothingElse)
{
    // Laid out at 150 % so that sizes that follow the text size can be told from those that do
    // not.
    const Plan p = planOf(Picture{converted()}, false, 150);
    EXPECT_FALSE(p.eyebrow);
    EXPECT_FALSE(p.line);
    EXPECT_FALSE(p.bar);
    ASSERT_TRUE(p.number.tags);
    // With no eyebrow, the tags take its place directly under the 64 of top padding.
    EXPECT_DOUBLE_EQ(p.number.tags->frame.top(), 64);
    ASSERT_EQ(p.number.runs.size(), 2);
    const HeroBlock::Run& from = p.number.runs[0];
    const HeroBlock::Run& to = p.number.runs[1];
    // The arrow and its spaces are part of the original's run, so the result starts right at that
    // run's edge.
    EXPECT_EQ(from.text, QString::fromUtf8("4.82 MB → "));
    EXPECT_EQ(from.ink, Ink::body());
    EXPECT_EQ(to.text, "1.11 MB");
    EXPECT_EQ(to.ink, Ink::body());
    EXPECT_DOUBLE_EQ(to.opacity, 1);
    for (const HeroBlock::Run& run : {from, to}) {
        EXPECT_DOUBLE_EQ(run.font.pixelSize(150), 28);
        EXPECT_DOUBLE_EQ(run.font.tracking, -0.4);
    }
    EXPECT_DOUBLE_EQ(to.box.left(), from.box.right());

    ASSERT_TRUE(p.number.pill);
    const Pill& pill = *p.number.pill;
    EXPECT_EQ(pill.text.text, QString::fromUtf8("−77%"));
    // The pill's text follows the text size, 22 × 1.5 = 33, while the sizes beside it stay at 28.
    EXPECT_DOUBLE_EQ(pill.text.font.pixelSize(150), 33);
    EXPECT_EQ(pill.text.ink, QColor::fromRgbF(0.102f, 0.102f, 0.102f));
    EXPECT_EQ(pill.fill, QColor::fromRgbF(0.204f, 0.78f, 0.349f));
    EXPECT_DOUBLE_EQ(pill.box.left(), to.box.right() + 8);
    EXPECT_DOUBLE_EQ(pill.text.box.left(), pill.box.left() + 8);
    // The pill is its text plus 8 at each side and 2 above, so its width and place follow from
    // measuring the text.
    EXPECT_DOUBLE_EQ(pill.box.width(), pill.text.box.width() + 16);
    EXPECT_DOUBLE_EQ(pill.box.top(), pill.text.box.top() - 2);
    EXPECT_DOUBLE_EQ(pill.text.baseline.y(), to.baseline.y());
    EXPECT_DOUBLE_EQ(pill.opacity, 1);
    // The row starts 6 pt under the tags; the pill stands tallest in it.
    EXPECT_DOUBLE_EQ(pill.box.top(), p.number.tags->frame.bottom() + 6);
    // The sizes may not rise above the pill, so it is the pill that sets the top of the row and
    // the gap to the tags.
    EXPECT_GE(from.box.top(), pill.box.top());
    EXPECT_DOUBLE_EQ(p.height, p.number.frame.bottom() + 24);
}

TEST(HeroBlockPlan, PictureSizeRowWithoutResult)
{
    // Neither result nor progress: the original alone, quieter, no arrow.
    const Plan alone = planOf(Picture{original(false)});
    // Just one run, and its text has no arrow: the arrow is added when something is to follow it.
    ASSERT_EQ(alone.number.runs.size(), 1);
    EXPECT_EQ(alone.number.runs[0].text, "4.82 MB");
    EXPECT_EQ(alone.number.runs[0].ink, Ink::eyebrow());
    EXPECT_FALSE(alone.number.pill);

    // A progress text in the result's place, in the smaller medium font that follows the text size.
    PictureLine measuring = original(true, QStringLiteral("3 formats"));
    measuring.progress = QStringLiteral("measuring 3 of 5");
    const Plan p = planOf(Picture{measuring}, false, 200);
    ASSERT_EQ(p.number.runs.size(), 2);
    EXPECT_EQ(p.number.runs[0].text, QString::fromUtf8("4.82 MB → "));
    EXPECT_EQ(p.number.runs[0].ink, Ink::body());
    const HeroBlock::Run& progress = p.number.runs[1];
    EXPECT_EQ(progress.text, "measuring 3 of 5");
    // 15 × 2 = 30, so at 200 % the progress text is larger than the size beside it, which is fixed
    // at 28. The shared baseline below keeps the two in line.
    EXPECT_DOUBLE_EQ(progress.font.pixelSize(200), 30);
    EXPECT_EQ(progress.font.weight, Tokens::FontWeight::medium);
    EXPECT_EQ(progress.ink, Ink::eyebrow());
    EXPECT_DOUBLE_EQ(progress.baseline.y(), p.number.runs[0].baseline.y());
}

TEST(HeroBlockPlan, StaleResultAndPillAreDimmed)
{
    PictureLine stale = converted();
    stale.isStale = true;
    const Plan p = planOf(Picture{stale});
    // The original's size is still true when the result is out of date, so it keeps its full
    // opacity while the result and the pill drop to 0.7.
    EXPECT_DOUBLE_EQ(p.number.runs[0].opacity, 1);
    EXPECT_DOUBLE_EQ(p.number.runs[1].opacity, 0.7);
    ASSERT_TRUE(p.number.pill);
    EXPECT_DOUBLE_EQ(p.number.pill->opacity, 0.7);
}

TEST(HeroBlockPlan, FormatTagsInTheirThreeCases)
{
    const double percent = 100;
    // Without the original's format: the output's tag alone.
    const FormatTags single = formatTags(original(true, std::nullopt), {24, 64}, percent, onMedia);
    ASSERT_EQ(single.tags.size(), 1);
    EXPECT_FALSE(single.arrow);
    // A tag standing alone for the output needs no caption; "ORIGINAL" appears just on the
    // original's tag.
    EXPECT_FALSE(single.tags[0].caption);
    EXPECT_EQ(single.tags[0].name.text, "JPEG");
    EXPECT_EQ(single.tags[0].fill, onMedia);
    EXPECT_NEAR(alpha(single.tags[0].outline), 0.24, 0.001);

    // The original's tag alone while the output is not shown, even though the formats differ.
    const FormatTags originalOnly = formatTags(original(false), {24, 64}, percent, onMedia);
    ASSERT_EQ(originalOnly.tags.size(), 1);
    ASSERT_TRUE(originalOnly.tags[0].caption);
    EXPECT_EQ(originalOnly.tags[0].caption->text, "ORIGINAL");
    EXPECT_NEAR(alpha(originalOnly.tags[0].caption->ink), 0.72, 0.001);
    EXPECT_EQ(originalOnly.tags[0].name.text, "PNG");
    EXPECT_EQ(originalOnly.tags[0].name.ink, QColor(Qt::white));
    // Standing alone, the original's tag has the full-strength fill. It is dimmed when the
    // output's tag stands beside it.
    EXPECT_EQ(originalOnly.tags[0].fill, onMedia);

    // Both: the original dimmed, an arrow, the output.
    const FormatTags both = formatTags(converted(), {24, 64}, percent, onMedia);
    ASSERT_EQ(both.tags.size(), 2);
    ASSERT_TRUE(both.arrow);
    const Tag& dimmed = both.tags[0];
    EXPECT_NEAR(alpha(dimmed.caption->ink), 0.6, 0.001);
    EXPECT_NEAR(alpha(dimmed.name.ink), 0.6, 0.001);
    // The dimmed tag uses its own black instead of the colour passed in, and its outline is half
    // as strong, 0.12 against 0.24.
    EXPECT_EQ(dimmed.fill, QColor::fromRgbF(0, 0, 0, 0.78f));
    EXPECT_NEAR(alpha(dimmed.outline), 0.12, 0.001);
    EXPECT_EQ(both.arrow->text, QString::fromUtf8("→"));
    EXPECT_EQ(both.arrow->ink, Ink::eyebrow());
    // The arrow has 6 on both sides: from the original's tag to the arrow, and from the arrow to
    // the output's tag.
    EXPECT_DOUBLE_EQ(both.arrow->box.left(), dimmed.box.right() + 6);
    const Tag& output = both.tags[1];
    EXPECT_DOUBLE_EQ(output.box.left(), both.arrow->box.right() + 6);
    EXPECT_EQ(output.name.text, "JPEG");
    EXPECT_FALSE(output.caption);
    // Every tag stretched to the row's height, its text padded 8 by 2.
    EXPECT_DOUBLE_EQ(output.box.height(), dimmed.box.height());
    // The original's tag sets the row's height with two lines of text, caption over name, plus 2
    // above and 2 below.
    EXPECT_DOUBLE_EQ(dimmed.box.height(), dimmed.caption->box.height() + dimmed.name.box.height() + 4);
    EXPECT_DOUBLE_EQ(output.name.box.left(), output.box.left() + 8);
    EXPECT_DOUBLE_EQ(output.box.width(), output.name.box.width() + 16);
    // The output's tag has one line in a box stretched for two, so its name is centred instead of
    // sitting at the top.
    EXPECT_NEAR(output.name.box.center().y(), output.box.center().y(), 0.01);
    EXPECT_DOUBLE_EQ(dimmed.caption->font.pixelSize(percent), 10);
    EXPECT_DOUBLE_EQ(dimmed.name.font.pixelSize(percent), 13);
    EXPECT_DOUBLE_EQ(dimmed.name.font.tracking, 0.6);
}

TEST(HeroBlockPlan, AccessibleElementsFollowTheState)
{
    using Role = AccessibleElement::Role;
    const Plan w = planOf(working());
    // One element for each part drawn, from top to bottom: eyebrow, number, line and bar.
    ASSERT_EQ(w.accessible.size(), 4);
    // The spoken text keeps its ordinary case; upper case is applied to the drawn eyebrow alone.
    EXPECT_EQ(w.accessible[0].name, QString::fromUtf8("Saved so far · 2 of 12"));
    EXPECT_EQ(w.accessible[1].name, QString::fromUtf8("−74%"));
    EXPECT_EQ(w.accessible[2].name, QString::fromUtf8("4.02 MB saved · compressing studio-wide.jpg"));
    // The bar's share is given as words in the element's value, and its rectangle is the whole
    // track, not the filled part.
    EXPECT_EQ(w.accessible[3], (AccessibleElement{Role::progressBar, "Compressing", "2 of 12 done", w.bar->track}));

    // The number is drawn as a dash in this state, which would mean nothing when read aloud.
    EXPECT_EQ(planOf(NoWin{3}).accessible[1].name, "No savings");

    const Plan picture = planOf(Picture{converted()});
    // Tags, sizes and pill are merged into one sentence, with units and the percentage spelled
    // out, and its rectangle covers the whole number part.
    ASSERT_EQ(picture.accessible.size(), 1);
    EXPECT_EQ(picture.accessible[0].name,
              "Original PNG, saved as JPEG, 4.82 megabytes to 1.11 megabytes, 77 percent smaller");
    EXPECT_EQ(picture.accessible[0].rect, picture.number.frame);
}

TEST(HeroBlockPlan, OnlyTheWorkingFiguresAndAPictureLineEaseIn)
{
    Working faster = working(3, 12);
    faster.percent = minus("75%");
    // The three flags are the number, the line and the bar. A new percentage and one more picture
    // done move the first and the last; the bytes saved are unchanged, so the line stays still.
    EXPECT_EQ(movingParts(working(), faster), (MovingParts{true, false, true}));
    Working moreSaved = working();
    moreSaved.saved = QStringLiteral("4.50 MB");
    EXPECT_EQ(movingParts(working(), moreSaved), (MovingParts{false, true, false}));
    Working otherFile = working();
    otherFile.currentFile = QStringLiteral("harbour.png");
    // A new file name changes the line's text too, but it is swapped without easing. Of the line,
    // it is the saved figure that eases.
    EXPECT_FALSE(movingParts(working(), otherFile).any());

    PictureLine stale = converted();
    stale.isStale = true;
    // A result going stale counts as a change to the number part, although its text is the same.
    EXPECT_EQ(movingParts(Picture{converted()}, Picture{stale}), (MovingParts{true, false, false}));
    EXPECT_FALSE(movingParts(saved(), saved(12, 1)).any());
    // A change from one state to another does not ease, even where both have a number and a line.
    EXPECT_FALSE(movingParts(working(), saved()).any());
}

TEST(HeroBlockPlan, APlanMadeFromAnEarlierOneIsThePlanMadeAfresh)
{
    // The earlier plan lends only texts it placed in the same font at the same text size: the
    // same figure in another font (72 pt number, 28 pt compact number, 22 pt pill), at another
    // text size, or cut short to fit a narrower block, is measured again.
    Working seventySeven = working();
    // The same figure as in the converted picture's pill, so the two cases that swap them would
    // show a measurement borrowed across fonts.
    seventySeven.percent = minus("77%");
    const Working longName = working(2, 12, QStringLiteral("a-much-longer-name-than-the-block-has-room-for-at-all.jpg"));
    const Queued queued{QStringLiteral("31.52 MB"), 12, 9};
    // Builds inputs with the width first, as that and the text size are what the cases vary most
    // often. No wrap edge is given.
    const auto at = [](const Mode& mode, double width = 980, double percent = 100, bool compact = false,
                       bool showsDiagnosis = true) {
        return Inputs{mode, showsDiagnosis, compact, percent, onMedia, width};
    };
    // Each row is a plan to borrow from and the inputs to lay out next. Several pairs run in both
    // directions, as a text may be wrongly reused either way.
    const struct {
        const char* name;
        Inputs earlier;
        Inputs now;
    } cases[] = {
        {"the bar and the count", at(working(2, 12)), at(working(9, 12))},
        {"a picture later", at(working(2, 12)), at(nextWorking())},
        {"another file", at(working(2, 12)), at(longName)},
        {"the figure as the number, then in the pill", at(seventySeven), at(Picture{converted()})},
        {"the figure in the pill, then as the number", at(Picture{converted()}), at(seventySeven)},
        {"the compact form", at(saved()), at(saved(), 980, 100, true)},
        {"back from the compact form", at(saved(), 980, 100, true), at(saved())},
        {"a larger text size", at(working()), at(working(), 980, 200)},
        {"a smaller text size", at(queued, 980, 175), at(queued)},
        {"a name cut short, then room for it", at(longName, 420), at(longName)},
        {"room for a name, then cut short", at(longName), at(longName, 420)},
        {"cut short at two widths", at(longName, 520), at(longName, 420)},
        {"the diagnosis dropped", at(queued), at(queued, 980, 100, false, false)},
        {"working to saved", at(working(11, 12)), at(saved())},
        {"another set", at(set()), at(set(1))},
        {"a picture's result comes", at(Picture{pictureLine(QStringLiteral("PNG"), true)}), at(Picture{converted()})},
        {"one picture kept", at(nextWorking()), at(Keep{QStringLiteral("harbour.png"), QStringLiteral("1.20 MB")})},
        {"nothing won", at(saved()), at(NoWin{3})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Plan earlier = plan(c.earlier);
        // The whole plans are compared, so a borrowed text with a wrong width shows up even if it
        // merely shifts what stands after it. The earlier plan is passed by pointer and stays
        // alive through the call.
        EXPECT_EQ(plan(c.now, &earlier), plan(c.now));
    }
}

// Where the tile under the block ends before the line does (the grid at twice the text), its
// second piece takes a line of its own under the first, without its separator, so every word
// stays over that picture; a piece still too long breaks after its arrow (a sentence between its
// words), and one with no break left runs on towards the pictures' end, cut only there. The
// working line stays one line.
TEST(HeroBlockPlan, ALineWiderThanItsTileBreaksBetweenItsPiecesAndNeverInsideAFigure)
{
    Inputs in{saved(), true, false, 200, onMedia, 980};
    const Plan whole = plan(in);
    ASSERT_EQ(whole.line->runs.size(), 2);
    // The starting point has to be a single line, or the break checked below would prove nothing.
    ASSERT_EQ(whole.line->runs[0].baseline.y(), whole.line->runs[1].baseline.y());
    // One unit short of the second piece's right edge, so the line just fails to fit.
    in.words.wrap = whole.line->runs[1].box.right() - 1;
    const Plan broken = plan(in);
    ASSERT_EQ(broken.line->runs.size(), 2);
    // The space that joined the pieces is dropped at the break, as is the separator dot that
    // opened the second one.
    EXPECT_EQ(broken.line->runs[0].text, whole.line->runs[0].text.trimmed());
    EXPECT_EQ(broken.line->runs[1].text, QString::fromUtf8("31.52 MB → 8.38 MB"));
    EXPECT_GT(broken.line->runs[1].baseline.y(), broken.line->runs[0].baseline.y());
    EXPECT_DOUBLE_EQ(broken.line->runs[1].box.left(), 24);
    for (const HeroBlock::Run& run : broken.line->runs)
        EXPECT_LE(run.box.right(), *in.words.wrap + 0.01);
    EXPECT_GT(broken.height, whole.height);
    // Narrower than the second piece: it breaks after its arrow, never inside a figure; a piece
    // with no break left runs on, whole, towards the pictures' end, and is shortened only there.
    in.words = {24 + 120, 24 + 600};
    // The first edge, 144, is where text wraps; the second, 624, is how far a piece without a
    // break may run on.
    const Plan reaching = plan(in);
    QStringList lines;
    for (const HeroBlock::Run& run : reaching.line->runs)
        lines.append(run.text);
    // A number stays with its unit, so "23.14 MB" is one unbreakable piece while "saved" may move
    // down.
    EXPECT_EQ(lines, (QStringList{"23.14 MB", "saved", QString::fromUtf8("31.52 MB →"), "8.38 MB"}));
    EXPECT_GT(reaching.line->runs[0].box.right(), 144) << "a figure too wide for the tile is not cut";
    // Lines broken from one piece keep that piece's ink: the first two are body, the last two dim.
    EXPECT_EQ(reaching.line->runs[0].ink, reaching.line->runs[1].ink);
    EXPECT_EQ(reaching.line->runs[2].ink, reaching.line->runs[3].ink);
    EXPECT_NE(reaching.line->runs[1].ink, reaching.line->runs[2].ink);
    // With the reach pulled in to the wrap edge there is no room to run on, so the figure that
    // stuck out before is now shortened.
    in.words.reach = 24 + 120;
    const Plan narrow = plan(in);
    EXPECT_TRUE(narrow.line->runs[0].text.endsWith(QChar(0x2026)));
    for (const HeroBlock::Run& run : narrow.line->runs)
        EXPECT_LE(run.box.right(), 144.01);
    // The sentence of a batch that saved nothing wraps between its words.
    const Plan sentence = plan(Inputs{NoWin{3}, true, false, 200, onMedia, 980, {24 + 300, 24 + 600}});
    // Fewer than two runs would mean the sentence did not wrap, and the checks on its lines would
    // say little.
    ASSERT_GE(sentence.line->runs.size(), 2);
    QStringList words;
    for (const HeroBlock::Run& run : sentence.line->runs) {
        EXPECT_LE(run.box.right(), 324.01) << run.text.toStdString();
        words.append(run.text);
    }
    // Joining the lines with single spaces gives back the full sentence, so no word was lost,
    // split or shortened.
    EXPECT_EQ(words.join(' '), QString::fromUtf8("Compressing them would have made every one larger."));
    // Working keeps its one line.
    Inputs busy{working(), true, false, 200, onMedia, 980, {24 + 200, std::nullopt}};
    // The wrap edge at 224 is far too narrow for this line, yet the working state does not break
    // at it.
    const Plan one = plan(busy);
    for (const HeroBlock::Run& run : one.line->runs)
        EXPECT_EQ(run.baseline.y(), one.line->runs[0].baseline.y());
}

// The eyebrow keeps inside the same edge: too long for it, it breaks after a " · ", each line as
// long as fits (the dot standing in for the break), and the block grows by its lines; a part
// alone too long ends in an ellipsis. The queued eyebrow's dot and its words go under the count.
// With room, or with no edge given, it stays one line.
TEST(HeroBlockPlan, AnEyebrowWiderThanItsTileBreaksAfterADot)
{
    // Collects the run texts in order. In these eyebrows each line is one run, so the list reads
    // as the lines; the drawn dot is not part of it.
    const auto linesOf = [](const Eyebrow& eyebrow) {
        QStringList texts;
        for (const HeroBlock::Run& run : eyebrow.runs)
            texts.append(run.text);
        return texts;
    };
    Inputs in{saved(12, 3), true, false, 200, onMedia, 980};
    const Plan whole = plan(in);
    ASSERT_EQ(linesOf(*whole.eyebrow), QStringList{QString::fromUtf8("TOTAL SAVED · 12 IMAGES · 3 CHANGED SINCE SAVED")});
    // The height of one eyebrow line at this text size, used below as the unit by which the block
    // grows.
    const double line = whole.eyebrow->frame.height();

    // Laid out without the changed count to find where the first two parts end. One unit more lets
    // exactly those two fit, and pushes the third down.
    const Plan widest = plan(Inputs{saved(12), true, false, 200, onMedia, 980});
    in.words.wrap = widest.eyebrow->frame.right() + 1;
    const Plan two = plan(in);
    EXPECT_EQ(linesOf(*two.eyebrow), (QStringList{QString::fromUtf8("TOTAL SAVED · 12 IMAGES"), "3 CHANGED SINCE SAVED"}));
    EXPECT_DOUBLE_EQ(two.eyebrow->frame.height(), 2 * line);
    EXPECT_DOUBLE_EQ(two.eyebrow->runs[1].box.left(), 24);
    EXPECT_DOUBLE_EQ(two.eyebrow->runs[1].baseline.y() - two.eyebrow->runs[0].baseline.y(), line);
    EXPECT_DOUBLE_EQ(two.number.frame.top(), two.eyebrow->frame.bottom() + 8);
    // The number moves down by exactly one line, so the extra eyebrow line adds height without
    // altering the gap of 8.
    EXPECT_DOUBLE_EQ(two.number.frame.top() - whole.number.frame.top(), line);

    in.words = {24 + 150, 24 + 150};
    const Plan narrow = plan(in);
    // At 150 wide no two parts fit together, so each gets its own line. The third is too long even
    // alone and is cut at the reach, which equals the wrap edge here.
    ASSERT_EQ(narrow.eyebrow->runs.size(), 3);
    EXPECT_EQ(narrow.eyebrow->runs[0].text, "TOTAL SAVED");
    EXPECT_EQ(narrow.eyebrow->runs[1].text, "12 IMAGES");
    EXPECT_TRUE(narrow.eyebrow->runs[2].text.endsWith(QChar(0x2026))) << narrow.eyebrow->runs[2].text.toStdString();
    for (const HeroBlock::Run& run : narrow.eyebrow->runs)
        EXPECT_LE(run.box.right(), 174.01) << run.text.toStdString();

    // The count, then the dot and the words worth fixing under it.
    Inputs queued{Queued{QStringLiteral("31.52 MB"), 12, 4}, true, false, 200, onMedia, 980};
    const Plan side = plan(queued);
    ASSERT_TRUE(side.eyebrow->dot);
    ASSERT_EQ(side.eyebrow->runs.size(), 2);
    // One unit less than the second half needs, so it no longer fits beside the count.
    queued.words.wrap = side.eyebrow->runs[1].box.right() - 1;
    const Plan under = plan(queued);
    ASSERT_TRUE(under.eyebrow->dot);
    EXPECT_DOUBLE_EQ(under.eyebrow->dot->left(), 24);
    // The dot moves down together with its words instead of staying behind at the end of the first
    // line.
    EXPECT_GT(under.eyebrow->dot->top(), under.eyebrow->runs[0].box.top());
    EXPECT_EQ(under.eyebrow->runs[1].text, side.eyebrow->runs[1].text);
    // The words start after the dot and its gap, 24 + 8 + 4 = 36, so the space before the dot is
    // dropped on the new line.
    EXPECT_DOUBLE_EQ(under.eyebrow->runs[1].box.left(), 24 + 8 + 4);
    EXPECT_GT(under.eyebrow->runs[1].baseline.y(), under.eyebrow->runs[0].baseline.y());
    EXPECT_DOUBLE_EQ(under.eyebrow->frame.height(), 2 * side.eyebrow->frame.height());
}
