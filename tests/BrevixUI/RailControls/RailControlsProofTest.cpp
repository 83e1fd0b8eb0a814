// The shape pills rendered at 2x into the build folder's "proofs", to be opened and looked at,
// and measured where the numbers matter: the picture's pixels are twice the plan's.
#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/RailControls/CustomPresetPills.h"
#include "BrevixUI/RailControls/RailShapePills.h"
#include "BrevixUI/SettingsRail/RailInkSurface.h"
#include "Platform/Defaults/DefaultsStore.h"


#include <gtest/gtest.h>

#include "../SettingsRail/RailProof.h"

using namespace DesignKitProof;
using namespace RailProof;

namespace {

// Pixels from the first to the last that is not `fill`, along row `y` between x0 and x1.
int inkSpan(const QImage& image, int y, int x0, int x1, const QColor& fill)
{
    // The span runs from first to last hit and is not a count of hits, because the inside of an
    // outlined glyph is fill-coloured too. Strokes found at 10 and 33 give 33 - 10 + 1 = 24. A row
    // with no ink gives 0.
    int first = -1, last = -1;
    for (int x = x0; x <= x1; ++x)
        if (!near(image.pixelColor(x, y), fill, 12)) {
            if (first < 0)
                first = x;
            last = x;
        }
    return first < 0 ? 0 : last - first + 1;
}

// The same measure turned upright: column `x` is fixed and both `y0` and `y1` are included.
int inkSpanDown(const QImage& image, int x, int y0, int y1, const QColor& fill)
{
    int first = -1, last = -1;
    for (int y = y0; y <= y1; ++y)
        if (!near(image.pixelColor(x, y), fill, 12)) {
            if (first < 0)
                first = y;
            last = y;
        }
    return first < 0 ? 0 : last - first + 1;
}

}

TEST(RailControlsProof, ShapePillsDrawTheirOutlinesAtTheirExactSizes)
{
    const Theme theme = appTheme();
    MemoryDefaultsStore store;
    // The bindings below hold this variable by reference, so it has to outlive every pill row made
    // in the test. Nothing is clicked, so it stays at this value throughout.
    SizeShape shape = SizeShape::fourFive;
    for (bool dark : {true, false}) {
        const QString scheme = dark ? "dark" : "light";
        auto* pills = new RailShapePills({[&] { return shape; }, [&](const SizeShape& s) { shape = s; }}, store);
        Framed framed(pills);
        // The picture is 300 points wide with an 8-point margin on each side, which leaves the
        // pills 284. Their height is asked for at that width, and 16 is added for the margins
        // above and below.
        const QImage image = framed.proof(dark, 300, pills->heightForWidth(284) + 16, "rail-shape-pills-" + scheme);
        ASSERT_FALSE(image.isNull());
        const ShapePillsPlan plan = pills->plan();
        const QPointF at(8, 8);
        for (const ShapePillFace& face : plan.pills) {
            // A pill with a symbol has no outline to measure.
            if (face.symbol.size())
                continue;
            // The glyph sits on the brand colour in the selected pill and on "controlRest" in the
            // others. With the wrong one as fill, the whole scan would count as ink.
            const QColor fill = face.state == ShapePillState::selected ? theme.brandColor() : theme.color("controlRest", dark);
            // 40 pixels are the 20 points of the glyph's box at 2x.
            const QRect box = QRectF(pixel(at + face.glyphBox.topLeft()), QSizeF(40, 40)).toRect();
            const QPoint centre = box.center();
            // The row through the centre crosses both upright strokes, so the span is the
            // outline's outer width. An outline 12 points wide must measure 24 pixels, give or
            // take one for a softened edge.
            EXPECT_NEAR(inkSpan(image, centre.y(), box.left(), box.right(), fill), face.outline.width() * 2, 1)
                << face.word.toStdString() << " " << scheme.toStdString();
            EXPECT_NEAR(inkSpanDown(image, centre.x(), box.top(), box.bottom(), fill), face.outline.height() * 2, 1)
                << face.word.toStdString() << " " << scheme.toStdString();
        }
        // Index 3 has to be the pill of the shape chosen above. The probe is halfway along it and
        // 3 points below its top edge, to land on fill and not on the glyph.
        const QPointF selectedCorner = at + plan.pills[3].rect.topLeft() + QPointF(plan.pills[3].rect.width() / 2, 3);
        EXPECT_TRUE(near(image.pixelColor(pixel(selectedCorner)), theme.brandColor()));
    }

    // On a surface that is not quiet, the unselected glyphs are "text2".
    auto* onCard = new RailShapePills({[&] { return shape; }, [&](const SizeShape& s) { shape = s; }}, store);
    Framed framed(onCard);
    // Set before the picture is taken, since the glyph's ink depends on the surface.
    RailInkSurface::set(&framed.host, QString("card"));
    const QImage card = framed.proof(true, 300, 90, "rail-shape-pills-on-card");
    const ShapePillFace square = onCard->plan().pills[2];
    // The middle of the outline's left stroke.
    const QPoint stroke = pixel(QPointF(8, 8) + QPointF(square.outline.left() + 0.7, square.outline.center().y()));
    EXPECT_TRUE(near(card.pixelColor(stroke), theme.color("text2", true), 12)) << card.pixelColor(stroke).name().toStdString();

    // Set before the pills are made, so their height is worked out at 200 %. This picture is only
    // for looking at. The override is static and must be cleared afterwards, or later tests would
    // run at this size.
    TextScale::setHarnessOverride(200);
    auto* large = new RailShapePills({[&] { return shape; }, [&](const SizeShape& s) { shape = s; }}, store);
    Framed largeFrame(large);
    largeFrame.proof(true, 300, large->heightForWidth(284) + 16, "rail-shape-pills-200");
    TextScale::setHarnessOverride(std::nullopt);
}

TEST(RailControlsProof, PresetPillsWithTheDeleteButtonOnTheHoveredCorner)
{
    const Theme theme = appTheme();
    MemoryDefaultsStore store;
    QList<CustomPreset> presets;
    for (const char* name : {"Web", "Print & <b>press</b>", "Web", "Archive"}) {
        CustomPreset preset;
        // Two presets share the name "Web", so only the id tells them apart, and the selection
        // below is passed by id.
        preset.id = CustomPreset::freshID();
        preset.name = QString::fromUtf8(name);
        presets.append(preset);
    }
    for (bool dark : {true, false}) {
        const QString scheme = dark ? "dark" : "light";
        auto* pills = new CustomPresetPills(presets, presets[0].id, {}, {}, {}, store);
        Framed framed(pills);
        // Hovering comes before both the picture and the plan, because each is expected to show
        // the delete button. Pill 0 is the selected one as well, so one picture covers both
        // states.
        pills->hoverEntered(0);
        const QImage image = framed.proof(dark, 300, pills->heightForWidth(284) + 16, "rail-preset-pills-" + scheme);
        ASSERT_FALSE(image.isNull());
        const PresetPillsPlan plan = pills->plan();
        const QPointF at(8, 8);
        // Stops the test here if there is no button, as the next line dereferences it.
        ASSERT_TRUE(plan.pills[0].deleteButton);
        const QRectF button = *plan.pills[0].deleteButton;
        // The button hangs over the corner: for a pill whose top right is (80, 0) it starts at
        // (68, -4), 4 points above the pill and still inside the picture's margin.
        EXPECT_EQ(button.topLeft(), plan.pills[0].rect.topRight() + QPointF(-12, -4));
        const QColor danger = theme.color("danger", dark);
        // Four points 6 out from the centre show that the red reaches to every side, and they keep
        // clear of whatever is drawn in the middle.
        for (const QPointF& probe : {QPointF(-6, 0), QPointF(6, 0), QPointF(0, -6), QPointF(0, 6)})
            EXPECT_TRUE(near(image.pixelColor(pixel(at + button.center() + probe)), danger))
                << image.pixelColor(pixel(at + button.center() + probe)).name().toStdString();
        // The selected dot: on-brand at 65 % over the brand fill.
        const QColor dot = image.pixelColor(pixel(at + plan.pills[0].dot.center()));
        EXPECT_TRUE(near(dot, blend(theme.onBrandColor(dark), theme.brandColor(), 0.65), 6)) << dot.name().toStdString();
    }
}
