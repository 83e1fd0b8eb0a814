/*
 * Checks saved watermarks (the rows), the mark worn by the batch, the marks held by single
 * pictures, and the editing session that changes them. A session opens on a new mark, a row, a
 * copy of a row or the current mark, and edits stay inside it. Saving validates the session,
 * writes the row, updates the marks linked to that row through libraryID, and puts the mark on the
 * batch or on the session's picture. Picking, saving and deleting are each one undo step, so the
 * tests close the group of their setup edits before the command they mean to undo.
 */
#include "AppModelFixture.h"
#include "BrevixUI/AppModel/AppModelOwnSettings.h"
#include "BrevixUI/AppModel/AppModelWatermarks.h"
#include "BrevixUI/AppModel/AppModelWatermarkEditing.h"
#include "BrevixUI/AppModel/AppModelUndo.h"
#include "BrevixUI/AppModel/AppModelSettings.h"
#include "FileDialogs.h"

#include "BrevixCore/Watermark/WatermarkLibrary.h"
#include "Platform/Undo/UndoManager.h"

#include <QSignalSpy>

namespace {

// The id appears in the path and the name, so a later check such as the file token "photo-2" shows
// which picture was used.
BatchItem markedPicture(int id)
{
    BatchItem item;
    item.id = id;
    item.sourceURL = QStringLiteral("/pictures/photo-%1.jpg").arg(id);
    item.fileName = QStringLiteral("photo-%1.jpg").arg(id);
    item.status = ItemStatus::ready();
    return item;
}

// Only the text differs from the starter mark, so two marks made from the same text are the same
// design. The menu test relies on this to match a row without its link.
Watermark textMark(const QString& text)
{
    Watermark mark = Watermark::starter(Watermark::Kind::text);
    mark.text = text;
    return mark;
}

// The mark a row holds once linked to it.
Watermark linked(Watermark mark, const QUuid& id)
{
    mark.libraryID = id;
    return mark;
}

// An id that holds no settings gives a default PictureSettings from value(), so nullopt comes back
// both for an unknown picture and for one without a watermark choice of its own.
std::optional<Watermark> ownMark(const AppModel& model, int id)
{
    const PictureSettings own = model.ownSettings().heldOwnSettings().value(id);
    if (!own.watermark)
        return std::nullopt;
    return own.watermark->watermark();
}

class AppModelWatermarksTest : public AppModelFixture
{
protected:
    std::shared_ptr<FileDialogs> files = std::make_shared<FileDialogs>();
    const SavedWatermark studio{QUuid::createUuid(), QStringLiteral("Studio"), textMark(QStringLiteral("© Studio")), QStringLiteral("1.0")};
    const SavedWatermark client{QUuid::createUuid(), QStringLiteral("Client"), textMark(QStringLiteral("© Client")), QStringLiteral("1.0")};
    // Counts calls of the snapped service, which modelOver() connects to this field.
    int snaps = 0;
    // Negative ids keep the samples apart from the batch pictures, which count from 1 in these
    // tests.
    QList<BatchItem> samples{markedPicture(-1), markedPicture(-2)};
    // Declared last, so it is destroyed first. Its services capture this fixture and use the
    // fields above.
    std::unique_ptr<AppModel> model;

    void SetUp() override
    {
        // Has to come before modelOver(), which collects the services for the model at that
        // moment.
        dialogs = files;
        model = modelOver({});
    }

    // Builds a model that already has both rows saved. Tests that need pictures or a marked batch
    // replace the model from SetUp() with one from here, so any reference into the former model is
    // dead afterwards.
    std::unique_ptr<AppModel> modelOver(const QList<BatchItem>& items, const CompressionSettings& settings = {})
    {
        AppModel::Services s = services();
        s.snapped = [this] { ++snaps; };
        s.watermarkSamples = [this] { return samples; };
        return std::make_unique<AppModel>(items, settings, QList<CustomPreset>{}, watchStore,
                                          QList<SavedWatermark>{studio, client}, false, s);
    }
    CompressionSettings wearing(const Watermark& mark)
    {
        CompressionSettings settings;
        settings.watermark = mark;
        return settings;
    }
    bool undo()
    {
        // Ends the open group first, so the edits made so far form a complete step and a later
        // edit starts another.
        model->undoing().undoManager()->closeTurnGroup();
        return model->undoing().undoManager()->undo();
    }
    // Writes into the session's mark as the editor does, through the session's setter.
    void editMark(const std::function<void(Watermark&)>& edit)
    {
        // Works on a copy and hands the whole session back, so the model's setter sees the change.
        // A session must be open, since the optional is dereferenced unchecked.
        WatermarkEditing editing = *model->editingWatermark();
        edit(editing.mark);
        model->setEditingWatermark(editing);
    }
};

TEST_F(AppModelWatermarksTest, TheBatchMenuTicksNoneARowOrNothingForACustomMark)
{
    using Row = WatermarkMenuRow;
    // The positions matter below: None is row 0, the separator 1, the heading 2, Studio 3 and
    // Client 4.
    EXPECT_EQ(model->watermarks().batchWatermarkRows(),
              (QList<Row>{Row::none(true), Row::separator(), Row::heading(QStringLiteral("Your watermarks")),
                          Row::mark(studio.id, "Studio", false), Row::mark(client.id, "Client", false), Row::separator(),
                          Row::newMark()}));

    // A mark of the same design counts as the row even without its link.
    model->applySettings(wearing(textMark(QStringLiteral("© Client"))));
    EXPECT_EQ(model->watermarks().batchSavedWatermark(), client);
    EXPECT_EQ(model->watermarks().batchWatermarkRows()[0], Row::none(false));
    EXPECT_EQ(model->watermarks().batchWatermarkRows()[4], Row::mark(client.id, "Client", true));

    // This text matches no row, and None is not ticked either, because the batch does wear a mark.
    model->applySettings(wearing(textMark(QStringLiteral("© Someone else"))));
    EXPECT_FALSE(model->watermarks().batchSavedWatermark());
    for (const Row& row : model->watermarks().batchWatermarkRows())
        EXPECT_FALSE(row.isPicked);

    // With no saved rows the heading and one separator disappear as well, which leaves three
    // entries.
    const auto empty = std::make_unique<AppModel>(QList<BatchItem>{}, CompressionSettings(), QList<CustomPreset>{},
                                                  watchStore, QList<SavedWatermark>{}, false, services());
    EXPECT_EQ(empty->watermarks().batchWatermarkRows(),
              (QList<Row>{Row::none(true), Row::separator(), Row::newMark()}));
}

TEST_F(AppModelWatermarksTest, PickingAMarkIsOneStepAndUndoAndRedoAlternate)
{
    // An id that belongs to no row changes nothing and must not leave an empty step in the
    // history.
    model->watermarks().pickWatermark(QUuid::createUuid());
    EXPECT_FALSE(model->settings().watermark);
    EXPECT_FALSE(model->undoing().canUndo());

    // A pick made during an adjustment has to end that adjustment, which is why the flag is set
    // first.
    model->settingsEditing().setIsAdjusting(true);
    model->watermarks().pickWatermark(studio.id);
    EXPECT_FALSE(model->settingsEditing().isAdjusting());
    EXPECT_EQ(model->settings().watermark, studio.mark);
    // The mark has to reach the engine's settings too, not just the model's copy.
    EXPECT_EQ(resultOf(model->engine()->currentSettings()).watermark, studio.mark);
    EXPECT_EQ(model->undoing().undoMenuTitle(), "Undo Pick Watermark");

    ASSERT_TRUE(undo());
    EXPECT_FALSE(model->settings().watermark);
    ASSERT_TRUE(model->undoing().undoManager()->redo());
    EXPECT_EQ(model->settings().watermark, studio.mark);
    // Picking nothing takes the mark off. It is a step of its own, so the undo below brings Studio
    // back.
    model->watermarks().pickWatermark(std::nullopt);
    EXPECT_FALSE(model->settings().watermark);
    ASSERT_TRUE(undo());
    EXPECT_EQ(model->settings().watermark, studio.mark);
}

TEST_F(AppModelWatermarksTest, SavingRefusesInTheOrderTheEditorShowsAndKeepsTheSession)
{
    // The first row breaks both rules and must report the content, so the text is checked before
    // the name. In the second, a space and a line break count as no name. In the third, "cLIENT"
    // clashes with "Client" because case is ignored.
    const struct {
        const char* text;
        const char* name;
        AppModel::WatermarkProblem problem;
    } rows[] = {
        {"  ", "  ", AppModel::WatermarkProblem::content("A watermark needs some text or a logo.")},
        {"© Me", " \n", AppModel::WatermarkProblem::name("A watermark needs a name.")},
        {"© Me", "cLIENT", AppModel::WatermarkProblem::name("You already have one with this name.")},
    };
    for (const auto& row : rows) {
        // The session refused in the pass before is still open, so each pass sets both text and
        // name and depends on nothing left over.
        model->watermarkEditing().newWatermark();
        editMark([&](Watermark& mark) { mark.text = QString::fromUtf8(row.text); });
        model->watermarkEditing().setEditingName(QString::fromUtf8(row.name));
        model->watermarkEditing().saveEditedWatermark();
        EXPECT_EQ(model->watermarkEditing().watermarkProblem(), row.problem) << row.name;
        EXPECT_TRUE(model->watermarkEditing().isEditingWatermark());
        EXPECT_EQ(model->watermarks().savedWatermarks(), (QList<SavedWatermark>{studio, client}));
        EXPECT_FALSE(model->undoing().canUndo());
        // The next change of the session clears the problem.
        model->watermarkEditing().setEditingName(QStringLiteral("Anything"));
        EXPECT_FALSE(model->watermarkEditing().watermarkProblem());
    }

    // A row keeps its own name, in any case.
    model->watermarkEditing().editWatermark(client.id);
    model->watermarkEditing().setEditingName(QStringLiteral("CLIENT"));
    // The clash check leaves out the row being edited; otherwise "CLIENT" would be refused because
    // of the saved "Client".
    model->watermarkEditing().saveEditedWatermark();
    EXPECT_FALSE(model->watermarkEditing().watermarkProblem());
    EXPECT_EQ(model->watermarks().savedWatermarks()[1].name, "CLIENT");
}

TEST_F(AppModelWatermarksTest, SavingARowUpdatesEveryMarkTakenFromItAndOneUndoRestoresThem)
{
    // The batch and pictures 1 and 2 wear Studio and picture 3 wears Client, so the save has to
    // change three marks and leave one alone.
    model = modelOver({markedPicture(1), markedPicture(2), markedPicture(3)}, wearing(studio.mark));
    model->ownSettings().setOwnWatermark(PictureSettings::OwnWatermark::mark(studio.mark), 1, QStringLiteral("x"));
    model->ownSettings().setOwnWatermark(PictureSettings::OwnWatermark::mark(studio.mark), 2, QStringLiteral("x"));
    model->ownSettings().setOwnWatermark(PictureSettings::OwnWatermark::mark(client.mark), 3, QStringLiteral("x"));
    // Closes the setup's group. Without this the undo at the end could take back the three own
    // marks along with the save.
    model->undoing().undoManager()->closeTurnGroup();
    const QHash<int, PictureSettings> heldBefore = model->ownSettings().heldOwnSettings();

    model->watermarkEditing().editWatermark(studio.id);
    EXPECT_EQ(model->editingWatermark()->opened, studio.mark);
    EXPECT_FALSE(model->editingWatermark()->forPicture);
    editMark([&](Watermark& mark) { mark.text = QStringLiteral("© Studio 2026"); });
    // A font preview belongs to the session's display only. The expected mark below has the
    // starter's font, so a preview that leaked into the saved mark would fail the comparison.
    model->watermarkEditing().setEditorFontPreview(QStringLiteral("Noto Serif"));
    model->watermarkEditing().saveEditedWatermark();

    const Watermark edited = linked(textMark(QStringLiteral("© Studio 2026")), studio.id);
    EXPECT_EQ(model->watermarks().savedWatermarks()[0].mark, edited);
    // The store has to hold the same list as the model, so the save is written out and not just
    // kept in memory.
    EXPECT_EQ(model->watermarks().watermarkStore()->load(), model->watermarks().savedWatermarks());
    EXPECT_EQ(model->settings().watermark, edited);
    EXPECT_EQ(ownMark(*model, 1), edited);
    EXPECT_EQ(ownMark(*model, 2), edited);
    EXPECT_EQ(ownMark(*model, 3), client.mark);
    EXPECT_FALSE(model->watermarkEditing().isEditingWatermark());
    EXPECT_FALSE(model->watermarkEditing().editorFontPreview());

    EXPECT_EQ(model->undoing().undoMenuTitle(), "Undo Watermark");
    // One undo has to restore the row, the batch's mark and the pictures' own marks together.
    ASSERT_TRUE(undo());
    EXPECT_EQ(model->watermarks().savedWatermarks()[0], studio);
    EXPECT_EQ(model->settings().watermark, studio.mark);
    EXPECT_EQ(model->ownSettings().heldOwnSettings(), heldBefore);
}

TEST_F(AppModelWatermarksTest, ARowOpenedFromTheBatchMenuBecomesTheBatchMarkWhenSaved)
{
    model->applySettings(wearing(client.mark));
    // The batch wears Client while Studio is opened. Saving without any edit still puts Studio on
    // the batch, and the row keeps its place and name instead of being added again.
    model->watermarkEditing().editWatermark(studio.id);
    model->watermarkEditing().saveEditedWatermark();
    EXPECT_EQ(model->settings().watermark, studio.mark);
    ASSERT_EQ(model->watermarks().savedWatermarks().size(), 2);
    EXPECT_EQ(model->watermarks().savedWatermarks()[0].mark, studio.mark);
    EXPECT_EQ(model->watermarks().savedWatermarks()[0].name, studio.name);
}

TEST_F(AppModelWatermarksTest, APictureSessionMarksThatPictureAndNeverTheBatchOnceThePictureHasGone)
{
    model = modelOver({markedPicture(1), markedPicture(2)}, wearing(client.mark));
    model->setPreviewItemID(2);
    // The picture scope together with the previewed picture makes the session belong to picture 2.
    // Its photoIndex is 1, because places in the list count from 0.
    model->setRailScope(RailScope::picture);
    model->watermarkEditing().newWatermark();
    EXPECT_EQ(model->editingWatermark()->forPicture, 2);
    EXPECT_EQ(model->editingWatermark()->photoIndex, 1);
    editMark([&](Watermark& mark) { mark.text = QStringLiteral("© Two"); });
    model->watermarkEditing().saveEditedWatermark();
    ASSERT_EQ(model->watermarks().savedWatermarks().size(), 3);
    const SavedWatermark added = model->watermarks().savedWatermarks().last();
    // The name was never edited, so it is the default one. The next new mark finds "Watermark"
    // taken and becomes "Watermark 2".
    EXPECT_EQ(added.name, "Watermark");
    EXPECT_EQ(ownMark(*model, 2), added.mark);
    EXPECT_EQ(model->settings().watermark, client.mark);

    model->watermarkEditing().newWatermark();
    editMark([&](Watermark& mark) { mark.text = QStringLiteral("© Gone"); });
    // Removes picture 2 while its session is still open. The save then adds the fourth row but has
    // no picture to mark, and it must not fall back to the batch, which keeps Client.
    BatchSnapshot left = model->snapshot();
    left.items.removeLast();
    model->setSnapshot(left);
    model->watermarkEditing().saveEditedWatermark();
    EXPECT_EQ(model->watermarks().savedWatermarks().size(), 4);
    EXPECT_EQ(model->watermarks().savedWatermarks().last().name, "Watermark 2");
    EXPECT_EQ(model->settings().watermark, client.mark);
    EXPECT_FALSE(model->watermarkEditing().isEditingWatermark());
}

TEST_F(AppModelWatermarksTest, InThePictureScopeTheCommandEditsThePicturesRowAndTheBatchFollowsItsRow)
{
    model = modelOver({markedPicture(1), markedPicture(2)}, wearing(studio.mark));
    model->ownSettings().setOwnWatermark(PictureSettings::OwnWatermark::mark(studio.mark), 1, QStringLiteral("x"));
    model->setPreviewItemID(1);
    model->setRailScope(RailScope::picture);

    // Picture 1 wears a saved row, so the command opens that row with its id instead of starting a
    // new mark.
    model->watermarkEditing().editCurrentWatermark();
    ASSERT_TRUE(model->watermarkEditing().isEditingWatermark());
    EXPECT_EQ(model->editingWatermark()->rowID, studio.id);
    EXPECT_EQ(model->editingWatermark()->forPicture, 1);
    editMark([](Watermark& mark) { mark.text = QStringLiteral("© Studio, new"); });
    model->watermarkEditing().saveEditedWatermark();

    // Every mark taken from the row follows it, the batch's too.
    const Watermark edited = linked(textMark(QStringLiteral("© Studio, new")), studio.id);
    EXPECT_EQ(ownMark(*model, 1), edited);
    EXPECT_EQ(model->settings().watermark, edited);
}

TEST_F(AppModelWatermarksTest, ACustomBatchMarkOpensUnderItsOwnNameAndSavesAsANewRow)
{
    // No row has this design, so the session opens without a rowID. Its name comes from the text
    // with the braces dropped: "© {Year} Jo" becomes "© Year Jo".
    model->applySettings(wearing(textMark(QStringLiteral("© {Year} Jo"))));
    model->watermarkEditing().editCurrentWatermark();
    ASSERT_TRUE(model->watermarkEditing().isEditingWatermark());
    EXPECT_EQ(model->editingWatermark()->name, "© Year Jo");
    EXPECT_FALSE(model->editingWatermark()->rowID);

    // A second command while a session is open changes nothing.
    model->watermarkEditing().setEditingName(QStringLiteral("Jo"));
    model->watermarkEditing().editCurrentWatermark();
    EXPECT_EQ(model->editingWatermark()->name, "Jo");

    // Without a rowID the save adds a third row, and the batch's mark is then recognised as that
    // row.
    model->watermarkEditing().saveEditedWatermark();
    ASSERT_EQ(model->watermarks().savedWatermarks().size(), 3);
    EXPECT_EQ(model->watermarks().batchSavedWatermark(), model->watermarks().savedWatermarks().last());

    // The batch now wears a row: the command edits that row; with no mark, a new one.
    model->watermarkEditing().editCurrentWatermark();
    EXPECT_EQ(model->editingWatermark()->rowID, model->watermarks().savedWatermarks().last().id);
    // Clearing the session closes it without saving. The batch's mark is then taken off so that
    // the command has nothing to open and starts from the text starter.
    model->setEditingWatermark(std::nullopt);
    model->watermarks().pickWatermark(std::nullopt);
    model->watermarkEditing().editCurrentWatermark();
    EXPECT_EQ(model->editingWatermark()->name, "Watermark");
    EXPECT_EQ(model->editingWatermark()->mark, Watermark::starter(Watermark::Kind::text));
}

TEST_F(AppModelWatermarksTest, ADuplicateIsASessionOnACopyUntilSaved)
{
    // An unknown id opens no session.
    model->watermarkEditing().duplicateWatermark(QUuid::createUuid());
    EXPECT_FALSE(model->watermarkEditing().isEditingWatermark());
    model->watermarkEditing().duplicateWatermark(studio.id);
    EXPECT_EQ(model->editingWatermark()->name, "Studio copy");
    EXPECT_FALSE(model->editingWatermark()->rowID);
    // The copy must lose its link as well as the rowID. With either one kept, it would still count
    // as Studio and not as a mark of its own.
    EXPECT_FALSE(model->editingWatermark()->mark.libraryID);
    EXPECT_EQ(model->watermarks().savedWatermarks().size(), 2);
    model->watermarkEditing().saveEditedWatermark();
    EXPECT_EQ(model->watermarks().savedWatermarks().size(), 3);
    EXPECT_NE(model->watermarks().savedWatermarks().last().id, studio.id);
}

TEST_F(AppModelWatermarksTest, DeletingARowTakesItsMarksOffAndUndoBringsThemBack)
{
    // Picture 1 holds Studio as its own mark, while picture 2 holds no choice. Deleting the row
    // has to treat the two differently.
    model = modelOver({markedPicture(1), markedPicture(2)}, wearing(studio.mark));
    model->ownSettings().setOwnWatermark(PictureSettings::OwnWatermark::mark(studio.mark), 1, QStringLiteral("x"));
    model->undoing().undoManager()->closeTurnGroup();

    model->watermarks().deleteWatermark(studio.id);
    EXPECT_EQ(model->watermarks().savedWatermarks(), QList<SavedWatermark>{client});
    EXPECT_EQ(model->watermarks().watermarkStore()->load(), QList<SavedWatermark>{client});
    EXPECT_FALSE(model->settings().watermark);
    // Picture 1 keeps a choice of its own, which now says "no mark", instead of losing the entry.
    // Picture 2 had no entry and must not gain one.
    EXPECT_EQ(model->ownSettings().heldOwnSettings().value(1).watermark, PictureSettings::OwnWatermark::noMark());
    EXPECT_FALSE(model->ownSettings().heldOwnSettings().value(2).watermark);
    EXPECT_EQ(model->undoing().undoMenuTitle(), "Undo Delete Watermark");

    ASSERT_TRUE(undo());
    EXPECT_EQ(model->watermarks().savedWatermarks(), (QList<SavedWatermark>{studio, client}));
    EXPECT_EQ(model->settings().watermark, studio.mark);
    EXPECT_EQ(ownMark(*model, 1), studio.mark);
}

TEST_F(AppModelWatermarksTest, TheKindSwitchSetsSizesAndFonts)
{
    model->watermarkEditing().newWatermark();
    // Values unlike the defaults of either kind, so the switch to QR visibly replaces them: width
    // 0.3 becomes 0.12, opacity 0.2 becomes 1.0, and across is turned off.
    editMark([&](Watermark& mark) { mark.widthShare = 0.3; });
    editMark([&](Watermark& mark) { mark.opacity = 0.2; });
    editMark([&](Watermark& mark) { mark.isAcross = true; });
    model->watermarkEditing().setEditingKind(Watermark::Kind::qr);
    EXPECT_EQ(model->editingWatermark()->mark.widthShare, 0.12);
    EXPECT_EQ(model->editingWatermark()->mark.opacity, 1.0);
    EXPECT_FALSE(model->editingWatermark()->mark.isAcross);
    EXPECT_EQ(model->editingWatermark()->mark.initialsFont, "Didot-Bold");

    // Switching back gives the text defaults, 0.18 and 0.7. The 0.3 and 0.2 set earlier are not
    // remembered.
    model->watermarkEditing().setEditingKind(Watermark::Kind::text);
    EXPECT_EQ(model->editingWatermark()->mark.widthShare, 0.18);
    EXPECT_EQ(model->editingWatermark()->mark.opacity, 0.7);

    // Going from text to image keeps the chosen width, unlike the switches to and from QR above.
    editMark([&](Watermark& mark) { mark.widthShare = 0.3; });
    model->watermarkEditing().setEditingKind(Watermark::Kind::image);
    EXPECT_EQ(model->editingWatermark()->mark.kind, Watermark::Kind::image);
    EXPECT_EQ(model->editingWatermark()->mark.widthShare, 0.3);
}

TEST_F(AppModelWatermarksTest, TheQRLabelIsTakenOnlyWhenItFits)
{
    model->watermarkEditing().newWatermark();
    model->watermarkEditing().setEditingKind(Watermark::Kind::qr);
    editMark([&](Watermark& mark) { mark.address = QStringLiteral("https://example.org"); });
    model->watermarkEditing().setEditingQRLabel(QStringLiteral("Studio"));
    EXPECT_EQ(model->editingWatermark()->mark.label, "Studio");
    // A label that is too long is refused whole, not cut short, so the former label stays.
    model->watermarkEditing().setEditingQRLabel(QStringLiteral("Supercalifragilisticexpialidocious"));
    EXPECT_EQ(model->editingWatermark()->mark.label, "Studio");
}

TEST_F(AppModelWatermarksTest, DroppingSnapsWithFeedbackOnlyWhenThePlaceChanges)
{
    model->watermarkEditing().dropEditingMark(0.1, 0.1); // no session
    model->watermarkEditing().newWatermark();
    editMark([&](Watermark& mark) { mark.position = Watermark::Position::bottomRight; });

    // The numbers are shares of the picture. Both near 1 means bottomRight, where the mark already
    // is, so there is no feedback; both near 0 means topLeft, which is a change.
    model->watermarkEditing().dropEditingMark(0.9, 0.95);
    EXPECT_EQ(snaps, 0);
    model->watermarkEditing().dropEditingMark(0.1, 0.1);
    EXPECT_EQ(snaps, 1);
    EXPECT_EQ(model->editingWatermark()->mark.position, Watermark::Position::topLeft);

    // A text mark across the picture cannot be dropped; a QR mark is never across.
    model->watermarkEditing().setEditingAcross(true);
    model->watermarkEditing().dropEditingMark(0.9, 0.9);
    EXPECT_EQ(snaps, 1);
    EXPECT_EQ(model->editingWatermark()->mark.position, Watermark::Position::topLeft);
    EXPECT_TRUE(model->editingWatermark()->mark.isAcross);
    // Writes the kind straight into the mark instead of calling setEditingKind(), so the resets of
    // the kind switch are not what this checks.
    editMark([&](Watermark& mark) { mark.kind = Watermark::Kind::qr; });
    model->watermarkEditing().dropEditingMark(0.1, 0.1);
    // The position was topLeft already, yet this drop gives feedback: the mark stops being across,
    // and that counts as a change of place.
    EXPECT_EQ(snaps, 2);
    EXPECT_FALSE(model->editingWatermark()->mark.isAcross);
    model->watermarkEditing().setEditingAcross(true);
    EXPECT_FALSE(model->editingWatermark()->mark.isAcross);
}

TEST_F(AppModelWatermarksTest, TurnsStayWithinAWholeCircle)
{
    model->watermarkEditing().newWatermark();
    // Each pair is a step and the turn it gives from 0. A step of 450 leaves 450 - 360 = 90, and
    // -720 is two whole circles, so 0. For -90 the result must be 270, whereas the C++ remainder
    // alone would stay at -90.
    const std::pair<int, int> rows[] = {{-90, 270}, {450, 90}, {-720, 0}, {359, 359}};
    for (const auto& [step, turn] : rows) {
        // Turns add to the present one, so each pass starts again from 0.
        editMark([&](Watermark& mark) { mark.turn = 0; });
        model->watermarkEditing().turnEditingMark(step);
        EXPECT_EQ(model->editingWatermark()->mark.turn, turn) << step;
    }
}

TEST_F(AppModelWatermarksTest, PhotosAreTheBatchOrTheSamplesAndSteppingWraps)
{
    model->watermarkEditing().newWatermark();
    // The batch is empty here, so the samples take its place, starting with the first, id -1.
    EXPECT_EQ(model->watermarkEditing().editingPhotos(), samples);
    EXPECT_EQ(model->watermarkEditing().defaultEditingPhotoIndex(), 0);
    EXPECT_EQ(model->watermarkEditing().editingWatermarkPreviewItem()->id, -1);
    // Takes a picture's id, not its place: -2 is the second sample, at index 1.
    model->watermarkEditing().showEditingPhoto(-2);
    EXPECT_EQ(model->editingWatermark()->photoIndex, 1);
    model->setEditingWatermark(std::nullopt);

    model = modelOver({markedPicture(1), markedPicture(2), markedPicture(3), markedPicture(4), markedPicture(5)});
    // With no previewed picture the one being cropped decides: id 4 is at index 3. A previewed
    // picture goes first, so id 2 then gives index 1.
    model->setCroppingItemID(4);
    EXPECT_EQ(model->watermarkEditing().defaultEditingPhotoIndex(), 3);
    model->setPreviewItemID(2);
    EXPECT_EQ(model->watermarkEditing().defaultEditingPhotoIndex(), 1);
    // An id that is not in the batch gives index 0. It does not fall back to the cropped picture
    // at index 3.
    model->setPreviewItemID(99);
    EXPECT_EQ(model->watermarkEditing().defaultEditingPhotoIndex(), 0);

    model->watermarkEditing().newWatermark();
    // The session opens at index 0, so one step back wraps to index 4, which is id 5.
    model->watermarkEditing().stepEditingPhoto(-1);
    EXPECT_EQ(model->watermarkEditing().editingWatermarkPreviewItem()->id, 5);
    // From index 4, 12 steps on make 16, and 16 modulo 5 is 1.
    model->watermarkEditing().stepEditingPhoto(12);
    EXPECT_EQ(model->editingWatermark()->photoIndex, 1);
    // An id that is not in the batch leaves the shown photo as it was.
    model->watermarkEditing().showEditingPhoto(42);
    EXPECT_EQ(model->editingWatermark()->photoIndex, 1);

    const Watermark::TokenValues tokens = model->watermarkEditing().editingWatermarkTokens();
    // The token is the file name without its extension. The counter below counts from 1, so index
    // 1 reads "2 of 5".
    EXPECT_EQ(tokens.value(Watermark::Token::file), "photo-2");
    EXPECT_EQ(tokens.value(Watermark::Token::counter), "2 of 5");
    EXPECT_EQ(model->watermarks().position(3), (Watermark::BatchPlace{2, 5}));
    // Places count from 1, so 0 can stand for a picture that is not in the batch while the total
    // stays right.
    EXPECT_EQ(model->watermarks().position(42), (Watermark::BatchPlace{0, 5}));
}

TEST_F(AppModelWatermarksTest, TheStageShowsTheFontThatIsPointedAt)
{
    // Without a session the stage has no mark to show.
    EXPECT_FALSE(model->watermarkEditing().editorStageMark());
    model->watermarkEditing().newWatermark();
    model->watermarkEditing().setEditorFontPreview(QStringLiteral("Noto Serif"));
    EXPECT_EQ(model->watermarkEditing().editorStageMark()->font, "Noto Serif");
    // The preview goes into the stage's copy only; the session's mark keeps its own font until one
    // is really chosen.
    EXPECT_EQ(model->editingWatermark()->mark.font, "");
    model->watermarkEditing().setEditingKind(Watermark::Kind::qr);
    // The preview outlasts the kind switch, but for a QR mark it applies to the font of the
    // initials and no longer to the text font.
    EXPECT_EQ(model->watermarkEditing().editorStageMark()->initialsFont, "Noto Serif");
    EXPECT_EQ(model->watermarkEditing().editorStageMark()->font, "");
}

TEST_F(AppModelWatermarksTest, TheLogoPanelOffersPicturesAndGivesTheChoice)
{
    // One answer is queued for two calls. The first call takes it, and the second gets none and so
    // returns no path. Both requests are still recorded.
    files->openAnswers = {QStringLiteral("/logos/mark.svg")};
    EXPECT_EQ(model->watermarks().chooseWatermarkLogo(), "/logos/mark.svg");
    EXPECT_FALSE(model->watermarks().chooseWatermarkLogo());
    ASSERT_EQ(files->openRequests.size(), 2u);
    EXPECT_EQ(files->openRequests[0].prompt, "Choose");
    EXPECT_EQ(files->openRequests[0].message, "Pick the picture to use as your mark. An SVG, a PDF or a PNG with a "
                                              "transparent background works best.");
    EXPECT_EQ(files->openRequests[0].contentTypes, Watermark::logoContentTypes());
}

}
