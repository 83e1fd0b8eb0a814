// The entry controls rendered at 2x into the build folder's "proofs", to be opened and looked at,
// and measured where the numbers matter: the picture's pixels are twice the plan's.
#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/RailControls/CustomSizeFields.h"
#include "BrevixUI/RailControls/RailField.h"
#include "BrevixUI/RailControls/RailSlider.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "../SettingsRail/RailProof.h"

using namespace DesignKitProof;
using namespace RailProof;

namespace {

// From the first to the last pixel near `colour` along the line through `from`, across or down.
int spanOf(const QImage& image, QPoint from, const QColor& colour, Qt::Orientation direction)
{
    int first = -1, last = -1;
    const int length = direction == Qt::Horizontal ? image.width() : image.height();
    for (int i = 0; i < length; ++i) {
        const QPoint p = direction == Qt::Horizontal ? QPoint(i, from.y()) : QPoint(from.x(), i);
        if (!near(image.pixelColor(p), colour, 12))
            continue;
        if (first < 0)
            first = i;
        last = i;
    }
    return first < 0 ? 0 : last - first + 1;
}

}

TEST(RailEntryProof, AFieldIsItsWidthAndThirtyHighOrItsLinesHeight)
{
    const Theme theme = appTheme();
    for (double percent : {100.0, 200.0}) {
        TextScale::setHarnessOverride(percent);
        for (bool dark : {true, false}) {
            MemoryDefaultsStore store;
            QString text = "1920";
            auto* field = new RailField("Width", "1920", {[&] { return text; }, [&](const QString& t) { text = t; }}, 62.0,
                                        store);
            Framed framed(field);
            const QString name = QString("rail-field-%1-%2").arg(percent).arg(dark ? "dark" : "light");
            // 62 x 30 points (42 high at 200 %, for the 26 px line), border included: the
            // border's outer lines across the middle and down a column clear of the corners.
            const int high = percent == 100 ? 30 : 42;
            const QImage image = framed.proof(dark, 200, high + 16, name);
            ASSERT_FALSE(image.isNull());
            const QColor border = theme.color("fieldBorder", dark);
            EXPECT_EQ(spanOf(image, pixel(QPointF(0, 8 + high / 2)), border, Qt::Horizontal), 124) << name.toStdString();
            EXPECT_EQ(spanOf(image, pixel(QPointF(8 + 52, 0)), border, Qt::Vertical), 2 * high) << name.toStdString();
            EXPECT_TRUE(near(image.pixelColor(pixel(QPointF(8 + 4, 8 + 3))), theme.color("fieldSurface", dark), 6));
            EXPECT_EQ(field->editor()->font().pixelSize(), int(13 * percent / 100));
        }
    }
    TextScale::setHarnessOverride(std::nullopt);
}

TEST(RailEntryProof, CustomSizeRowLinkedAndUnlinkedWithApplyInInk)
{
    const Theme theme = appTheme();
    for (bool linked : {true, false}) {
        for (bool dark : {true, false}) {
            MemoryDefaultsStore store;
            bool link = linked;
            auto* row = new CustomSizeFields(1920, 1080, {[&] { return link; }, [&](const bool& on) { link = on; }},
                                             [](qint64, qint64) {}, store);
            Framed framed(row, {});
            framed.host.resize(316, 46);
            framed.host.show(); // the texts follow the committed size once shown
            row->widthField()->editor()->setFocus();
            row->widthField()->editor()->selectAll();
            QTest::keyClicks(row->widthField()->editor(), "1280");
            const QString name = QString("rail-custom-size-%1-%2").arg(linked ? "linked" : "unlinked").arg(dark ? "dark" : "light");
            const QImage image = framed.proof(dark, 316, 46, name);
            ASSERT_FALSE(image.isNull());
            EXPECT_EQ(row->heightText(), linked ? "720" : "1080");
            // Width field at 0, the link 8 after it, the height field 8 after that.
            EXPECT_EQ(row->linkToggle()->geometry().left(), 62 + 8);
            EXPECT_EQ(row->heightField()->geometry().left(), 62 + 8 + 24 + 8);
            EXPECT_EQ(row->applyButton()->geometry().right() + 1, 300);
            const QPointF plate = QPointF(8, 8) + QPointF(row->linkToggle()->geometry().topLeft()) + QPointF(2, 12);
            const QColor behind = image.pixelColor(pixel(plate));
            if (linked)
                EXPECT_TRUE(near(behind, theme.color("controlRest", dark), 6)) << behind.name().toStdString();
            else
                EXPECT_TRUE(near(behind, image.pixelColor(1, 1))) << behind.name().toStdString();
            EXPECT_TRUE(row->applyButton()->isEnabled());
        }
    }
}

TEST(RailEntryProof, ASliderIsTwentyHighInTheAccentInk)
{
    const Theme theme = appTheme();
    for (bool dark : {true, false}) {
        MemoryDefaultsStore store;
        double value = 0.6;
        auto* slider = new RailSlider("Quality", "60 percent", {[&] { return value; }, [&](const double& v) { value = v; }},
                                      0.1, 1, std::nullopt, [](bool) {}, 0.6, store);
        Framed framed(slider, {});
        framed.host.resize(240, 36);
        const QImage image = framed.proof(dark, 240, 36, QString("rail-slider-%1").arg(dark ? "dark" : "light"));
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(slider->geometry(), QRect(8, 8, 224, 20));
        EXPECT_EQ(slider->palette().color(QPalette::Highlight), theme.accentInk(dark));
        // The filled part of the groove left of the knob is drawn in shades of the ink.
        const QColor ink = theme.accentInk(dark);
        int inked = 0;
        for (int y = pixel(QPointF(0, 14)).y(); y < pixel(QPointF(0, 22)).y(); ++y) {
            const QColor seen = image.pixelColor(pixel(QPointF(40, 0)).x(), y);
            inked += std::abs(seen.hsvHue() - ink.hsvHue()) < 12 && seen.hsvSaturationF() > 0.3;
        }
        EXPECT_GE(inked, 3);
    }
}
