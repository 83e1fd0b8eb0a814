/*
 * Checks how a widget tree is turned into facts about its tagged widgets. Each walk gets a
 * builder, a kind of host window and a size; the builder makes the widgets and tags them through
 * SpecProbe::place, which measures only when called during a walk. The walking state is shared by
 * the probe and the walk, so several tests check that it is off again afterwards. The remaining
 * tests cover the warning for a host that is too short and a walk started inside another.
 */
#include "SpecDiffKit/SpecProbe.h"
#include "SpecDiffKit/SpecWalk.h"

#include <QElapsedTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

using SpecWalk::HostChrome;

namespace {

// A null tag leaves the row out of the probe, though it still takes up its height.
struct Row
{
    const char* tag;
    const char* text;
    int height;
    bool hidden = false;
};

// A column of fixed-height rows under a 20-point top margin, 10 in from each side, each row
// tagged when it has a tag; the column asks for the rows' total height plus the margin.
SpecWalk::Builder columnOf(std::initializer_list<Row> rows)
{
    // The rows are copied into a vector because the array behind an initializer_list does not
    // outlive the call, while the builder runs later and may run several times.
    return [rows = std::vector<Row>(rows)] {
        auto column = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(column.get());
        layout->setContentsMargins(10, 20, 10, 0);
        layout->setSpacing(0);
        for (const Row& row : rows) {
            auto* widget = new QWidget(column.get());
            widget->setFixedHeight(row.height);
            if (row.tag)
                SpecProbe::place(widget, QString::fromUtf8(row.tag), QString::fromUtf8(row.text));
            layout->addWidget(widget);
            // An explicit hide keeps the row hidden when its parent is shown, and the layout then
            // gives it no space.
            if (row.hidden)
                widget->hide();
        }
        // The stretch takes up the spare height, so the rows stay packed at the top.
        layout->addStretch(1);
        return column;
    };
}

}

TEST(SpecWalk, ReportsTheFirstOfATagInTheWindowsCoordinates)
{
    const SpecFacts found = SpecWalk::facts(columnOf({{"queue.row", "first", 40},
                                                      {"queue.row", "second", 40},
                                                      {"queue.row.mark", "", 30, true},
                                                      {"rail.foot.cancel", "Cancel", 28}}),
                                            true, HostChrome::borderless, 300, 500);
    // Four tagged rows give two facts: the second "queue.row" yields to the first, and the hidden
    // row is left out.
    ASSERT_EQ(found.size(), 2);
    // The width is the host's 300 less the two side margins of 10, and y is the top margin.
    EXPECT_EQ(found.at("queue.row"), (SpecFact{"queue.row", true, "first", 10, 20, 280, 40}));
    // The y of 100 is the margin of 20 plus two rows of 40; the hidden row of 30 adds nothing.
    EXPECT_EQ(found.at("rail.foot.cancel"), (SpecFact{"rail.foot.cancel", true, "Cancel", 10, 100, 280, 28}));
    EXPECT_FALSE(SpecWalk::isWalking());
}

TEST(SpecWalk, AViewBuiltBeforeTheWalkReportsNothing)
{
    auto early = std::make_unique<QWidget>();
    auto* tagged = new QWidget(early.get());
    tagged->resize(50, 50);
    // Outside a walk, placing still sets the object name but starts no measuring.
    SpecProbe::place(tagged, QStringLiteral("queue.row"), QString());
    EXPECT_EQ(tagged->objectName(), QStringLiteral("queue.row"));
    EXPECT_FALSE(SpecProbe::isMeasuring(tagged));

    QElapsedTimer clock;
    clock.start();
    // This builder hands over a widget that was tagged earlier, so nothing is placed while the
    // walk is on. It moves the widget out and so can deliver it only once.
    const SpecFacts found = SpecWalk::facts([&early] { return std::move(early); }, false, HostChrome::borderless,
                                            200, 200);
    EXPECT_TRUE(found.empty());
    // The walk waited out its second for facts that never came.
    EXPECT_GE(clock.elapsed(), 1000);
}

TEST(SpecWalk, TheProbeMeasuresOnlyWhileWalking)
{
    QWidget widget;
    SpecWalk::setWalking(true);
    SpecProbe::place(&widget, QStringLiteral("deck"), QStringLiteral("Auto"));
    SpecWalk::setWalking(false);
    // Measuring is settled when the widget is placed, so it outlasts the end of the walk.
    EXPECT_TRUE(SpecProbe::isMeasuring(&widget));
    EXPECT_EQ(SpecProbe::collect(&widget).at("deck").text, QStringLiteral("Auto"));
    // Placed again outside a walk, it goes back to reporting nothing.
    SpecProbe::place(&widget, QStringLiteral("deck"), QStringLiteral("Auto"));
    EXPECT_FALSE(SpecProbe::isMeasuring(&widget));
    EXPECT_TRUE(SpecProbe::collect(&widget).empty());
}

TEST(SpecWalk, FitWarningOnlyForAHiddenTitleBarHostTooShort)
{
    // The column asks for 20 + 480 = 500 points.
    const auto builder = columnOf({{"hero", "", 480}});
    // A shortfall of half a point passes and one of a whole point warns. A borderless host gives
    // no warning, even when it is 400 points short.
    const struct
    {
        HostChrome chrome;
        double height;
        bool warns;
    } cases[] = {
        {HostChrome::hiddenTitleBar, 500, false},
        {HostChrome::hiddenTitleBar, 499.5, false},
        {HostChrome::hiddenTitleBar, 499, true},
        {HostChrome::borderless, 499, false},
        {HostChrome::borderless, 100, false},
    };
    for (const auto& c : cases) {
        const SpecWalk::Walked walked = SpecWalk::walk(builder, false, c.chrome, 400, c.height);
        EXPECT_EQ(walked.warning.has_value(), c.warns) << c.height;
        // A warning does not hold back the facts: the one tagged row is reported at each height.
        EXPECT_EQ(walked.facts.size(), 1u);
    }
    // The 20pt in the text is the shortfall, 980 - 960.
    EXPECT_EQ(SpecWalk::fitWarning(980, 960, 0),
              QStringLiteral("SpecWalk: this view needs 980pt in a 960pt hiddenTitleBar host (a 0pt titlebar inset "
                             "eats into it). Qt Widgets squeezes what does not fit instead of centring it, so facts "
                             "can come back smaller or moved by up to 20pt \u2014 which looks like the app changed "
                             "rather than the host mismeasuring it. Host at the size the app uses in production, let "
                             "it fill, or stay on borderless."));
}

TEST(SpecWalk, WalksDoNotNest)
{
    // Starts with an entry, so finding it empty later proves that the inner walk returned and
    // replaced it.
    SpecFacts inner{{"x", SpecFact{}}};
    const SpecFacts outer = SpecWalk::facts(
        [&inner] {
            inner = SpecWalk::facts(columnOf({{"hero", "", 10}}), false, HostChrome::borderless, 100, 100);
            // Placed after the inner walk has returned, so the outer walk finds this widget only
            // if the inner one left the walking state on.
            auto widget = std::make_unique<QWidget>();
            SpecProbe::place(widget.get(), QStringLiteral("deck"), QString());
            return widget;
        },
        false, HostChrome::borderless, 100, 100);
    EXPECT_TRUE(inner.empty());
    EXPECT_EQ(outer.size(), 1u);
    EXPECT_FALSE(SpecWalk::isWalking());
}
