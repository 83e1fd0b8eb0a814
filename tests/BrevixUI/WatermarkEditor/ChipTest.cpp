// The editor's chips and turn buttons: their sizes at every text scale, the colours that follow
// the pointer at once, a pressed chip that looks like a resting one, and what each says in a
// hover label and to assistive technology.
#include "BrevixUI/Pointer/Tip.h"
#include "BrevixUI/Pointer/TipHost.h"
#include "BrevixUI/Pointer/PointerCursor.h"
#include "BrevixUI/WatermarkEditor/Chip.h"
#include "BrevixUI/WatermarkEditor/TurnButton.h"
#include "BrevixUI/Look/BrevixTokens.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The application's palette, as the window gives it to everything in it.
template <typename W>
W& themed(W& widget, const DefaultsStore& store)
{
    // A widget made alone in a test has no window above it to take a theme from, so the theme is
    // set on the widget itself.
    DesignEnvironment::setDesignKitTheme(&widget, BrevixTokens::theme(Tokens::blueAccent(), store, std::nullopt));
    return widget;
}

}

TEST(Chip, TypeAndCapsuleFollowTheTextScale)
{
    // The capsule is 22 high at 100 % and grows with its type, so its label never reaches past it.
    struct Case { double percent; bool large; double size; int height; };
    // The scale is held between 100 and 200 %: 50 % gives the sizes of 100 %, and 350 % those of
    // 200 %. In between it is proportional, so at 150 % the type is 13 × 1.5 = 19.5 and the
    // capsule 22 × 1.5 = 33.
    const Case cases[] = {{100, false, 13, 22}, {100, true, 15, 22}, {200, false, 26, 44}, {200, true, 30, 44},
                          {50, false, 13, 22},  {350, true, 30, 44},  {150, false, 19.5, 33}};
    for (const Case& c : cases) {
        MemoryDefaultsStore store;
        // Each case has its own store, filled before the chip is made, so no scale carries over
        // from one case to the next.
        store.setDouble(QStringLiteral("textScalePercent"), c.percent);
        Chip chip(QStringLiteral("©"), c.large, {}, store);
        EXPECT_DOUBLE_EQ(chip.style().font(store).pixelSize(), c.size) << c.percent << " " << c.large;
        EXPECT_EQ(chip.sizeHint().height(), c.height) << c.percent;
        EXPECT_GE(chip.sizeHint().height(), chip.style().font(store).height()) << c.percent;
    }
}

TEST(Chip, ALongTitleGrowsWiderByItsLabelPlusThePadding)
{
    MemoryDefaultsStore store;
    Chip year(QStringLiteral("Year"), false, {}, store);
    Chip longer(QStringLiteral("Camera model and lens"), false, {}, store);
    EXPECT_GT(longer.sizeHint().width(), year.sizeHint().width());
    EXPECT_EQ(longer.sizeHint().height(), 22);
    const double label = year.style().font(store).advance(QStringLiteral("Year"));
    // The padding is 16 in all. The label's width is fractional while a size hint is whole, so the
    // hint may be rounded up by less than one: a label of 27.4 would need 43.4 and get 44.
    EXPECT_GE(year.sizeHint().width(), label + 16);
    EXPECT_LT(year.sizeHint().width(), label + 17);
}

TEST(Chip, StartsAtRestSwitchesColoursAtOnceAndShowsNoPressedLook)
{
    MemoryDefaultsStore store;
    int clicks = 0;
    Chip chip(QStringLiteral("™"), true, [&] { ++clicks; }, store);
    themed(chip, store);
    chip.resize(chip.sizeHint());
    // The resting colours are read before any hover and compared again once the pointer has gone,
    // so a colour left behind would show.
    const QColor restFill = chip.fillColor(), restLabel = chip.labelColor();
    EXPECT_FALSE(chip.isHovering());

    chip.setHovering(true);
    EXPECT_NE(chip.fillColor(), restFill);
    EXPECT_NE(chip.labelColor(), restLabel);
    // Whole pictures are compared, not just the two colours, so a pressed look of any kind, such
    // as a shifted label or a frame, would fail.
    const QImage hovered = chip.grab().toImage();
    // `setDown` changes the state without a click, so the action has not run yet and the count
    // below is still exactly one after the mouse click.
    chip.setDown(true);
    EXPECT_EQ(chip.grab().toImage(), hovered);
    chip.setDown(false);

    chip.setHovering(false);
    EXPECT_EQ(chip.fillColor(), restFill);
    QTest::mouseClick(&chip, Qt::LeftButton, {}, QPoint(chip.width() / 2, chip.height() / 2));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(chip.hasFocus());
    // The capsule's rounded ends are not part of it.
    QTest::mouseClick(&chip, Qt::LeftButton, {}, QPoint(1, 1));
    // The point (1, 1) is inside the widget's rectangle but outside the shape. The rounded end of
    // a 22 high capsule has its centre at (11, 11) and a radius of 11, and the point is about 14
    // away from it.
    EXPECT_EQ(clicks, 1);
}

TEST(Chip, NamedByItsTitleAndNeverShowsHoverWords)
{
    // Run with hover labels on and off, since the chip's name and its wordless tip must not depend
    // on that setting.
    for (bool labels : {true, false}) {
        MemoryDefaultsStore store;
        store.setBool(QStringLiteral("showsHoverLabels"), labels);
        Chip chip(QStringLiteral("Year"), false, {}, store);
        EXPECT_EQ(chip.accessibleName(), "Year");
        EXPECT_TRUE(chip.accessibleDescription().isEmpty());
        const TipContent& tip = Tip::of(&chip)->content();
        EXPECT_TRUE(tip.text.isEmpty());
        EXPECT_EQ(tip.exemption, QString::fromLatin1(Chip::exemption));
        EXPECT_EQ(PointerCursor::of(&chip)->cursor()->shape(), Qt::PointingHandCursor);
    }
}

TEST(TurnButton, KeepsItsFrameWhileTheSymbolFollowsTheTextScale)
{
    struct Case { double percent; double glyph; };
    // The symbol follows the scale between 100 and 200 % and stops there: 80 % still gives 13 and
    // 300 % still gives 26. The 32 by 26 frame is the same in all four cases.
    for (const Case& c : {Case{100, 13}, Case{200, 26}, Case{80, 13}, Case{300, 26}}) {
        MemoryDefaultsStore store;
        store.setDouble(QStringLiteral("textScalePercent"), c.percent);
        TurnButton button(QStringLiteral("arrow.clockwise"), QStringLiteral("Turn right"), {}, store);
        EXPECT_DOUBLE_EQ(button.glyphSize(), c.glyph) << c.percent;
        EXPECT_EQ(button.size(), QSize(32, 26)) << c.percent;
    }
}

TEST(TurnButton, NamesItselfInTheTipAndStaysNamedWithHoverLabelsOff)
{
    MemoryDefaultsStore store;
    int turns = 0;
    TurnButton button(QStringLiteral("arrow.counterclockwise"), QStringLiteral("Turn left"), [&] { ++turns; }, store);
    themed(button, store);
    EXPECT_EQ(Tip::of(&button)->content().text, "Turn left");
    EXPECT_TRUE(Tip::of(&button)->host().isEnabled());
    EXPECT_EQ(PointerCursor::of(&button)->cursor()->shape(), Qt::PointingHandCursor);

    // Changed after the button exists: the tip's host must follow the setting as it stands now,
    // while the accessible name is kept, as it is then the only wording left.
    store.setBool(QStringLiteral("showsHoverLabels"), false);
    EXPECT_FALSE(Tip::of(&button)->host().isEnabled());
    EXPECT_EQ(button.accessibleName(), "Turn left");

    // Read before the hover, so that both the change on entering and the return to the resting
    // fill are measured against the same colours.
    const QColor rest = button.fillColor(), restGlyph = button.glyphColor();
    button.setHovering(true);
    EXPECT_NE(button.fillColor(), rest);
    EXPECT_NE(button.glyphColor(), restGlyph);
    button.setHovering(false);
    EXPECT_EQ(button.fillColor(), rest);

    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(turns, 1);
    EXPECT_FALSE(button.hasFocus());
}

TEST(TurnButton, DrawsItsSymbol)
{
    MemoryDefaultsStore store;
    TurnButton button(QStringLiteral("arrow.clockwise"), QStringLiteral("Turn right"), {}, store);
    themed(button, store);
    const QImage image = button.grab().toImage();
    // The colour to compare with is taken half-way along the 32 wide frame, one pixel below its
    // top edge. Pixels of another colour are counted, and more than 20 are needed, so a button
    // drawn as one flat area fails.
    const QRgb corner = image.pixel(16, 1);
    int inked = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            inked += image.pixel(x, y) != corner;
    EXPECT_GT(inked, 20);
}

TEST(ChipProof, TheChipsAndTurnButtonsAtRestAndHoveredAtTwoScales)
{
    QWidget sheet;
    MemoryDefaultsStore normal, doubled;
    doubled.setDouble(QStringLiteral("textScalePercent"), 200);
    themed(sheet, normal);
    int y = 8;
    // One line of the sheet for each scale: the resting chips and turn button on the left, the
    // same set hovered to their right.
    for (MemoryDefaultsStore* store : {&normal, &doubled}) {
        int x = 8;
        for (bool hovered : {false, true}) {
            const std::pair<const char*, bool> chips[] = {{"©", true}, {"®", true}, {"™", true}, {"Year", false}};
            for (const auto& [title, large] : chips) {
                // The sheet is the parent and deletes the chips and turn buttons, so the plain
                // pointers need no clean-up here.
                auto* chip = new Chip(QString::fromUtf8(title), large, {}, *store, &sheet);
                // No layout is at work on the sheet, so each chip is given its own size hint, and
                // `x` then moves on by the width it really got.
                chip->setGeometry(QRect(QPoint(x, y), chip->sizeHint()));
                chip->setHovering(hovered);
                x += chip->width() + 6;
            }
            auto* turn = new TurnButton(QStringLiteral("arrow.counterclockwise"), QStringLiteral("Turn left"), {}, *store, &sheet);
            // Two pixels up lines the turn button up with the chips at 100 %: half of its 26, less
            // 2, is 11, which is half of a chip's 22.
            turn->move(x, y - 2);
            turn->setHovering(hovered);
            x += TurnButton::width + 16;
        }
        y += 34;
    }
    sheet.resize(640, y);
    QPixmap twice(sheet.size() * 2);
    // Twice the pixels with a ratio of 2 keep the layout at its normal size and draw it at double
    // density, so a sheet 640 wide becomes a picture 1280 wide.
    twice.setDevicePixelRatio(2);
    sheet.render(&twice);
    EXPECT_FALSE(twice.isNull());
#ifdef TESSARY_PROOF_FOLDER
    // Built only where a proof folder is defined. The folder is made first because saving a
    // picture does not create missing folders.
    QDir().mkpath(QStringLiteral(TESSARY_PROOF_FOLDER));
    twice.save(QStringLiteral(TESSARY_PROOF_FOLDER "/watermark-chips-and-turns.png"));
#endif
}
