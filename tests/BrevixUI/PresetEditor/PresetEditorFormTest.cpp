/*
 * Checks that the preset editor's form and window stay in step in both directions. Edits made in
 * the controls must reach the window's name and settings, and changes made on the window must show
 * in the controls. The tests reach the controls through the form's accessors and read results back
 * from the window. The last two also show the window, because keyboard focus and laid-out sizes
 * need it.
 */
#include "BrevixUI/PresetEditor/AdvancedDisclosure.h"
#include "BrevixUI/PresetEditor/MetaCheckRow.h"
#include "BrevixUI/PresetEditor/PresetEditorForm.h"
#include "BrevixUI/PresetEditor/PresetEditorWindow.h"

#include "BrevixUI/RailControls/RailField.h"
#include "BrevixUI/SettingsRail/SettingsSwitch.h"
#include "Platform/Defaults/DefaultsStore.h"
#include "support/widgets/KeyboardFocus.h"
#include "support/widgets/NoSilentControl.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The order of the members matters: the window is built with the store and the form is reached
// through the window, so each has to come after the one it uses.
struct Editor
{
    MemoryDefaultsStore store;
    PresetEditorWindow window{"Client delivery", CompressionSettings(), false, nullptr, nullptr, nullptr, store};
    PresetEditorForm& form = *window.form();
};

}

TEST(PresetEditorForm, TheNameFieldEditsTheNameAndShowsADuplicateWithoutEchoingTyping)
{
    Editor editor;
    QLineEdit* field = editor.form.nameField()->editor();
    EXPECT_EQ(field->text(), "Client delivery");
    EXPECT_EQ(field->placeholderText(), "Client delivery");
    ASSERT_TRUE(giveKeyboardFocus(editor.window, field));
    // With the old name selected, the typing replaces it instead of adding to it.
    field->selectAll();
    QTest::keyClicks(field, "Web  7");
    // The two spaces arrive as typed; the name is not tidied while it is being edited.
    EXPECT_EQ(editor.window.name(), "Web  7");
    // Changes the name from the window's side while the field still has the focus. The field must
    // show it all the same: "Web  7" becomes "Web 8".
    editor.window.duplicate();
    EXPECT_EQ(field->text(), "Web 8");
}

TEST(PresetEditorForm, MetadataChecksAndTheAdvancedRowsWriteTheSettingsAndFollowAnImport)
{
    Editor editor;
    const QList<MetaCheckRow*>& checks = editor.form.metadataChecks();
    ASSERT_EQ(checks.size(), 3);
    EXPECT_EQ(checks[0]->label(), "Copyright and creator");
    EXPECT_EQ(checks[2]->label(), "Location");
    QTest::mouseClick(checks[2], Qt::LeftButton);
    EXPECT_TRUE(editor.window.settings().metadata.location);
    EXPECT_TRUE(editor.window.settings().metadata.copyright);

    // Closed at first; the disclosure opens the five rows and keeps the window's flag.
    EXPECT_FALSE(editor.form.advancedRows()->isVisibleTo(&editor.window));
    QTest::mouseClick(editor.form.advanced(), Qt::LeftButton);
    EXPECT_TRUE(editor.window.showsAdvanced());
    // isVisibleTo asks whether the rows would be seen if the window were shown. The window is
    // never shown in this test, so isVisible would be false either way.
    EXPECT_TRUE(editor.form.advancedRows()->isVisibleTo(&editor.window));

    // Emits the signal a picker sends when a user chooses an entry. The number is the entry's
    // index: 1 is "4:4:4" here, "Convert to sRGB" in the next picker, and 2 is "Thorough" in the
    // third.
    editor.form.chromaPicker()->activated(1);
    editor.form.colourPicker()->activated(1);
    editor.form.effortPicker()->activated(2);
    // The two switches start on, so a single click turns each off.
    editor.form.pngColoursSwitch()->click();
    editor.form.sharpenSwitch()->click();
    const CompressionSettings edited = editor.window.settings();
    EXPECT_EQ(edited.chromaSubsampling, ChromaSubsampling::full);
    EXPECT_EQ(edited.colour, ColourHandling::convertToSRGB);
    EXPECT_EQ(edited.effort, EncoderEffort::thorough);
    EXPECT_FALSE(edited.reducePNGColours);
    EXPECT_FALSE(edited.sharpenAfterResize);

    // New settings from outside (an import) are shown in every control.
    editor.window.setSettings(CompressionSettings());
    // The defaults undo the edits above: location off, chroma back to "Auto" at 0 and effort to
    // "Balanced" at 1.
    EXPECT_FALSE(checks[2]->isChecked());
    EXPECT_EQ(editor.form.chromaPicker()->currentIndex(), 0);
    EXPECT_EQ(editor.form.effortPicker()->currentIndex(), 1);
    EXPECT_TRUE(editor.form.pngColoursSwitch()->isOn());
    // Filling the controls must not count as editing, or their signals would write changed values
    // back into the settings.
    EXPECT_EQ(editor.window.settings(), CompressionSettings());
    EXPECT_TRUE(noSilentControlHere(&editor.window));
}

TEST(PresetEditorForm, TheAdvancedDisclosureIsOneTabStopThatSpaceOpensAndCloses)
{
    Editor editor;
    editor.window.resize(PresetEditorWindow::contentWidth, PresetEditorWindow::minimumContentHeight);
    editor.window.show();
    AdvancedDisclosure* disclosure = editor.form.advanced();
    // TabFocus means that Tab reaches the disclosure while a mouse click does not move the focus
    // there.
    EXPECT_EQ(disclosure->focusPolicy(), Qt::TabFocus);
    ASSERT_TRUE(giveKeyboardFocus(editor.window, disclosure));
    QTest::keyClick(disclosure, Qt::Key_Space);
    EXPECT_TRUE(editor.window.showsAdvanced());
    EXPECT_TRUE(disclosure->isOpen());
    // isVisible can be used here because the window itself is shown.
    EXPECT_TRUE(editor.form.advancedRows()->isVisible());
    EXPECT_TRUE(disclosure->hasFocus()) << "the keyboard stays on the heading";
    // The second press goes to the same disclosure, so opening the rows must not have moved the
    // focus into them.
    QTest::keyClick(disclosure, Qt::Key_Space);
    EXPECT_FALSE(editor.window.showsAdvanced());
    EXPECT_FALSE(editor.form.advancedRows()->isVisible());
    EXPECT_FALSE(disclosure->isOpen());
}

TEST(PresetEditorForm, ThePickersKeepTheirOwnSizeInAWideRowAndCarryTheRowsLabel)
{
    Editor editor;
    // The pickers are among the advanced rows, so these have to be open for the layout to give
    // them a size.
    editor.window.setShowsAdvanced(true);
    editor.window.resize(PresetEditorWindow::contentWidth, PresetEditorWindow::minimumContentHeight);
    editor.window.show();
    // Lets the pending layout work finish, since the sizes and positions below are read straight
    // away.
    QCoreApplication::processEvents();
    const struct
    {
        QComboBox* picker;
        QString label;
        QStringList options;
    } pickers[] = {
        {editor.form.chromaPicker(), "Chroma subsampling", {"Auto", "4:4:4", "4:2:2", "4:2:0"}},
        {editor.form.colourPicker(), "Colour handling", {"Keep the original profile", "Convert to sRGB"}},
        {editor.form.effortPicker(), "Compression effort", {"Fast", "Balanced", "Thorough"}},
    };
    for (const auto& p : pickers) {
        const std::string name = p.label.toStdString();
        EXPECT_EQ(p.picker->accessibleName(), p.label) << name;
        EXPECT_EQ(p.picker->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed) << name;
        EXPECT_EQ(p.picker->sizePolicy().verticalPolicy(), QSizePolicy::Fixed) << name;
        // The row is wider than the picker needs, so a size equal to the hint shows that the extra
        // width went elsewhere.
        EXPECT_EQ(p.picker->size(), p.picker->sizeHint()) << name << " is not stretched by its row";
        QStringList shown;
        for (int i = 0; i < p.picker->count(); ++i) {
            shown.append(p.picker->itemText(i));
            // Every option fits the closed picker's own width.
            EXPECT_LT(p.picker->fontMetrics().horizontalAdvance(p.picker->itemText(i)), p.picker->width()) << name;
        }
        // The order counts as well, since a choice is turned into a setting by its index.
        EXPECT_EQ(shown, p.options) << name;
        // At the right end of the 656-wide column.
        const QPoint end = p.picker->mapTo(&editor.window, QPoint(p.picker->width(), 0));
        // The point at x = width() is the picker's right edge, one past its last pixel, so it
        // equals the column's end exactly.
        EXPECT_EQ(end.x(), PresetEditorWindow::contentWidth - PresetEditorWindow::columnSidePadding) << name;
    }
}
