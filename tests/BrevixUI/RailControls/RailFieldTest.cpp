/*
 * Drives a rail text field through its inner line editor with key presses, a paste and focus
 * changes, and checks what reaches the owner's string and what the field shows. The text travels
 * both ways: typing writes through a binding, while a change made by the owner is shown once the
 * field is told of it. Each test has its own in-memory store, which also supplies the text size,
 * so writing to it before or after a field is built tests both the first layout and a live change.
 */
#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/Pointer/Tip.h"
#include "BrevixUI/RailControls/RailField.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "Platform/Defaults/DefaultsStore.h"
#include "support/widgets/NoSilentControl.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <tuple>

namespace {

// Stands in for the code that owns the text. The binding's closures keep `this`, so the owner must
// stay in place and outlive the field; each test declares it first for that reason. Every set is
// counted, even one that repeats the same text.
struct TextOwner
{
    QString text;
    int writes = 0;
    RailBinding<QString> binding()
    {
        return {[this] { return text; }, [this](const QString& t) {
                    text = t;
                    ++writes;
                }};
    }
};

}

TEST(RailField, ShowsThePlaceholderAndWritesEveryKeystrokeAtOnce)
{
    MemoryDefaultsStore store;
    TextOwner owner;
    RailField field("Preset name", "Portfolio JPEG", owner.binding(), std::nullopt, store);
    EXPECT_EQ(field.editor()->placeholderText(), "Portfolio JPEG");
    EXPECT_TRUE(field.editor()->text().isEmpty());
    QTest::keyClicks(field.editor(), "Web");
    EXPECT_EQ(owner.text, "Web");
    // One write for each of the three letters, so nothing is held back until the edit ends.
    EXPECT_EQ(owner.writes, 3);
    // Return reports nothing of its own.
    QTest::keyClick(field.editor(), Qt::Key_Return);
    EXPECT_EQ(owner.writes, 3);

    // The owner's own change is shown; its echo of what is shown writes nothing.
    owner.text = "Print";
    // The string was changed behind the field's back, so the field has to be told.
    field.textDidChange();
    EXPECT_EQ(field.editor()->text(), "Print");
    field.editor()->setCursorPosition(2);
    field.textDidChange();
    // Setting a line edit's text again would send the cursor to the end, position 5 in "Print".
    // Staying at 2 shows that equal text is left alone.
    EXPECT_EQ(field.editor()->cursorPosition(), 2);
}

TEST(RailField, TheNameIsOnlySpokenAndNoHoverLabelShows)
{
    MemoryDefaultsStore store;
    // Hover labels are switched on so that the empty tip below can't be put down to the setting.
    store.setBool("showsHoverLabels", true);
    TextOwner owner;
    RailField field("Watermark label", "© You", owner.binding(), std::nullopt, store);
    EXPECT_EQ(field.editor()->accessibleName(), "Watermark label");
    EXPECT_TRUE(field.editor()->accessibleDescription().isEmpty());
    ASSERT_TRUE(Tip::of(&field));
    EXPECT_TRUE(Tip::of(&field)->content().text.isEmpty());
    EXPECT_EQ(Tip::of(&field)->content().exemption, RailField::exemption);
    EXPECT_TRUE(noSilentControlHere(&field));
}

TEST(RailField, ThirtyHighUntilLargerTextNeedsMoreAndAFixedWidthIncludesItsPadding)
{
    MemoryDefaultsStore store;
    TextOwner owner;
    // 30 high, or the text's line with 3 to spare above and below (26 px text needs 42).
    for (auto [stored, pixels, height] : {std::tuple(100, 13, 30), {50, 13, 30}, {125, 16, 30}, {200, 26, 42}}) {
        store.setInteger(TextScale::key, stored);
        RailField field("Width", "1920", owner.binding(), 62.0, store);
        field.show();
        // The size is 13 scaled and cut to whole pixels: 125 % gives 16.25, so 16. A stored 50
        // still gives 13, so text does not shrink below its normal size.
        EXPECT_EQ(field.editor()->font().pixelSize(), pixels) << stored;
        EXPECT_EQ(field.height(), height) << stored;
        EXPECT_GE(field.height(), TextScale::appFont(13, Tokens::FontWeight::regular, true, store).height() + 6);
        EXPECT_EQ(field.width(), 62);
        // 62 less 8 of padding on each side leaves the editor 46.
        EXPECT_EQ(field.editor()->geometry(), QRect(8, 0, 46, height));
    }
    // A field already shown follows a new text size.
    store.setInteger(TextScale::key, 100);
    RailField live("Width", "1920", owner.binding(), 62.0, store);
    live.show();
    // Written while the field is on screen; the new height is expected at once, with no event loop
    // run in between.
    store.setInteger(TextScale::key, 200);
    EXPECT_EQ(live.height(), 42);
    EXPECT_EQ(live.editor()->height(), 42);
    RailField stretching("Find", "IMG_", owner.binding(), std::nullopt, store);
    EXPECT_EQ(stretching.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    stretching.resize(300, 30);
    stretching.show();
    // 300 less the same 8 on each side.
    EXPECT_EQ(stretching.editor()->width(), 284);
}

TEST(RailField, APasteKeepsOneLine)
{
    MemoryDefaultsStore store;
    TextOwner owner;
    RailField field("Find", "IMG_", owner.binding(), std::nullopt, store);
    // Holds a line feed, a tab, a carriage return and a Unicode line separator. All four are
    // dropped without a space in their place, leaving 7 + 6 + 4 + 1 = 18 characters with the
    // cursor after the last.
    QApplication::clipboard()->setText(QStringLiteral("holiday\nphotos\t2026\r\u2028x"));
    field.editor()->paste();
    EXPECT_EQ(field.editor()->text(), "holidayphotos2026x");
    EXPECT_EQ(owner.text, "holidayphotos2026x");
    EXPECT_EQ(field.editor()->cursorPosition(), 18);
}

// With the keys in it the field shows the design's ring along its edge; without, none.
TEST(RailField, TheFieldWithTheKeysShowsTheFocusRing)
{
    MemoryDefaultsStore store;
    TextOwner owner;
    QWidget window;
    auto* field = new RailField("Suffix", "-web", owner.binding(), std::nullopt, store, &window);
    auto* other = new QLineEdit(&window);
    other->move(0, 60);
    field->resize(200, 30);
    window.show();
    window.activateWindow();
    // Keyboard focus only takes effect in an active window, so the ring can't be tested before
    // this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const auto ringed = [&] {
        const QColor accent = DesignEnvironment::values(field).colors().accent();
        const QImage drawn = field->grab().toImage();
        int hits = 0;
        // Looks at the two leftmost columns and skips 8 rows at each end to avoid the corners. At
        // one pixel per point a field 30 high leaves 14 rows, each counted once at most, and at
        // least 7 must be exactly the accent.
        for (int y = 8; y < drawn.height() - 8; ++y)
            hits += drawn.pixelColor(0, y).rgb() == accent.rgb() || drawn.pixelColor(1, y).rgb() == accent.rgb();
        return hits > 6;
    };
    field->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(ringed());
    other->setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(ringed());
}
