// The Size group's body over a real model: what it shows for each shape and switch, what its
// controls write, the one undo step of a drag, when a shape opens the crop stage, and typed sizes
// that never reach the model.
#include "BrevixUI/AppModel/QueueItems.h"
#include "BrevixUI/AppModel/AppModelFraming.h"
#include "BrevixUI/AppModel/AppModelUndo.h"
#include "BrevixUI/AppModel/AppModelSettings.h"
#include "BrevixUI/NinePoint/NinePointGrid.h"
#include "BrevixUI/ContractProbe/ContractProbe.h"
#include "BrevixUI/Rail/LongEdgeScale.h"
#include "BrevixUI/Rail/RailOwnLines.h"
#include "BrevixUI/Rail/SizeSection.h"
#include "BrevixUI/RailControls/CustomSizeFields.h"
#include "BrevixUI/RailControls/RailControlRow.h"
#include "BrevixUI/RailControls/RailField.h"
#include "BrevixUI/RailControls/RailShapePills.h"
#include "BrevixUI/RailControls/RailSlider.h"
#include "BrevixUI/SettingsRail/RailHint.h"
#include "BrevixUI/SettingsRail/RailTextLine.h"
#include "BrevixUI/SettingsRail/RailValue.h"
#include "BrevixUI/SettingsRail/SettingsSwitch.h"
#include "Platform/Undo/UndoManager.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>

#include <tuple>
#include <QVBoxLayout>

namespace {

using P = SizeSectionPart;

// Flattens the section's elements to a list of parts in the order shown, so one comparison checks
// presence, absence and order together: an extra, missing or swapped row fails it.
QList<P> parts(const SizeSection& section)
{
    QList<P> list;
    for (const SizeSectionElement& e : section.elements())
        list.append(e.part);
    return list;
}

// Sends one mouse event with the held buttons spelled out, which a drag needs: LeftButton while
// pressing and moving, NoButton on release, since a button just let go no longer counts as held.
// sendEvent() returns after the widget has handled the event, so the model can be checked on the
// next line.
void send(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButtons held)
{
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Finds the pill by its shape in the widget's own plan, so a changed order or width of the pills
// doesn't matter. FAIL() leaves only this helper, not the calling test, which goes on with no
// click made.
void press(RailShapePills* pills, SizeShape shape)
{
    for (const ShapePillFace& face : pills->plan().pills) {
        if (face.shape == shape) {
            QTest::mouseClick(pills, Qt::LeftButton, {}, face.rect.center().toPoint());
            return;
        }
    }
    FAIL() << "no pill";
}

}

// Holds one model, a host window and the section under test inside it. The section is a raw
// pointer that the host owns through its layout. A test that calls open() a second time must
// delete the section and the layout itself first.
class SizeSectionTest : public QueueFixture
{
protected:
    // Declared before the host so that it is destroyed after it: the section goes with the host
    // while the model it was built on still exists.
    std::unique_ptr<AppModel> model;
    QWidget host;
    SizeSection* section = nullptr;

    void open(const CompressionSettings& settings = {}, QList<BatchItem> items = {},
              SizeSection::Scope scope = SizeSection::Scope::batch)
    {
        // An empty list stands for two plain pictures with ids 1 and 2, so this helper can't open
        // a model that has none.
        if (items.isEmpty())
            items = {QueueItems::item(1, "a.jpg"), QueueItems::item(2, "b.jpg")};
        model = std::make_unique<AppModel>(items, settings, QList<CustomPreset>(), watchStore, QList<SavedWatermark>(),
                                           false, services());
        // The picture in view and the rail's scope are set before the section is built, so it
        // starts out on that picture.
        if (scope == SizeSection::Scope::picture) {
            model->setPreviewItemID(items.first().id);
            model->setRailScope(RailScope::picture);
        }
        // A widget takes only one layout: if the host still had its old one, Qt would refuse this
        // one with a warning and the new section would not be laid out.
        auto* layout = new QVBoxLayout(&host);
        layout->setContentsMargins(0, 0, 0, 0);
        section = new SizeSection(scope, *model, *defaults);
        layout->addWidget(section);
        layout->addStretch(1);
        host.resize(260, 400);
        // Shown so that the widgets get real geometry, which the clicks and drags at given points
        // depend on.
        host.show();
    }

    CompressionSettings shaped(SizeShape shape)
    {
        CompressionSettings settings;
        settings.apply(shape);
        return settings;
    }

    // What the model settles on, then the section redrawn and laid out.
    void settle()
    {
        // The order matters: work queued by the model runs first, syncNow() then reads the settled
        // state, activate() places rows that came or went without waiting for an event, and the
        // last pass delivers what that posted. Rows can disappear here, so fetch widgets again
        // afterwards.
        QCoreApplication::processEvents();
        section->syncNow();
        host.layout()->activate();
        QCoreApplication::processEvents();
    }
};

TEST_F(SizeSectionTest, TheLongEdgeReadsAsWordsAndSliderPosition)
{
    open();
    struct Case
    {
        int stored;
        const char* text;
        double position;
        int knob; // 0 at the start, 1 at the end, -1 in between
    };
    // The positions fit a logarithmic scale from 640 to 8192: 2560 is 4 × 640, and ln 4 / ln 12.8
    // = 0.5438. In the same way 9000 gives ln 14.06 / ln 12.8 = 1.0369, past the end. Both 0 and
    // 300 sit at position 0, so only the text tells them apart.
    const Case cases[] = {
        {0, "Original", 0, 0},
        {2560, "2560 px", 0.5438, -1},
        {300, "300 px", 0, 0},      // from a preset or a file: shown as stored, the slider at its start
        {9000, "9000 px", 1.0369, 1}, // ... and held at its end
    };
    for (const Case& c : cases) {
        CompressionSettings settings = model->settings();
        settings.maxLongEdge = c.stored;
        model->applySettings(settings);
        section->syncNow();
        RailSlider* slider = section->longEdgeSlider();
        ASSERT_NE(slider, nullptr);
        EXPECT_EQ(section->longEdgeValue()->text(), c.text);
        EXPECT_EQ(slider->spokenValue(), c.text);
        // currentValue() is the position before the slider's ends hold it, so 9000 px reads 1.0369
        // here while value() below stops at the maximum.
        EXPECT_NEAR(slider->currentValue(), c.position, 0.0001) << c.stored;
        if (c.knob == 0) {
            EXPECT_EQ(slider->value(), slider->minimum()) << c.stored;
        } else if (c.knob == 1) {
            EXPECT_EQ(slider->value(), slider->maximum()) << c.stored;
        }
    }

    // The slider's writes, through the model's clamp.
    for (auto [t, stored] : {std::pair(0.5, 2290), {1.0, 8190}, {0.0005, 0}, {0.002, 640}}) {
        // Halfway is 640 × √12.8, about 2289.7, written as 2290 on the 10 px grid; the far end,
        // 8192, becomes 8190. Near the start, 0.0005 still means Original and writes 0, while
        // 0.002 comes to about 643 and writes 640.
        section->longEdgeSlider()->write(t);
        EXPECT_EQ(model->settings().maxLongEdge, stored) << t;
    }
}

TEST_F(SizeSectionTest, OneDragIsOneResizeStepAndTheDoubleClickGoesToTheBaseline)
{
    CompressionSettings settings;
    settings.maxLongEdge = 2560;
    open(settings);
    // The baseline is what the double click returns to, here 2560.
    model->settingsEditing().setQualityBaselineSettings(model->settings());
    // Ends the undo group of the setup by hand, because this test doesn't return to the event loop
    // between edits. Left open, it could take in the drag and the count below would prove nothing.
    model->undoing().undoManager()->closeTurnGroup();
    const int before = model->undoing().undoManager()->undoCount();
    RailSlider* slider = section->longEdgeSlider();
    ASSERT_NE(slider, nullptr);
    const int y = slider->height() / 2;
    send(slider, QEvent::MouseButtonPress, QPoint(10, y), Qt::LeftButton);
    EXPECT_TRUE(model->settingsEditing().isAdjusting());
    // Three moves write three sizes, yet they must end as one undo step: adjusting stays on from
    // press to release and ties them together.
    for (int x : {40, 80, 120})
        send(slider, QEvent::MouseMove, QPoint(x, y), Qt::LeftButton);
    send(slider, QEvent::MouseButtonRelease, QPoint(120, y), Qt::NoButton);
    EXPECT_FALSE(model->settingsEditing().isAdjusting());
    EXPECT_NE(model->settings().maxLongEdge, 2560);
    model->undoing().undoManager()->closeTurnGroup();
    EXPECT_EQ(model->undoing().undoManager()->undoCount(), before + 1);
    EXPECT_EQ(model->undoing().undoMenuTitle(), "Undo Resize");
    // Undo has to go back to the size before the press, 2560, not to the one written by the move
    // before the last.
    ASSERT_TRUE(model->undoing().undoManager()->undo());
    EXPECT_EQ(model->settings().maxLongEdge, 2560);

    settings.maxLongEdge = 0;
    model->applySettings(settings);
    section->syncNow();
    section->longEdgeSlider()->goHome();
    EXPECT_EQ(model->settings().maxLongEdge, 2560);

    // A baseline off the slider's 10 px grid comes back as it was, not on the grid.
    CompressionSettings offGrid = settings;
    // 2048 is not a multiple of 10, so going home by way of write() would store 2050. The move to
    // 0.9 first makes sure there is something to come back from.
    offGrid.maxLongEdge = 2048;
    model->settingsEditing().setQualityBaselineSettings(offGrid);
    section->longEdgeSlider()->write(0.9);
    section->longEdgeSlider()->goHome();
    EXPECT_EQ(model->settings().maxLongEdge, 2048);
}

TEST_F(SizeSectionTest, KeysStepTheLongEdgeTenPixelsAndComeBackToItExactlyInBothScopes)
{
    for (SizeSection::Scope scope : {SizeSection::Scope::batch, SizeSection::Scope::picture}) {
        SCOPED_TRACE(scope == SizeSection::Scope::batch ? "batch" : "picture");
        // On the second pass the first section is still in the host. It is deleted before open()
        // replaces the model it was built on, and its layout goes too, so that the new one can be
        // installed.
        if (QLayout* old = host.layout()) {
            delete section;
            delete old;
        }
        // A preset's long edge off the 10 px grid, as the MLS preset's 2048.
        CompressionSettings settings;
        settings.maxLongEdge = 2048;
        open(settings, {}, scope);
        const bool batch = scope == SizeSection::Scope::batch;
        // Reads the long edge from where the scope writes it: the batch's settings, or the
        // picture's own. The -1 means the picture has no long edge of its own and equals none of
        // the sizes expected here.
        const auto stored = [&] {
            return batch ? model->settings().maxLongEdge : model->ownSettings().focusedOwnSettings().maxLongEdge.value_or(-1);
        };
        settle();
        EXPECT_EQ(section->longEdgeValue()->text(), "2048 px");
        EXPECT_EQ(model->settings().maxLongEdge, 2048); // kept until moved
        QTest::keyClick(section->longEdgeSlider(), Qt::Key_Right);
        EXPECT_EQ(stored(), 2050); // the rung beside it
        // Back from 2050 is 2040, not 2048: once the slider has moved, the value off the grid is
        // gone.
        QTest::keyClick(section->longEdgeSlider(), Qt::Key_Left);
        EXPECT_EQ(stored(), 2040);

        // Starts the round trips from a size on the grid, set through the scope's own setter,
        // since a batch value would not replace the one the picture now owns.
        if (batch)
            model->settingsEditing().setLongEdge(2560);
        else
            model->ownSettings().setOwnLongEdge(2560);
        settle();
        // Arrow keys step 10 px and page keys 100. Each pair goes there and back and must return
        // to exactly 2560: a position on a logarithmic scale that rounded the wrong way would come
        // back 10 px off.
        for (auto [there, back, between] : {std::tuple(Qt::Key_Right, Qt::Key_Left, 2570),
                                            std::tuple(Qt::Key_Left, Qt::Key_Right, 2550),
                                            std::tuple(Qt::Key_PageUp, Qt::Key_PageDown, 2660),
                                            std::tuple(Qt::Key_PageDown, Qt::Key_PageUp, 2460)}) {
            QTest::keyClick(section->longEdgeSlider(), there);
            EXPECT_EQ(stored(), between);
            // Redraws the slider from the stored size, so the key back starts from what the model
            // holds, say 2570, and not from a position left over from the first key.
            settle();
            EXPECT_EQ(section->longEdgeValue()->text(), QString::number(between) + " px");
            QTest::keyClick(section->longEdgeSlider(), back);
            EXPECT_EQ(stored(), 2560) << "back from " << between;
        }
        QTest::keyClick(section->longEdgeSlider(), Qt::Key_Home);
        EXPECT_EQ(stored(), 0);
        // One step up from Original goes straight to 640, the low end of the scale; there are no
        // stops such as 10 or 20 px between.
        QTest::keyClick(section->longEdgeSlider(), Qt::Key_Right);
        EXPECT_EQ(stored(), 640);
        QTest::keyClick(section->longEdgeSlider(), Qt::Key_End);
        EXPECT_EQ(stored(), 8190);
        // Keys must not leave the model in the adjusting state that a drag holds between press and
        // release.
        EXPECT_FALSE(model->settingsEditing().isAdjusting());
    }
}

TEST_F(SizeSectionTest, ApplyToAllOffShowsOnlyTheLongEdgeWhateverTheShape)
{
    // A shape and a crop start are both stored although the switch is off. They must stay hidden
    // now and come back untouched when it is turned on.
    CompressionSettings settings = shaped(SizeShape::fourFive);
    settings.appliesShapeToAll = false;
    settings.cropAnchor = CropAnchor::bottomCentre;
    open(settings);
    EXPECT_EQ(parts(*section), QList<P>({P::applyToAll, P::longEdgeRow, P::longEdgeSlider}));
    EXPECT_FALSE(section->applyToAllSwitch()->isOn());

    QTest::mouseClick(section->applyToAllSwitch(), Qt::LeftButton);
    EXPECT_TRUE(model->settings().appliesShapeToAll);
    EXPECT_EQ(model->undoing().undoMenuTitle(), "Undo Apply to all");
    settle();
    // The grid appears at once because the stored bottom-centre crop start was kept. The long edge
    // row goes, as 4:5 brings an exact size of its own.
    EXPECT_EQ(parts(*section),
              QList<P>({P::applyToAll, P::shapePills, P::sizeHint, P::cropStartRow, P::cropStartGrid}));
}

// With one shape for all off, a picture given its own box is written at that box whatever the
// batch's limit: the line under the slider says so, and counts the pictures it concerns.
TEST_F(SizeSectionTest, TheLimitSaysWhichPicturesKeepTheirOwnExactSize)
{
    CompressionSettings settings;
    settings.maxLongEdge = 2560;
    settings.appliesShapeToAll = false;
    // Only this picture has a shape and a box of its own; the plain one beside it shows that the
    // note counts such pictures and not the whole batch.
    BatchItem boxed = QueueItems::item(1, "a.jpg");
    boxed.shapeOverride = SizeShape::custom;
    boxed.customBox = PixelBox{1129, 3491};
    boxed.version.value = 7; // as the engine publishes them: counted again only when changed
    BatchItem plain = QueueItems::item(2, "b.jpg");
    plain.version.value = 8;
    open(settings, {boxed, plain});
    EXPECT_EQ(parts(*section), QList<P>({P::applyToAll, P::longEdgeRow, P::longEdgeSlider, P::exactSizeNote}));
    EXPECT_EQ(section->longEdgeValue()->text(), QStringLiteral("2560 px"));
    auto* note = qobject_cast<RailHint*>(section->piece(QStringLiteral("exactSizeNote")));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->text(), QStringLiteral("1 picture with its own shape keeps its exact size"));

    // No limit: nothing to set them apart from.
    model->settingsEditing().setLongEdge(0);
    settle();
    EXPECT_EQ(parts(*section), QList<P>({P::applyToAll, P::longEdgeRow, P::longEdgeSlider}));

    // A new box is a new version of the picture: the count follows it.
    model->settingsEditing().setLongEdge(2560);
    // Both the box and the shape are taken away, so the picture follows the batch again. The
    // version must change with them, here from 7 to 9, or the count made for the old version would
    // stand.
    boxed.customBox.reset();
    boxed.shapeOverride.reset();
    boxed.version.value = 9;
    // Starts from the current snapshot and replaces only its items, so nothing else in the model
    // changes with the new versions.
    BatchSnapshot next = model->snapshot();
    next.items = {boxed, plain};
    model->setSnapshot(next);
    settle();
    EXPECT_EQ(parts(*section), QList<P>({P::applyToAll, P::longEdgeRow, P::longEdgeSlider}));
}

TEST_F(SizeSectionTest, AFixedShapeShowsItsSizeAndTheCropStartSwitchDrivesTheGrid)
{
    open(shaped(SizeShape::fourFive));
    EXPECT_EQ(parts(*section), QList<P>({P::applyToAll, P::shapePills, P::sizeHint, P::cropStartRow}));
    // 4:5 on a width of 1080 gives 1080 × 5 / 4 = 1350.
    EXPECT_EQ(section->exactSizeHint()->text(), "1080 × 1350 px");
    EXPECT_FALSE(section->cropStartSwitch()->isOn());

    // Crop start has no flag of its own: the switch is on when an anchor is stored. Turning it on
    // has to pick one, and that is top centre.
    QTest::mouseClick(section->cropStartSwitch(), Qt::LeftButton);
    EXPECT_EQ(model->settings().cropAnchor, CropAnchor::topCentre);
    settle();
    NinePointGrid* grid = section->cropStartGrid();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(ContractProbe::tagOf(grid), "rail.crop.anchor");
    EXPECT_EQ(ContractProbe::textOf(grid), "Top");
    // The cells run row by row from the top left, so index 1 is top centre and index 8 is bottom
    // right.
    EXPECT_TRUE(grid->cells()[1]->isLit());
    EXPECT_EQ(grid->size(), QSize(64, 64));

    QTest::mouseClick(grid->cells()[8], Qt::LeftButton);
    EXPECT_EQ(model->settings().cropAnchor, CropAnchor::bottomRight);
    EXPECT_EQ(model->undoing().undoMenuTitle(), "Undo Crop start");
    settle();
    EXPECT_EQ(section->cropStartGrid(), grid); // the same grid, the new spot lit
    EXPECT_EQ(ContractProbe::textOf(grid), "Bottom right");
    EXPECT_TRUE(grid->cells()[8]->isLit());

    // Turning the switch off clears the anchor rather than remembering it, and the grid is taken
    // out of the section. Don't use the earlier grid pointer after the settle() below.
    QTest::mouseClick(section->cropStartSwitch(), Qt::LeftButton);
    EXPECT_EQ(model->settings().cropAnchor, std::nullopt);
    settle();
    EXPECT_EQ(section->cropStartGrid(), nullptr);
}

TEST_F(SizeSectionTest, AShapeChangeOpensTheCropStageOnlyOnAPreviewedPictureAndARealChange)
{
    struct Case
    {
        const char* name;
        std::optional<int> previewed;
        SizeShape pressed;
        std::optional<int> cropping;
        SizeShape stored;
    };
    // Each case starts from 4:5. Only the first expects the crop stage, for picture 2: Auto leaves
    // nothing to crop, the third has no picture in view to open, and the last presses the shape
    // already in effect.
    const Case cases[] = {
        {"square with a picture previewed", 2, SizeShape::square, 2, SizeShape::square},
        {"auto", 2, SizeShape::automatic, std::nullopt, SizeShape::automatic},
        {"no picture open", std::nullopt, SizeShape::square, std::nullopt, SizeShape::square},
        {"the pill already chosen", 2, SizeShape::fourFive, std::nullopt, SizeShape::fourFive},
    };
    for (const Case& c : cases) {
        // On the first pass both pointers are null, and deleting null does nothing, so the loop
        // needs no special case.
        QLayout* old = host.layout();
        delete section;
        delete old;
        open(shaped(SizeShape::fourFive));
        model->setPreviewItemID(c.previewed);
        press(section->shapePills(), c.pressed);
        settle();
        EXPECT_EQ(model->croppingItemID(), c.cropping) << c.name;
        EXPECT_EQ(model->settings().sizeShape(), c.stored) << c.name;
    }

    // Undo counts as a change of the shown shape too.
    model->setCroppingItemID(std::nullopt);
    model->undoing().undoManager()->closeTurnGroup();
    // Auto is the step to be undone and opens no stage itself. The groups are closed before and
    // after it, so that undo() takes back this change alone.
    press(section->shapePills(), SizeShape::automatic);
    settle();
    model->undoing().undoManager()->closeTurnGroup();
    ASSERT_TRUE(model->undoing().undoManager()->undo());
    settle();
    EXPECT_EQ(model->settings().sizeShape(), SizeShape::fourFive);
    EXPECT_EQ(model->croppingItemID(), 2);
}

TEST_F(SizeSectionTest, TypedSizesReachTheModelOnlyAsTwoPositiveSidesWithinTheStoredRange)
{
    CompressionSettings settings = shaped(SizeShape::custom);
    settings.resizeWidth = 1200;
    settings.resizeHeight = 800;
    open(settings);
    // With the aspect lock on, typing a width would change the height as well; off, each side can
    // be checked by itself.
    model->framing().setCropLocksAspect(false);
    CustomSizeFields* fields = section->customSizeFields();
    ASSERT_NE(fields, nullptr);
    // Replaces the whole text and commits it with Return, as a user would, so text left by a
    // refused entry doesn't run into the next.
    const auto type = [&](RailField* field, const QString& text) {
        field->editor()->setFocus();
        field->editor()->selectAll();
        QTest::keyClicks(field->editor(), text);
        QTest::keyClick(field->editor(), Qt::Key_Return);
    };
    // Each is refused for its own reason: not a number, zero, negative, far too large for an
    // integer, two sizes in one field, and 65536, one past the largest side stored. Both sides
    // must keep 1200 and 800.
    for (const QString& bad : {QStringLiteral("abc"), QStringLiteral("0"), QStringLiteral("-5"),
                               QStringLiteral("12345678901234567890"), QStringLiteral("1920x1080"),
                               QStringLiteral("65536")}) {
        type(fields->widthField(), bad);
        EXPECT_EQ(model->settings().resizeWidth, 1200) << bad.toStdString();
        EXPECT_EQ(model->settings().resizeHeight, 800) << bad.toStdString();
    }
    // The top of the range, 65535, is itself allowed, and with the lock off the height stays at
    // 800.
    type(fields->widthField(), QStringLiteral("65535"));
    EXPECT_EQ(model->settings().resizeWidth, 65535);
    EXPECT_EQ(model->settings().resizeHeight, 800);
    EXPECT_EQ(model->undoing().undoMenuTitle(), "Undo Crop");

    // The link is the model's aspect lock.
    QTest::mouseClick(fields->linkToggle(), Qt::LeftButton);
    EXPECT_TRUE(model->framing().cropLocksAspect());
}

TEST_F(SizeSectionTest, APictureShowsItsOwnShapeAndLongEdgeWithTheBatchsBeside)
{
    CompressionSettings settings = shaped(SizeShape::sixteenNine);
    BatchItem owner = QueueItems::item(1, "a.jpg");
    owner.shapeOverride = SizeShape::square;
    owner.ownsShape = true;
    open(settings, {owner, QueueItems::item(2, "b.jpg")}, SizeSection::Scope::picture);
    // In picture scope there is no switch for applying to all. The note under the pills stands for
    // a shape that the picture owns, and names the batch's.
    EXPECT_EQ(parts(*section), QList<P>({P::shapePills, P::shapeNote, P::sizeHint}));
    EXPECT_EQ(section->exactSizeHint()->text(), "1080 × 1080 px");
    auto* note = qobject_cast<RailOwnNote*>(section->part(P::shapeNote));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(static_cast<RailTextLine*>(note->batchText())->text(), "Batch 16:9");

    // Every press opens the crop stage, the shape already in effect too.
    press(section->shapePills(), SizeShape::square);
    EXPECT_EQ(model->croppingItemID(), 1);

    QLayout* old = host.layout();
    delete section;
    delete old;
    BatchItem own = QueueItems::item(1, "a.jpg");
    own.ownSettings.maxLongEdge = 1200;
    settings.maxLongEdge = 3000;
    // Auto is needed here because a fixed shape shows its exact size in place of the long edge
    // row.
    settings.apply(SizeShape::automatic);
    open(settings, {own}, SizeSection::Scope::picture);
    EXPECT_EQ(parts(*section), QList<P>({P::shapePills, P::longEdgeRow, P::longEdgeSlider, P::longEdgeNote}));
    EXPECT_TRUE(static_cast<RailControlRow*>(section->part(P::longEdgeRow))->name()->isMarked());
    EXPECT_EQ(section->longEdgeValue()->text(), "1200 px");
    // For a picture, the double click goes back to the batch's long edge and not to the baseline:
    // 3000 lies at ln 4.6875 / ln 12.8, about 0.606.
    EXPECT_EQ(section->longEdgeSlider()->resetsTo(), LongEdgeScale::position(3000));
    auto* edgeNote = qobject_cast<RailOwnNote*>(section->part(P::longEdgeNote));
    ASSERT_NE(edgeNote, nullptr);
    EXPECT_EQ(static_cast<RailTextLine*>(edgeNote->batchText())->text(), "Batch 3000 px");

    // A picture's drag only holds its settings back: no drag baseline of the batch's.
    RailSlider* slider = section->longEdgeSlider();
    send(slider, QEvent::MouseButtonPress, QPoint(slider->width() / 2, slider->height() / 2), Qt::LeftButton);
    EXPECT_TRUE(model->settingsEditing().isAdjusting());
    EXPECT_FALSE(model->settingsEditing().longEdgeBeforeDrag());
    send(slider, QEvent::MouseButtonRelease, QPoint(slider->width() / 2, slider->height() / 2), Qt::NoButton);
    EXPECT_FALSE(model->settingsEditing().isAdjusting());
    // Whatever the press wrote belongs to the picture; the batch's own long edge must still be
    // 3000.
    EXPECT_EQ(model->settings().maxLongEdge, 3000);
}
