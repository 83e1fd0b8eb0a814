// The rail's sections rendered at 2x into the build folder's "proofs", in both appearances, to
// be opened and looked at, and measured where the numbers matter (pixels are twice points).
#include "BrevixUI/ControlHelp/InfoPanel.h"
#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/RailControls/RailControlRow.h"
#include "BrevixUI/RailControls/RailGhostButton.h"
#include "BrevixUI/RailControls/RailGroup.h"
#include "BrevixUI/RailControls/RailHeaderIcon.h"
#include "BrevixUI/RailControls/RailRule.h"
#include "BrevixUI/SettingsRail/RailFoot.h"
#include "BrevixUI/SettingsRail/RailHint.h"
#include "BrevixUI/SettingsRail/RailTextLine.h"
#include "BrevixUI/SettingsRail/RailValue.h"
#include "BrevixUI/SettingsRail/SaveButton.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "../SettingsRail/RailProof.h"

using namespace DesignKitProof;
using namespace RailProof;

namespace {

// A translucent token as it lands on `under`.
QColor over(const QColor& token, const QColor& under)
{
    return blend(QColor(token.red(), token.green(), token.blue()), under, token.alphaF());
}

// From the first to the last pixel that is not `background`, down column x between y0 and y1.
int inkSpanDown(const QImage& image, int x, int y0, int y1, const QColor& background)
{
    int first = -1, last = -1;
    for (int y = std::max(0, y0); y <= std::min(image.height() - 1, y1); ++y)
        if (!near(image.pixelColor(x, y), background)) {
            if (first < 0)
                first = y;
            last = y;
        }
    return first < 0 ? 0 : last - first + 1;
}

// A group as the rail shows one: rows with values, a hint, a rule and a ghost button.
QWidget* sampleSection(DefaultsStore& store, RailGhostButton** ghost, RailRule** rule, RailControlRow** markedRow)
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    *markedRow = new RailControlRow("Picture quality", ControlHelp("How much detail is kept."), true,
                                    new RailValue("82", QString("High"), store), store);
    column->addWidget(*markedRow);
    column->addWidget(new RailControlRow("Limit long edge", std::nullopt, false,
                                         new RailValue("Original", std::nullopt, store), store));
    column->addWidget(new RailHint("About 9% smaller. A second or two an image. ", QString("Best for the web."), store));
    *rule = new RailRule;
    column->addWidget(*rule);
    *ghost = new RailGhostButton("Choose a picture…", {}, store);
    column->addWidget(*ghost, 0, Qt::AlignLeft);
    auto* icon = new RailHeaderIcon("plus.circle", "Save current settings as a preset", false, {}, store);
    return new RailGroup("Presets & <b>names</b>", std::nullopt, ControlHelp("Saved recipes."), icon, content, store);
}

}

TEST(RailSectionsProof, FootWithSaveAndCancelAtTheirHeights)
{
    const Theme theme = appTheme();
    MemoryDefaultsStore store;
    for (bool dark : {true, false}) {
        const QString scheme = dark ? "dark" : "light";
        auto* foot = new RailFoot(false, "Compress images", std::nullopt, {}, {}, store);
        Framed framed(foot, {});
        const QImage image = framed.proof(dark, 316, 124, "rail-foot-" + scheme);
        ASSERT_FALSE(image.isNull());
        // The 1-pt rule over the top edge: two pixel rows.
        const QColor rule = over(theme.color("borderStrong", dark), image.pixelColor(200, 12));
        EXPECT_TRUE(near(image.pixelColor(200, 16), rule, 4)) << image.pixelColor(200, 16).name().toStdString();
        EXPECT_EQ(runOf(image, QPoint(200, 16), rule, Qt::Vertical), 2);
        // The button: 20 in from each side, 44 high, centred in the 108.
        const QColor background = image.pixelColor(pixel(QPointF(12, 60)));
        const QPoint inside = pixel(QPointF(8 + 20 + 16, 8 + 54));
        const int tall = verticalRun(image, inside, background);
        EXPECT_GE(tall, 88);
        EXPECT_LE(tall, 92); // the small shadow adds a pixel or two below
        EXPECT_EQ(horizontalRun(image, inside, background), 2 * (300 - 40));
        // The gradient runs from the brand colour towards the table's end colour.
        const QList<QColor> stops = BrevixTokens::saveGradientStops(theme.accent, BrevixTokens::ButtonState::rest);
        EXPECT_NE(stops[0], stops[1]);

        auto* working = new RailFoot(true, "Compress images", std::nullopt, {}, {}, store);
        Framed workingFrame(working, {});
        workingFrame.proof(dark, 316, 124, "rail-foot-working-" + scheme);

        auto* disabled = new RailFoot(false, "Compress images", std::nullopt, {}, {}, store);
        disabled->saveButton()->setEnabled(false);
        Framed disabledFrame(disabled, {});
        const QImage faded = disabledFrame.proof(dark, 316, 124, "rail-foot-disabled-" + scheme);
        const QColor full = image.pixelColor(inside + QPoint(0, 40));
        const QColor dim = faded.pixelColor(inside + QPoint(0, 40));
        const QColor under = faded.pixelColor(pixel(QPointF(12, 60)));
        EXPECT_TRUE(near(dim, blend(full, under, 0.4), 6)) << dim.name().toStdString();
    }

    TextScale::setHarnessOverride(200);
    auto* large = new RailFoot(false, "Compress images", std::nullopt, {}, {}, store);
    Framed largeFrame(large, {});
    const QImage image = largeFrame.proof(true, 316, 124, "rail-foot-200");
    EXPECT_EQ(large->height(), 108);
    EXPECT_EQ(large->saveButton()->height(), 44);
    TextScale::setHarnessOverride(std::nullopt);
}

TEST(RailSectionsProof, GroupWithRowsHintRuleAndButtons)
{
    const Theme theme = appTheme();
    MemoryDefaultsStore store;
    for (double percent : {100.0, 200.0}) {
        TextScale::setHarnessOverride(percent);
        for (bool dark : {true, false}) {
            const QString name = QString("rail-section-%1-%2").arg(dark ? "dark" : "light").arg(int(percent));
            RailGhostButton* ghost = nullptr;
            RailRule* rule = nullptr;
            RailControlRow* marked = nullptr;
            QWidget* group = sampleSection(store, &ghost, &rule, &marked);
            Framed framed(group, {});
            // Shown (off screen) and laid out at the rail's width at this text size first, as the
            // rail is: a row that takes a second line for its value tells its column so only
            // while shown.
            const int width = BrevixTokens::Metrics::railWidthAt(percent);
            framed.host.setAttribute(Qt::WA_DontShowOnScreen);
            framed.host.resize(width + 16, 100);
            framed.host.show();
            ASSERT_TRUE(Snapshotter::settle(framed.host));
            const int height = group->heightForWidth(width) + 16;
            const QImage image = framed.proof(dark, width + 16, height, name);
            ASSERT_FALSE(image.isNull());
            // Every part of the column below the one before it, the section whole in the picture.
            QList<QWidget*> parts;
            for (QWidget* part : marked->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (!part->isHidden())
                    parts.append(part);
            std::sort(parts.begin(), parts.end(), [](QWidget* a, QWidget* b) { return a->y() < b->y(); });
            for (qsizetype i = 1; i < parts.size(); ++i)
                EXPECT_GE(parts[i]->y(), parts[i - 1]->geometry().bottom() + 1)
                    << name.toStdString() << ": " << parts[i]->metaObject()->className() << " over "
                    << parts[i - 1]->metaObject()->className();
            EXPECT_LE(group->geometry().bottom() + 1, height - 8) << name.toStdString();
            // One line of 32 at 100 %; at 200 % the rail's 420 still holds name and value on one
            // line, as tall as the larger text.
            if (percent == 100) {
                EXPECT_EQ(marked->height(), 32);
            }
            EXPECT_FALSE(marked->isWrapped());
            // The name keeps its words.
            EXPECT_EQ(marked->name()->text()->width(), marked->name()->text()->sizeHint().width());
            // 30 high, or its title's line with 2 to spare at larger text.
            EXPECT_EQ(ghost->height(), std::max(30, int(std::ceil(TextScale::appFont(RailGhostButton::titleSize, Tokens::FontWeight::semibold, false, store).height() + 4))));
            EXPECT_EQ(rule->height(), 41);
            // The rule: 2 pixel rows of "borderStrong" 20 points down its box.
            const QPoint line = pixel(QPointF(rule->mapTo(&framed.host, QPoint(100, 20))));
            const QColor ruleInk = over(theme.color("borderStrong", dark), image.pixelColor(line - QPoint(0, 8)));
            EXPECT_TRUE(near(image.pixelColor(line), ruleInk, 4)) << image.pixelColor(line).name().toStdString();
            EXPECT_EQ(runOf(image, line, ruleInk, Qt::Vertical), 2);
            // The own-value dot: 8 points of the accent's ink.
            QWidget* dot = marked->name()->mark();
            const QPoint centre = pixel(QPointF(dot->mapTo(&framed.host, QPoint(0, 0))) + QPointF(4, 4));
            EXPECT_TRUE(near(image.pixelColor(centre), theme.accentInk(dark), 8));
            EXPECT_NEAR(runOf(image, centre, theme.accentInk(dark), Qt::Horizontal), 16, 2);
            // The ghost button's outline: its height from top to bottom.
            const QColor background = image.pixelColor(1, 1);
            const QRect box(ghost->mapTo(&framed.host, QPoint(0, 0)), ghost->size());
            EXPECT_NEAR(inkSpanDown(image, 2 * box.center().x(), 2 * box.top() - 4, 2 * box.bottom() + 6, background),
                        2 * ghost->height(), 1);
        }
    }
    TextScale::setHarnessOverride(std::nullopt);
}

TEST(RailSectionsProof, HoveredGhostAndHeaderIcon)
{
    const Theme theme = appTheme();
    MemoryDefaultsStore store;
    for (bool dark : {true, false}) {
        auto* row = new QWidget;
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* ghost = new RailGhostButton("Rename", {}, store);
        auto* icon = new RailHeaderIcon("plus.circle", "Add", false, {}, store);
        layout->addWidget(ghost);
        layout->addWidget(icon);
        layout->addStretch(1);
        Framed framed(row, {});
        DesignEnvironment::setReduceMotion(&framed.host, true);
        ghost->setHovering(true);
        icon->setHovering(true);
        const QImage image = framed.proof(dark, 200, 46, QString("rail-ghost-hovered-") + (dark ? "dark" : "light"));
        const QPoint fill = pixel(QPointF(ghost->mapTo(&framed.host, QPoint(4, 4))));
        EXPECT_TRUE(near(image.pixelColor(fill), theme.color("controlRest", dark), 4)) << image.pixelColor(fill).name().toStdString();
    }
}

TEST(RailSectionsProof, InfoPanelWithItsSentenceAndGuideLink)
{
    const Theme theme = appTheme();
    MemoryDefaultsStore store;
    for (bool dark : {true, false}) {
        auto* panel = new InfoPanel(ControlHelp("tip", QString("Below about 60 the loss shows on photographs; above 90 it "
                                                              "mostly adds bytes."),
                                                QString("quality")),
                                    {}, {}, store);
        Framed framed(panel, {});
        const QImage image = framed.proof(dark, 252, panel->heightForWidth(236) + 16,
                                          QString("info-panel-") + (dark ? "dark" : "light"));
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(panel->width(), 236);
        // The link sits 12 in from the panel's leading edge, in the accent's ink.
        ASSERT_TRUE(panel->guideLink());
        EXPECT_EQ(panel->guideLink()->geometry().left(), 12);
        bool inked = false;
        const QRect link(panel->guideLink()->mapTo(&framed.host, QPoint(0, 0)), panel->guideLink()->size());
        for (int x = 2 * link.left(); x < 2 * link.right() && !inked; ++x)
            for (int y = 2 * link.top(); y < 2 * link.bottom() && !inked; ++y)
                inked = near(image.pixelColor(x, y), theme.accentInk(dark), 10);
        EXPECT_TRUE(inked);
    }
}
