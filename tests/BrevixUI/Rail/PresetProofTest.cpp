// The Preset and Watermark groups, their popovers and the delete confirmation rendered at 2x into
// the build folder's "proofs", to be looked at, with the widths that matter measured.
#include "BrevixUI/AppModel/QueueItems.h"
#include "BrevixUI/AppModel/AppModelOwnSettings.h"
#include "BrevixUI/AppModel/AppModelWatermarks.h"
#include "BrevixUI/AppModel/AppModelPresets.h"
#include "BrevixUI/AppModel/AppModelSettings.h"
#include "BrevixUI/Rail/PresetSection.h"
#include "BrevixUI/Rail/RailContent.h"
#include "BrevixUI/Rail/WatermarkSection.h"
#include "BrevixUI/RailControls/CustomPresetPills.h"
#include "BrevixUI/SettingsRail/RailPopUpButton.h"

#include "BrevixUI/Look/DialogLook.h"
#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/Rail/PresetNamingForm.h"
#include "BrevixUI/Rail/ReplacementPresetPicker.h"
#include "BrevixUI/RailControls/RailField.h"
#include "DesignKit/Controls/Button.h"

#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "../SettingsRail/RailProof.h"

using namespace DesignKitProof;

namespace {

// Renders the Preset and Watermark groups, the two popovers and the delete confirmation to PNG
// files, and measures the sizes that a picture alone would not prove. sample() builds a model
// already in the state worth looking at: a user preset applied and then edited, and a saved
// watermark picked. Each widget goes through renderInto(), which themes it, renders it, writes the
// file and returns the same image for measuring. Images are twice the asked size, so a width of
// 300 comes back as 600.
void write(const QString& name, const QByteArray& png)
{
    QDir().mkpath(TESSARY_PROOF_FOLDER);
    QFile file(QDir(TESSARY_PROOF_FOLDER).filePath(name + ".png"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(png);
}

QImage renderInto(QWidget& widget, bool dark, const QString& name, double width, double height)
{
    DesignEnvironment::setDesignKitTheme(&widget, RailProof::appTheme());
    // Style and fonts are settled before the render, so the widget is drawn with the theme set
    // just above.
    widget.ensurePolished();
    const std::optional<QByteArray> png = Snapshotter::render(widget, dark, width, height);
    // A failed render writes no file and gives a null image, whose width is 0, so callers that
    // compare the width fail there.
    if (!png)
        return {};
    write(name, *png);
    return QImage::fromData(*png, "PNG");
}

Watermark textMark(const QString& text)
{
    // The starter supplies everything but the words, so the sample marks differ in their text
    // alone.
    Watermark mark = Watermark::starter(Watermark::Kind::text);
    mark.text = text;
    return mark;
}

}

class PresetProofTest : public QueueFixture
{
protected:
    std::unique_ptr<AppModel> sample()
    {
        // The second name is far too long for a pill beside another one, so the render shows how
        // the row wraps and the name elides.
        const QList<CustomPreset> presets{
            {QStringLiteral("P"), QStringLiteral("Portfolio JPEG"), CompressionSettings(), QStringLiteral("1.0")},
            {QStringLiteral("C"), QStringLiteral("Client proofs with a very long name that elides"), CompressionSettings(),
             QStringLiteral("1.0")}};
        // The ids are new on each run, so code that needs one reads it from this list.
        const QList<SavedWatermark> library{
            SavedWatermark(QUuid::createUuid(), QStringLiteral("Studio"), textMark(QStringLiteral("© Studio")), "1.0"),
            SavedWatermark(QUuid::createUuid(), QStringLiteral("Proof"), textMark(QStringLiteral("PROOF")), "1.0")};
        CompressionSettings settings;
        settings.watermark = library.at(1).mark;
        auto model = std::make_unique<AppModel>(QList<BatchItem>{QueueItems::item(1, "harbour.jpg")}, settings, presets,
                                                watchStore, library, false, services());
        // Applied before the edit below: the other way round, the preset would overwrite the
        // changed quality and there would be nothing to update.
        model->presets().applyCustomPreset(presets.first());
        model->settingsEditing().setQuality(0.42); // edited away from it: Update shows
        model->watermarks().pickWatermark(library.at(1).id);
        return model;
    }
};

TEST_F(PresetProofTest, TheRailWithPresetsAndAWatermark)
{
    const auto model = sample();
    for (bool dark : {false, true}) {
        // Built anew for each theme, so the second render does not start from a rail already laid
        // out and painted in the first.
        RailContent rail(*model, *defaults, false, std::nullopt);
        // The wrapping pills take their height once the column has given them their width.
        rail.resize(300, 900);
        // One layout pass can ask for another: the column sets the width, the pills answer with a
        // height, and the column then has to move what lies below. Only layout requests are
        // delivered here, not other waiting events.
        for (int pass = 0; pass < 3; ++pass)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const QImage image = renderInto(rail, dark, QStringLiteral("rail-presets-%1").arg(dark ? "dark" : "light"), 300, 900);
        EXPECT_EQ(image.width(), 600);
        auto* section = rail.findChild<PresetSection*>();
        ASSERT_TRUE(section);
        // Shows because sample() changed the quality after applying the preset.
        EXPECT_TRUE(section->updateButton()->isVisibleTo(&rail));
        // The rail is 300 wide with a margin of 20 on each side, which leaves 260 for the menu.
        EXPECT_EQ(section->menuButton()->width(), 300 - 2 * 20);
        // Both pills are there, the long name on a row of its own.
        EXPECT_GE(section->pills()->height(), section->pills()->heightForWidth(section->pills()->width()));
    }
}

TEST_F(PresetProofTest, ThePopoversAndTheConfirmation)
{
    const auto model = sample();
    PresetSection section(*model, *defaults, {});
    section.openNaming();
    section.savePreset(); // empty: the problem line shows
    PresetNamingForm* naming = section.namingForm();
    // The form is only hidden, so the same object, with its problem line, can still be rendered.
    // Its height is read after the failed save because that line is part of it.
    naming->hide();
    const QImage form = renderInto(*naming, false, QStringLiteral("preset-naming"), naming->width(), naming->sizeHint().height());
    // 472 pixels at 2x is a form 236 wide.
    EXPECT_EQ(form.width(), 472);

    ReplacementPresetPicker picker(*model, model->presets().customPresets().first(), [] {}, *defaults);
    const QImage replacement =
        renderInto(picker, false, QStringLiteral("preset-replacement"), picker.width(), picker.sizeHint().height());
    EXPECT_EQ(replacement.width(), 600);

    // Two watch folders give the longer choice: delete and keep, delete and switch, or cancel.
    // With none there would be only two buttons.
    const std::unique_ptr<QMessageBox> box = PresetDeletionDialog::makeBox(
            PresetSectionPlan::deleteConfirmation(model->presets().customPresets().first(), 2), nullptr);
    // The box is never shown, so it has to take its size from its contents before the width is
    // measured.
    box->adjustSize();
    EXPECT_EQ(box->buttons().size(), 3);
    // The title is the box's own text, never cut by the frame: the window bears the
    // application's name and the box is wide enough for it.
    EXPECT_EQ(box->windowTitle(), "");
    EXPECT_EQ(box->text(), PresetSectionPlan::deleteConfirmation(model->presets().customPresets().first(), 2).title);
    EXPECT_GE(box->width(), DialogLook::widthForTitle(*box));
    renderInto(*box, false, QStringLiteral("preset-delete"), box->sizeHint().width(), box->sizeHint().height());
}

// At twice the text size the popovers' buttons grow with their words, and each popover with
// them: its field or menu as wide as its row of buttons at least, nothing sticking out.
TEST_F(PresetProofTest, ThePopoversAtTwiceTheTextSize)
{
    const auto model = sample();
    const auto measure = [this, &model](double percent, const QString& suffix) {
        // Stored before the section and the picker are built, so both are made at this scale.
        defaults->setDouble(TextScale::key, percent);
        PresetSection section(*model, *defaults, {});
        section.openNaming();
        section.savePreset(); // empty: the problem line shows
        PresetNamingForm* naming = section.namingForm();
        naming->hide();
        renderInto(*naming, false, QStringLiteral("preset-naming") + suffix, naming->width(), naming->sizeHint().height());
        ReplacementPresetPicker picker(*model, model->presets().customPresets().first(), [] {}, *defaults);
        renderInto(picker, false, QStringLiteral("preset-replacement") + suffix, picker.width(), picker.sizeHint().height());
        // Holds plain copies, because the section with its form and the picker are gone once the
        // lambda returns, while both sets of measures are compared afterwards.
        struct Measures
        {
            QSize save, cancel, switchAndDelete;
            int namingWidth, fieldWidth, pickerWidth, menuWidth;
            bool inside;
        } m{naming->saveButton()->geometry().size(), naming->cancelButton()->geometry().size(),
            picker.switchButton()->geometry().size(), naming->width(),
            naming->field()->width(), picker.width(), picker.menuButton()->width(), true};
        // Direct children only: their geometry is in the popover's own coordinates, whereas that
        // of deeper children is relative to some other parent.
        for (QWidget* popover : {static_cast<QWidget*>(naming), static_cast<QWidget*>(&picker)})
            for (QWidget* child : popover->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
                m.inside = m.inside && QRect(QPoint(), popover->size()).contains(child->geometry());
        EXPECT_EQ(naming->saveButton()->geometry().right(), naming->field()->geometry().right()) << "Save ends where the field does";
        return m;
    };
    const auto at100 = measure(100, QString());
    const auto at200 = measure(200, QStringLiteral("-200"));
    defaults->remove(TextScale::key);
    // The bound is one and a half times, less than the doubled text, so parts of a button that do
    // not grow with the words are allowed for. The division is in whole numbers: a height of 25
    // would ask for at least 37.
    EXPECT_GE(at200.save.height(), at100.save.height() * 3 / 2);
    EXPECT_GE(at200.cancel.width(), at100.cancel.width() * 3 / 2);
    EXPECT_GE(at200.switchAndDelete.width(), at100.switchAndDelete.width() * 3 / 2);
    // At 100 percent both popovers keep their fixed widths; only the larger text may push them
    // wider, as the checks below expect.
    EXPECT_EQ(at100.namingWidth, PresetNamingForm::formWidth);
    EXPECT_EQ(at100.pickerWidth, ReplacementPresetPicker::pickerWidth);
    EXPECT_GE(at200.namingWidth, PresetNamingForm::formWidth + 120);
    EXPECT_GE(at200.fieldWidth, at200.cancel.width() + at200.save.width());
    EXPECT_GE(at200.menuWidth, at200.switchAndDelete.width());
    EXPECT_TRUE(at100.inside && at200.inside);
}

TEST_F(PresetProofTest, TheWatermarkChooserInBothScopes)
{
    const auto model = sample();
    model->setPreviewItemID(1);
    model->setRailScope(RailScope::picture);
    // Gives the picture a choice of its own, while the batch keeps the mark picked in sample(), so
    // the two scopes have different states to draw.
    model->ownSettings().pickOwnWatermark(std::nullopt);
    for (WatermarkSectionScope scope : {WatermarkSectionScope::batch, WatermarkSectionScope::picture}) {
        QWidget host;
        auto* layout = new QVBoxLayout(&host);
        layout->setContentsMargins(20, 16, 20, 16);
        // The layout hands the section to the host, which deletes it at the end of each round.
        layout->addWidget(new WatermarkSection(*model, *defaults, scope));
        layout->addStretch(1);
        const QString name = scope == WatermarkSectionScope::batch ? "watermark-batch" : "watermark-picture";
        EXPECT_EQ(renderInto(host, false, name, 300, 130).width(), 600);
    }
    // No pictures, presets or saved watermarks: the group as it looks before anything is set up,
    // drawn lower than the chooser above.
    const auto empty = std::make_unique<AppModel>(QList<BatchItem>(), CompressionSettings(), QList<CustomPreset>(),
                                                  watchStore, QList<SavedWatermark>(), false, services());
    QWidget host;
    auto* layout = new QVBoxLayout(&host);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->addWidget(new WatermarkSection(*empty, *defaults, WatermarkSectionScope::batch));
    layout->addStretch(1);
    renderInto(host, true, "watermark-setup-dark", 300, 70);
}
