/*
 * Checks the choice of a watermark's font in three stages: the plan that turns a face name and a
 * catalogue into titles and selections, the pop-up that reports picks and highlights, and the
 * whole row over an `AppModel`. The plan runs on a small made-up catalogue, so its results are
 * fixed; the row uses the installed fonts and needs DejaVu Sans and GFS Didot. A pick goes into
 * the edit, a highlight only into a preview that ends when the menu closes, and a change of the
 * edit comes back to the row.
 */
#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelWatermarkEditing.h"
#include "BrevixUI/WatermarkEditor/EditorSlots.h"
#include "BrevixUI/WatermarkEditor/Font/FontRow.h"
#include "BrevixUI/WatermarkEditor/Font/HighlightingPopUp.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QMenu>
#include <QAbstractItemView>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Face = FontFaces::Face;

// Two families, one of them the stand-in of a table name, and a family without faces.
FontCatalogue smallCatalogue()
{
    // Static, so the functions below can use the lists without capturing them, and the lists stay
    // valid after the catalogue has been returned.
    static const QList<Face> serif{{"Serif", "Serif-Regular", "Regular"}, {"Serif", "Serif-Bold", "Bold"}};
    static const QList<Face> sans{{"Sans", "Sans-Light", "Light"}, {"Sans", "Sans-Book", "Book"}};
    // The functions answer, in this order: the families, the faces of a family, the face that
    // stands for a name, and whether a name is accepted. "Foo-Bold" fails the last two, which
    // makes it the missing face of the tests.
    return {[] { return QStringList{"Empty", "Sans", "Serif"}; },
            [](const QString& family) {
                // "Empty" is listed as a family but falls through to no faces, the case in which a
                // pick has no first face to store.
                return family == "Serif" ? serif : family == "Sans" ? sans : QList<Face>{};
            },
            [](const QString& name) -> std::optional<Face> {
                for (const Face& face : serif + sans)
                    if (face.postScript == name)
                        return face;
                // The name is in neither list, so it resolves to Serif's second face, "Bold". This
                // gives the tests a name that is accepted but shown as another face.
                if (name == "Didot-Bold")
                    return serif.at(1);
                return std::nullopt;
            },
            [](const QString& name) { return name == "Didot-Bold" || name.startsWith("Serif-") || name.startsWith("Sans-"); }};
}

TEST(FontRowPlan, ShowsTheStoredFaceOrItsStandIn)
{
    const FontCatalogue fonts = smallCatalogue();
    // The text mark's row with no face: "App font" and a disabled "Medium".
    const FontRowPlan app = FontRowPlan::make({}, std::nullopt, fonts);
    EXPECT_EQ(app.familyTitles, QStringList({"App font", "Empty", "Sans", "Serif"}));
    EXPECT_EQ(app.familySelected, "App font");
    EXPECT_EQ(app.faceTitles, QStringList{"Medium"});
    EXPECT_FALSE(app.faceEnabled);
    EXPECT_FALSE(app.missingNote);

    // The initials row: no "App font"; the empty name is its default face, shown as the stand-in.
    const FontRowPlan initials = FontRowPlan::make({}, QStringLiteral("Didot-Bold"), fonts);
    EXPECT_EQ(initials.familyTitles, QStringList({"Empty", "Sans", "Serif"}));
    // The empty name takes the default "Didot-Bold", the catalogue turns that into "Serif-Bold",
    // and the pop-ups show its family and its style.
    EXPECT_EQ(initials.familySelected, "Serif");
    EXPECT_EQ(initials.faceTitles, QStringList({"Regular", "Bold"}));
    EXPECT_EQ(initials.faceSelected, "Bold");
    EXPECT_TRUE(initials.faceEnabled);
    EXPECT_FALSE(initials.missingNote);

    const FontRowPlan sansBook = FontRowPlan::make(QStringLiteral("Sans-Book"), std::nullopt, fonts);
    EXPECT_EQ(sansBook.familySelected, "Sans");
    EXPECT_EQ(sansBook.faceSelected, "Book");

    // A face that is not installed: named in the note, no faces, the family name is the name.
    const FontRowPlan missing = FontRowPlan::make(QStringLiteral("Foo-Bold"), std::nullopt, fonts);
    // The note uses the stored name as it is. The family pop-up shows that name too, although it
    // is not one of the families, so the choice is not silently replaced by another.
    EXPECT_EQ(missing.missingNote, QStringLiteral("Foo-Bold isn't installed · shown in the system font"));
    EXPECT_EQ(missing.familySelected, "Foo-Bold");
    EXPECT_TRUE(missing.faceTitles.isEmpty());
    EXPECT_EQ(missing.faceSelected, QString());
}

TEST(FontRowPlan, PicksStoreFaceNamesAndHighlightsPreviewThem)
{
    const FontCatalogue fonts = smallCatalogue();
    EXPECT_EQ(FontRowPlan::familyPicked("Serif", fonts), "Serif-Regular"); // the first face, not the family
    EXPECT_EQ(FontRowPlan::familyPicked("App font", fonts), QString());
    // A family without faces has no first face, so it ends like "App font": the empty name is
    // stored.
    EXPECT_EQ(FontRowPlan::familyPicked("Empty", fonts), QString());
    EXPECT_EQ(FontRowPlan::familyHighlighted(QStringLiteral("Sans"), fonts), "Sans-Light");
    EXPECT_EQ(FontRowPlan::familyHighlighted(QStringLiteral("App font"), fonts), QString());
    // No highlight gives no value at all, so nothing is previewed. That differs from highlighting
    // "App font", which previews the empty name.
    EXPECT_FALSE(FontRowPlan::familyHighlighted(std::nullopt, fonts));

    const FontRowPlan plan = FontRowPlan::make(QStringLiteral("Serif-Regular"), std::nullopt, fonts);
    // A style is looked up among the faces of the plan's own family: "Bold" gives "Serif-Bold",
    // whereas "Light" belongs to Sans and gives no value.
    EXPECT_EQ(plan.facePicked("Bold"), "Serif-Bold");
    EXPECT_FALSE(plan.facePicked("Light")); // not this family's
    EXPECT_EQ(plan.faceHighlighted(QStringLiteral("Regular")), "Serif-Regular");
    EXPECT_FALSE(plan.faceHighlighted(std::nullopt));
}

// The pointer over the open menu reports each item, off the items none, closing none; the items
// are replaced only when their titles change.
TEST(HighlightingPopUp, ReportsTheItemUnderThePointerUntilItCloses)
{
    // Both lists are declared before the window because the pop-up's callbacks hold references to
    // them; the window, and the pop-up it owns, is destroyed first.
    QStringList picked;
    QList<std::optional<QString>> highlighted;
    QWidget window;
    MemoryDefaultsStore store;
    auto* popUp = new HighlightingPopUp(
        QStringLiteral("Face"), [&](const QString& title) { picked.append(title); },
        [&](const std::optional<QString>& title) { highlighted.append(title); }, store, &window);
    popUp->setTitles({"Light", "Book", "Bold"}, "Book");
    EXPECT_EQ(popUp->selectedTitle(), "Book");
    EXPECT_EQ(popUp->accessibleName(), "Face");
    window.resize(200, 40);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    popUp->showPopup();
    QMenu* menu = popUp->openMenu();
    ASSERT_TRUE(menu && menu->isVisible());
    // Opening the menu may itself report an item, so the list is emptied to leave just what the
    // pointer causes.
    highlighted.clear();
    // Rows 0 and 2 are not the selected "Book", so a report of either must come from the pointer.
    // Events are processed after each move so that the first is handled before the second is sent.
    for (const int row : {0, 2}) {
        QTest::mouseMove(menu, menu->actionGeometry(menu->actions()[row]).center());
        QCoreApplication::processEvents();
    }
    // Sent by hand to stand for the pointer going off the menu, which must end the highlight.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(menu, &leave);
    // At least three reports are expected: "Light", "Bold" and none. Extra ones in between are
    // allowed, so the first, one contained and the last are checked instead of the whole list.
    ASSERT_GE(highlighted.size(), 3);
    EXPECT_EQ(highlighted.first(), QStringLiteral("Light"));
    EXPECT_TRUE(highlighted.contains(QStringLiteral("Bold")));
    EXPECT_EQ(highlighted.last(), std::nullopt);

    // Replacing the items would remove rows from the pop-up's model, so a count of zero shows that
    // equal titles only moved the selection.
    QSignalSpy removed(popUp->model(), &QAbstractItemModel::rowsRemoved);
    popUp->setTitles({"Light", "Book", "Bold"}, "Bold");
    EXPECT_EQ(removed.count(), 0);
    EXPECT_EQ(popUp->selectedTitle(), "Bold");
    popUp->setTitles({"Light", "Book", "Bold"}, "Heavy"); // not listed: the selection stays
    EXPECT_EQ(popUp->selectedTitle(), "Bold");

    // Emptied again so that the final "none" can come only from this opening and closing.
    highlighted.clear();
    popUp->showPopup();
    popUp->hidePopup();
    ASSERT_FALSE(highlighted.isEmpty());
    EXPECT_EQ(highlighted.last(), std::nullopt);

    emit popUp->activated(0);
    // One entry for the whole test: neither the highlights nor the selections made through
    // `setTitles` counted as a pick.
    EXPECT_EQ(picked, QStringList{"Light"});
}

// Gives a model with no batch, presets or saved marks, whose settings live in memory. Starting a
// new watermark is what gives `editingWatermark()` a value; the rows under test need an edit to
// read and write.
std::unique_ptr<AppModel> editingModel()
{
    AppModelServices services;
    services.defaults = std::make_shared<MemoryDefaultsStore>();
    auto model = std::make_unique<AppModel>(QList<BatchItem>{}, CompressionSettings(), QList<CustomPreset>{}, nullptr,
                                            QList<SavedWatermark>{}, false, services);
    model->watermarkEditing().newWatermark();
    return model;
}

// Over the model with the installed fonts: picks store the face, highlights preview it, and the
// initials row shows its default face without an "App font".
TEST(FontRow, PicksAndPreviewsGoToTheEdit)
{
    auto model = editingModel();
    ASSERT_TRUE(model->editingWatermark());
    // Made without a parent, so the test owns the row. It is declared after the model and
    // therefore destroyed first, while the model it works on still exists.
    std::unique_ptr<QWidget> widget(EditorSlots::fontRow(*model, EditorSlots::FontTarget::text, nullptr));
    auto* row = qobject_cast<FontRow*>(widget.get());
    ASSERT_TRUE(row);
    EXPECT_EQ(row->familyPopUp()->selectedTitle(), "App font");
    EXPECT_FALSE(row->facePopUp()->isEnabled());

    // The position is found by title, since the list depends on the fonts of the machine; a
    // missing DejaVu Sans stops the test here.
    const int dejaVu = int(row->familyPopUp()->titles().indexOf("DejaVu Sans"));
    ASSERT_GE(dejaVu, 0);
    // The highlight must reach the mark shown on the stage as the family's first face. Closing the
    // pop-up then takes the preview away again.
    emit row->familyPopUp()->highlighted(dejaVu);
    ASSERT_TRUE(model->watermarkEditing().editorFontPreview());
    EXPECT_EQ(model->watermarkEditing().editorStageMark()->font, FontFaces::faces("DejaVu Sans").first().postScript);
    row->familyPopUp()->hidePopup();
    EXPECT_FALSE(model->watermarkEditing().editorFontPreview());

    emit row->familyPopUp()->activated(dejaVu);
    EXPECT_EQ(model->editingWatermark()->mark.font,
              FontFaces::faces("DejaVu Sans").first().postScript);
    EXPECT_EQ(row->familyPopUp()->selectedTitle(), "DejaVu Sans");
    // Looked up after the family pick, because the face pop-up has been filled with DejaVu Sans's
    // styles only since then.
    const int bold = int(row->facePopUp()->titles().indexOf("Bold"));
    ASSERT_GE(bold, 0);
    emit row->facePopUp()->activated(bold);
    EXPECT_EQ(model->editingWatermark()->mark.font, "DejaVuSans-Bold");
    EXPECT_TRUE(row->note()->isHidden());

    // A face from elsewhere that is not installed.
    std::optional<WatermarkEditing> editing = model->editingWatermark();
    // A copy of the edit is changed and put back, so the row learns of the new face from the model
    // and not from its own pop-ups.
    editing->mark.font = QStringLiteral("Foo-Bold");
    model->setEditingWatermark(editing);
    EXPECT_FALSE(row->note()->isHidden());
    EXPECT_EQ(row->note()->text(), "Foo-Bold isn't installed · shown in the system font");
    EXPECT_EQ(row->note()->objectName(), "editor.watermark.fontMissing");

    // A second row over the same edit, whose text face is still the missing "Foo-Bold". The
    // initials keep their own face, so this row shows its default and no note.
    std::unique_ptr<QWidget> initialsWidget(EditorSlots::fontRow(*model, EditorSlots::FontTarget::initials, nullptr));
    auto* initials = qobject_cast<FontRow*>(initialsWidget.get());
    ASSERT_TRUE(initials);
    EXPECT_FALSE(initials->familyPopUp()->titles().contains("App font"));
    EXPECT_EQ(initials->familyPopUp()->selectedTitle(), "GFS Didot");
    EXPECT_EQ(initials->facePopUp()->selectedTitle(), "Bold");
    EXPECT_TRUE(initials->note()->isHidden());
}

}
