// The affix field rendered at 2x into the build folder's "proofs", to be looked at and measured.
#include "BrevixUI/AffixField/AffixField.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <gtest/gtest.h>

#include "../SettingsRail/RailProof.h"

using namespace DesignKitProof;
using namespace RailProof;

TEST(AffixFieldProof, TheBoxWithItsFieldDividerExampleAndCount)
{
    const Theme theme = appTheme();
    for (bool dark : {true, false}) {
        struct Scene
        {
            const char* name;
            bool field;
            std::optional<QString> result;
            std::optional<QString> note;
            double width;
        };
        // At 375 the example gets 375 - 133 = 242 less the count's width: too little for source
        // and result together, but at least 180 for the result alone. 900 lies past the cap of
        // 760.
        for (const Scene& s : {Scene{"suffix", true, QString("IMG_2041-web.jpg"), std::nullopt, 560},
                               Scene{"suffix-narrow", true, QString("IMG_2041-web.jpg"), std::nullopt, 375},
                               Scene{"original", false, std::nullopt, QString("names unchanged"), 560},
                               Scene{"wide", true, QString("IMG_2041-web.jpg"), std::nullopt, 900}}) {
            MemoryDefaultsStore store;
            QString affix = "-web";
            std::optional<RailBinding<QString>> text;
            // The binding's lambdas hold affix by reference, so affix is declared before the frame
            // and outlives it.
            if (s.field)
                text = RailBinding<QString>{[&] { return affix; }, [&](const QString& t) { affix = t; }};
            auto* box = new AffixField(text, QString("IMG_2041.jpg"), s.result, 12, s.note, store);
            Framed framed(box, {});
            // Leaves 8 on every side of the box, so its height of 30 makes 46.
            framed.host.resize(int(s.width) + 16, 46);
            const QString name = QString("affix-field-%1-%2").arg(s.name, dark ? "dark" : "light");
            const QImage image = framed.proof(dark, s.width + 16, 46, name);
            // A failed drawing ends the whole test, so the scenes after it are not drawn either.
            ASSERT_FALSE(image.isNull());
            const AffixFieldPlan plan = box->plan();
            const double wide = std::min(s.width, 760.0);
            EXPECT_DOUBLE_EQ(plan.box.width(), wide) << name.toStdString();
            // The border's top line runs the box's width and no further.
            const int top = pixel(QPointF(0, 8.25)).y();
            // The box starts at 8 within the host, so 8.25 falls just inside its top edge, sampled
            // here at mid-width.
            EXPECT_TRUE(near(image.pixelColor(pixel(QPointF(8 + wide / 2, 8.25))), theme.color("fieldBorder", dark), 12));
            // Two past the right end must look like the corner pixel outside the box. In the 900
            // scene that is 8 + 760 + 2 = 770, within the space the box leaves unused.
            EXPECT_TRUE(near(image.pixelColor(pixel(QPointF(8 + wide + 2, 8.25)).x(), top), image.pixelColor(1, 1)));
            if (QString(s.name) == "suffix-narrow") {
                EXPECT_EQ(plan.example, AffixExample::resultAlone);
            }
            if (s.field) {
                // The divider covers 104 to 105 from the box's left edge, so 104.5 is its middle,
                // and 15 is half the height.
                const QColor divider = image.pixelColor(pixel(QPointF(8 + 104.5, 8 + 15)));
                EXPECT_TRUE(near(divider, theme.color("fieldBorder", dark), 12)) << divider.name().toStdString();
            }
        }
    }
}
