/*
 * Checks how a row of pills is laid out and how it answers clicks. The pure planning function is
 * tested with exact rectangles first. The widget is then clicked at the centres its own plan
 * reports, and the owner's list of writes tells what came through. The text scale is overridden
 * last and cleared again.
 */
#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/SettingsRail/RailPills.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QAccessible>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QList<RailOption<QString>> formatPills{
    {"jpeg", "JPEG", {}}, {"png", "PNG", {}}, {"webp", "WebP", {}}, {"avif", "AVIF", {}}, {"jxl", "JPEG XL", {}},
};

}

TEST(RailPillsPlan, PillsAreTheirWordsPlusPaddingAndWrapSixBelow)
{
    const UIFont font(13, Tokens::FontWeight::medium);
    const QStringList words{"JPEG", "PNG", "WebP"};
    // The 24 is 12 of padding on each side of the word. The plan's width holds two pills, the gap
    // of 6 and 1 spare point, so the third has to wrap.
    const double first = font.advance("JPEG") + 24, second = font.advance("PNG") + 24;
    // Room for the first two only.
    const RailPillsPlan plan = planRailPills(words, font, 1, first + 6 + second + 1);
    EXPECT_EQ(plan.pills[0].rect, QRectF(0, 0, first, 32));
    EXPECT_EQ(plan.pills[1].rect, QRectF(first + 6, 0, second, 32));
    EXPECT_EQ(plan.pills[2].rect.topLeft(), QPointF(0, 38));
    // Two lines of 32 and the 6 between them.
    EXPECT_DOUBLE_EQ(plan.size.height(), 70);
    EXPECT_EQ(QList<bool>({plan.pills[0].selected, plan.pills[1].selected, plan.pills[2].selected}),
              QList<bool>({false, true, false}));
}

TEST(RailPills, ClicksWriteAndPillsStay32HighAtEveryTextScale)
{
    MemoryDefaultsStore store;
    QString value = "png";
    QStringList writes;
    RailPills<QString> pills("Format", formatPills,
                             {[&] { return value; }, [&](const QString& v) {
                                  value = v;
                                  writes.append(v);
                              }},
                             store);
    // The hinted width is exactly one line: a single point less wraps the last pill and the height
    // goes from 32 to 70.
    const int oneLine = pills.sizeHint().width();
    EXPECT_EQ(pills.heightForWidth(oneLine), 32);
    EXPECT_EQ(pills.heightForWidth(oneLine - 1), 70);
    pills.resize(oneLine, 32);
    QTest::mouseClick(&pills, Qt::LeftButton, {}, pills.plan().pills[1].rect.center().toPoint());
    QTest::mouseClick(&pills, Qt::LeftButton, {}, pills.plan().pills[4].rect.center().toPoint());
    // "png" was already selected, yet its click is written too; the owner decides what a repeat
    // means.
    EXPECT_EQ(writes, QStringList({"png", "jxl"}));

    QAccessibleInterface* group = QAccessible::queryAccessibleInterface(&pills);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->text(QAccessible::Name), "Format");
    EXPECT_TRUE(group->child(4)->state().checked);
    EXPECT_EQ(group->child(4)->text(QAccessible::Name), "JPEG XL");

    TextScale::setHarnessOverride(200);
    EXPECT_GT(pills.sizeHint().width(), oneLine);
    // Planned at the old width, where the larger words need more lines; the pills grow wider but
    // not taller.
    for (const RailPillFace& face : pills.planFor(oneLine).pills)
        EXPECT_DOUBLE_EQ(face.rect.height(), 32);
    TextScale::setHarnessOverride(std::nullopt);
}
