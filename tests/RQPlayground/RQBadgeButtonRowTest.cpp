/*
 * Checks the badge, the button and the row in three ways: colours read straight from their look
 * and style values, sizes compared with text widths measured in the control's own font, and live
 * widgets that are rendered or sent events. Pictures come from renderAt2x, so a position in points
 * is doubled before its pixel is read. Measuring the text here keeps the expected widths right
 * whichever font the machine supplies. Values that ease over time are polled with a timeout, while
 * sizes and click counts are read at once.
 */
#include "RenderProof.h"

#include "DesignKit/Environment/DesignEnvironment.h"
#include "RQPlayground/Controls/RQBadge.h"
#include "RQPlayground/Controls/RQButton.h"
#include "RQPlayground/Controls/RQRow.h"
#include "RQPlayground/Environment/RQEnvironment.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QLabel>
#include <QTest>

namespace {

TEST(RQBadge, KindsTakeTheirWashAndInkSolidKeepsTheLightInk)
{
    struct Case
    {
        RQBadge::Kind kind;
        bool solid;
        ColorScheme scheme;
        // HexArgb names put alpha first: "#1a006430" is #006430 at alpha 26 of 255, and "#24..."
        // is alpha 36. The washes that are not solid use the colour of their text with that low
        // alpha, and the critical solid rows are equal in both schemes.
        const char* fill;
        const char* text;
    };
    const Case cases[] = {
        {RQBadge::Kind::positive, false, ColorScheme::light, "#1a006430", "#ff006430"},
        {RQBadge::Kind::positive, false, ColorScheme::dark, "#2485e3a0", "#ff85e3a0"},
        {RQBadge::Kind::critical, true, ColorScheme::light, "#ff9b1014", "#ffffffff"},
        {RQBadge::Kind::critical, true, ColorScheme::dark, "#ff9b1014", "#ffffffff"},
        {RQBadge::Kind::accent, true, ColorScheme::dark, "#ffaf3f00", "#ffffffff"},
        {RQBadge::Kind::warning, false, ColorScheme::dark, "#24fcbe62", "#fffcbe62"},
    };
    for (const Case& c : cases) {
        const RQBadge::Look look = RQBadge::look(c.kind, c.solid, c.scheme);
        EXPECT_EQ(look.fill.name(QColor::HexArgb), c.fill) << int(c.kind) << c.solid << int(c.scheme);
        EXPECT_EQ(look.text.name(QColor::HexArgb), c.text) << int(c.kind) << c.solid << int(c.scheme);
    }
}

TEST(RQBadge, ShowsUpperCaseInItsCapsule)
{
    RQBadge badge("new", RQBadge::Kind::critical, true);
    EXPECT_EQ(badge.shownText(), "NEW");
    const QSize size = badge.sizeHint();
    EXPECT_EQ(badge.textFont().weight(), QFont::DemiBold);
    EXPECT_EQ(badge.textFont().pixelSize(), 11);
    // The hint is in whole pixels while the text advance is fractional, so the sum of advance and
    // 16 may miss it by up to 1.
    EXPECT_NEAR(size.width(), QFontMetricsF(badge.textFont()).horizontalAdvance("NEW") + 16, 1);
    // Rendered at exactly its hint, the badge fills the picture. The picture is twice as tall, so
    // y = size.height() is its middle row, and x = 12 is 6 points in, ahead of the text.
    const QImage picture = renderAt2x(badge, true, size.width(), size.height());
    ASSERT_FALSE(picture.isNull());
    // Beside the text, inside the capsule: the light critical ink in the dark scheme too.
    EXPECT_TRUE(near(picture.pixelColor(2 * 6, size.height()), QColor("#9B1014")));
}

TEST(RQButton, PrimaryIsFortyWiderThanItsTitleOnTheGradient)
{
    RQButton button("Compress", std::nullopt, RQButton::Style::primary, {});
    const double title = QFontMetricsF(button.titleFont()).horizontalAdvance("Compress");
    EXPECT_EQ(button.titleFont().pixelSize(), 15);
    EXPECT_EQ(button.sizeHint().height(), 44);
    // The width is rounded up, so a fractional title never loses part of its last letter: a title
    // of 70.2 would give 111.
    EXPECT_EQ(button.sizeHint().width(), int(std::ceil(title + 40)));
    EXPECT_EQ(button.buttonStyle().ink().name(), "#fdfdfd");

    const QSize size = button.sizeHint();
    const QImage picture = renderAt2x(button, false, size.width(), size.height());
    ASSERT_FALSE(picture.isNull());
    const int mid = picture.height() / 2;
    // Just inside the capsule's round ends, the gradient's two ends.
    EXPECT_TRUE(near(picture.pixelColor(2 * 8, mid), QColor("#AF3F00"), 8));
    // Eight points in from an end the gradient has already moved a little towards the other
    // colour, so the tolerance is 8 instead of the default 3.
    EXPECT_TRUE(near(picture.pixelColor(picture.width() - 2 * 8, mid), QColor("#A8006A"), 8));
    EXPECT_FALSE(near(picture.pixelColor(1, 1), QColor("#AF3F00"), 40)); // outside the capsule's corner
}

TEST(RQButton, StylesStatesAndPress)
{
    RQButtonStyle quiet{RQButtonKind::quiet, ColorScheme::light, true, false};
    // A quiet button paints no background at rest. Full press, or hover without any press, brings
    // the same wash: #AF3F00 at alpha 26.
    EXPECT_EQ(quiet.fill(0).style(), Qt::NoBrush);
    EXPECT_EQ(quiet.fill(1).color().name(QColor::HexArgb), "#1aaf3f00");
    quiet.hovering = true;
    EXPECT_EQ(quiet.fill(0).color().name(QColor::HexArgb), "#1aaf3f00");
    EXPECT_EQ(quiet.ink().name(), "#af3f00");

    const RQButtonStyle critical{RQButtonKind::critical, ColorScheme::dark, false, false};
    EXPECT_EQ(critical.fill(0).color().name(QColor::HexArgb), "#24ffb5ac");
    EXPECT_EQ(critical.ink().name(), "#ffb5ac");
    // Opacity is reported apart from fill and ink, whose colours above do not carry the 0.4.
    EXPECT_DOUBLE_EQ(critical.opacity(), 0.4);
    EXPECT_DOUBLE_EQ(RQButtonStyle::scale(1), 0.98);
    EXPECT_DOUBLE_EQ(RQButtonStyle::darkening(1), 0.04);

    int clicks = 0;
    RQButton button("Go", QStringLiteral("arrow.clockwise"), RQButton::Style::quiet, [&] { ++clicks; });
    button.resize(button.sizeHint());
    // The same title without a symbol is the baseline, so only the symbol and its gap differ. The
    // 1 taken off allows for each hint being rounded to whole pixels.
    EXPECT_GT(button.sizeHint().width(), RQButton("Go", std::nullopt, RQButton::Style::quiet, {}).sizeHint().width() + 15 + 8 - 1);
    QTest::mousePress(&button, Qt::LeftButton);
    EXPECT_TRUE(button.isDown());
    // The press eases in, so it is polled while events run. Waiting for 1 before the release means
    // the return to 0 is seen from a full press.
    QTRY_COMPARE_WITH_TIMEOUT(button.pressProgress(), 1.0, 2000);
    QTest::mouseRelease(&button, Qt::LeftButton);
    // Checked straight after the release: the action must not wait for the press to ease back.
    EXPECT_EQ(clicks, 1);
    QTRY_COMPARE_WITH_TIMEOUT(button.pressProgress(), 0.0, 2000);
}

TEST(RQRow, BadgeStandsBetweenSpacerAndTrailingView)
{
    int clicks = 0;
    // Both locals are captured by reference in the row's callbacks, so they are declared before
    // the row and outlive it.
    QLabel* trailing = nullptr;
    RQRow row(
        "arrow.clockwise", "Backups", QStringLiteral("new"),
        [&] {
            trailing = new QLabel("On");
            return trailing;
        },
        [&] { ++clicks; });
    ASSERT_NE(row.badge(), nullptr);
    // Only the text "new" was given; the row itself chooses a solid accent badge.
    EXPECT_TRUE(row.badge()->solid());
    EXPECT_EQ(row.badge()->kind(), RQBadge::Kind::accent);
    row.resize(400, row.sizeHint().height());
    // Showing the row makes its layout run; the children's geometry read below is not settled
    // before that.
    row.show();
    EXPECT_EQ(row.height(), 64);
    // The tile is centred: 14 + 36 + 14 makes the height of 64.
    EXPECT_EQ(row.tileRect(), QRectF(16, 14, 36, 36));
    EXPECT_DOUBLE_EQ(row.titleRect().x(), 16 + 36 + 16);
    // QRect::right() is left + width - 1, so 1 is added to get the real edge, here 384.
    EXPECT_EQ(trailing->geometry().right() + 1, 400 - 16);
    EXPECT_EQ(row.badge()->geometry().right() + 1, trailing->geometry().left() - 16);
    // The gap between title and badge takes up the row's slack, so only its minimum can be
    // checked, less 1 for rounding.
    EXPECT_GE(row.badge()->geometry().left(), row.titleRect().right() + 16 + 8 - 1);

    RQRow plain("arrow.clockwise", "Backups", std::nullopt, {}, {});
    EXPECT_EQ(plain.badge(), nullptr);
    EXPECT_LT(plain.sizeHint().width(), row.sizeHint().width());

    QTest::mouseClick(&row, Qt::LeftButton, {}, QPoint(200, 32));
    EXPECT_EQ(clicks, 1);
}

TEST(RQRow, HoverEasesTheCapsuleToRaised)
{
    RQRow row("arrow.clockwise", "Backups", std::nullopt, {}, {});
    DesignEnvironment::setColorScheme(&row, ColorScheme::dark);
    EXPECT_EQ(row.background().name(), "#181818");
    QEvent enter(QEvent::HoverEnter);
    // sendEvent delivers before it returns and leaves the event with the caller, so a local event
    // works and hovering() is already true on the next line. Only the background takes time.
    QCoreApplication::sendEvent(&row, &enter);
    EXPECT_TRUE(row.hovering());
    QTRY_COMPARE_WITH_TIMEOUT(row.background().name(), QString("#222222"), 2000);
    QEvent leave(QEvent::HoverLeave);
    QCoreApplication::sendEvent(&row, &leave);
    QTRY_COMPARE_WITH_TIMEOUT(row.background().name(), QString("#181818"), 2000);
}

}
