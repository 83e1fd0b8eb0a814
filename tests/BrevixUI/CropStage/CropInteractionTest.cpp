// The crop stage's pointer handling fed plain events: cursors, pans, rotation, pinches, handles,
// the owner's gesture brackets and the echoes of the stage's own values.

#include "BrevixUI/CropStage/CropInteraction.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace CropStage;

namespace {

// The callbacks capture `this`, so a recorder must stay where it is and outlive the Interaction;
// each test declares it first.
struct Recorder
{
    QList<bool> gestures;
    QList<CropChoice> changes;
    QList<double> angles;
    QList<PixelBox> boxes;
    int levels = 0;
    // Empty until a free frame is released, which tells "not called" apart from a release without
    // animation.
    std::optional<bool> released;
    // Read once, in callbacks(), so a test has to change it before it calls stage().
    bool rotates = true;

    Interaction::Callbacks callbacks()
    {
        Interaction::Callbacks out;
        out.onGesture = [this](bool begins) { gestures << begins; };
        out.onChange = [this](const CropChoice& crop) { changes << crop; };
        if (rotates)
            out.onStraighten = [this](double angle) { angles << angle; };
        out.onResizeBox = [this](int w, int h) { boxes << PixelBox{w, h}; };
        out.onLevel = [this] { ++levels; };
        out.onFrameReleased = [this](bool animated) { released = animated; };
        return out;
    }
};

// A stage of 900 × 620 over a picture of the given size, showing `crop`.
std::unique_ptr<Interaction> stage(Recorder& recorder, QSizeF picture, CropChoice crop = CropChoice::centred(),
                                   bool lockAspect = true)
{
    // Setting up must not report anything: the tests compare the recorder's lists with exact
    // contents afterwards.
    auto out = std::make_unique<Interaction>(recorder.callbacks());
    out->setStageSize({900, 620});
    out->setPictureSize(picture);
    out->setLockAspect(lockAspect);
    out->reset(crop, 0, std::nullopt);
    return out;
}

CropChoice fitted()
{
    CropChoice out;
    out.fit = CropChoice::Fit::fit;
    return out;
}

// The y axis points down, so bearings grow clockwise on screen: 170 degrees lies to the left and
// slightly below the centre, -170 slightly above it.
QPointF atBearing(const QRectF& frame, double degrees, double radius)
{
    const double r = degrees * 3.141592653589793 / 180;
    return frame.center() + QPointF(std::cos(r) * radius, std::sin(r) * radius);
}

}

TEST(CropInteraction, CursorFollowsHandlesZonesAndEdgesInThatOrder)
{
    // Spans 100 to 500 across and 100 to 400 down. The point 5 outside the corner is in both
    // handle and zone, the one 20 outside only in the zone. Corner handles need a fill crop; edge
    // handles also need the aspect unlocked.
    const QRectF f(100, 100, 400, 300);
    const QPointF nearCorner(95, 95), farCorner(80, 80), midTop(300, 100), inside(300, 250);
    struct Case
    {
        QPointF at;
        bool fill;
        bool lock;
        StageCursor expected;
    } cases[] = {
        {nearCorner, true, false, StageCursor::diagonalNWSE}, // the handle wins its overlap with the zone
        {farCorner, true, false, StageCursor::rotate},
        {nearCorner, false, false, StageCursor::rotate},
        {farCorner, false, false, StageCursor::rotate},
        {midTop, true, false, StageCursor::upDown},
        {midTop, true, true, StageCursor::openHand},
        {midTop, false, false, StageCursor::arrow},
        {QPointF(505, 95), true, true, StageCursor::diagonalNESW},
        {QPointF(500, 250), true, false, StageCursor::leftRight},
        {inside, true, false, StageCursor::openHand},
        // The far edges are outside: (minX - 40, minY - 40) is in, the zone's right edge is not.
        {QPointF(60, 60), false, false, StageCursor::rotate},
        {QPointF(100, 60), false, false, StageCursor::arrow},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cursorKind(std::nullopt, false, c.at, c.fill, c.lock, f), c.expected)
            << c.at.x() << "," << c.at.y() << " fill " << c.fill << " lock " << c.lock;
    // Outside the table the order is: a cursor given by the running drag wins over panning,
    // panning over whatever lies under the pointer, and no pointer at all gives the arrow.
    EXPECT_EQ(cursorKind(std::nullopt, true, inside, true, true, f), StageCursor::closedHand);
    EXPECT_EQ(cursorKind(StageCursor::rotate, true, inside, true, true, f), StageCursor::rotate);
    EXPECT_EQ(cursorKind(std::nullopt, false, std::nullopt, false, true, f), StageCursor::arrow);
}

TEST(CropInteraction, PanMovesThePictureWithTheHandUntilItsEdge)
{
    Recorder rec;
    // 4000 × 2000 framed 836 pt wide; at scale 0.418 the crop is 1672 px wide: 0.5 pt a pixel.
    auto s = stage(rec, {4000, 2000}, CropChoice{0.5, 0.5, CropChoice::Fit::fill, 0.418});
    // The box has the picture's own size here, so scale 1 would be the whole picture and the
    // crop's left edge starts at 2000 - 836 = 1164 px.
    const auto left = [&] { return s->crop().rect(4000, 2000, 4000, 2000).left(); };
    const double before = left();
    const QPointF centre = s->layout().frame.center();
    s->press(centre);
    // The hand moves 100 points to the right, which is 200 px at 0.5 points a pixel; the picture
    // follows it, so the crop's left edge goes down to 964.
    s->move(centre + QPointF(100, 0));
    EXPECT_NEAR(left(), before - 200, 1e-6);
    EXPECT_TRUE(s->isPanning());
    EXPECT_EQ(s->cursor(), StageCursor::closedHand);
    // Far past the edge the crop stops against it; every step starts from the press.
    s->move(centre + QPointF(5000, 0));
    EXPECT_NEAR(left(), 0, 1e-6);
    // Back at 100 points the crop is at 964 again. Had the steps been added up from the clamped
    // position, the overshoot would have been lost and the crop would stay against the edge.
    s->move(centre + QPointF(100, 0));
    EXPECT_NEAR(left(), before - 200, 1e-6);
    s->release();
    EXPECT_EQ(rec.gestures, (QList<bool>{true, false}));
    EXPECT_FALSE(s->isPanning());
}

// A press that can pan opens the gesture at once, before any move, and the release closes it even
// though the crop never changed.
TEST(CropInteraction, ClicksReportOnlyWhatTheyBegan)
{
    Recorder rec;
    auto s = stage(rec, {4000, 2000});
    s->press(s->layout().frame.center());
    s->release();
    EXPECT_EQ(rec.gestures, (QList<bool>{true, false}));
    EXPECT_TRUE(rec.changes.isEmpty());

    // A fit crop cannot pan: nothing begins, so no end is sent either.
    Recorder fitRec;
    auto f = stage(fitRec, {4000, 2000}, fitted());
    f->press(f->layout().frame.center());
    f->move(f->layout().frame.center() + QPointF(50, 0));
    f->release();
    EXPECT_TRUE(fitRec.gestures.isEmpty());
    EXPECT_TRUE(fitRec.changes.isEmpty());
}

// The owner sees one bracket around both inputs: the press opens it, the pinch joins without a
// second begin, and only the end of the last one running closes it.
TEST(CropInteraction, PinchBesideAPanIsOneGesture)
{
    Recorder rec;
    auto s = stage(rec, {4000, 2000});
    s->press(s->layout().frame.center());
    s->pinchChanged(2);
    s->release();
    EXPECT_EQ(rec.gestures, (QList<bool>{true})); // the pinch still runs
    s->pinchChanged(2.5);
    s->pinchEnded();
    s->pinchEnded(); // a second end has nothing to close
    EXPECT_EQ(rec.gestures, (QList<bool>{true, false}));
}

TEST(CropInteraction, RotationFollowsTheBearingAcrossTheWrap)
{
    Recorder rec;
    // A 10:1 picture: its bottom-left rotation zone holds the bearing of 170 degrees.
    auto s = stage(rec, {4000, 400});
    const QRectF frame = s->layout().frame;
    // Puts the start 440 points left of the centre and about 78 below it. The frame is 836 × 83.6,
    // so that is 22 points beyond its left edge and 36 below its bottom, within the corner's zone.
    const double radius = 440 / std::cos(10 * 3.141592653589793 / 180);
    const QPointF start = atBearing(frame, 170, radius);
    ASSERT_TRUE(rotationZoneAt(frame, start));
    s->press(start);
    EXPECT_EQ(s->cursor(), StageCursor::rotate);
    // From 170 to -170 the plain difference is -340; it has to be taken the short way round, as
    // +20.
    s->move(atBearing(frame, -170, radius));
    EXPECT_DOUBLE_EQ(s->shownAngle(), 20);
    // A turn of 80 degrees from the press stops at the limit of 45.
    s->move(atBearing(frame, 170 + 80, radius));
    EXPECT_DOUBLE_EQ(s->shownAngle(), 45);
    s->release();
    EXPECT_EQ(rec.gestures, (QList<bool>{true, false}));
    EXPECT_EQ(rec.angles, (QList<double>{20, 45}));
    EXPECT_TRUE(rec.changes.isEmpty());
}

TEST(CropInteraction, ArrivingAtLevelTapsOnce)
{
    Recorder rec;
    auto s = stage(rec, {4000, 400});
    // An angle set from outside moves the stage but is not reported back, so the list below starts
    // with 3 and holds no 5. The frame is read after this, as the press will meet it.
    s->straightenChanged(5);
    const QRectF frame = s->layout().frame;
    const QPointF start = frame.bottomLeft() + QPointF(-20, 20);
    const QPointF offset = start - frame.center();
    const double b0 = std::atan2(offset.y(), offset.x()) * 180 / 3.141592653589793;
    const double radius = std::hypot(offset.x(), offset.y());
    s->press(start);
    // Added to the starting 5, the steps give 3, 1, -0.2, -0.1, 0 and 0.1. The last four all
    // settle on 0, so the angle is reported once more and the level tap comes once, although the
    // hand keeps wavering around it.
    for (const double d : {-2.0, -4.0, -5.2, -5.1, -5.0, -4.9})
        s->move(atBearing(frame, b0 + d, radius));
    EXPECT_DOUBLE_EQ(s->shownAngle(), 0);
    EXPECT_EQ(rec.levels, 1);
    EXPECT_EQ(rec.angles, (QList<double>{3, 1, 0}));
}

// The press is at the same spot that starts a rotation in the test before; without a callback to
// take the angle it has to fall through to a pan.
TEST(CropInteraction, WithoutAStraightenCallbackACornerPressPans)
{
    Recorder rec;
    rec.rotates = false;
    auto s = stage(rec, {4000, 400});
    const QRectF frame = s->layout().frame;
    s->press(frame.bottomLeft() + QPointF(-20, 20));
    EXPECT_TRUE(s->isPanning());
    s->release();
}

// The scale is the one at the pinch's start divided by the magnification, held between 0.05 and 1:
// 0.8 / 2 is 0.4, and 0.8 / 0.5 = 1.6 stops at 1. A magnification that is zero, negative or not
// finite gives the starting scale.
TEST(CropInteraction, PinchScalesFromItsStart)
{
    struct Case
    {
        double start;
        double magnification;
        double expected;
    } cases[] = {
        {0.8, 2, 0.4},
        {0.8, 0.5, 1},
        {0.05, 4, 0.05},
        {0.8, 0, 0.8},
        {0.8, -3, 0.8},
        {0.8, std::nan(""), 0.8},
        {0.8, INFINITY, 0.8},
        {0.8, 1e300, 0.05},
    };
    for (const Case& c : cases) {
        Recorder rec;
        auto s = stage(rec, {4000, 2000}, CropChoice{0.5, 0.5, CropChoice::Fit::fill, c.start});
        // A first step to 0.8 / 1.3 = 0.615 shows that steps do not multiply: the next one at 2
        // must give 0.4, not 0.308, and an unusable one must go back to 0.8.
        s->pinchChanged(1.3);
        s->pinchChanged(c.magnification);
        EXPECT_DOUBLE_EQ(s->crop().scale, c.expected) << c.start << " x " << c.magnification;
        s->pinchEnded();
        EXPECT_EQ(rec.gestures, (QList<bool>{true, false}));
    }
}

TEST(CropInteraction, EchoesDropTheirOwnAndOlderValues)
{
    Recorder rec;
    auto s = stage(rec, {4000, 2000});
    QList<CropChoice> sent;
    for (int i = 1; i <= 5; ++i) {
        sent << CropChoice{0.5, 0.5, CropChoice::Fit::fill, 1 - i * 0.1};
        s->author(sent.last());
    }
    // The third value, scale 0.7, comes back late. It and the two before it leave the list, 0.6
    // and 0.5 stay, and the crop keeps the newest value instead of jumping back.
    s->committedCropChanged(sent[2]);
    EXPECT_EQ(s->authored(), sent.mid(3));
    EXPECT_EQ(s->crop(), sent[4]);

    const CropChoice elsewhere{0.3, 0.7, CropChoice::Fit::fill, 0.6};
    // A value that is not in the list came from someone else: it replaces the crop, and the
    // pending echoes no longer count.
    s->committedCropChanged(elsewhere);
    EXPECT_TRUE(s->authored().isEmpty());
    EXPECT_EQ(s->crop(), elsewhere);

    // The list was just emptied, so 257 entries overflow its 256 by exactly one. The oldest, 0.9,
    // is dropped and 0.899 becomes the first.
    for (int i = 0; i < 257; ++i)
        s->author(CropChoice{0.5, 0.5, CropChoice::Fit::fill, 0.9 - i * 0.001});
    ASSERT_EQ(s->authored().size(), 256);
    EXPECT_DOUBLE_EQ(s->authored().first().scale, 0.9 - 0.001);
}

TEST(CropInteraction, EchoesThatAreNotNumbersLeaveADrawableStage)
{
    const double nan = std::nan("");
    Recorder rec;
    auto s = stage(rec, {4000, 2000});
    // Values that are not numbers go through the same clamping as elsewhere, and an angle that is
    // not a number becomes 0, so the layout below still has a finite, positive width.
    s->committedCropChanged(CropChoice{nan, 0.3, CropChoice::Fit::fill, INFINITY});
    s->straightenChanged(nan);
    EXPECT_EQ(s->crop(), CropChoice::clamped(nan, 0.3, CropChoice::Fit::fill, INFINITY));
    EXPECT_EQ(s->shownAngle(), 0);
    const QRectF frame = s->layout().frame;
    EXPECT_TRUE(std::isfinite(frame.width()) && frame.width() > 0);

    // The same value again is no news, and a pan from it stays a number.
    s->committedCropChanged(CropChoice{nan, 0.3, CropChoice::Fit::fill, INFINITY});
    s->press(frame.center());
    s->move(frame.center() + QPointF(30, 10));
    s->release();
    EXPECT_TRUE(std::isfinite(s->crop().anchorX) && std::isfinite(s->crop().anchorY));
}

TEST(CropInteraction, LockedCornerDragScalesTheFrameAndProposesChangedBoxesOnly)
{
    Recorder rec;
    auto s = stage(rec, {4000, 2000});
    s->setBoxFollowsFrame(true);
    const QRectF frame = s->layout().frame;
    s->press(frame.bottomRight() - QPointF(5, 5));
    // Unlike a pan, a handle drag opens its gesture only once the pointer has really moved, here
    // by half a point and so not yet.
    s->move(frame.bottomRight() - QPointF(5, 5.5)); // under 1 pt: not yet a drag
    EXPECT_TRUE(rec.gestures.isEmpty());
    s->move(frame.bottomRight() - QPointF(100, 50));
    // A step of 0.01 points rounds to the same pixel box, so it must not be proposed a second
    // time.
    s->move(frame.bottomRight() - QPointF(100, 50.01));
    // With the aspect locked, the frame's fill and the crop's scale shrink together.
    EXPECT_LT(s->frameFill(), 1);
    EXPECT_LT(s->crop().scale, 1);
    EXPECT_EQ(s->cursor(), StageCursor::diagonalNWSE);
    // Without this the two loops below would pass on an empty list.
    ASSERT_FALSE(rec.boxes.isEmpty());
    for (qsizetype i = 1; i < rec.boxes.size(); ++i)
        EXPECT_NE(rec.boxes[i], rec.boxes[i - 1]);
    for (const PixelBox& box : rec.boxes)
        EXPECT_TRUE(box.width >= 1 && box.height >= 1);
    s->release();
    EXPECT_EQ(rec.gestures, (QList<bool>{true, false}));
    EXPECT_FALSE(rec.released.has_value()); // no free frame to release
    EXPECT_LT(s->frameFill(), 1);           // the frame keeps its size

    // A crop set elsewhere puts the frame back.
    s->committedCropChanged(CropChoice{0.4, 0.5, CropChoice::Fit::fill, 0.7});
    EXPECT_EQ(s->frameFill(), 1);
}

TEST(CropInteraction, FreeEdgeDragHoldsItsMinimumAndEasesBack)
{
    for (const bool reduced : {false, true}) {
        Recorder rec;
        auto s = stage(rec, {4000, 2000}, CropChoice::centred(), false);
        s->setReducedMotion(reduced);
        const QRectF frame = s->layout().frame;
        const QPointF leftEdge(frame.left(), frame.center().y());
        s->press(leftEdge);
        // Far past the right edge, to reach the minimum. At 836 / 4000 = 0.209 points a pixel, 16
        // px would be only 3.3 points, so the 48-point minimum decides.
        s->move(leftEdge + QPointF(2000, 0));
        ASSERT_TRUE(s->freeFrame().has_value());
        EXPECT_NEAR(s->freeFrame()->right(), frame.right(), 1e-6); // the opposite edge stays
        EXPECT_GE(s->freeFrame()->width(), 48 - 1e-9);
        EXPECT_LT(s->freeFrame()->width(), frame.width());
        EXPECT_EQ(s->cursor(), StageCursor::leftRight);
        ASSERT_FALSE(rec.boxes.isEmpty());
        // The draft holds the proposed box until the owner sends it back through fixedBoxChanged.
        EXPECT_EQ(s->draftBox(), rec.boxes.last());
        s->release();
        EXPECT_FALSE(s->freeFrame().has_value());
        EXPECT_EQ(s->frameFill(), 1);
        // Also fails if the callback never came, as an empty optional equals neither true nor
        // false.
        EXPECT_EQ(rec.released, !reduced);
        EXPECT_EQ(rec.gestures, (QList<bool>{true, false}));

        // The proposed box coming back only clears the draft; an outside box resets the fill.
        s->fixedBoxChanged(rec.boxes.last());
        EXPECT_FALSE(s->draftBox().has_value());
    }
}
