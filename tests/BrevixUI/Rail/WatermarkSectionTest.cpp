// The Watermark group over a real model, for the batch and for the picture in view: the setup
// button, the pop-up's title and rows, the actions on the saved watermark in use, and the
// picture's note with the batch's watermark.
#include "BrevixUI/AppModel/QueueItems.h"
#include "BrevixUI/AppModel/AppModelOwnSettings.h"
#include "BrevixUI/AppModel/AppModelWatermarks.h"
#include "BrevixUI/ContractProbe/ContractProbe.h"
#include "BrevixUI/Rail/RailOwnLines.h"
#include "BrevixUI/Rail/WatermarkSection.h"
#include "BrevixUI/WatermarkChooser/WatermarkActionsRow.h"
#include "BrevixUI/WatermarkChooser/WatermarkPopupButton.h"
#include "BrevixUI/WatermarkChooser/WatermarkSetupButton.h"

namespace {

// Changes nothing but the text of the starter mark, so two marks made here are equal exactly when
// their texts are. The tests rely on this to have a mark match a saved one or not.
Watermark sectionTextMark(const QString& text)
{
    Watermark mark = Watermark::starter(Watermark::Kind::text);
    mark.text = text;
    return mark;
}

// Fixed ids, so that a test can delete a saved watermark by id and each call below builds the same
// library.
const QUuid studioID = QUuid::fromString(QStringLiteral("{00000000-0000-0000-0000-00000000000a}"));
const QUuid proofID = QUuid::fromString(QStringLiteral("{00000000-0000-0000-0000-00000000000b}"));

// Builds the list afresh on each call. A mark taken from one call still matches the library made
// by another, because its content is the same. Studio is at index 0 and Proof at 1.
QList<SavedWatermark> studioAndProof()
{
    return {SavedWatermark(studioID, QStringLiteral("Studio"), sectionTextMark(QStringLiteral("© Studio")), QStringLiteral("1.0")),
            SavedWatermark(proofID, QStringLiteral("Proof"), sectionTextMark(QStringLiteral("PROOF")), QStringLiteral("1.0"))};
}

// Turns the menu rows into plain strings, with a star on the picked one, so one comparison checks
// order, separators and choice. The switch has no default, which lets the compiler warn when a new
// kind is not handled.
QStringList rowTexts(const QList<WatermarkMenuRow>& rows)
{
    QStringList out;
    for (const WatermarkMenuRow& row : rows) {
        switch (row.kind) {
        case WatermarkMenuRow::Kind::none:
            out.append(row.isPicked ? "None*" : "None");
            break;
        case WatermarkMenuRow::Kind::heading:
            out.append(row.text);
            break;
        case WatermarkMenuRow::Kind::mark:
            out.append(row.isPicked ? row.text + "*" : row.text);
            break;
        case WatermarkMenuRow::Kind::newMark:
            out.append("New watermark…");
            break;
        case WatermarkMenuRow::Kind::separator:
            out.append("---");
            break;
        }
    }
    return out;
}

}

class WatermarkSectionTest : public QueueFixture
{
protected:
    // Puts the mark straight into the batch's settings with no word of which saved watermark it
    // came from, so the section has to find the name by matching it against the library.
    std::unique_ptr<AppModel> modelWith(const QList<SavedWatermark>& library, const std::optional<Watermark>& mark,
                                        int pictures = 0)
    {
        CompressionSettings settings;
        settings.watermark = mark;
        QList<BatchItem> items;
        // Ids start at 1, which is the id the picture test puts in view.
        for (int i = 1; i <= pictures; ++i)
            items.append(QueueItems::item(i, QStringLiteral("photo-%1.jpg").arg(i)));
        return std::make_unique<AppModel>(items, settings, QList<CustomPreset>(), watchStore, library, false, services());
    }
};

TEST_F(WatermarkSectionTest, TheBatchPopUpNamesTheSavedWatermarkInUseAndActsOnIt)
{
    const auto model = modelWith(studioAndProof(), studioAndProof().at(1).mark);
    WatermarkSection section(*model, *defaults, WatermarkSectionScope::batch);
    EXPECT_TRUE(section.setupButton()->isHidden());
    EXPECT_EQ(section.popup()->title(), "Proof");
    EXPECT_EQ(ContractProbe::textOf(section.popup()), "Proof");
    // "Proof" carries the star although only its mark was handed over: the section found it in the
    // library.
    EXPECT_EQ(rowTexts(section.state().rows),
              (QStringList{"None", "---", "Your watermarks", "Studio", "Proof*", "---", "New watermark…"}));
    EXPECT_TRUE(section.actionsRow()->isEnabled());
    // Editing acts on the saved watermark in use, and the model then holds it as the one being
    // edited. It is set back to empty before the menu is used.
    section.actionsRow()->editButton()->click();
    ASSERT_TRUE(model->editingWatermark());
    EXPECT_FALSE(section.countLine());

    // "None" clears the batch's mark: the title follows, the actions go quiet.
    model->setEditingWatermark(std::nullopt);
    // The first action is "None", as the rows above show. syncNow() follows because this test
    // doesn't run the event loop that would otherwise bring the section up to date.
    section.popup()->menu()->actions().first()->trigger();
    section.syncNow();
    EXPECT_FALSE(model->settings().watermark);
    EXPECT_EQ(section.popup()->title(), "None");
    EXPECT_FALSE(section.actionsRow()->isEnabled());
}

TEST_F(WatermarkSectionTest, SetupButtonOnlyWithNothingToChooseAndCustomForAnUnsavedMark)
{
    struct Case
    {
        const char* what;
        QList<SavedWatermark> library;
        std::optional<Watermark> mark;
        bool setup;
        QString title;
    };
    // The setup button needs both an empty library and no mark. Either one alone brings the pop-up
    // and the actions row instead, with "Custom" as the title when no saved watermark matches the
    // mark.
    const Case cases[] = {
        {"empty library, no mark", {}, std::nullopt, true, "None"},
        {"empty library, a mark from a preset", {}, sectionTextMark("x"), false, "Custom"},
        {"a library, no mark", studioAndProof(), std::nullopt, false, "None"},
        {"a mark no saved one matches", studioAndProof(), sectionTextMark("elsewhere"), false, "Custom"},
    };
    for (const Case& c : cases) {
        const auto model = modelWith(c.library, c.mark);
        WatermarkSection section(*model, *defaults, WatermarkSectionScope::batch);
        EXPECT_EQ(!section.setupButton()->isHidden(), c.setup) << c.what;
        EXPECT_EQ(section.popup()->isHidden(), c.setup) << c.what;
        EXPECT_EQ(section.actionsRow()->isHidden(), c.setup) << c.what;
        EXPECT_EQ(section.state().title, c.title) << c.what;
        // The actions stay off in all four cases, since they work on a saved watermark and none is
        // in use.
        EXPECT_FALSE(section.actionsRow()->isEnabled()) << c.what;
    }
    // The last saved watermark deleted with no mark on: the setup button takes over.
    const auto model = modelWith({studioAndProof().first()}, std::nullopt);
    WatermarkSection section(*model, *defaults, WatermarkSectionScope::batch);
    // Deleting the only saved watermark leaves an empty library and no mark, which is the first
    // case above reached through a change and not at the start.
    model->watermarks().deleteWatermark(studioID);
    section.syncNow();
    EXPECT_FALSE(section.setupButton()->isHidden());
}

TEST_F(WatermarkSectionTest, APictureThatPicksNoneShowsTheBatchsWatermarkToGoBackTo)
{
    const auto model = modelWith(studioAndProof(), studioAndProof().at(0).mark, 2);
    model->setPreviewItemID(1);
    model->setRailScope(RailScope::picture);
    // Stops here if the model isn't in picture scope, as the choices below are meant for the
    // picture and not the batch.
    ASSERT_TRUE(model->ownSettings().isPictureScope());
    WatermarkSection section(*model, *defaults, WatermarkSectionScope::picture);
    // The picture has no choice of its own yet, so it shows the batch's "Studio", and there is no
    // note as nothing differs.
    EXPECT_EQ(section.popup()->title(), "Studio");
    EXPECT_FALSE(section.note());
    EXPECT_TRUE(ContractProbe::textOf(section.popup()).isEmpty()); // only the batch's pop-up is probed

    section.popup()->menu()->actions().first()->trigger(); // None
    section.syncNow();
    // "None" is stored as a choice of the picture's own. Leaving its watermark empty would mean
    // following the batch, and "Studio" would come back.
    EXPECT_EQ(model->ownSettings().focusedOwnSettings().watermark, PictureSettings::OwnWatermark::noMark());
    EXPECT_EQ(section.popup()->title(), "None");
    ASSERT_TRUE(section.note());
    EXPECT_EQ(section.state().batchLabel, "Studio");
    EXPECT_FALSE(model->settings().watermark == std::nullopt); // the batch keeps its mark

    // The note's button drops the picture's own choice instead of copying the batch's mark into
    // it, so the picture follows the batch again and the note goes away.
    section.note()->button()->click();
    section.syncNow();
    EXPECT_EQ(section.popup()->title(), "Studio");
    EXPECT_FALSE(section.note());

    // The batch counts the pictures with a watermark of their own.
    section.popup()->menu()->actions().first()->trigger();
    // A second section on the same model, made after the picture has picked "None" again. That
    // counts as a watermark of its own, so the line says 1 of the two pictures.
    WatermarkSection batch(*model, *defaults, WatermarkSectionScope::batch);
    ASSERT_TRUE(batch.countLine());
    EXPECT_EQ(batch.countLine()->line(), "· 1 picture has its own watermark");
}
