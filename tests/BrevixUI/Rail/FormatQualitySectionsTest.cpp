// The Format and Quality groups over a real model: what they show for the batch, an extra output
// and one picture, what a press, a drag, a switch or a typed size writes and which undo steps it
// files, and that bringing the size field in line with a target writes nothing.
#include "BrevixUI/AppModel/QueueItems.h"
#include "BrevixUI/AppModel/AppModelOwnSettings.h"
#include "BrevixUI/AppModel/AppModelPresets.h"
#include "BrevixUI/AppModel/AppModelUndo.h"
#include "BrevixUI/AppModel/AppModelSettings.h"
#include "BrevixUI/AppModel/AppModelOutputRows.h"
#include "BrevixUI/Rail/EffortSection.h"
#include "BrevixUI/Rail/FormatQualityPlan.h"
#include "BrevixUI/Rail/FormatSection.h"
#include "BrevixUI/Rail/QualitySection.h"
#include "BrevixUI/Rail/RailContent.h"
#include "BrevixUI/Rail/RailOwnLines.h"
#include "BrevixUI/Rail/TargetSizeRow.h"
#include "BrevixUI/RailControls/RailControlRow.h"
#include "BrevixUI/RailControls/RailField.h"
#include "BrevixUI/RailControls/RailGroup.h"
#include "BrevixUI/RailControls/RailSlider.h"
#include "BrevixUI/SettingsRail/RailHint.h"
#include "BrevixUI/SettingsRail/RailTextLine.h"
#include "BrevixUI/SettingsRail/RailValue.h"
#include "BrevixUI/SettingsRail/SettingsSwitch.h"
#include "BrevixCore/Presets/Preset.h"
#include "BrevixUI/ContractProbe/ContractProbe.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "Platform/Undo/UndoManager.h"
#include "support/widgets/NoSilentControl.h"

#include <QApplication>
#include <QComboBox>
#include <QLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <tuple>

namespace {

using Field = PictureSettings::Field;

// Ids start at 1, so the picture openPicture() takes by default, 2, needs a batch of at least two.
QList<BatchItem> batchOf(int count)
{
    QList<BatchItem> items;
    for (int i = 1; i <= count; ++i)
        items.append(QueueItems::item(i, QStringLiteral("photo-%1.jpg").arg(i)));
    return items;
}

// The id serves as the name too and, behind a dash, as the ending: "web" writes "-web" files.
OutputSpec output(const QString& id, OutputFormat format, double quality, bool enabled = true)
{
    OutputSpec row;
    row.id = id;
    row.name = id;
    row.suffix = QStringLiteral("-") + id;
    row.format = format;
    row.quality = quality;
    row.isOn = enabled;
    return row;
}

// The cast is not checked, so it holds only as long as the note's batch text is a RailTextLine.
QString noteText(const RailOwnNote* note)
{
    return static_cast<RailTextLine*>(note->batchText())->text();
}

// Handled before this returns. The buttons in held are those down after the event, so a release
// passes none, while the left button stays the cause.
void send(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButtons held)
{
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Types into the field as a user would: everything selected, then the keys.
void retype(RailField* field, const QString& text)
{
    // Each key is an edit of its own, so typing "12" passes through "1". An empty text has no keys
    // to send and takes a Backspace to clear the selection.
    field->editor()->selectAll();
    if (text.isEmpty())
        QTest::keyClick(field->editor(), Qt::Key_Backspace);
    else
        QTest::keyClicks(field->editor(), text);
}

// Pastes over the whole text: one edit, as the user's paste is.
void paste(RailField* field, const QString& text)
{
    // insert() replaces the selection in one go, so the section does not see the shorter texts
    // that typing would pass through.
    field->editor()->selectAll();
    if (text.isEmpty())
        field->editor()->del();
    else
        field->editor()->insert(text);
}

// Picks a unit from the menu as the user does (activated, not a programmatic index).
void pickUnit(QComboBox* menu, TargetUnit unit)
{
    const int index = unit == TargetUnit::kilobytes ? 1 : 0;
    // Setting the index from code does not emit activated(), which Qt keeps for a user's choice,
    // so it is emitted by hand. Megabytes stand at 0 and kilobytes at 1.
    menu->setCurrentIndex(index);
    emit menu->activated(index);
}

template <typename Section>
void layOut(Section& section, int width = 260)
{
    // Positions and widths mean something only after the section has a size and its layout has
    // run, so tests that measure or use the mouse call this first.
    section.resize(width, section.sizeHint().height());
    section.show();
    section.layout()->activate();
    QCoreApplication::processEvents();
}

}

class FormatQualitySections : public QueueFixture
{
protected:
    std::unique_ptr<AppModel> model;
    QWidget rail; // keeps the size field's text and unit, as the rail does

    // Replaces the model of an earlier call. A section works on the model it was given, so it has
    // to be gone by then; the loops below build theirs inside the body for that reason.
    void makeModel(const CompressionSettings& settings = {}, int pictures = 3)
    {
        model = std::make_unique<AppModel>(batchOf(pictures), settings, QList<CustomPreset>(), watchStore,
                                           QList<SavedWatermark>(), false, services());
    }

    RailTargetField& field() { return RailTargetField::of(&rail); }

    // Own values go to the picture in focus, so this comes before calls to ownSettings(). A new
    // model needs it again.
    void openPicture(int id = 2)
    {
        model->setPreviewItemID(id);
        model->setRailScope(RailScope::picture);
    }

    // Closes the group of the current turn first, so that edits just made are counted. This also
    // parts them from later ones: edits before and after a call here are separate steps.
    int undoSteps()
    {
        model->undoing().undoManager()->closeTurnGroup();
        return model->undoing().undoManager()->undoCount();
    }

    // A new section at each call, but over the one field state kept with the rail, so text left by
    // one section is found by the next.
    std::unique_ptr<QualitySection> quality(RailScope scope = RailScope::batch)
    {
        return std::make_unique<QualitySection>(*model, *defaults, scope, field());
    }
};

TEST_F(FormatQualitySections, TheBatchChoiceEditsTheEditedOutputWithOneFormatStep)
{
    makeModel();
    FormatSection section(*model, *defaults, RailScope::batch);
    EXPECT_EQ(section.choice()->words(), QStringList({"JPEG", "PNG", "WebP", "AVIF", "HEIC", "JXL"}));
    EXPECT_EQ(section.choice()->track(), "controlRest");
    EXPECT_EQ(section.choice()->selectedIndex(), 0);
    EXPECT_EQ(section.ownNote(), nullptr);

    // Choosing what is already chosen files no undo step, so undo has no step that changes
    // nothing.
    section.choice()->pressChoice(0); // the format already shown
    EXPECT_EQ(undoSteps(), 0);
    section.choice()->pressChoice(1);
    EXPECT_EQ(model->settings().format, OutputFormat::png);
    EXPECT_EQ(undoSteps(), 1);
    EXPECT_EQ(model->undoing().undoManager()->undoActionName(), "Format");
    section.syncNow();
    EXPECT_EQ(section.choice()->selectedIndex(), 1);

    // With extra outputs and no valid selection, the first ticked output is the one edited.
    CompressionSettings withOutputs = model->settings();
    // The first output is off, so "web" at index 1 is the first that is on. The id selected below
    // matches none of the three, which leaves "web" as the one edited.
    withOutputs.outputs = {output("full", OutputFormat::webp, 0.9, false), output("web", OutputFormat::heic, 0.75),
                           output("thumb", OutputFormat::webp, 0.7)};
    model->applySettings(withOutputs);
    model->outputRows().setSelectedOutputID(QStringLiteral("gone"));
    section.syncNow();
    // HEIC stands at index 4, and it is the format of "web", not of the batch.
    EXPECT_EQ(section.choice()->selectedIndex(), 4);
    section.choice()->pressChoice(3);
    // The press changes this one format. The other outputs and the batch's own PNG stay as they
    // were.
    EXPECT_EQ(model->settings().outputs[1].format, OutputFormat::avif);
    EXPECT_EQ(model->settings().outputs[0].format, OutputFormat::webp);
    EXPECT_EQ(model->settings().outputs[2].format, OutputFormat::webp);
    EXPECT_EQ(model->settings().format, OutputFormat::png);
}

TEST_F(FormatQualitySections, APictureTakesTheChoiceAsItsOwnAndOffersTheBatchFormatBack)
{
    makeModel();
    openPicture();
    // An own quality alone must not bring up the format's note. It is also there to survive when
    // the own format is given up below.
    model->ownSettings().setOwnQuality(0.8);
    FormatSection section(*model, *defaults, RailScope::picture);
    EXPECT_EQ(section.ownNote(), nullptr);

    // A value equal to the batch's still becomes the picture's own, so a later change of the
    // batch's format would not reach this picture.
    section.choice()->pressChoice(0); // JPEG, which it already shows from the batch
    EXPECT_EQ(model->ownSettings().focusedOwnSettings().format, OutputFormat::jpeg);
    section.syncNow();
    ASSERT_NE(section.ownNote(), nullptr);
    EXPECT_EQ(noteText(section.ownNote()), "Batch JPEG");

    // The note names the batch's format, not the one the picture shows.
    section.choice()->pressChoice(5);
    section.syncNow();
    EXPECT_EQ(section.choice()->selectedIndex(), 5);
    EXPECT_EQ(noteText(section.ownNote()), "Batch JPEG");

    section.ownNote()->button()->click();
    // Going back removes the own value instead of storing JPEG, so the picture follows the batch
    // again. The own quality is not touched.
    EXPECT_FALSE(model->ownSettings().focusedOwnSettings().format);
    EXPECT_EQ(model->ownSettings().focusedOwnSettings().quality, 0.8);
    section.syncNow();
    EXPECT_EQ(section.ownNote(), nullptr);
    EXPECT_EQ(section.choice()->selectedIndex(), 0);
}

TEST_F(FormatQualitySections, TheQualityShowsItsNumberAndWordAndSpeaksBoth)
{
    struct Case
    {
        OutputFormat format;
        double quality;
        const char* number;
        const char* word;
    };
    const Case cases[] = {{OutputFormat::jpeg, 0.6, "60", "Medium"},
                          {OutputFormat::jxl, 1.0, "100", "Lossless"},
                          {OutputFormat::jpeg, 1.0, "100", "Best"}};
    for (const Case& c : cases) {
        CompressionSettings settings;
        settings.format = c.format;
        settings.quality = c.quality;
        makeModel(settings);
        const auto section = quality();
        // The number and the word are shown apart and spoken together, so 0.6 in JPEG shows "60"
        // and "Medium" and speaks "60, Medium".
        EXPECT_EQ(section->value()->text(), c.number);
        EXPECT_EQ(section->value()->note(), QString::fromLatin1(c.word));
        EXPECT_EQ(section->slider()->spokenValue(), QStringLiteral("%1, %2").arg(c.number, c.word));
        // The range starts at 0.1, not at 0, so positions along the slider have to be worked out
        // over a span of 0.9.
        EXPECT_DOUBLE_EQ(section->slider()->lower(), 0.1);
        EXPECT_DOUBLE_EQ(section->slider()->upper(), 1.0);
        EXPECT_EQ(section->slider()->step(), 0.01); // whole points, as the number shows
    }
}

TEST_F(FormatQualitySections, ADragIsOneQualityStepAndTheDoubleClickHomeItsOwn)
{
    makeModel();
    const auto section = quality();
    layOut(*section);
    RailSlider* slider = section->slider();
    const int y = slider->height() / 2;
    // Where a value lies on the slider: 0.6 is 0.5 above the low end of a 0.9 span, so five ninths
    // of the way along. Pixels are whole, which is why the checks below allow 0.02.
    const auto at = [slider](double value) { return int(slider->width() * (value - 0.1) / 0.9); };

    // The press starts an adjustment and the release ends it. The two moves in between change the
    // quality without steps of their own, so the drag leaves one.
    send(slider, QEvent::MouseButtonPress, QPoint(at(0.6), y), Qt::LeftButton);
    EXPECT_TRUE(model->settingsEditing().isAdjusting());
    send(slider, QEvent::MouseMove, QPoint(at(0.7), y), Qt::LeftButton);
    send(slider, QEvent::MouseMove, QPoint(at(0.8), y), Qt::LeftButton);
    send(slider, QEvent::MouseButtonRelease, QPoint(at(0.8), y), Qt::NoButton);
    EXPECT_FALSE(model->settingsEditing().isAdjusting());
    EXPECT_NEAR(model->settings().quality, 0.8, 0.02);
    EXPECT_EQ(undoSteps(), 1);
    EXPECT_EQ(model->undoing().undoManager()->undoActionName(), "Quality");
    section->syncNow();
    EXPECT_EQ(section->value()->text(), FormatQualityPlan::percentText(model->settings().quality));

    // Home is the quality of the last applied preset (here the one the model started with).
    slider->goHome();
    EXPECT_DOUBLE_EQ(model->settings().quality, 0.6);
    // Home is a step apart from the drag. The first undo goes back to where the drag ended, near
    // 0.8, and the second to the 0.6 from before it.
    EXPECT_EQ(undoSteps(), 2);
    ASSERT_TRUE(model->undoing().undoManager()->undo());
    EXPECT_NEAR(model->settings().quality, 0.8, 0.02);
    ASSERT_TRUE(model->undoing().undoManager()->undo());
    EXPECT_DOUBLE_EQ(model->settings().quality, 0.6);
}

// The comparisons are exact on purpose. Adding 0.01 and taking it away again can leave an error in
// the last digits of a double, and the preset's or file's quality would then not come back as it
// was.
TEST_F(FormatQualitySections, KeysStepWholePointsAndComeBackToTheVeryQualityInBothScopes)
{
    for (RailScope scope : {RailScope::batch, RailScope::picture}) {
        SCOPED_TRACE(scope == RailScope::batch ? "batch" : "picture");
        CompressionSettings settings;
        settings.quality = 0.75;
        makeModel(settings);
        if (scope == RailScope::picture)
            openPicture();
        const auto section = quality(scope);
        // Where the picture has no own quality this gives -1, which equals no expected value, so a
        // key that wrote nothing fails the check.
        const auto stored = [&] {
            return scope == RailScope::batch ? model->settings().quality
                                             : model->ownSettings().focusedOwnSettings().quality.value_or(-1);
        };
        // An arrow key moves one point and a page key ten: from 0.75 to 0.76, 0.85 or 0.65, then
        // back with the opposite key.
        for (auto [there, back, between] : {std::tuple(Qt::Key_Right, Qt::Key_Left, 0.76),
                                            std::tuple(Qt::Key_PageUp, Qt::Key_PageDown, 0.85),
                                            std::tuple(Qt::Key_PageDown, Qt::Key_PageUp, 0.65)}) {
            QTest::keyClick(section->slider(), there);
            EXPECT_EQ(stored(), between);
            section->syncNow();
            EXPECT_EQ(section->value()->text(), FormatQualityPlan::percentText(between));
            QTest::keyClick(section->slider(), back);
            EXPECT_EQ(stored(), 0.75) << "back from " << between;
        }
        // Left on, the adjustment would run on with no release to end it.
        EXPECT_FALSE(model->settingsEditing().isAdjusting()); // keys are no drag
    }
}

TEST_F(FormatQualitySections, AQualityOffTheGridIsKeptUntilMovedAndADragStoresWholePoints)
{
    CompressionSettings settings;
    settings.quality = 0.7512; // from an older file
    makeModel(settings);
    const auto section = quality();
    layOut(*section);
    section->syncNow();
    // Building, laying out and syncing the section write nothing, although the readout can show no
    // more than 75 for 75.12.
    EXPECT_EQ(model->settings().quality, 0.7512);
    EXPECT_EQ(section->value()->text(), "75");

    RailSlider* slider = section->slider();
    const int y = slider->height() / 2;
    // Three places along the slider, picked without regard to whole points. Wherever the press
    // lands, the stored quality has to equal itself rounded to hundredths, such as 0.43 and not
    // 0.4327.
    for (int x : {slider->width() / 3, slider->width() / 2 + 3, slider->width() - 20}) {
        send(slider, QEvent::MouseButtonPress, QPoint(x, y), Qt::LeftButton);
        send(slider, QEvent::MouseButtonRelease, QPoint(x, y), Qt::NoButton);
        const double q = model->settings().quality;
        EXPECT_EQ(q, std::round(q * 100) / 100) << q << " is between the numbers the readout shows";
    }
    // Home is the file's quality as it was, not the nearest whole point.
    slider->goHome();
    // Home does not go through the rounding of a drag, so 0.7512 comes back in full.
    EXPECT_EQ(model->settings().quality, 0.7512);
    QTest::keyClick(slider, Qt::Key_Left);
    EXPECT_EQ(model->settings().quality, 0.74); // the shown 75, one point down
}

TEST_F(FormatQualitySections, HomeIsTheSelectedOutputsBaselineQuality)
{
    CompressionSettings settings;
    settings.outputs = {output("full", OutputFormat::jpeg, 0.9), output("web", OutputFormat::jpeg, 0.75)};
    makeModel(settings);
    model->outputRows().setSelectedOutputID(QStringLiteral("web"));
    // Goes to the selected output "web" and leaves its baseline alone: home stays at the 0.75 the
    // model started with, neither the new 0.5 nor the 0.9 of the first output.
    model->settingsEditing().setQuality(0.5);
    const auto section = quality();
    EXPECT_EQ(section->slider()->resetsTo(), 0.75);
    EXPECT_EQ(section->value()->text(), "50");
}

TEST_F(FormatQualitySections, TurningFitUnderASizeOnReadsTheFieldElseAMegabyte)
{
    struct Case
    {
        QString text;
        TargetUnit unit;
        qint64 bytes;
    };
    // A comma works as the decimal sign, and units count in thousands: 1,5 MB is 1,500,000 bytes
    // and 500 KB is 500,000. Text that gives no size above 0 falls back to 1,000,000 bytes,
    // whatever the unit, so an empty field in KB does too.
    const Case cases[] = {{"1", TargetUnit::megabytes, 1000000},
                          {"1,5", TargetUnit::megabytes, 1500000},
                          {"500", TargetUnit::kilobytes, 500000},
                          {"8.2", TargetUnit::megabytes, 8200000},
                          {"abc", TargetUnit::megabytes, 1000000},
                          {"", TargetUnit::kilobytes, 1000000},
                          {"0", TargetUnit::megabytes, 1000000}};
    for (const Case& c : cases) {
        makeModel();
        // Set before the click, because turning the switch on reads the size from this state.
        field().setState({c.unit, c.text});
        const auto section = quality();
        EXPECT_EQ(section->targetRow(), nullptr);
        section->fitSwitch()->click();
        EXPECT_EQ(model->settings().targetBytes, c.bytes) << c.text.toStdString();
        // For the batch, turning the limit on files no undo step; a picture's own target does file
        // one.
        EXPECT_EQ(undoSteps(), 0);
        section->syncNow();
        ASSERT_NE(section->targetRow(), nullptr);

        // Off writes 0 and hides the row; the text and unit stay for next time.
        const TargetFieldState shown = field().state();
        EXPECT_EQ(shown.bytes(), c.bytes);
        section->fitSwitch()->click();
        EXPECT_EQ(model->settings().targetBytes, 0);
        section->syncNow();
        EXPECT_EQ(section->targetRow(), nullptr);
        // The state lives with the rail and not with the row, so removing the row loses neither
        // the text nor the unit.
        EXPECT_EQ(field().state(), shown);
    }
}

TEST_F(FormatQualitySections, TypingAndTheUnitWriteTheTargetAndBadTextWritesNothing)
{
    CompressionSettings settings;
    settings.targetBytes = 3000000;
    makeModel(settings);
    const auto section = quality();
    TargetSizeRow* row = section->targetRow();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->field()->fixedWidth(), 70);
    EXPECT_EQ(row->field()->editor()->text(), "3");
    EXPECT_EQ(row->field()->editor()->placeholderText(), "1");

    retype(row->field(), "2");
    EXPECT_EQ(model->settings().targetBytes, 2000000);
    // A new unit keeps the text and reads it again: "2" goes from 2,000,000 bytes to 2,000.
    pickUnit(row->unitMenu(), TargetUnit::kilobytes);
    EXPECT_EQ(model->settings().targetBytes, 2000);
    EXPECT_EQ(undoSteps(), 0);

    // Read in KB, as picked above. 400 sevens are more than a double can hold, and 0.0001 KB is a
    // tenth of a byte, less than the smallest target. Spaces, hex, an unfinished exponent and
    // grouped thousands are not read as numbers here.
    const QString bad[] = {"0",    "-3",   " 2", "2 ", "0x1F", "inf", "nan", QString(400, QLatin1Char('7')),
                           "0.0001", "1e", "",   "1,000,000"};
    for (const QString& text : bad) {
        // Pasted and not typed: "1e" typed key by key would pass through "1" and write 1,000 bytes
        // before the bad text was complete.
        paste(row->field(), text);
        section->syncNow();
        // The target stays at the last good size, and the sync just before must not use it to
        // overwrite the text, though the two now disagree.
        EXPECT_EQ(model->settings().targetBytes, 2000) << text.left(12).toStdString();
        EXPECT_EQ(row->field()->editor()->text(), text) << "the text stays as typed";
        EXPECT_EQ(field().state().text, text);
    }
    // An exponent is allowed: 1e3 KB is 1,000,000 bytes. The field does not respell it as "1000"
    // or as 1 MB.
    paste(row->field(), "1e3");
    EXPECT_EQ(model->settings().targetBytes, 1000000);
    EXPECT_EQ(row->field()->editor()->text(), "1e3");

    // Typed key by key, a number passes through shorter numbers; the field keeps every keystroke.
    retype(row->field(), "12");
    EXPECT_EQ(model->settings().targetBytes, 12000);
    EXPECT_EQ(row->field()->editor()->text(), "12");
}

TEST_F(FormatQualitySections, ATargetSetElsewhereShowsInTheFieldWithoutBeingWrittenBack)
{
    makeModel();
    const auto section = quality();

    // Six digits cannot say 1,234,567 exactly; the target stays what it was set to.
    CompressionSettings settings = model->settings();
    settings.targetBytes = 1234567;
    model->applySettings(settings);
    // Made after the target was applied, so it counts just the changes that come from syncing the
    // section.
    QSignalSpy settingsChanged(model.get(), &AppModel::settingsChanged);
    section->syncNow();
    // Six digits make this 1.23457 MB. Written back it would be 1,234,570 bytes, 3 more than the
    // target.
    EXPECT_EQ(field().state(), (TargetFieldState{TargetUnit::megabytes, "1.23457"}));
    EXPECT_EQ(section->targetRow()->field()->editor()->text(), "1.23457");
    // Lets queued work run first, so a write put off until later would show in the two checks
    // below.
    QCoreApplication::processEvents();
    EXPECT_EQ(model->settings().targetBytes, 1234567);
    EXPECT_EQ(settingsChanged.count(), 0);

    // A field that already says the target in the user's spelling is left alone.
    field().setState({TargetUnit::kilobytes, "1500"});
    settings.targetBytes = 1500000;
    model->applySettings(settings);
    section->syncNow();
    EXPECT_EQ(field().state(), (TargetFieldState{TargetUnit::kilobytes, "1500"}));
    EXPECT_EQ(section->targetRow()->unitMenu()->currentText(), "KB");

    // A preset's target shows, and the menu keeps the preset.
    model->presets().applyPreset(*Preset::withID(QStringLiteral("mls")));
    section->syncNow();
    QCoreApplication::processEvents();
    // The field still said 1500 KB, which is not the preset's 2,000,000 bytes, so this time both
    // the text and the unit are replaced.
    EXPECT_EQ(field().state(), (TargetFieldState{TargetUnit::megabytes, "2"}));
    EXPECT_EQ(section->targetRow()->unitMenu()->currentText(), "MB");
    EXPECT_EQ(model->presets().selectedPresetID(), QStringLiteral("mls"));
    EXPECT_EQ(model->settings().targetBytes, 2000000);
}

TEST_F(FormatQualitySections, OpeningAPictureShowsItsTargetWithoutGivingItOne)
{
    CompressionSettings settings;
    settings.targetBytes = 2000000;
    makeModel(settings);
    openPicture();
    const auto section = quality(RailScope::picture);
    EXPECT_EQ(field().state().text, "2");
    // The field was filled in from the batch's target. Had that counted as typing, opening a
    // picture would have cut it off from later changes of the batch.
    EXPECT_TRUE(model->ownSettings().focusedOwnSettings().isEmpty());
    EXPECT_EQ(undoSteps(), 0);
    EXPECT_FALSE(static_cast<RailControlRow*>(section->fitRow())->name()->isMarked());

    // The user's own typing does make it the picture's.
    retype(section->targetRow()->field(), "1,5");
    // The keys pass through "1" and "1," on the way to 1,500,000 bytes, yet file one step
    // together. The target goes to the picture, and the batch keeps its 2,000,000.
    EXPECT_EQ(model->ownSettings().focusedOwnSettings().targetBytes, 1500000);
    EXPECT_EQ(model->settings().targetBytes, 2000000);
    EXPECT_EQ(undoSteps(), 1);
    EXPECT_EQ(model->undoing().undoManager()->undoActionName(), "Own Settings");
}

TEST_F(FormatQualitySections, TheWarningCountsFilesOverTheBatchsOwnTarget)
{
    CompressionSettings settings;
    settings.targetBytes = 1000;
    makeModel(settings);
    // The original is 5000 bytes throughout; the bytes given here are those of the result, which
    // the warning compares with the target.
    const auto ready = [](int id, qint64 bytes) {
        return QueueItems::item(id, QStringLiteral("p%1.jpg").arg(id), 5000, ItemStatus::ready(), bytes);
    };
    // A file counts when it is larger than the target. Of 1500, 900 and 1000 bytes against 1000,
    // one is too large, as a file of just the target's size fits.
    model->setSnapshot(QueueItems::snapshotOf({ready(1, 1500), ready(2, 900), ready(3, 1000)}));
    const auto section = quality();
    RailWarningLine* warning = section->targetRow()->warning();
    ASSERT_NE(warning, nullptr);
    EXPECT_EQ(warning->text(), QStringLiteral("1 file won\u2019t fit"));
    EXPECT_EQ(warning->inkColor(), DesignEnvironment::values(warning).colors()(QStringLiteral("warning")));

    // 1001 bytes is one over, so now the three count. The label fetched before is still in use:
    // the sync changes its text and does not replace it.
    model->setSnapshot(QueueItems::snapshotOf({ready(1, 1500), ready(2, 2000), ready(3, 1001)}));
    section->syncNow();
    EXPECT_EQ(warning->text(), QStringLiteral("3 files won\u2019t fit"));

    // An extra output with its own target edits that target; the warning counts against the batch's.
    settings = model->settings();
    // With no batch target nothing is counted, so the warning is empty even though the results are
    // larger than the 500 bytes of "web". The row is there for that output's target, shown as 0.5
    // KB.
    settings.targetBytes = 0;
    OutputSpec web = output("web", OutputFormat::jpeg, 0.75);
    web.targetBytes = 500;
    settings.outputs = {web};
    model->applySettings(settings);
    section->syncNow();
    ASSERT_NE(section->targetRow(), nullptr);
    EXPECT_EQ(section->targetRow()->warning()->text(), "");
    EXPECT_EQ(field().state().text, "0.5");
}

TEST_F(FormatQualitySections, APicturesSwitchOffIsAnOwnZeroWithTheBatchTargetBeside)
{
    for (const qint64 batchTarget : {qint64(2000000), qint64(0)}) {
        // The state outlives the round, so it is cleared; otherwise a size left by the first round
        // could be read when the second turns the switch on.
        field().setState({});
        CompressionSettings settings;
        settings.targetBytes = batchTarget;
        makeModel(settings);
        openPicture();
        const auto section = quality(RailScope::picture);
        EXPECT_EQ(section->fitRow()->infoButton(), nullptr);
        section->fitSwitch()->click();
        section->syncNow();
        const PictureSettings own = model->ownSettings().focusedOwnSettings();
        // An own target of 0 is a value and differs from having none: it keeps the picture free of
        // the batch's limit.
        ASSERT_TRUE(own.targetBytes);
        // The click turns the switch to the opposite of what the batch gave: off where the batch
        // has 2 MB, and on with the fallback of 1,000,000 bytes where it has none.
        EXPECT_EQ(*own.targetBytes, batchTarget > 0 ? 0 : 1000000);
        EXPECT_TRUE(section->fitRow()->name()->isMarked());
        EXPECT_EQ(section->targetRow() != nullptr, batchTarget == 0);
        ASSERT_NE(section->targetNote(), nullptr);
        // The note tells what the picture would go back to, which is the opposite state of the
        // switch.
        EXPECT_EQ(noteText(section->targetNote()), batchTarget > 0 ? "Batch 2 MB" : "Batch off");

        section->targetNote()->button()->click();
        section->syncNow();
        // No own value is left, not even a 0, so the switch follows the batch again.
        EXPECT_FALSE(model->ownSettings().focusedOwnSettings().targetBytes);
        EXPECT_EQ(section->targetNote(), nullptr);
        EXPECT_FALSE(section->fitRow()->name()->isMarked());
    }
}

TEST_F(FormatQualitySections, APicturesOwnQualityIsMarkedWithTheBatchNumberBeside)
{
    CompressionSettings settings;
    settings.quality = 0.75;
    makeModel(settings);
    openPicture();
    // An own effort must not mark the quality, and it has to remain when the own quality is given
    // up at the end.
    model->ownSettings().setOwnEffort(EncoderEffort::fast);
    const auto section = quality(RailScope::picture);
    // For a picture, home is the batch's quality. The count of pictures with own values belongs to
    // the batch's view and is absent here.
    EXPECT_EQ(section->slider()->resetsTo(), 0.75);
    EXPECT_EQ(section->ownCount(), nullptr);
    EXPECT_EQ(section->qualityNote(), nullptr);

    // Writes as the slider would, without mouse events, so the section needs no layout first.
    section->slider()->write(0.8);
    section->syncNow();
    EXPECT_EQ(model->ownSettings().focusedOwnSettings().quality, 0.8);
    EXPECT_TRUE(section->valueRow()->name()->isMarked());
    EXPECT_EQ(section->value()->text(), "80");
    ASSERT_NE(section->qualityNote(), nullptr);
    EXPECT_EQ(noteText(section->qualityNote()), "Batch 75");

    section->qualityNote()->button()->click();
    section->syncNow();
    // The note's button clears this one value, and the own effort set at the start is still there.
    EXPECT_FALSE(model->ownSettings().focusedOwnSettings().quality);
    EXPECT_EQ(model->ownSettings().focusedOwnSettings().effort, EncoderEffort::fast);
    EXPECT_FALSE(section->valueRow()->name()->isMarked());
}

TEST_F(FormatQualitySections, TheGroupIsLaidOutByFormat)
{
    CompressionSettings settings;
    settings.format = OutputFormat::avif;
    settings.targetBytes = 1000000;
    makeModel(settings);
    const auto avif = quality();
    // The pieces from top to bottom. "target" is there because a target is set, and "effort"
    // because the format is AVIF.
    EXPECT_EQ(avif->pieceIDs(), QStringList({"value", "slider", "fit", "target", "effort"}));
    ASSERT_NE(avif->effort()->titleRow(), nullptr);
    layOut(*avif);
    // QRect::bottom() is the last row inside the widget, y + height - 1. One more gives the edge,
    // so the differences below are the real gaps.
    const auto bottom = [](QWidget* w) { return w->geometry().bottom() + 1; };
    EXPECT_EQ(avif->fitRow()->y() - bottom(avif->slider()), 8);
    EXPECT_EQ(avif->targetRow()->y() - bottom(avif->fitRow()), 6);
    EXPECT_EQ(avif->effort()->y() - bottom(avif->targetRow()), 16);
    EXPECT_EQ(avif->targetRow()->field()->width(), 70);
    EXPECT_EQ(avif->effort()->hint()->text(), "Slower search for a smaller file.");
    EXPECT_TRUE(noSilentControlHere(avif.get()));

    // JPEG: no effort; it comes and goes in place as the format changes.
    QWidget* slider = avif->slider();
    model->settingsEditing().setFormat(OutputFormat::jpeg);
    avif->syncNow();
    EXPECT_EQ(avif->pieceIDs(), QStringList({"value", "slider", "fit", "target"}));
    // The slider has to be the same widget as before: the format change takes away the effort and
    // leaves the other pieces in place.
    EXPECT_EQ(avif->slider(), slider);

    // PNG: the effort alone, without its title row or the room above it.
    model->settingsEditing().setFormat(OutputFormat::png);
    // A new section, so this also covers a group that starts out with the effort alone, not just
    // one that changes to it.
    const auto png = quality();
    EXPECT_EQ(png->pieceIDs(), QStringList({"effort"}));
    EXPECT_EQ(png->paddingAbove("effort"), 0);
    EXPECT_EQ(png->effort()->titleRow(), nullptr);
    EXPECT_EQ(png->effort()->hint()->text(), "About 9% smaller. A second or two an image.");
}

TEST_F(FormatQualitySections, TheBatchEffortIsOneStepWithItsHintAndTag)
{
    CompressionSettings settings;
    settings.format = OutputFormat::png;
    makeModel(settings);
    EffortSection section(*model, *defaults, RailScope::batch, false);
    EXPECT_EQ(ContractProbe::tagOf(section.choice()), "rail.effort.segment");
    EXPECT_EQ(ContractProbe::textOf(section.choice()), "Balanced");
    EXPECT_EQ(section.choice()->label(), "Compression effort");

    // Balanced is chosen already, so pressing it files nothing; the press on Thorough after it is
    // the first step.
    section.choice()->pressChoice(1);
    EXPECT_EQ(undoSteps(), 0);
    section.choice()->pressChoice(2);
    EXPECT_EQ(undoSteps(), 1);
    EXPECT_EQ(model->undoing().undoManager()->undoActionName(), "Effort");
    section.syncNow();
    EXPECT_EQ(section.hint()->text(), "About 14% smaller. Around 15 seconds an image.");
    EXPECT_EQ(ContractProbe::textOf(section.choice()), "Thorough");
    ASSERT_TRUE(model->undoing().undoManager()->undo());
    EXPECT_EQ(model->settings().effort, EncoderEffort::balanced);

    // An extra PNG output of a JPEG batch: PNG's hints, the batch's effort.
    CompressionSettings withOutputs = model->settings();
    withOutputs.format = OutputFormat::jpeg;
    // The selected output decides the wording and the batch holds the value. The hint is PNG's for
    // Balanced although the batch is JPEG, and the press on Fast below is written to the batch's
    // settings.
    withOutputs.outputs = {output("full", OutputFormat::jpeg, 0.9), output("lossless", OutputFormat::png, 1.0)};
    model->applySettings(withOutputs);
    model->outputRows().setSelectedOutputID(QStringLiteral("lossless"));
    section.syncNow();
    EXPECT_EQ(section.hint()->text(), "About 9% smaller. A second or two an image.");
    section.choice()->pressChoice(0);
    EXPECT_EQ(model->settings().effort, EncoderEffort::fast);
}

TEST_F(FormatQualitySections, APicturesOwnEffortIsMarkedWithTheBatchEffortBeside)
{
    CompressionSettings settings;
    settings.format = OutputFormat::avif;
    makeModel(settings);
    openPicture();
    // An own quality alone must leave the effort's title unmarked, and it has to outlast the way
    // back to the batch's effort.
    model->ownSettings().setOwnQuality(0.9);
    const auto section = quality(RailScope::picture);
    EffortSection* effort = section->effort();
    ASSERT_NE(effort, nullptr);
    EXPECT_FALSE(effort->titleRow()->name()->isMarked());

    effort->choice()->pressChoice(1); // the batch's own Balanced
    // Stored although it equals the batch's value, as with the format: the press itself makes it
    // the picture's own.
    EXPECT_EQ(model->ownSettings().focusedOwnSettings().effort, EncoderEffort::balanced);
    effort->syncNow();
    EXPECT_TRUE(effort->titleRow()->name()->isMarked());
    ASSERT_NE(effort->ownNote(), nullptr);
    EXPECT_EQ(noteText(effort->ownNote()), "Batch Balanced");

    effort->ownNote()->button()->click();
    effort->syncNow();
    EXPECT_FALSE(model->ownSettings().focusedOwnSettings().effort);
    EXPECT_EQ(model->ownSettings().focusedOwnSettings().quality, 0.9);
    EXPECT_EQ(effort->ownNote(), nullptr);
}

TEST_F(FormatQualitySections, TheBatchLinesCountPicturesWithTheirOwnValues)
{
    CompressionSettings settings;
    settings.format = OutputFormat::jxl;
    makeModel(settings);
    openPicture(2);
    // No own quality is set, yet the quality line counts this picture: an own target belongs to
    // the same group. The effort has a line and a count of its own.
    model->ownSettings().setOwnTargetBytes(500000);
    model->ownSettings().setOwnEffort(EncoderEffort::thorough);
    // Back to the batch before the section is built, as the counting lines belong to that view.
    model->setRailScope(RailScope::batch);
    const auto section = quality();
    ASSERT_NE(section->ownCount(), nullptr);
    EXPECT_EQ(section->ownCount()->line(), "· 1 picture has its own quality");
    ASSERT_NE(section->effort()->ownCount(), nullptr);
    EXPECT_EQ(section->effort()->ownCount()->line(), "· 1 picture has its own effort");
}

TEST_F(FormatQualitySections, TheRailShowsTheGroupsAndRetitlesQualityForPng)
{
    makeModel();
    RailContent content(*model, *defaults, false, std::nullopt);
    auto* format = qobject_cast<RailGroup*>(content.element("format"));
    auto* quality = qobject_cast<RailGroup*>(content.element("quality"));
    ASSERT_NE(format, nullptr);
    ASSERT_NE(quality, nullptr);
    auto* formatBody = qobject_cast<FormatSection*>(format->content());
    ASSERT_NE(formatBody, nullptr);
    ASSERT_NE(qobject_cast<QualitySection*>(quality->content()), nullptr);

    formatBody->choice()->pressChoice(1);
    // The rail takes up the new format later, not during the press, so this waits for the title.
    // The group is looked up anew at each try, because the rail may have replaced it.
    EXPECT_TRUE(waitFor([&] {
        auto* group = qobject_cast<RailGroup*>(content.element("quality"));
        return group && group->title() == "Effort";
    }));
    // Looked up again for the same reason; the pointers from before the press may be out of date.
    auto* effortOnly = qobject_cast<QualitySection*>(qobject_cast<RailGroup*>(content.element("quality"))->content());
    ASSERT_NE(effortOnly, nullptr);
    EXPECT_EQ(effortOnly->pieceIDs(), QStringList({"effort"}));

    // The field's text lives with the rail: a picture's groups see what the batch's left there.
    RailTargetField::of(&content).setState({TargetUnit::kilobytes, "750"});
    model->settingsEditing().setFormat(OutputFormat::jpeg);
    openPicture();
    // Brings in the picture's groups now, so that the lookup below finds "picture.quality" without
    // waiting.
    content.syncNow();
    auto* picture = qobject_cast<RailGroup*>(content.element("picture.quality"));
    ASSERT_NE(picture, nullptr);
    auto* body = qobject_cast<QualitySection*>(picture->content());
    ASSERT_NE(body, nullptr);
    body->fitSwitch()->click();
    // The click read the text left there before the picture was opened: 750 KB is 750,000 bytes. A
    // fresh state would have given 1,000,000.
    EXPECT_EQ(model->ownSettings().focusedOwnSettings().targetBytes, 750000);
}
