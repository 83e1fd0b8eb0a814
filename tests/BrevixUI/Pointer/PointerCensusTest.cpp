/*
 * Checks the list of controls that PointerCensus gathers from a widget tree, and the tip or
 * exemption it finds for each. The trees mix real Qt widgets, a plain widget marked by a property
 * and painted regions, which must come out as one list with frames in the root's coordinates. Tips
 * are attached to widgets or carried by regions before the census is taken. The last test covers
 * noSilentControlHere, which turns controls without either into a readable failure.
 */
#include "BrevixUI/Pointer/PaintedRegions.h"
#include "BrevixUI/Pointer/PointerCensus.h"
#include "BrevixUI/Pointer/Tip.h"
#include "Platform/Defaults/DefaultsStore.h"
#include "support/widgets/NoSilentControl.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

using Kind = PointerCensus::Kind;

TEST(PointerCensus, KindsHaveExactlyTheirFiveRawValues)
{
    // Each kind must survive the way to its word and back. The lookup minds upper and lower case,
    // and an unknown or empty word gives no kind.
    for (Kind kind : PointerCensus::allKinds)
        EXPECT_EQ(PointerCensus::kindFromRawValue(PointerCensus::rawValue(kind)), kind);
    EXPECT_EQ(PointerCensus::rawValue(Kind::textField), "textField");
    EXPECT_FALSE(PointerCensus::kindFromRawValue(QStringLiteral("Button")));
    EXPECT_FALSE(PointerCensus::kindFromRawValue(QString()));
}

TEST(PointerCensus, ListsEachKindInTreeOrderWithFramesInTheRoot)
{
    // Declared before the root so that it outlives the widgets and regions that are attached with
    // it.
    MemoryDefaultsStore store;
    QWidget root;
    auto* panel = new QWidget(&root);
    panel->setGeometry(100, 50, 400, 300);
    auto* button = new QPushButton(panel);
    button->setGeometry(10, 10, 80, 24);
    auto* slider = new QSlider(panel);
    slider->setGeometry(10, 40, 80, 24);
    auto* spin = new QSpinBox(panel); // its inner line edit belongs to it
    spin->setGeometry(10, 70, 80, 24);
    auto* toggle = new QWidget(panel);
    // A plain widget says nothing about its kind, so this property is what gets it listed.
    toggle->setProperty(PointerCensus::kindProperty, "toggle");
    toggle->setGeometry(10, 100, 40, 24);
    auto* custom = new QPushButton(panel); // a text field inside a control is not listed
    custom->setGeometry(10, 130, 200, 40);
    new QLineEdit(custom);
    auto* painted = new QWidget(panel);
    painted->setGeometry(200, 0, 200, 100);
    // The tile is listed because it names a kind; the caption names none and is passed over.
    PaintedRegions::attach(painted, store)->setRegions({
        {QStringLiteral("tile.3"), QRectF(10, 10, 50, 50), std::nullopt, 0, std::nullopt, Kind::button},
        {QStringLiteral("caption"), QRectF(0, 70, 200, 20), std::nullopt, 0, std::nullopt, std::nullopt},
    });

    const QList<PointerCensus::Control> found = PointerCensus::controls(&root);
    // Two buttons, a slider, a spin box, the marked toggle and the painted tile. The line edits
    // inside the spin box and the custom button do not add to the count.
    ASSERT_EQ(found.size(), 6);
    const Kind kinds[] = {Kind::button, Kind::slider, Kind::textField, Kind::toggle, Kind::button, Kind::button};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(found[i].kind, kinds[i]) << i;
    // The panel's offset is added: 100 + 10 and 50 + 10. The painted tile adds its widget's offset
    // too, 100 + 200 + 10 = 310 across and 50 + 0 + 10 = 60 down.
    EXPECT_EQ(found[0].frame, QRectF(110, 60, 80, 24));
    EXPECT_EQ(found[5].frame, QRectF(310, 60, 50, 50));
    EXPECT_EQ(found[5].name, "tile.3");
    QWidget empty;
    EXPECT_TRUE(PointerCensus::controls(&empty).isEmpty());
}

TEST(PointerCensus, InnerWordsBeatAnOuterExemptionInEitherOrder)
{
    MemoryDefaultsStore store;
    QWidget root;
    auto* group = new QWidget(&root);
    group->setGeometry(0, 0, 300, 100);
    Tip::attach(group, TipContent::exempt(QStringLiteral("the group explains itself")), store);
    auto* button = new QPushButton(group);
    button->setGeometry(10, 10, 80, 24);
    Tip::attach(button, {QStringLiteral("Save")}, store);
    auto* quiet = new QPushButton(group); // an area with neither words nor exemption counts for nothing
    quiet->setGeometry(100, 10, 80, 24);
    // Empty content must not hide the group's exemption, so the quiet button still reports the
    // group's reason below.
    Tip::attach(quiet, {}, store);

    auto* painted = new QWidget(&root);
    painted->setGeometry(0, 100, 300, 100);
    const PaintedRegion outer{QStringLiteral("outer"), QRectF(0, 0, 300, 100), std::nullopt, 0,
                              TipContent::exempt(QStringLiteral("decoration")), std::nullopt};
    const PaintedRegion inner{QStringLiteral("inner"), QRectF(10, 10, 80, 24), std::nullopt, 1,
                              TipContent{QStringLiteral("Remove")}, Kind::button};
    // The inner region comes first here and last further down. The deeper one's words have to win
    // both times, so the order in the list cannot be what decides.
    PaintedRegions::attach(painted, store)->setRegions({inner, outer});

    QList<PointerCensus::Control> found = PointerCensus::controls(&root);
    ASSERT_EQ(found.size(), 3);
    EXPECT_EQ(found[0].tip, "Save");
    EXPECT_EQ(found[0].exemption, std::nullopt);
    // The group's exemption reaches the button that has no words, while the Save button beside it
    // keeps its own tip and reports no exemption.
    EXPECT_EQ(found[1].tip, std::nullopt);
    EXPECT_EQ(found[1].exemption, "the group explains itself");
    EXPECT_EQ(found[2].tip, "Remove");
    EXPECT_EQ(found[2].exemption, std::nullopt);

    PaintedRegions::of(painted)->setRegions({outer, inner});
    found = PointerCensus::controls(&root);
    EXPECT_EQ(found[2].tip, "Remove");
    EXPECT_EQ(found[2].exemption, std::nullopt);
}

TEST(PointerCensus, AComboBoxInAScrollAreaIsAMenuAndTheScrollBarsAreNotListed)
{
    QScrollArea area;
    area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Made without a parent because setWidget hands it to the scroll area, which then deletes it.
    auto* content = new QWidget;
    auto* combo = new QComboBox(content);
    combo->addItems({QStringLiteral("JPEG"), QStringLiteral("PNG")});
    area.setWidget(content);

    const QList<PointerCensus::Control> found = PointerCensus::controls(&area);
    // Both scroll bars are forced on, so they are present in the tree and really have to be left
    // out.
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].kind, Kind::menu);
    EXPECT_TRUE(found[0].isSilent());
}

TEST(NoSilentControlHere, NamesTheControlsWithNeitherTipNorExemption)
{
    MemoryDefaultsStore store;
    QWidget root;
    auto* save = new QPushButton(&root);
    save->setObjectName(QStringLiteral("save"));
    save->setGeometry(0, 0, 80, 24);
    Tip::attach(save, {QStringLiteral("Save")}, store);
    EXPECT_TRUE(noSilentControlHere(&root));

    auto* silent = new QPushButton(&root);
    silent->setObjectName(QStringLiteral("revert"));
    silent->setGeometry(100, 0, 80, 24);
    // The result is kept so that its message can be read: it must give the kind, the object name,
    // the position and the size of the silent control.
    const ::testing::AssertionResult result = noSilentControlHere(&root);
    EXPECT_FALSE(result);
    EXPECT_NE(std::string(result.message()).find("button \"revert\" at 100,0 80x24"), std::string::npos) << result.message();
}

}
