// The stage's arithmetic: the fitted frame, when the mark moves, the clamped drag point and the dots.
#include "BrevixUI/WatermarkEditor/StagePlan.h"

#include <gtest/gtest.h>

TEST(StagePlan, FitsThePictureInsideThePaddingNeverFilling)
{
    // The padding of 24 on each side leaves 600 by 800. The scale is the smaller of 600/3000 = 0.2
    // and 800/2000 = 0.4, so the picture becomes 600 by 400, and (848 - 400) / 2 puts its top at
    // 224.
    EXPECT_EQ(StagePlan::fitted(QSizeF(3000, 2000), QSizeF(648, 848)), QRectF(24, 224, 600, 400));
    EXPECT_EQ(StagePlan::fitted(QSizeF(100, 50), QSizeF(448, 1000)), QRectF(24, 400, 400, 200)); // enlarged to fit
    // A width of 48 is used up by the padding alone, so the frame is empty.
    EXPECT_TRUE(StagePlan::fitted(QSizeF(100, 50), QSizeF(48, 500)).isEmpty());
    EXPECT_TRUE(StagePlan::fitted(QSizeF(0, 50), QSizeF(500, 500)).isEmpty());
}

TEST(StagePlan, OnlyASingleMarkThatDrawsMovesAndOnlyWithADrop)
{
    Watermark text;
    Watermark across = text;
    across.isAcross = true;
    Watermark qrAcross = Watermark::starter(Watermark::Kind::qr);
    qrAcross.address = QStringLiteral("https://example.org");
    qrAcross.isAcross = true;
    Watermark blank = Watermark::starter(Watermark::Kind::text);

    EXPECT_TRUE(StagePlan::isMovable(text, true));
    EXPECT_FALSE(StagePlan::isMovable(text, false));
    EXPECT_FALSE(StagePlan::isMovable(across, true));
    // The across flag stops a text mark from moving but not a QR code.
    EXPECT_TRUE(StagePlan::isMovable(qrAcross, true));
    EXPECT_FALSE(StagePlan::isMovable(blank, true));

    EXPECT_TRUE(StagePlan::showsDots(true, false, false));
    EXPECT_TRUE(StagePlan::showsDots(false, true, true));
    EXPECT_FALSE(StagePlan::showsDots(false, true, false));
}

TEST(StagePlan, ADragPointIsHeldInsideThePicture)
{
    // Each axis is divided by its side and clamped on its own: 250/200 = 1.25 becomes 1, and
    // -10/100 becomes 0.
    EXPECT_EQ(StagePlan::unitPoint(QPointF(250, -10), QSizeF(200, 100)), QPointF(1, 0));
    EXPECT_EQ(StagePlan::unitPoint(QPointF(50, 25), QSizeF(200, 100)), QPointF(0.25, 0.25));
    EXPECT_FALSE(StagePlan::unitPoint(QPointF(5, 5), QSizeF(0, 100)));
}

TEST(StagePlan, DotsScaleFromPixelsAndMarkTheCurrentPlacement)
{
    using P = Watermark::Position;
    const std::map<P, QPointF> placements{{P::topLeft, QPointF(100, 100)}, {P::bottomRight, QPointF(2900, 1900)}};
    // The scale is 600/3000 = 0.2, so (2900, 1900) lands at (580, 380). The current placement
    // carries 10 where the other carries 8.
    const QList<StageDot> dots = StagePlan::dots(placements, P::bottomRight, 600, 3000);
    EXPECT_EQ(dots, (QList<StageDot>{{P::topLeft, QPointF(20, 20), 8, false}, {P::bottomRight, QPointF(580, 380), 10, true}}));
    EXPECT_TRUE(StagePlan::dots(placements, P::centre, 600, 0).isEmpty());
}
