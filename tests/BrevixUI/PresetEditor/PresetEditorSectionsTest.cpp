/*
 * Drives the preset editor's sections and checks both the settings they produce and what they
 * show. Edits arrive in two ways: through the widgets, by slider writes, row clicks, menu actions
 * and keys, or through the window's setSettings, as a change from outside. The window holds the
 * settings and the id of the output being edited, and that id decides which fields the sliders
 * read and write; with no outputs these are the preset's own. No test shows the window, so
 * visibility is asked relative to it with isVisibleTo.
 */
#include "BrevixUI/PresetEditor/PresetEditorForm.h"
#include "BrevixUI/PresetEditor/PresetEditorSections.h"
#include "BrevixUI/PresetEditor/PresetEditorWindow.h"

#include "BrevixUI/Rail/FileNamePlan.h"
#include "BrevixUI/RailControls/OutputRow.h"
#include "BrevixUI/RailControls/RailField.h"
#include "BrevixUI/RailControls/RailSlider.h"
#include "BrevixUI/SettingsRail/RailHint.h"
#include "BrevixUI/SettingsRail/RailValue.h"
#include "BrevixCore/Settings/OutputRows.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QMenu>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// One editor window with its own store. The store is declared first so that it outlives the window
// that was given it, and sections is a borrowed pointer that is valid only while the window lives.
struct SectionsEditor
{
    MemoryDefaultsStore store;
    std::unique_ptr<PresetEditorWindow> window;
    PresetEditorSections* sections = nullptr;

    // The default settings have no outputs, so a plain SectionsEditor edits the preset's own
    // fields.
    explicit SectionsEditor(const CompressionSettings& settings = CompressionSettings())
    {
        window = std::make_unique<PresetEditorWindow>("Client delivery", settings, false, nullptr, nullptr, nullptr, store);
        sections = window->form()->sections();
    }

    // Changes what the sections currently edit, as an outside change would. The selected output is
    // projected onto a copy of the settings, the change is made to that view, and update writes it
    // back into the full settings before the window gets them. With no outputs the change lands in
    // the preset's own fields.
    void editView(const std::function<void(CompressionSettings&)>& change)
    {
        CompressionSettings settings = window->settings();
        CompressionSettings view = OutputRows::selected(window->editingOutputID(), settings);
        change(view);
        OutputRows::update(view, window->editingOutputID(), settings);
        window->setSettings(settings);
    }
};

// The first two of the starter outputs, the smallest list in which one output can be edited while
// another must stay untouched.
CompressionSettings twoOutputs()
{
    CompressionSettings settings;
    settings.outputs = OutputRows::starters().mid(0, 2);
    return settings;
}

}

TEST(PresetEditorSections, ThePresetsOwnFieldsAreEditedWithoutOutputsAndTheOutputsBlockIsAbsent)
{
    SectionsEditor editor;
    // isVisible would be false for everything in a window that isn't shown; isVisibleTo tells
    // whether the section would show along with the window.
    EXPECT_FALSE(editor.sections->outputsSection()->isVisibleTo(editor.window.get()));
    editor.sections->qualitySlider()->write(0.5);
    EXPECT_DOUBLE_EQ(editor.window->settings().quality, 0.5);
    // The setting is a fraction and the label a percentage, so 0.5 reads 50.
    EXPECT_EQ(editor.sections->qualityValue()->text(), "50");
}

TEST(PresetEditorSections, TheSecondOutputSelectedTakesTheEditsAndTheOwnFieldsStay)
{
    SectionsEditor editor(twoOutputs());
    // A copy taken before any edit, for the checks that the other output and the preset's own
    // fields stay as they were.
    const CompressionSettings before = editor.window->settings();
    QList<OutputRow*> rows = editor.sections->outputRows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_TRUE(rows[0]->isSelected());
    // The first output is selected on opening; clicking the second makes it the target of the
    // edits that follow.
    rows[1]->click();
    EXPECT_EQ(editor.window->editingOutputID(), before.outputs[1].id);
    editor.sections->qualitySlider()->write(0.3);
    editor.editView([](CompressionSettings& v) { v.format = OutputFormat::avif; });
    const CompressionSettings after = editor.window->settings();
    EXPECT_DOUBLE_EQ(after.outputs[1].quality, 0.3);
    EXPECT_EQ(after.outputs[1].format, OutputFormat::avif);
    // Compares the whole output, so a stray write to any compared field of the first one is
    // caught, not just to its quality.
    EXPECT_EQ(after.outputs[0], before.outputs[0]);
    EXPECT_DOUBLE_EQ(after.quality, before.quality);
    EXPECT_EQ(after.format, before.format);
}

TEST(PresetEditorSections, TheSlidersGoHomeExactlyToTheSelectedOutputsOpeningValues)
{
    // Values the sliders cannot land on: off the long edge's 10 px grid, below its reach, a
    // quality below the slider's range and one between its pixels.
    CompressionSettings settings = twoOutputs();
    settings.outputs[0].quality = 0.05;
    settings.outputs[0].maxLongEdge = 500;
    settings.outputs[1].quality = 0.4371;
    settings.outputs[1].maxLongEdge = 2048;
    SectionsEditor editor(settings);
    RailSlider* quality = editor.sections->qualitySlider();
    RailSlider* longEdge = editor.sections->longEdgeSlider();
    // Starts with the output that isn't selected on opening, so both rounds need a real switch,
    // and each slider must take the home value of the output it now edits.
    for (int row : {1, 0}) {
        SCOPED_TRACE(row);
        editor.sections->outputRows()[row]->click();
        // Both sliders are moved away first, so that going home has something to undo.
        quality->write(0.7);
        longEdge->write(0.9);
        quality->goHome();
        longEdge->goHome();
        // Exact equality on purpose: 0.4371 has to come back as that very value and not as the
        // nearest one the slider can reach.
        EXPECT_EQ(editor.window->settings().outputs[row].quality, settings.outputs[row].quality);
        EXPECT_EQ(editor.window->settings().outputs[row].maxLongEdge, settings.outputs[row].maxLongEdge);
    }
    // After both rounds nothing in the settings differs from how they opened, fields the sliders
    // don't touch included.
    EXPECT_EQ(editor.window->settings(), settings);
}

TEST(PresetEditorSections, KeysStepTheSelectedOutputsQualityAndLongEdgeAndComeBackExactly)
{
    // 82 steps of 0.01 are not 0.82 in floating point: the keys must give back the 0.82 itself.
    CompressionSettings settings = twoOutputs();
    settings.outputs[1].quality = 0.82;
    settings.outputs[1].maxLongEdge = 3000;
    SectionsEditor editor(settings);
    editor.sections->outputRows()[1]->click();
    // Fetches the output anew on every call, because settings() has to be asked again after each
    // key.
    const auto row = [&editor] { return editor.window->settings().outputs[1]; };
    // Each key is followed by its opposite, so every pair ends where it began and the next pair
    // starts from 0.82 and 3000 again.
    const Qt::Key pairs[][2] = {{Qt::Key_Right, Qt::Key_Left}, {Qt::Key_Left, Qt::Key_Right},
                                {Qt::Key_PageUp, Qt::Key_PageDown}, {Qt::Key_PageDown, Qt::Key_PageUp}};
    for (const auto& keys : pairs) {
        QTest::keyClick(editor.sections->qualitySlider(), keys[0]);
        EXPECT_NE(row().quality, 0.82);
        // Each stop must be a whole percent: times 100 it has to equal its own rounding exactly.
        EXPECT_EQ(row().quality * 100, std::round(row().quality * 100));
        QTest::keyClick(editor.sections->qualitySlider(), keys[1]);
        QTest::keyClick(editor.sections->longEdgeSlider(), keys[0]);
        // Arrows move the long edge by 10 and the page keys by 100, so from 3000 it reaches 3010
        // or 2990, and 3100 or 2900. The absolute difference covers both directions.
        EXPECT_EQ(std::abs(row().maxLongEdge - 3000), keys[0] == Qt::Key_PageUp || keys[0] == Qt::Key_PageDown ? 100 : 10);
        QTest::keyClick(editor.sections->longEdgeSlider(), keys[1]);
    }
    EXPECT_EQ(editor.window->settings(), settings); // every value exactly as it opened

    // Off the grid (a typed or imported 0.4371, a preset's 2048): kept until a key moves it, then
    // onto the grid the key's way.
    editor.editView([](CompressionSettings& v) {
        v.quality = 0.4371;
        v.maxLongEdge = 2048;
    });
    // The label rounds 43.71 to 44 while the stored value stays 0.4371; showing a value must not
    // rewrite it.
    EXPECT_EQ(editor.sections->qualityValue()->text(), "44");
    EXPECT_EQ(row().quality, 0.4371);
    // The step lands on 0.45 and not on 0.44, which the label already shows, so the key visibly
    // changes the figure.
    QTest::keyClick(editor.sections->qualitySlider(), Qt::Key_Right);
    EXPECT_EQ(row().quality, 0.45);
    // From 2048 a step left gives 2040, the next multiple of 10 below, and not 2038.
    QTest::keyClick(editor.sections->longEdgeSlider(), Qt::Key_Left);
    EXPECT_EQ(row().maxLongEdge, 2040);
    EXPECT_EQ(editor.window->settings().outputs[0], settings.outputs[0]);
}

TEST(PresetEditorSections, DeletingAndAddingOutputsMoveTheSelectionAsTheRowsSay)
{
    CompressionSettings three;
    three.outputs = OutputRows::starters();
    SectionsEditor editor(three);
    const QList<OutputSpec> outputs = three.outputs;
    // The texts of a row's menu, or an empty list when the row has no menu. The menu is owned
    // here, so it is freed once its words are copied.
    const auto menuWords = [&editor](int row) {
        std::unique_ptr<QMenu> menu(editor.sections->outputRows()[row]->makeMenu());
        QStringList words;
        if (menu)
            for (QAction* action : menu->actions())
                words.append(action->text());
        return words;
    };
    // Triggers the action with the given text and does nothing when there is none, so the checks
    // after each call must show that it took effect.
    const auto runMenu = [&editor](int row, const QString& word) {
        std::unique_ptr<QMenu> menu(editor.sections->outputRows()[row]->makeMenu());
        for (QAction* action : menu->actions())
            if (action->text() == word)
                action->trigger();
    };
    // The ends of the list have nowhere to go: the first output can't move up and the last can't
    // move down.
    EXPECT_FALSE(menuWords(0).contains(QStringLiteral("Move up")));
    EXPECT_FALSE(menuWords(2).contains(QStringLiteral("Move down")));
    // The middle row selected and deleted: the next takes its place; the last: the new last.
    editor.sections->outputRows()[1]->click();
    // The outputs were 0, 1, 2; without the middle one, row 1 holds output 2, which becomes the
    // edited one.
    runMenu(1, QStringLiteral("Remove"));
    ASSERT_EQ(editor.window->settings().outputs.size(), 2);
    EXPECT_EQ(editor.window->editingOutputID(), outputs[2].id);
    // Row 1 is now the last, so after its removal nothing follows it and the selection falls back
    // to output 0.
    runMenu(1, QStringLiteral("Remove"));
    EXPECT_EQ(editor.window->editingOutputID(), outputs[0].id);
    // One output: no removal.
    EXPECT_FALSE(menuWords(0).contains(QStringLiteral("Remove")));
    EXPECT_EQ(editor.sections->outputRows().size(), 1);

    // Adding works from a single output as well: the new one goes to the end and is selected at
    // once.
    editor.sections->addOutputButton()->click();
    ASSERT_EQ(editor.window->settings().outputs.size(), 2);
    EXPECT_EQ(editor.window->editingOutputID(), editor.window->settings().outputs.last().id);
    EXPECT_EQ(editor.sections->outputRows().size(), 2);
    EXPECT_TRUE(editor.sections->outputRows().last()->isSelected());
}

TEST(PresetEditorSections, PngDimsTheQualitySliderAndFitUnderASizeWritesOneMegabyteOrNothing)
{
    SectionsEditor editor;
    // PNG disables the quality slider even though a quality is stored.
    editor.editView([](CompressionSettings& v) { v.format = OutputFormat::png; v.quality = 0.4; });
    EXPECT_FALSE(editor.sections->qualitySlider()->isEnabled());
    editor.editView([](CompressionSettings& v) { v.format = OutputFormat::jpeg; });
    EXPECT_TRUE(editor.sections->qualitySlider()->isEnabled());

    // Without a target size its value stays hidden; any stored target brings it up, not just the
    // one the control writes.
    EXPECT_FALSE(editor.sections->targetValue()->isVisibleTo(editor.window.get()));
    editor.editView([](CompressionSettings& v) { v.targetBytes = PresetEditorSections::fitTarget; });
    EXPECT_TRUE(editor.sections->targetValue()->isVisibleTo(editor.window.get()));
    // A stored target of another size is shown and kept.
    editor.editView([](CompressionSettings& v) { v.targetBytes = 250000; });
    // 250000 differs from fitTarget and must not be replaced by it merely because it is shown.
    EXPECT_EQ(editor.window->settings().targetBytes, 250000);
    EXPECT_TRUE(editor.sections->targetValue()->isVisibleTo(editor.window.get()));
}

TEST(PresetEditorSections, TheLongEdgeSliderGoesThroughTheRailsScaleAndASquareShowsItsSizeInstead)
{
    SectionsEditor editor;
    RailSlider* slider = editor.sections->longEdgeSlider();
    const struct
    {
        // The slider takes a position from 0 to 1 while the setting is in pixels, so these pairs
        // pin the scale between them at its top, its middle and just above zero. The results are
        // multiples of 10, the grid the slider keeps to.
        double position;
        int edge;
    } cases[] = {{1, 8190}, {0.5, 2290}, {0.001, 0}};
    for (const auto& c : cases) {
        slider->write(c.position);
        EXPECT_EQ(editor.window->settings().maxLongEdge, c.edge) << c.position;
    }
    // 500 is below the slider's reach, so the thumb rests at its lowest position.
    editor.editView([](CompressionSettings& v) { v.maxLongEdge = 500; });
    EXPECT_DOUBLE_EQ(slider->value(), 0);

    // A square has an exact size, so the long edge control gives way to a hint with both sides;
    // going back to automatic must bring the control back.
    editor.editView([](CompressionSettings& v) { v.apply(SizeShape::square); });
    EXPECT_FALSE(editor.sections->longEdgeBox()->isVisibleTo(editor.window.get()));
    EXPECT_TRUE(editor.sections->exactSizeHint()->isVisibleTo(editor.window.get()));
    EXPECT_EQ(editor.sections->exactSizeHint()->text(), QStringLiteral("1080 × 1080 px"));
    editor.editView([](CompressionSettings& v) { v.apply(SizeShape::automatic); });
    EXPECT_TRUE(editor.sections->longEdgeBox()->isVisibleTo(editor.window.get()));
}

TEST(PresetEditorSections, TheExampleNameAndTheWatchFolderWarningFollowTheRule)
{
    SectionsEditor editor;
    // A fresh preset appends -web to the sample name IMG_4021, so the result differs from the
    // source and no warning is due.
    EXPECT_EQ(editor.sections->example()->strong(), "IMG_4021-web.jpg");
    EXPECT_FALSE(editor.sections->warning()->isVisibleTo(editor.window.get()));
    CompressionSettings settings = editor.window->settings();
    // With nothing to append, the result has the same name as its source, and that is when the
    // warning shows.
    settings.naming.affix.clear();
    editor.window->setSettings(settings);
    EXPECT_TRUE(editor.sections->warning()->isVisibleTo(editor.window.get()));
    settings.naming.affix = "x";
    editor.window->setSettings(settings);
    EXPECT_FALSE(editor.sections->warning()->isVisibleTo(editor.window.get()));
    // The example does change here, yet the warning shows: a file whose name doesn't contain IMG_
    // would keep its name.
    settings.naming.style = NamingRule::Style::findReplace;
    settings.naming.find = "IMG_";
    settings.naming.replacement = "shoot-";
    editor.window->setSettings(settings);
    EXPECT_EQ(editor.sections->example()->strong(), "shoot-4021.jpg");
    EXPECT_TRUE(editor.sections->warning()->isVisibleTo(editor.window.get()));
    EXPECT_TRUE(editor.sections->findReplaceBox()->isVisibleTo(editor.window.get()));
    EXPECT_FALSE(editor.sections->affixBox()->isVisibleTo(editor.window.get()));
    // The rail's own example keeps its sample picture.
    EXPECT_TRUE(FileNamePlan::namingExample(CompressionSettings(), std::nullopt).startsWith("hero-shot"));
}

TEST(PresetEditorSections, ImportedOutputsWithoutTheEditedOneShowTheirFallbackOutput)
{
    SectionsEditor editor(twoOutputs());
    const std::optional<QString> editing = editor.window->editingOutputID();
    CompressionSettings imported;
    imported.outputs = OutputRows::starters();
    // With the first output off, the fallback must skip it, which tells "first that is on" apart
    // from "first in the list".
    imported.outputs[0].isOn = false;
    imported.outputs[1].quality = 0.55;
    // Fresh ids make sure that no imported output matches the one the window was editing.
    for (OutputSpec& output : imported.outputs)
        output.id = OutputSpec::freshID();
    editor.window->setSettings(imported);
    // The id is kept; the first output that is on stands in for it.
    EXPECT_EQ(editor.window->editingOutputID(), editing);
    EXPECT_TRUE(editor.sections->outputRows()[1]->isSelected());
    // The sliders' figures follow the fallback too: 55 comes from the 0.55 given to the second
    // output.
    EXPECT_EQ(editor.sections->qualityValue()->text(), "55");
}

TEST(PresetEditorSections, MovingAnOutputKeepsItsRowAndItsSelection)
{
    CompressionSettings three;
    three.outputs = OutputRows::starters();
    SectionsEditor editor(three);
    const QList<OutputSpec> outputs = three.outputs;
    // Returns whether the action existed, so a test can both demand an action and check that it is
    // absent.
    const auto runMenu = [&editor](int row, const QString& word) {
        std::unique_ptr<QMenu> menu(editor.sections->outputRows()[row]->makeMenu());
        bool ran = false;
        for (QAction* action : menu->actions())
            if (action->text() == word) {
                action->trigger();
                ran = true;
            }
        return ran;
    };
    // The order of the outputs as the settings hold it, read anew on each call.
    const auto ids = [&editor] {
        QStringList list;
        for (const OutputSpec& output : editor.window->settings().outputs)
            list.append(output.id);
        return list;
    };
    editor.sections->outputRows()[1]->click();
    // The pointer is kept to prove that the same row widget survives the moves instead of being
    // built again.
    OutputRow* middle = editor.sections->outputRows()[1];

    // From 0, 1, 2 the order becomes 1, 0, 2.
    ASSERT_TRUE(runMenu(1, QStringLiteral("Move up")));
    EXPECT_EQ(ids(), (QStringList{outputs[1].id, outputs[0].id, outputs[2].id}));
    EXPECT_EQ(editor.window->editingOutputID(), outputs[1].id) << "the selection goes with the output";
    EXPECT_EQ(editor.sections->outputRows()[0], middle) << "the row is kept, only placed anew";
    EXPECT_TRUE(middle->isSelected());

    // The first move restores 0, 1, 2 and the second gives 0, 2, 1, so the output ends in the last
    // place.
    ASSERT_TRUE(runMenu(0, QStringLiteral("Move down")));
    ASSERT_TRUE(runMenu(1, QStringLiteral("Move down")));
    EXPECT_EQ(ids(), (QStringList{outputs[0].id, outputs[2].id, outputs[1].id}));
    EXPECT_EQ(editor.sections->outputRows()[2], middle);
    // Now last, it offers no move down; everything else about the outputs is as it was.
    EXPECT_FALSE(runMenu(2, QStringLiteral("Move down")));
    EXPECT_EQ(editor.window->settings().outputs[2], outputs[1]);
    EXPECT_EQ(editor.sections->qualityValue()->text(), QString::number(qRound(outputs[1].quality * 100)));
}

TEST(PresetEditorSections, EveryStyleShowsItsExampleAndTheWarningWhenANameCanStayTheSame)
{
    using Style = NamingRule::Style;
    // Each case gives a naming rule, the name it makes of the sample IMG_4021.jpg and whether the
    // warning shows. It warns where a name can come out unchanged, not only where the sample does:
    // find and replace warns even when it yields shoot-4021.jpg, and keeping the original name
    // warns whatever the affix.
    const struct
    {
        Style style;
        QString affix;
        QString find;
        QString replacement;
        QString example;
        bool warns;
    } cases[] = {
        {Style::suffix, "-web", "", "", "IMG_4021-web.jpg", false},
        {Style::suffix, "", "", "", "IMG_4021.jpg", true},
        {Style::prefix, "web-", "", "", "web-IMG_4021.jpg", false},
        {Style::prefix, "", "", "", "IMG_4021.jpg", true},
        {Style::original, "-web", "", "", "IMG_4021.jpg", true},
        // Find and replace takes no affix: an empty one changes nothing about it.
        {Style::findReplace, "", "IMG_", "shoot-", "shoot-4021.jpg", true},
        {Style::findReplace, "-web", "IMG_", "shoot-", "shoot-4021.jpg", true},
        {Style::findReplace, "", "", "", "IMG_4021.jpg", true},
        {Style::findReplace, "", "nothing", "x", "IMG_4021.jpg", true},
    };
    // One editor runs through all the cases, so what a previous style showed must be taken back
    // when the next one arrives.
    SectionsEditor editor;
    for (const auto& c : cases) {
        CompressionSettings settings = editor.window->settings();
        settings.naming.style = c.style;
        settings.naming.affix = c.affix;
        settings.naming.find = c.find;
        settings.naming.replacement = c.replacement;
        editor.window->setSettings(settings);
        const std::string label = (QString::number(int(c.style)) + " affix '" + c.affix + "' find '" + c.find + "'").toStdString();
        EXPECT_EQ(editor.sections->example()->strong(), c.example) << label;
        EXPECT_EQ(editor.sections->warning()->isVisibleTo(editor.window.get()), c.warns) << label;
        // Only prefix and suffix use the affix, so its box shows for these two. Find and replace
        // has its own box, and the original style shows neither.
        const bool affixStyle = c.style == Style::suffix || c.style == Style::prefix;
        EXPECT_EQ(editor.sections->affixBox()->isVisibleTo(editor.window.get()), affixStyle) << label;
        EXPECT_EQ(editor.sections->findReplaceBox()->isVisibleTo(editor.window.get()), c.style == Style::findReplace)
            << label;
    }
}

TEST(PresetEditorSections, TypingOneCharacterIntoAnEmptyTextToAddHidesTheWarning)
{
    SectionsEditor editor;
    CompressionSettings settings = editor.window->settings();
    settings.naming.style = NamingRule::Style::suffix;
    // Starts from the empty suffix, the state in which the warning shows, so that the typed
    // character is what hides it.
    settings.naming.affix.clear();
    editor.window->setSettings(settings);
    ASSERT_TRUE(editor.sections->warning()->isVisibleTo(editor.window.get()));
    auto* field = editor.sections->affixBox()->findChild<RailField*>();
    ASSERT_NE(field, nullptr);
    // The keys go to the line edit inside the field, so this covers the path from typing to the
    // settings, which setSettings passes by.
    QTest::keyClicks(field->editor(), "2");
    EXPECT_EQ(editor.window->settings().naming.affix, "2");
    EXPECT_FALSE(editor.sections->warning()->isVisibleTo(editor.window.get()));
    // The 2 is appended directly to IMG_4021, with no separator added.
    EXPECT_EQ(editor.sections->example()->strong(), "IMG_40212.jpg");
    // Deleting the only character empties the suffix again, so the warning must return at once,
    // without the field losing focus.
    QTest::keyClick(field->editor(), Qt::Key_Backspace);
    EXPECT_TRUE(editor.sections->warning()->isVisibleTo(editor.window.get()));
}
