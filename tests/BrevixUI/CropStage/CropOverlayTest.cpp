// The guides' segments in a 300 × 200 frame, and the stored texts.

#include "BrevixUI/CropStage/CropOverlay.h"

#include <gtest/gtest.h>

namespace {

// Picks out the upright lines in their given order. Slanted ones are skipped silently, so callers
// check the total count as well.
QList<double> verticalXs(const QList<QLineF>& lines)
{
    QList<double> xs;
    for (const QLineF& line : lines)
        if (line.x1() == line.x2())
            xs << line.x1();
    return xs;
}

QList<double> horizontalYs(const QList<QLineF>& lines)
{
    QList<double> ys;
    for (const QLineF& line : lines)
        if (line.y1() == line.y2())
            ys << line.y1();
    return ys;
}

void expectNear(const QList<double>& got, const QList<double>& expected)
{
    // A failed ASSERT leaves only this helper, not the test, but it keeps the loop from reading
    // past the shorter list.
    ASSERT_EQ(got.size(), expected.size());
    for (qsizetype i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], expected[i], 0.005) << i;
}

}

TEST(CropOverlay, EvenAndGoldenLinesInThreeHundredByTwoHundred)
{
    const QRectF frame(0, 0, 300, 200);
    struct Case
    {
        CropOverlay overlay;
        QList<double> xs;
        QList<double> ys;
    };
    // In 300 × 200 the golden lines lie at 0.382 and 0.618 of each side: 114.59 and 185.41 across,
    // 76.39 and 123.61 down.
    const Case cases[] = {
        {CropOverlay::thirds, {100, 200}, {66.67, 133.33}},
        {CropOverlay::grid, {75, 150, 225}, {50, 100, 150}},
        {CropOverlay::fifths, {60, 120, 180, 240}, {40, 80, 120, 160}},
        {CropOverlay::goldenRatio, {114.59, 185.41}, {76.39, 123.61}},
        {CropOverlay::centre, {150}, {100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CropOverlays::rawValue(c.overlay).toStdString());
        const QList<QLineF> lines = CropOverlays::segments(c.overlay, frame);
        // The two helpers see only upright and level lines, so the total catches a stray slanted
        // one.
        EXPECT_EQ(lines.size(), c.xs.size() + c.ys.size());
        expectNear(verticalXs(lines), c.xs);
        expectNear(horizontalYs(lines), c.ys);
        // Vertical first, then horizontal, alternating; each spans the frame.
        EXPECT_EQ(lines[0].x1(), lines[0].x2());
        EXPECT_EQ(lines[0].p1().y(), 0);
        EXPECT_EQ(lines[0].p2().y(), 200);
        EXPECT_EQ(lines[1].y1(), lines[1].y2());
    }
}

TEST(CropOverlay, TriangleAndDiagonals)
{
    const QList<QLineF> triangle = CropOverlays::segments(CropOverlay::triangle, QRectF(0, 0, 300, 200));
    ASSERT_EQ(triangle.size(), 3);
    EXPECT_EQ(triangle[0], QLineF(0, 0, 300, 200));
    EXPECT_EQ(triangle[1].p1(), QPointF(300, 0));
    // The second line drops from a corner at a right angle onto the diagonal. From (300, 0) the
    // foot lies 300² / (300² + 200²) = 0.692 along it, so at (207.69, 138.46); from (0, 200) it
    // lies 0.308 along.
    EXPECT_NEAR(triangle[1].p2().x(), 207.69, 0.005);
    EXPECT_NEAR(triangle[1].p2().y(), 138.46, 0.005);
    EXPECT_EQ(triangle[2].p1(), QPointF(0, 200));
    EXPECT_NEAR(triangle[2].p2().x(), 92.31, 0.005);
    EXPECT_NEAR(triangle[2].p2().y(), 61.54, 0.005);
    // A frame without size has a diagonal of length zero, which leaves no foot to work out; the
    // answer is no lines at all.
    EXPECT_TRUE(CropOverlays::segments(CropOverlay::triangle, QRectF(10, 10, 0, 0)).isEmpty());

    // A frame away from the origin shows that its offset is added to both ends.
    const QList<QLineF> diagonal = CropOverlays::segments(CropOverlay::diagonal, QRectF(10, 20, 300, 200));
    EXPECT_EQ(diagonal, (QList<QLineF>{QLineF(10, 20, 310, 220), QLineF(310, 20, 10, 220)}));
    EXPECT_TRUE(CropOverlays::segments(CropOverlay::none, QRectF(0, 0, 300, 200)).isEmpty());
}

TEST(CropOverlay, StoredTexts)
{
    QStringList raws;
    QStringList titles;
    for (CropOverlay overlay : CropOverlays::allCases()) {
        raws << CropOverlays::rawValue(overlay);
        titles << CropOverlays::title(overlay);
        EXPECT_EQ(CropOverlays::fromRawValue(raws.last()), overlay);
    }
    // Joined in one text, this fixes the order of the cases as well as the spelling; a raw text
    // that changed would no longer be recognised when read back.
    EXPECT_EQ(raws.join(' '), QStringLiteral("none thirds grid fifths diagonal centre triangle goldenRatio"));
    EXPECT_EQ(titles.join(','), QStringLiteral("None,Thirds,Grid,Fifths,Diagonal,Centre,Triangle,Golden ratio"));
    // Matching is exact: "Thirds" fails on its capital and "golden ratio" because it is a title,
    // not a raw text. Drawing then falls back to thirds.
    for (const char* unknown : {"spiral", "", "Thirds", "golden ratio"}) {
        EXPECT_FALSE(CropOverlays::fromRawValue(QString::fromLatin1(unknown)));
        EXPECT_EQ(CropOverlays::drawnFor(QString::fromLatin1(unknown)), CropOverlay::thirds) << unknown;
    }
    // A stored "none" is a known choice and must not end in that fallback.
    EXPECT_EQ(CropOverlays::drawnFor(QStringLiteral("none")), CropOverlay::none);
}
