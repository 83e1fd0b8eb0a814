/*
 * Checks that a control takes its surface from the nearest ancestor that names one, that the
 * surface picks the quiet text token, and that a hover claim is released only by whoever holds it.
 */
#include "BrevixUI/SettingsRail/HoverClaim.h"
#include "BrevixUI/SettingsRail/RailInkSurface.h"

#include <QWidget>

#include <gtest/gtest.h>

TEST(RailInkSurface, InheritedDownTheTreeWithPanelByDefault)
{
    QWidget host;
    auto* section = new QWidget(&host);
    auto* control = new QWidget(section);
    EXPECT_EQ(RailInkSurface::of(control), "panel");

    RailInkSurface::set(&host, QString("canvas"));
    EXPECT_EQ(RailInkSurface::of(control), "canvas");
    RailInkSurface::set(section, QString("card"));
    EXPECT_EQ(RailInkSurface::of(control), "card");
    EXPECT_EQ(RailInkSurface::of(&host), "canvas");
    // Clearing the section uncovers the host's surface again, not the default.
    RailInkSurface::set(section, std::nullopt);
    EXPECT_EQ(RailInkSurface::of(control), "canvas");
}

TEST(RailInkSurface, QuietInkIsText3OnlyOnTheQuietSurfaces)
{
    // The match is exact: "Panel" with a capital and the empty name count as unknown and get
    // text2.
    const QList<std::pair<QString, QString>> cases{
        {"canvas", "text3"}, {"well", "text3"}, {"panel", "text3"},
        {"card", "text2"},   {"Panel", "text2"}, {"", "text2"},
    };
    for (const auto& [surface, token] : cases)
        EXPECT_EQ(RailInkSurface::quietInkToken(surface), token) << surface.toStdString();
}

TEST(HoverClaim, ALateLeaveNeverClearsANewerEnter)
{
    HoverClaim<int> inOrder;
    inOrder.enter(0);
    inOrder.leave(0);
    inOrder.enter(1);
    EXPECT_EQ(inOrder.current(), 1);

    HoverClaim<int> leaveLate;
    leaveLate.enter(0);
    EXPECT_TRUE(leaveLate.enter(1));
    // The claim has passed to 1, so the late leave of 0 is refused and reports that nothing
    // changed.
    EXPECT_FALSE(leaveLate.leave(0));
    EXPECT_EQ(leaveLate.current(), 1);

    EXPECT_TRUE(leaveLate.leave(1));
    EXPECT_FALSE(leaveLate.current());
}
