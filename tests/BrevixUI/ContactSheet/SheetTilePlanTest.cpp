// What a tile of the contact sheet shows, says and asks for, by its picture's state.
#include "BrevixUI/ContactSheet/SheetTilePlan.h"
#include "BrevixUI/Snapshot/ProofSamples.h"

#include <gtest/gtest.h>

using namespace SheetTile;

namespace {

BatchItem sample(int id)
{
    // Sample ids start at 1 and list positions at 0. The item comes back as a copy, so a test can
    // change its status or sizes without touching another test's samples.
    return Snapshotter::samples().at(id - 1);
}

}

TEST(SheetTilePlan, aTileWiderThan256PointsAsksForThePreview)
{
    // The limit itself still belongs to the smaller tier; the preview starts strictly above it.
    EXPECT_FALSE(usesPreviewTier(256));
    EXPECT_TRUE(usesPreviewTier(256.5));
}

TEST(SheetTilePlan, runStateFollowsTheStatusAndTheBatch)
{
    BatchItem item = sample(1);
    item.status = ItemStatus::processing();
    EXPECT_EQ(runState(item, false), RunState::running);
    // A queued item reads as waiting only while the batch runs, which is the second argument. A
    // failed one stays developed even then.
    item.status = ItemStatus::queued();
    EXPECT_EQ(runState(item, false), RunState::developed) << "queued while idle shows in colour";
    EXPECT_EQ(runState(item, true), RunState::waiting);
    EXPECT_EQ(runState(sample(6), true), RunState::developed) << "failed";
}

TEST(SheetTilePlan, spokenLabelsNameTheMarkAndTheSizes)
{
    EXPECT_EQ(spokenLabel(sample(1)), QString::fromUtf8("hero-shot.png. Good. Compressed. Nothing lost. 4.82 MB → 1.11 MB · −77%"));
    // A failure speaks its reason, as the stage shows it.
    EXPECT_EQ(spokenLabel(sample(6)),
              QString::fromUtf8("broken.tiff. Failed. This file is not a decodable image. 1.24 MB · Unreadable"));
    BatchItem grew = sample(1);
    // Growth is measured against the original: (26000 − 8000) / 8000 = 2.25, spoken with a plus
    // sign. The sizes count 1000 bytes to the KB.
    grew.originalBytes = 8000;
    grew.compressedBytes = 26000;
    EXPECT_TRUE(spokenLabel(grew).endsWith(QString::fromUtf8("8 KB → 26 KB · +225%"))) << spokenLabel(grew).toStdString();
    EXPECT_EQ(accessibleHint(true, true), "Selected. Click to unselect.");
    EXPECT_EQ(accessibleHint(true, false), "Click to select.");
    EXPECT_EQ(accessibleHint(false, true), "");
}

TEST(SheetTilePlan, clicksFollowTheHeldKeys)
{
    using A = Click::Action;
    // Selecting takes precedence over opening, so Control picks there instead of opening. Without
    // a modified open to call, Control falls back to the plain open. Meta does nothing in either
    // mode, and the second value of the result is true just for the Shift rows.
    struct Case {
        Qt::KeyboardModifiers held;
        bool selecting;
        bool hasModifiedOpen;
        Click expected;
    };
    const Case cases[] = {
        {Qt::NoModifier, false, true, {A::open, false}},
        {Qt::AltModifier, false, true, {A::open, false}},
        {Qt::ShiftModifier, false, true, {A::modifiedOpen, true}},
        {Qt::ControlModifier, false, true, {A::modifiedOpen, false}},
        {Qt::ControlModifier, false, false, {A::open, false}},
        {Qt::MetaModifier, false, true, {A::nothing, false}},
        {Qt::MetaModifier, true, true, {A::nothing, false}},
        {Qt::NoModifier, true, true, {A::pick, false}},
        {Qt::ShiftModifier, true, true, {A::pick, true}},
        {Qt::ControlModifier, true, true, {A::pick, false}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(click(c.held, c.selecting, c.hasModifiedOpen), c.expected) << int(c.held) << c.selecting;
}

TEST(SheetTilePlan, overlaysByStateAndChoice)
{
    const BatchItem ready = sample(1); // saves 77 %
    // The flags after the state are, in order, selecting, captioned and overlays switched on; the
    // last one stays true throughout this test.
    const Overlays plain = overlays(ready, RunState::developed, false, false, true, true);
    EXPECT_TRUE(plain.chips);
    EXPECT_TRUE(plain.savingChip);
    EXPECT_FALSE(plain.pickMark);

    EXPECT_FALSE(overlays(ready, RunState::developed, false, true, true, true).savingChip) << "the caption says it";
    EXPECT_FALSE(overlays(ready, RunState::running, false, false, true, true).savingChip);
    EXPECT_FALSE(overlays(sample(5), RunState::developed, false, false, true, true).savingChip) << "grew";

    // The caption is on here, so the missing size plate comes from the overlays being switched
    // off.
    const Overlays off = overlays(ready, RunState::developed, false, true, false, true);
    EXPECT_FALSE(off.chips);
    EXPECT_FALSE(off.sizePlate);

    // The pick mark takes over while selecting: the crop button and the size plate go, even with
    // captions and overlays on.
    const Overlays selecting = overlays(ready, RunState::developed, true, true, true, true);
    EXPECT_TRUE(selecting.pickMark);
    EXPECT_FALSE(selecting.cropButton);
    EXPECT_FALSE(selecting.sizePlate);

    // An earlier save with the item queued again marks it as changed, but the mark goes once the
    // tile is waiting for its turn.
    BatchItem redo = sample(3);
    redo.hasEarlierSave = true;
    redo.status = ItemStatus::queued();
    EXPECT_TRUE(overlays(redo, RunState::developed, false, false, true, true).changedSinceSaved);
    EXPECT_FALSE(overlays(redo, RunState::waiting, false, false, true, true).changedSinceSaved);
}

TEST(SheetTilePlan, namesDrawOnOneLineWithoutDirectionMarks)
{
    // The line break turns into a space, while the direction marks vanish without one. Left in,
    // the override U+202E would draw the letters after it backwards, and "gpj.exe" would read as
    // "exe.jpg".
    EXPECT_EQ(oneLineName(QString::fromUtf8("a\nb\u202Egpj.exe\u200F")), "a bgpj.exe");
    EXPECT_EQ(oneLineName(QString::fromUtf8("写真.jpg")), QString::fromUtf8("写真.jpg"));
}
