// The design kit's entry fields rendered at 2x into the build folder's "proofs" and measured.
#include "DesignKit/Controls/CurrencyInput.h"
#include "DesignKit/Controls/PercentInput.h"
#include "DesignKit/Controls/TextField.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "support/widgets/KeyboardFocus.h"


#include <gtest/gtest.h>

#include "DesignKitProof.h"

using namespace DesignKitProof;

namespace {

// The box's height in pixels, down its middle (clear of the corners and of the label), and the
// colour of its top edge.
struct BoxMeasure
{
    // Counted in the picture's pixels, two to a point, so a box 44 points tall gives 88.
    int height = 0;
    QColor edge;      // 1 pixel inside the top edge
    QColor edgeInner; // 3 pixels inside: still the border only when it is 2 px wide
};

BoxMeasure measureBox(const QImage& image, const DKFieldFrame& field)
{
    // Read in the body, so after a proof() call passed as the image argument has rendered the
    // field; plan and picture then describe the same state.
    const FieldFramePlan plan = field.plan();
    const QPoint middle = pixel(plan.box.center());
    // A box top at 20 points gives pixel row 40, so the two samples below lie on rows 41 and 43. A
    // 1 point border covers rows 40 and 41 only; a 2 point one reaches row 43.
    const QPoint top = pixel(QPointF(plan.box.center().x(), plan.box.top()));
    // Pixel (1, 1) stands for the background, so it must lie outside the box: the run ends where a
    // colour comes within 3 per channel of it.
    return {verticalRun(image, middle, image.pixelColor(1, 1)), image.pixelColor(top + QPoint(0, 1)),
            image.pixelColor(top + QPoint(0, 3))};
}

bool focusIn(DKFieldFrame& field)
{
    // The same 320 points that the tests then pass to proof().
    field.resize(320, field.sizeHint().height());
    // The focus goes to the inner editor, not to the frame. Callers assert the result, since
    // without focus they would measure the resting border.
    return giveKeyboardFocus(field, field.editor());
}

}

TEST(DesignKitEntryFieldsProof, BoxesAreAtLeastTheControlHeight)
{
    const Theme& theme = Theme::defaultTheme();
    for (DKDensity density : {DKDensity::content, DKDensity::chrome}) {
        const bool chrome = density == DKDensity::chrome;
        const QString suffix = chrome ? "-chrome" : "";
        DKCurrencyInput price("Price", "USD", 5, "Amount");
        DesignEnvironment::setDesignKitDensity(&price, density);
        const QImage priceImage = proof(price, true, 320, "dk-currency" + suffix);
        const BoxMeasure box = measureBox(priceImage, price);
        // 26 points in chrome and 44 in content, doubled.
        EXPECT_EQ(box.height, chrome ? 52 : 88);
        EXPECT_TRUE(near(box.edge, theme.color("fieldBorder", true)));
        // At rest the border is already over 3 pixels in, and the well's fill begins.
        EXPECT_TRUE(near(box.edgeInner, theme.color("well", true)));

        DKTextField single("Name", "", "Untitled", QString("Shown in the list"));
        DesignEnvironment::setDesignKitDensity(&single, density);
        EXPECT_EQ(measureBox(proof(single, false, 320, "dk-textfield" + suffix), single).height, chrome ? 52 : 88);

        DKTextField multi("Notes", "", "Never shown", std::nullopt, std::nullopt, true);
        DesignEnvironment::setDesignKitDensity(&multi, density);
        // A multi-line box is 84 points tall in either density.
        EXPECT_EQ(measureBox(proof(multi, false, 320, "dk-textfield-multiline" + suffix), multi).height, 168);
    }
    DKCurrencyInput empty("Price", "EUR", std::nullopt, "Amount");
    // Only written out to be looked at: neither this picture nor the next is measured.
    proof(empty, false, 320, "dk-currency-placeholder");
    DKPercentInput share("Share", 0.125, QString("Of the whole batch"));
    proof(share, true, 320, "dk-percent-hint");
}

TEST(DesignKitEntryFieldsProof, FocusDrawsTheAccentAndAnErrorWinsOverIt)
{
    const Theme& theme = Theme::defaultTheme();
    DKPercentInput focused("Share", 0.125, QString("Of the whole batch"));
    ASSERT_TRUE(focusIn(focused));
    const QImage focusedImage = proof(focused, true, 320, "dk-percent-focused");
    const BoxMeasure ring = measureBox(focusedImage, focused);
    EXPECT_TRUE(near(ring.edge, theme.accentInk(true)));
    EXPECT_TRUE(near(ring.edgeInner, theme.accentInk(true))); // 2 px
    // The hint is drawn below the box.
    EXPECT_GT(focusedImage.height(), int(focused.plan().box.bottom() * 2) + 8);

    DKPercentInput faulty("Share", 0.125, QString("Of the whole batch"), QString("At most 100 %"));
    ASSERT_TRUE(focusIn(faulty));
    // Focus and error hold at once here, so both samples must show the danger colour and not the
    // accent found above.
    const QImage faultyImage = proof(faulty, true, 320, "dk-percent-error-focused");
    const BoxMeasure danger = measureBox(faultyImage, faulty);
    EXPECT_TRUE(near(danger.edge, theme.color("danger", true)));
    EXPECT_TRUE(near(danger.edgeInner, theme.color("danger", true)));
    // With a hint and an error both given, the text under the box is the error.
    EXPECT_EQ(faulty.plan().below, QString("At most 100 %"));
}
