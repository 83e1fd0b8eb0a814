// The strip's three button kinds: their looks in every state, their sizes as the text grows,
// where a click counts, the keyboard and the pointer they ask for.
#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/Pointer/PointerCursor.h"
#include "BrevixUI/TopBar/StripButtons.h"
#include "Platform/Defaults/DefaultsStore.h"
#include "support/widgets/KeyboardFocus.h"

#include <QTest>

#include <gtest/gtest.h>

using TopBars::Kind;

namespace {

// One row of the table test: the four inputs in the order StripLook::of takes them, then the look
// expected back. The text in "what" is printed on failure, because every row fails on the same
// source line and could not be told apart otherwise.
struct LookCase
{
    const char* what;
    Kind kind;
    bool enabled, hovering, active;
    StripLook look;
};

// Leaving out the ring means that none is expected, which is how the glyph and word rows use it.
StripLook look(const char* label, double opacity, bool fill, std::optional<QString> ring = std::nullopt)
{
    return {QString::fromLatin1(label), opacity, fill, std::move(ring)};
}

// Clears the text-scale override however a test ends.
struct ScaleOverride
{
    explicit ScaleOverride(double percent) { TextScale::setHarnessOverride(percent); }
    ~ScaleOverride() { TextScale::setHarnessOverride(std::nullopt); }
};

}

TEST(StripButtons, EachKindLooksAsItsStateSays)
{
    // Two rules are easy to lose here. Disabled wins over hovering, so both disabled glyph rows
    // expect the same faded look without a fill. A ring never fills: hovering brightens its label
    // and its outline instead, and being active gives that same look without the pointer.
    const LookCase cases[] = {
        {"glyph at rest", Kind::glyph, true, false, false, look("text2", 1, false)},
        {"glyph hovered", Kind::glyph, true, true, false, look("text1", 1, true)},
        {"glyph disabled", Kind::glyph, false, false, false, look("text3", 0.4, false)},
        {"glyph disabled under the pointer", Kind::glyph, false, true, false, look("text3", 0.4, false)},
        {"word at rest", Kind::word, true, false, false, look("text3", 1, false)},
        {"word hovered", Kind::word, true, true, false, look("text1", 1, true)},
        {"ring at rest", Kind::ring, true, false, false, look("text3", 1, false, QStringLiteral("borderStrong"))},
        {"ring hovered", Kind::ring, true, true, false, look("text1", 1, false, QStringLiteral("text3"))},
        {"ring active, pointer elsewhere", Kind::ring, true, false, true,
         look("text1", 1, false, QStringLiteral("text3"))},
    };
    for (const LookCase& c : cases)
        EXPECT_EQ(StripLook::of(c.kind, c.enabled, c.hovering, c.active), c.look) << c.what;
}

TEST(StripButtons, SizesAreAtLeast24AndGrowWithTheText)
{
    MemoryDefaultsStore store;
    StripGlyphButton glyph(QStringLiteral("lock"), true, {}, store);
    StripRingButton ring(QStringLiteral("?"), false, {}, store);
    StripWordButton word(QStringLiteral("Clear all"), {}, store);
    StripWordButton longer(QStringLiteral("Clear all the pictures"), {}, store);
    EXPECT_EQ(glyph.sizeHint(), QSize(24, 24));
    EXPECT_EQ(ring.sizeHint(), QSize(24, 24));
    const UIFont font = TextScale::appFont(13, Tokens::FontWeight::medium, false, store);
    // The word's box is its text plus 16 across and 8 down, rounded up so that a fraction never
    // cuts into the text: an advance of 52.3 gives 68.3 and so a width of 69.
    EXPECT_EQ(word.sizeHint(), QSize(int(std::ceil(font.advance("Clear all") + 16)), int(std::ceil(font.height() + 8))));
    EXPECT_GT(longer.sizeHint().width(), word.sizeHint().width());

    // The override comes after the widgets are built and measured, so the checks below pass only
    // if sizeHint() works from the current scale and not from one kept since construction.
    ScaleOverride doubled(200);
    EXPECT_GT(glyph.sizeHint().width(), 24);
    EXPECT_EQ(glyph.sizeHint().width(), glyph.sizeHint().height());
    const QSize ringBox = ring.sizeHint();
    EXPECT_GT(ringBox.height(), 24);
    // Asking for a size hint does not resize a widget, so the ring gets its new box by hand before
    // its hit shape is read.
    ring.resize(ringBox);
    // The ring stays a circle on the box's shorter side.
    const QRectF circle = ring.hitShape();
    EXPECT_EQ(circle.width(), circle.height());
    EXPECT_EQ(circle.width(), std::min(ringBox.width(), ringBox.height()));
    // The box is turned into a QRectF first because QRect::center() works in whole pixels: for a
    // width of 24 it gives 11, while the QRectF gives 12.
    EXPECT_EQ(circle.center(), QRectF(ring.rect()).center());
}

TEST(StripButtons, AClickCountsInsideTheHitShapeOnly)
{
    // The store is declared before the window, so it is still there when the window goes and
    // deletes the three buttons it owns as their parent.
    MemoryDefaultsStore store;
    QWidget window;
    int rings = 0, words = 0, glyphs = 0;
    // The false here is not an enabled flag as it is for the glyph below: this ring takes clicks
    // from the start.
    auto* ring = new StripRingButton(QStringLiteral("?"), false, [&] { ++rings; }, store, &window);
    auto* word = new StripWordButton(QStringLiteral("Clear all"), [&] { ++words; }, store, &window);
    auto* glyph = new StripGlyphButton(QStringLiteral("arrow.uturn.backward"), false, [&] { ++glyphs; }, store, &window);
    ring->setGeometry(0, 0, 24, 24);
    word->setGeometry(40, 0, word->sizeHint().width(), word->sizeHint().height());
    glyph->setGeometry(200, 0, 24, 24);
    window.show();

    // The circle has radius 12 around (12, 12). The point (1, 1) lies 11 across and 11 down from
    // there, about 15.6 away, so it is in the widget but not in the shape.
    QTest::mouseClick(ring, Qt::LeftButton, {}, QPoint(1, 1)); // the box's corner, outside the circle
    EXPECT_EQ(rings, 0);
    QTest::mouseClick(ring, Qt::LeftButton, {}, QPoint(12, 12));
    EXPECT_EQ(rings, 1);
    QTest::mouseClick(word, Qt::LeftButton, {}, QPoint(2, 2)); // the padding
    EXPECT_EQ(words, 1);
    // Without a position the click lands in the middle of the button, so only the disabled state
    // can be what stops it. The same click counts once the glyph is enabled.
    QTest::mouseClick(glyph, Qt::LeftButton);
    EXPECT_EQ(glyphs, 0);
    EXPECT_EQ(glyph->look(), look("text3", 0.4, false));
    glyph->setEnabled(true);
    EXPECT_EQ(glyph->look(), look("text2", 1, false));
    QTest::mouseClick(glyph, Qt::LeftButton);
    EXPECT_EQ(glyphs, 1);
    // A click never takes the keyboard.
    EXPECT_FALSE(ring->hasFocus() || word->hasFocus() || glyph->hasFocus());
}

TEST(StripButtons, OneTabStopPressedBySpaceAndReturn)
{
    MemoryDefaultsStore store;
    QWidget window;
    int presses = 0;
    auto* word = new StripWordButton(QStringLiteral("Clear all"), [&] { ++presses; }, store, &window);
    // TabFocus lets Tab reach the button but not a click, which is what keeps the keyboard where
    // it was when the mouse is used.
    EXPECT_EQ(word->focusPolicy(), Qt::TabFocus);
    ASSERT_TRUE(giveKeyboardFocus(window, word));
    QTest::keyClick(word, Qt::Key_Space);
    QTest::keyClick(word, Qt::Key_Return);
    // Waits because a press may be reported after keyClick() has returned. The count must be
    // exactly 2, one for each key.
    ASSERT_TRUE(QTest::qWaitFor([&] { return presses == 2; }, 2000));
}

TEST(StripButtons, TheHandOverEnabledButtonsNothingOverADisabledOne)
{
    MemoryDefaultsStore store;
    StripGlyphButton glyph(QStringLiteral("arrow.uturn.backward"), false, {}, store);
    StripWordButton word(QStringLiteral("Clear all"), {}, store);
    // Gives no value both when the widget has no PointerCursor and when it has one that sets no
    // shape; either way the widget asks for nothing.
    const auto asks = [](const QWidget& w) {
        const PointerCursor* pointer = PointerCursor::of(&w);
        return pointer && pointer->cursor() ? std::optional<Qt::CursorShape>(pointer->cursor()->shape()) : std::nullopt;
    };
    EXPECT_FALSE(asks(glyph));
    EXPECT_EQ(asks(word), Qt::PointingHandCursor);
    glyph.setEnabled(true);
    EXPECT_EQ(asks(glyph), Qt::PointingHandCursor);
    // Hovering a disabled glyph shows no fill.
    glyph.setHovering(true);
    // Hovering was switched on while the glyph was enabled and is not switched off, so disabling
    // alone has to take away both the fill and the hand.
    glyph.setEnabled(false);
    EXPECT_FALSE(glyph.look().fill);
    EXPECT_FALSE(asks(glyph));
}
