/*
 * Checks the small building blocks that proof scenes are put together from: the resting zoom and
 * orientation values, bindings and actions that do nothing, and the helpers that layer, stack and
 * stretch views. The layout tests render solid blocks to a PNG, decode it and read single pixels.
 * Views are sized in points, but pixels are read at twice that scale.
 */
#include "BrevixUI/Snapshot/ProofPictures.h"
#include "BrevixUI/Snapshot/ProofRenderer.h"
#include "BrevixUI/Snapshot/ProofStage.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

using namespace Snapshotter;

namespace {

// A solid block; `half` paints only its left half, so what lies under it shows on the right.
class Block : public QWidget {
public:
    Block(QColor colour, int height, bool half = false) : m_colour(colour), m_height(height), m_half(half)
    {
        // The fixed height keeps a stacked block at its hint, so the seam between two blocks falls
        // at a known row.
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override { return {100, m_height}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(m_half ? QRect(0, 0, width() / 2, height()) : rect(), m_colour);
    }

private:
    QColor m_colour;
    int m_height;
    bool m_half;
};

// A failed render gives a null image, whose pixels have no valid colour, so the caller's
// comparisons fail.
QImage rendered(QWidget& view, double width, double height)
{
    const auto png = render(view, false, width, height);
    return png ? QImage::fromData(*png, "PNG") : QImage();
}

}

TEST(ProofStage, CommonValuesAndActions)
{
    EXPECT_TRUE(fitZoom().isFit());
    EXPECT_EQ(fitZoom().lastScale, 1);
    EXPECT_EQ(fitZoom().offset, QSizeF(0, 0));
    EXPECT_TRUE(identityOrientation().isIdentity());

    const ConstantBinding<int> binding{4};
    binding.set()(9);
    EXPECT_EQ(binding.get()(), 4) << "writes go nowhere";
    const std::function<void(int)> present = doNothing<int>();
    const std::function<void(int)> absent;
    EXPECT_TRUE(present);
    EXPECT_FALSE(absent);
    present(3);
}

TEST(ProofStage, ChromeLiesOverTheStageAndTheHeroAboveTheDeck)
{
    const auto layeredView = layered(std::make_unique<Block>(Qt::red, 40), std::make_unique<Block>(Qt::blue, 40, true));
    const QImage over = rendered(*layeredView, 100, 40);
    // Pixel (20, 40) is point (10, 20), inside the painted left half; pixel 180 is point 90, past
    // the half at 50.
    EXPECT_EQ(over.pixelColor(20, 40), QColor(Qt::blue));
    EXPECT_EQ(over.pixelColor(180, 40), QColor(Qt::red)) << "the stage shows where the chrome draws nothing";

    const auto stacked = stackedVertically(std::make_unique<Block>(Qt::green, 30), std::make_unique<Block>(Qt::blue, 20));
    const QImage column = rendered(*stacked, 100, 50);
    // Green fills points 0 to 30, pixel rows 0 to 59, and blue the rows from 60 to 99.
    EXPECT_EQ(column.pixelColor(100, 10), QColor(Qt::green));
    EXPECT_EQ(column.pixelColor(100, 90), QColor(Qt::blue));
}

TEST(ProofStage, APictureStretchesToFillItsFrame)
{
    const auto picture = stretchedPicture(stripedPicture(false));
    EXPECT_EQ(picture->sizeHint(), QSize(720, 360));
    const QImage image = rendered(*picture, 90, 90);
    ASSERT_EQ(image.size(), QSize(180, 180));
    // The 2:1 picture would leave bands in a square frame if it kept its proportions, so the
    // corners tell.
    for (const QPoint corner : {QPoint(0, 0), QPoint(179, 0), QPoint(0, 179), QPoint(179, 179)})
        EXPECT_EQ(image.pixelColor(corner).alpha(), 255) << corner.x() << "," << corner.y();
}
