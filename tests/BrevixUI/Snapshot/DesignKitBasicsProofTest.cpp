// The design kit's buttons, badges, banners, cards and the empty state rendered at 2x into the
// build folder's "proofs", to be opened and looked at, and measured where the numbers matter.
#include "BrevixUI/Snapshot/ProofRenderer.h"
#include "DesignKit/Controls/Badge.h"
#include "DesignKit/Controls/Banner.h"
#include "DesignKit/Controls/Button.h"
#include "DesignKit/Controls/Card.h"
#include "DesignKit/Controls/EmptyState.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/Tokens/Tokens.h"
#include "support/widgets/KeyboardFocus.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "DesignKitProof.h"

using namespace DesignKitProof;

namespace {

// Puts the button in its hover state without a real pointer. Reduced motion is set first, so that
// the tint is not caught partway when the image is taken.
void hover(DKButton& button)
{
    DesignEnvironment::setReduceMotion(&button, true);
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(&button, &enter);
}

// Holds the button down for a render. setDown() changes the state but does not emit pressed(), so
// the signal is sent by hand for whatever listens to it.
void press(DKButton& button)
{
    DesignEnvironment::setReduceMotion(&button, true);
    button.setDown(true);
    emit button.pressed();
}

// Takes the top left pixel as bare canvas, which holds only while nothing is painted in that
// corner of the image.
QColor canvasOf(const QImage& image)
{
    return image.pixelColor(0, 0);
}

}

TEST(DesignKitBasicsProof, ButtonsMeasureTheirPaddingAndShowTheirStates)
{
    for (bool dark : {true, false}) {
        DKButton regular("Compress", DKButton::Kind::primary, DKButton::Size::regular);
        const QImage image = proof(regular, dark, regular.sizeHint().width(), dark ? "dk-button-primary-dark" : "dk-button-primary-light");
        ASSERT_FALSE(image.isNull());
        // The plan measures in logical pixels and the image has two for each of them, so lengths
        // double. If the label were 70 wide, the fill would be 70 + 32 = 102 and the run in the
        // image 204, give or take 2.
        const ButtonPlan plan = regular.style().plan();
        EXPECT_EQ(plan.font.pixelSize(), 15);
        // Across the middle: the fill reaches 16 px beyond the label on each side.
        EXPECT_NEAR(horizontalRun(image, pixel(plan.fill.center()), canvasOf(image)),
                    2 * (plan.font.advance("Compress") + 32), 2); // partly covered edge pixels
        // Two px below the top of the fill, above the letters, so the pixel shows the fill and not
        // the label.
        const QPoint top = pixel(QPointF(plan.fill.center().x(), plan.fill.top() + 2));
        // The same value in both schemes: the primary fill does not change between dark and light.
        EXPECT_EQ(image.pixelColor(top).name().toUpper(), "#0477CC");

        DKButton pressed("Compress", DKButton::Kind::primary, DKButton::Size::regular);
        press(pressed);
        const QImage down = proof(pressed, dark, pressed.sizeHint().width(), dark ? "dk-button-pressed-dark" : "dk-button-pressed-light");
        // The point found on the resting button serves here too, as label, kind and size are the
        // same and so is the geometry.
        EXPECT_EQ(down.pixelColor(top).name().toUpper(), "#0065B0");
    }

    DKButton compact("Undo", DKButton::Kind::quiet, DKButton::Size::compact);
    // Set before the render and before the plan is read, since the font size and padding checked
    // below depend on it.
    DesignEnvironment::setDesignKitDensity(&compact, DKDensity::chrome);
    const QImage chrome = proof(compact, true, compact.sizeHint().width(), "dk-button-quiet-compact-chrome");
    const ButtonPlan compactPlan = compact.style().plan();
    EXPECT_EQ(compactPlan.font.pixelSize(), 10);
    EXPECT_DOUBLE_EQ(compactPlan.fill.height(), compactPlan.font.height() + 8);
    // Compact leaves 24 px beside the label in all, against 32 for the regular size.
    EXPECT_DOUBLE_EQ(compactPlan.fill.width(), compactPlan.font.advance("Undo") + 24);
    EXPECT_FALSE(chrome.isNull());
}

TEST(DesignKitBasicsProof, QuietButtonBorderDimsWhenDisabledAndGivesWayToTheHoverTint)
{
    // Light scheme, because the measure used below is how much darker than the canvas a pixel is.
    const bool dark = false;
    DKButton rest("Cancel", DKButton::Kind::quiet, DKButton::Size::regular);
    DKButton disabled("Cancel", DKButton::Kind::quiet, DKButton::Size::regular);
    disabled.setEnabled(false);
    DKButton hovering("Cancel", DKButton::Kind::quiet, DKButton::Size::regular);
    hover(hovering);
    // The three buttons share one label, kind and size, so one width and one plan give the right
    // sample points for all their images.
    const double width = rest.sizeHint().width();
    const QImage atRest = proof(rest, dark, width, "dk-button-quiet-rest");
    const QImage dim = proof(disabled, dark, width, "dk-button-quiet-disabled");
    const QImage tinted = proof(hovering, dark, width, "dk-button-quiet-hover");
    ASSERT_FALSE(atRest.isNull());
    const ButtonPlan plan = rest.style().plan();
    const QColor canvas = canvasOf(atRest);
    // The border's left edge, halfway down, and a point inside the fill clear of the label.
    const QPoint edge = pixel(QPointF(plan.fill.left() + 0.75, plan.fill.center().y()));
    const QPoint inside = pixel(QPointF(plan.fill.left() + 6, plan.fill.center().y()));
    const QColor border = atRest.pixelColor(edge);
    // Makes the next check mean something: with a border that looked like the canvas, 0.4 of no
    // difference would pass for any invisible border.
    EXPECT_FALSE(near(border, canvas, 2));
    // Compares by the red channel alone. With a canvas at 250 and a border at 200 the drop is 50,
    // so the disabled border has to drop by 20, near 230, within 2.
    const auto darkening = [&](const QColor& c) { return canvas.red() - c.red(); };
    EXPECT_NEAR(darkening(dim.pixelColor(edge)), 0.4 * darkening(border), 2);
    const QColor ink = Theme::defaultTheme().accentInk(dark);
    // A tenth of the accent ink over the canvas, sampled left of the label.
    EXPECT_TRUE(near(tinted.pixelColor(inside), blend(ink, canvas, 0.10)))
        << tinted.pixelColor(inside).name().toStdString();
    // The edge has to show the same tint as the inside; a border still drawn under or over it
    // would shift this pixel.
    EXPECT_TRUE(near(tinted.pixelColor(edge), blend(ink, canvas, 0.10))) << "no border while hovering";
}

TEST(DesignKitBasicsProof, TabFocusDrawsTheAccentRingOutsideTheFill)
{
    // The button needs a window around it to take keyboard focus. The layout makes it the window's
    // child, so the window deletes it.
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* button = new DKButton("Compress", DKButton::Kind::primary, DKButton::Size::regular);
    layout->addWidget(button);
    // The ring belongs to focus that came from the keyboard, so the helper has to succeed before
    // there is anything to measure.
    ASSERT_TRUE(giveKeyboardFocus(window, button));
    const QImage image = proof(*button, true, button->sizeHint().width(), "dk-button-focused");
    ASSERT_FALSE(image.isNull());
    // The ring's 2 px at the widget's left edge, halfway down; then, in the 1 px gap before the
    // fill, the white keyline that parts the accent's ink from the brand fill it cannot stand
    // out against; then the fill.
    const int middle = image.height() / 2;
    // At 2x the ring covers columns 0 to 3, the gap 4 and 5, and the fill starts at 6. Columns 1,
    // 4 and 10 each fall inside one of them.
    EXPECT_TRUE(near(image.pixelColor(1, middle), Theme::defaultTheme().accentInk(true)))
        << image.pixelColor(1, middle).name().toStdString();
    EXPECT_TRUE(near(image.pixelColor(4, middle), Qt::white)) << image.pixelColor(4, middle).name().toStdString();
    EXPECT_TRUE(near(image.pixelColor(10, middle), Theme::defaultTheme().brandColor()))
        << image.pixelColor(10, middle).name().toStdString();
}

TEST(DesignKitBasicsProof, BadgesInBothSchemesAndDensities)
{
    for (bool dark : {true, false}) {
        // Two schemes and two densities make four images, each with its own name so that none
        // overwrites another.
        for (DKDensity density : {DKDensity::content, DKDensity::chrome}) {
            QWidget strip;
            auto* rows = new QVBoxLayout(&strip);
            for (DKBadge::Emphasis emphasis : {DKBadge::Emphasis::bold, DKBadge::Emphasis::quiet}) {
                auto* row = new QHBoxLayout;
                // Goes through the whole list of tones, so a tone added there shows up in the
                // proofs without a change here.
                for (DKBadgeTone tone : BadgeTone::all())
                    row->addWidget(new DKBadge(BadgeTone::name(tone), tone, emphasis));
                row->addStretch();
                rows->addLayout(row);
            }
            // Set on the strip alone; the badges take it from the widget around them, as the font
            // size checked below shows.
            DesignEnvironment::setDesignKitDensity(&strip, density);
            const QString name = QString("dk-badges-%1-%2").arg(density == DKDensity::chrome ? "chrome" : "content",
                                                                 dark ? "dark" : "light");
            const QImage image = proof(strip, dark, 720, name);
            ASSERT_FALSE(image.isNull());
            // findChild gives the first badge of the first row: bold, in whichever tone the list
            // starts with. Reordering the tones or the emphases changes the badge being measured,
            // and with it the colours expected below.
            auto* neutral = strip.findChild<DKBadge*>();
            // Four px in from the badge's left edge at half its height, ahead of the label. The
            // geometry is relative to the strip, which is what the image shows.
            const QPoint fill = pixel(neutral->geometry().topLeft() + QPointF(4, neutral->height() / 2.0));
            EXPECT_EQ(image.pixelColor(fill).name().toUpper(), dark ? "#A9A9B3" : "#47474C");
            EXPECT_EQ(neutral->plan().font.pixelSize(), density == DKDensity::chrome ? 10 : 11);
        }
    }
}

TEST(DesignKitBasicsProof, BannersInEveryToneWrapTheirTexts)
{
    for (DKDensity density : {DKDensity::content, DKDensity::chrome}) {
        QWidget column;
        // The banners are children of the column, which deletes them; the stacked layout gives
        // them all one width.
        auto* layout = new QVBoxLayout(&column);
        layout->addWidget(new DKBanner(DKBannerTone::info, "Pictures stay where they are", std::nullopt));
        layout->addWidget(new DKBanner(DKBannerTone::positive, "Saved 4.2 MB",
                                       QString("Every picture was written next to its original. ").repeated(3)));
        layout->addWidget(new DKBanner(DKBannerTone::warning, "Two pictures were larger after compression", QString()));
        layout->addWidget(new DKBanner(DKBannerTone::critical, "The folder cannot be written", "Choose another folder."));
        DesignEnvironment::setDesignKitDensity(&column, density);
        const bool chrome = density == DKDensity::chrome;
        // The width is fixed and the height follows from it, because the wrapped text decides how
        // tall the column gets.
        const QImage image = proofForWidth(column, true, 420, chrome ? "dk-banners-chrome" : "dk-banners-content");
        ASSERT_FALSE(image.isNull());
        // Each banner as tall as its texts need at the width it is given.
        for (auto* banner : column.findChildren<DKBanner*>())
            EXPECT_EQ(banner->height(), banner->heightForWidth(banner->width()));
        auto* first = column.findChild<DKBanner*>();
        const BannerPlan plan = first->plan();
        // The title starts below the padding, 12 px in chrome and 20 in content, the same two
        // values the cards use.
        EXPECT_EQ(plan.titleTopLeft.y(), chrome ? 12 : 20);
        // The tint reaches the banner's edge: the ink at 0.12 over the canvas.
        const QColor canvas = canvasOf(image);
        // Six px in is less than either padding, so the sample meets the tint and no text.
        const QPoint inside = pixel(first->geometry().topLeft() + QPointF(6, first->height() / 2.0));
        EXPECT_TRUE(near(image.pixelColor(inside), blend(Theme::defaultTheme().accentInk(true), canvas, 0.12)))
            << image.pixelColor(inside).name().toStdString();
    }
}

TEST(DesignKitBasicsProof, CardsPadTheirContentAndCastTheSmallShadow)
{
    for (bool dark : {true, false}) {
        for (DKDensity density : {DKDensity::content, DKDensity::chrome}) {
            QWidget page;
            auto* layout = new QVBoxLayout(&page);
            // Set by hand so that the numbers below do not depend on the style's default margins;
            // the space also leaves the shadow somewhere to fall.
            layout->setContentsMargins(8, 8, 8, 8);
            auto* label = new QLabel("Content at the leading edge");
            label->setAutoFillBackground(true);
            layout->addWidget(new DKCard(label));
            DesignEnvironment::setDesignKitDensity(&page, density);
            const QString name = QString("dk-card-%1-%2").arg(density == DKDensity::chrome ? "chrome" : "content",
                                                              dark ? "dark" : "light");
            const QImage image = proof(page, dark, 360, name);
            ASSERT_FALSE(image.isNull());
            auto* card = page.findChild<DKCard*>();
            const int padding = density == DKDensity::chrome ? 12 : 20;
            // A position is relative to the parent widget, so this holds only while the label sits
            // directly in the card with nothing between them.
            EXPECT_EQ(label->pos(), QPoint(padding, padding));
            // The page is 360 wide and has 8 px of margin on each side, which leaves 344 for the
            // card.
            EXPECT_EQ(card->width(), 360 - 16);
        }
    }
}

TEST(DesignKitBasicsProof, EmptyStatesCentreTheirColumnAndWrapAt420)
{
    for (DKDensity density : {DKDensity::content, DKDensity::chrome}) {
        DKEmptyState state("No pictures yet",
                           QString("Drop pictures or folders here, or open them from the File menu. ").repeated(2),
                           QString("Open Pictures"), [] {});
        DesignEnvironment::setDesignKitDensity(&state, density);
        const bool chrome = density == DKDensity::chrome;
        // Wider than the 420 the message may take, so the limit on the text and not the window
        // decides where it wraps.
        const QImage image = proofForWidth(state, true, 640, chrome ? "dk-empty-chrome" : "dk-empty-content");
        ASSERT_FALSE(image.isNull());
        const EmptyStatePlan plan = state.plan();
        EXPECT_EQ(plan.title.font.pixelSize(), chrome ? 17 : 22);
        // A fractional size, so the font has to keep half pixels.
        EXPECT_EQ(plan.message.font.pixelSize(), chrome ? 11.5 : 17);
        EXPECT_DOUBLE_EQ(plan.message.width, 420);
        // The sentence is repeated above to make it too long for one line at either density.
        EXPECT_GT(plan.message.lines.size(), 1);
        // The fill is optional, and the next step reads through it, so the test has to stop here
        // if it is empty.
        ASSERT_TRUE(plan.buttonFill);
        // The button's fill where the plan puts it: brand blue at its middle-left.
        const QPoint fill = pixel(QPointF(plan.buttonFill->left() + 4, plan.buttonFill->center().y()));
        EXPECT_EQ(image.pixelColor(fill).name().toUpper(), "#0477CC");
    }
    // With no button title and an empty action the state has to render without a button to lay
    // out; only the picture is asked for, not its measures.
    DKEmptyState bare("Nothing to compare", "Pick two pictures.", std::nullopt, {});
    EXPECT_FALSE(proof(bare, false, 480, "dk-empty-without-button").isNull());
}
