#include "BrevixUI/Pointer/TipBubble.h"
#include "BrevixUI/Snapshot/ProofRenderer.h"

#include <gtest/gtest.h>

#include <QDir>

namespace {

// Renders at 2x like every proof; with TESSARY_PROOF_DIR set, the PNG is kept there to look at.
QImage proof(TipBubbleView& view, const QString& name)
{
    const std::optional<QByteArray> png = Snapshotter::render(view, true, view.width(), view.height());
    if (!png)
        return {};
    const QString folder = qEnvironmentVariable("TESSARY_PROOF_DIR");
    if (!folder.isEmpty())
        Snapshotter::write(png, folder, name);
    return QImage::fromData(*png).convertToFormat(QImage::Format_ARGB32);
}

// The rows of a column where the bubble covers the pixel fully (its shadow never does).
int opaqueRows(const QImage& image, int x)
{
    int rows = 0;
    for (int y = 0; y < image.height(); ++y)
        rows += qAlpha(image.pixel(x, y)) == 255;
    return rows;
}

bool isFill(QRgb pixel)
{
    return pixel == qRgb(33, 33, 36);
}

TEST(TipBubbleProof, AOneLineBubbleIs74PixelsHighAt2xInItsFixedFill)
{
    TipBubbleView view;
    view.setBubble(TipBubbleLayout::make(QStringLiteral("Crop"), QStringLiteral("Ctrl+K"), 100), PopoverBubble::Edge::bottom,
                   std::nullopt);
    const QImage image = proof(view, QStringLiteral("tip-bubble"));
    ASSERT_FALSE(image.isNull());
    const QRectF bubble = view.bubbleRect();
    EXPECT_DOUBLE_EQ(bubble.height(), 37);

    // Down a column just past the left corners: the body, 6 + 14 + 6 = 26 points, is opaque.
    const int left = int(2 * (bubble.left() + 14));
    EXPECT_NEAR(opaqueRows(image, left), 52, 1);
    // Down the middle the beak adds its 11 points, less its rounded tip (about 0.7 of a point).
    EXPECT_NEAR(opaqueRows(image, int(2 * bubble.center().x())), 72.6, 1.5);
    // Down the middle: the beak reaches to within its rounded tip of the 74th row.
    const int middle = int(2 * bubble.center().x());
    const int top = int(2 * bubble.top());
    EXPECT_FALSE(isFill(image.pixel(middle, top - 1)));
    EXPECT_TRUE(isFill(image.pixel(middle, top + 1)));
    // Below the beak only the shadow: dark and partly transparent.
    EXPECT_LT(qAlpha(image.pixel(middle, top + 76)), 255);
    EXPECT_GT(qAlpha(image.pixel(middle, top + 76)), 0);

    int white = 0, dimmed = 0;
    for (int y = top; y < top + 52; ++y) {
        for (int x = int(2 * bubble.left()); x < int(2 * bubble.right()); ++x) {
            const QColor c(image.pixel(x, y));
            white += c.red() > 240;
            dimmed += c.red() > 130 && c.red() < 170;
        }
    }
    EXPECT_GT(white, 40);  // the text
    EXPECT_GT(dimmed, 20); // the shortcut at 0.55 white over the fill
}

TEST(TipBubbleProof, PointingTopPutsTheBeakAboveTheBody)
{
    TipBubbleView view;
    view.setBubble(TipBubbleLayout::make(QStringLiteral("Rotate"), std::nullopt, 100), PopoverBubble::Edge::top, 12.0);
    const QImage image = proof(view, QStringLiteral("tip-bubble-up"));
    ASSERT_FALSE(image.isNull());
    const QRectF bubble = view.bubbleRect();
    const int top = int(2 * bubble.top());
    const int beak = int(2 * (bubble.left() + view.shape().beakCentre(bubble) - bubble.left()));
    EXPECT_NEAR(view.shape().beakCentre(bubble) - bubble.left(), 24, 1e-9); // 12 + 12: clear of the corner
    EXPECT_TRUE(isFill(image.pixel(beak, top + 6)));
    EXPECT_FALSE(isFill(image.pixel(int(2 * bubble.right()) - 30, top + 6)));
}

}
