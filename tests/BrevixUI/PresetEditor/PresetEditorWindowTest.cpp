/*
 * Drives the preset editor window by its methods, key presses and mouse clicks, with file panels
 * that give prepared answers. The window reports saving and cancelling through callbacks that
 * write into the fixture, so a test opens the window, acts, and reads those records next to the
 * window's own name, settings and problem. Export and import work on real files in a temporary
 * folder; import reads its file after the call has returned, so its result counts once
 * isImporting() is false. The last test needs no window and checks how a long problem text is cut.
 */
#include "BrevixUI/PresetEditor/PresetEditorFooter.h"
#include "BrevixUI/PresetEditor/PresetEditorWindow.h"
#include "BrevixUI/PresetEditor/PresetText.h"

#include "BrevixUI/AppModel/ModelDialogs.h"
#include "BrevixUI/Look/KeyboardReturn.h"
#include "BrevixCore/Presets/PresetFile.h"
#include "Platform/Defaults/DefaultsStore.h"
#include "support/WaitFor.h"
#include "support/widgets/NoSilentControl.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include "BrevixUI/RailControls/FilledButton.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Stands in for the system's file panels: it records what was asked and returns the prepared
// answer at once. An answer stays in place until a test changes it, and an empty one is what a
// cancelled panel gives.
class PanelDialogs : public ModelDialogs
{
public:
    void warn(const QString& text) override { warnings.append(text); }
    std::optional<FolderChoice> chooseSaveFolder(const std::optional<QString>&, bool) override { return std::nullopt; }
    std::optional<QString> chooseFileToOpen(const OpenFileRequest& request) override
    {
        openRequests.append(request.contentTypes);
        return openAnswer;
    }
    std::optional<SaveFileChoice> chooseFileToSave(const SaveFileRequest& request) override
    {
        suggestedNames.append(request.suggestedName);
        return saveAnswer;
    }

    QStringList warnings;
    QList<QStringList> openRequests;
    QStringList suggestedNames;
    std::optional<QString> openAnswer;
    // The second member tells whether the user agreed to replace a file that is already there.
    // With false, export refuses such a file and reports a problem; with true it writes over it.
    std::optional<SaveFileChoice> saveAnswer;
};

struct Saved
{
    QString name;
    CompressionSettings settings;
    bool asNew = false;
};

// The ids are fixed, so two calls give equal settings and a test can compare the window's state
// with a fresh call instead of keeping a copy. FULL comes first, which makes it the output the
// editor starts on.
CompressionSettings clientSettings()
{
    CompressionSettings settings;
    settings.quality = 0.85;
    OutputSpec full;
    full.id = QStringLiteral("FULL");
    full.name = QStringLiteral("Full size");
    OutputSpec thumb;
    thumb.id = QStringLiteral("THUMB");
    thumb.name = QStringLiteral("Thumbnail");
    settings.outputs = {full, thumb};
    return settings;
}

// Members are destroyed in reverse order, so the window, declared last, goes first, while the
// store, the dialogs and the records its callbacks write to still exist. Keep it last when adding
// members.
class PresetEditorWindowTest : public ::testing::Test
{
protected:
    MemoryDefaultsStore store;
    std::shared_ptr<PanelDialogs> dialogs = std::make_shared<PanelDialogs>();
    QList<Saved> saves;
    int cancels = 0;
    QTemporaryDir folder;
    std::unique_ptr<PresetEditorWindow> window;

    // A second call replaces the window but not the records: saves and cancels go on counting over
    // both windows. The callbacks hold the fixture itself, which outlives the window.
    void open(const QString& name = QStringLiteral("Client delivery"), const CompressionSettings& settings = clientSettings())
    {
        window = std::make_unique<PresetEditorWindow>(
            name, settings, false,
            [this](const QString& saved, const CompressionSettings& with, bool asNew) { saves.append({saved, with, asNew}); },
            [this] { ++cancels; }, dialogs, store);
    }

    QString path(const QString& file) const { return folder.filePath(file); }

    // A file that does not open fails the test but the function goes on, as gtest's ASSERT macros
    // cannot be used where a value is returned. JSON that is no object comes back as an empty
    // object.
    QJsonObject readJson(const QString& file) const
    {
        QFile in(file);
        EXPECT_TRUE(in.open(QIODevice::ReadOnly));
        return QJsonDocument::fromJson(in.readAll()).object();
    }

    // importPreset() takes the answer prepared here and starts reading; the wait runs until the
    // window says it has finished. A failed ASSERT leaves just this helper, so the calling test
    // goes on to its own checks.
    void importAndWait(const QString& file)
    {
        dialogs->openAnswer = file;
        window->importPreset();
        ASSERT_TRUE(waitFor([this] { return !window->isImporting(); }));
    }
};

TEST_F(PresetEditorWindowTest, StartsOnTheFirstOutputWithNoProblemAndHoldsTheOpenedSettings)
{
    open();
    EXPECT_EQ(window->editingOutputID(), "FULL");
    EXPECT_FALSE(window->problem());
    EXPECT_FALSE(window->showsAdvanced());
    EXPECT_EQ(window->opened(), clientSettings());
    EXPECT_TRUE(noSilentControlHere(window.get()));

    open("Plain", CompressionSettings());
    EXPECT_FALSE(window->editingOutputID());
}

TEST_F(PresetEditorWindowTest, DuplicateThenSaveMakesANewPresetAndLeavesEverythingElse)
{
    // A name that ends in a number has that number raised, 2 to 3, and gets no second one; a name
    // without a number gets 2, as "Client delivery" does further down.
    open("Client delivery 2");
    window->duplicate();
    EXPECT_EQ(window->name(), "Client delivery 3");
    EXPECT_EQ(window->settings(), clientSettings());
    EXPECT_TRUE(saves.isEmpty());
    window->save();
    ASSERT_EQ(saves.size(), 1);
    EXPECT_EQ(saves[0].name, "Client delivery 3");
    EXPECT_TRUE(saves[0].asNew);

    open();
    window->save();
    ASSERT_EQ(saves.size(), 2);
    EXPECT_FALSE(saves[1].asNew);
}

TEST_F(PresetEditorWindowTest, ABlankNameCannotBeSavedByButtonOrReturn)
{
    open();
    QAbstractButton* save = window->footer()->saveButton();
    window->setName(" \t\n ");
    EXPECT_FALSE(window->canSave());
    EXPECT_FALSE(save->isEnabled());
    // Tried directly and by key as well, since a disabled button stops just the clicks on itself.
    window->save();
    QTest::keyClick(window.get(), Qt::Key_Return);
    EXPECT_TRUE(saves.isEmpty());
    window->setName(" x ");
    EXPECT_TRUE(save->isEnabled());
    // The name goes as typed: the one who stores it trims it.
    QTest::keyClick(window.get(), Qt::Key_Return);
    ASSERT_EQ(saves.size(), 1);
    EXPECT_EQ(saves[0].name, " x ");
}

TEST_F(PresetEditorWindowTest, EscapeCancelsReturnAndEnterSaveAndTheButtonsDoTheSame)
{
    open();
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_EQ(cancels, 1);
    QTest::keyClick(window.get(), Qt::Key_Return);
    // The keypad's Enter is a key of its own and arrives with a modifier set, so the window cannot
    // simply ask for no modifiers: this one has to pass, while Ctrl below must not.
    QTest::keyClick(window.get(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(saves.size(), 2);
    // Ctrl+Return is not the default action.
    QTest::keyClick(window.get(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(saves.size(), 2);
    QTest::mouseClick(window->footer()->cancelButton(), Qt::LeftButton);
    QTest::mouseClick(window->footer()->saveButton(), Qt::LeftButton);
    EXPECT_EQ(cancels, 2);
    EXPECT_EQ(saves.size(), 3);
    QTest::mouseClick(window->footer()->duplicateButton(), Qt::LeftButton);
    EXPECT_EQ(window->name(), "Client delivery 2");
}

// Opened, the window has the keys itself (a Space reaches no button); Tab walks the sections from
// the name down, then the footer's buttons from left to right, and comes round to the name.
TEST_F(PresetEditorWindowTest, OpensWithTheKeysOnTheWindowAndTabWalksTheSectionsThenTheFooter)
{
    open();
    window->show();
    window->activateWindow();
    // Until a window is active the application has no focus widget, and the key clicks below would
    // have nowhere to go.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_EQ(QApplication::focusWidget(), window.get());
    QList<QWidget*> stops;
    // The walk ends when the first stop comes round again. The limit of 80 ends it too if the
    // focus gets caught in a ring that leaves the first stop out.
    for (int press = 0; press < 80; ++press) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (!stops.isEmpty() && QApplication::focusWidget() == stops.first())
            break;
        stops.append(QApplication::focusWidget());
    }
    auto* name = qobject_cast<QLineEdit*>(stops.value(0));
    ASSERT_TRUE(name) << "the first stop is the name's field";
    EXPECT_EQ(name->text(), "Client delivery");
    PresetEditorFooter* footer = window->footer();
    const QList<QWidget*> buttons{footer->duplicateButton(), footer->exportButton(), footer->importButton(),
                                  footer->cancelButton(), footer->saveButton()};
    // There must be at least one stop ahead of the five buttons, and the subtraction below must
    // not go under zero. With 12 stops the comparison starts at index 7.
    ASSERT_GT(stops.size(), buttons.size());
    EXPECT_EQ(stops.mid(stops.size() - buttons.size()), buttons);
}

TEST_F(PresetEditorWindowTest, ExportWritesANewPresetEachTimeUnderTheOfferedName)
{
    open();
    dialogs->saveAnswer = ModelDialogs::SaveFileChoice{path("one.brevixpreset"), false};
    window->exportPreset();
    dialogs->saveAnswer = ModelDialogs::SaveFileChoice{path("two"), false}; // the extension is added
    window->exportPreset();
    EXPECT_EQ(dialogs->suggestedNames, QStringList({"Client delivery.brevixpreset", "Client delivery.brevixpreset"}));
    EXPECT_FALSE(window->problem());

    const QJsonObject one = readJson(path("one.brevixpreset"));
    const QJsonObject two = readJson(path("two.brevixpreset"));
    EXPECT_EQ(one["name"].toString(), "Client delivery");
    EXPECT_EQ(one["createdAtAppVersion"].toString(), CustomPreset::currentAppVersion());
    // Exporting the same preset twice gives two ids, so the files count as two presets; the id is
    // written in upper case.
    EXPECT_NE(one["id"].toString(), two["id"].toString());
    EXPECT_EQ(one["id"].toString(), one["id"].toString().toUpper());
    const auto read = PresetFile::read(path("one.brevixpreset"));
    ASSERT_TRUE(std::holds_alternative<CustomPreset>(read));
    EXPECT_EQ(std::get<CustomPreset>(read).settings, clientSettings());

    // A "/" in the name never proposes a folder.
    window->setName("a/b");
    window->exportPreset();
    EXPECT_FALSE(dialogs->suggestedNames.last().contains('/'));
}

TEST_F(PresetEditorWindowTest, ExportReplacesOnlyWhatTheUserAgreedToAndReportsFailuresUntilASuccess)
{
    open();
    QFile kept(path("kept.brevixpreset"));
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.write("theirs");
    kept.close();

    dialogs->saveAnswer = ModelDialogs::SaveFileChoice{path("kept.brevixpreset"), false};
    window->exportPreset();
    ASSERT_TRUE(window->problem());
    EXPECT_TRUE(window->problem()->startsWith("Couldn’t write that file. "));
    EXPECT_GT(window->problem()->size(), QStringLiteral("Couldn’t write that file. ").size());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "theirs");
    kept.close();

    // A folder that cannot be written (a read-only one is writable to root; a file in the way
    // of the folder is not): the reason, and nothing left behind.
    const QString locked = path("locked");
    ASSERT_TRUE(QDir().mkpath(locked));
    ::chmod(locked.toLocal8Bit().constData(), 0500);
    const QStringList unwritable = {locked + "/x.brevixpreset", path("kept.brevixpreset") + "/x.brevixpreset"};
    for (const QString& place : unwritable) {
        if (place.startsWith(locked) && ::geteuid() == 0)
            continue;
        dialogs->saveAnswer = ModelDialogs::SaveFileChoice{place, false};
        window->exportPreset();
        ASSERT_TRUE(window->problem()) << place.toStdString();
        EXPECT_TRUE(window->problem()->startsWith("Couldn’t write that file. "));
    }
    ::chmod(locked.toLocal8Bit().constData(), 0700);
    // Hidden files are listed too, so a half-written temporary file whose name starts with a dot
    // would be found.
    EXPECT_TRUE(QDir(locked).entryList(QDir::Files | QDir::Hidden).isEmpty());

    // Renaming, duplicating and editing keep the problem; a cancelled panel too.
    window->setName("Renamed");
    window->duplicate();
    dialogs->saveAnswer.reset();
    window->exportPreset();
    EXPECT_TRUE(window->problem());
    // The window is not shown in this test, so isVisible() would be false either way;
    // isVisibleTo() tells whether the line would show if the window did.
    EXPECT_TRUE(window->footer()->problemLine()->isVisibleTo(window.get()));

    dialogs->saveAnswer = ModelDialogs::SaveFileChoice{path("kept.brevixpreset"), true};
    window->exportPreset();
    EXPECT_FALSE(window->problem());
    EXPECT_FALSE(window->footer()->problemLine()->isVisibleTo(window.get()));
    EXPECT_EQ(readJson(path("kept.brevixpreset"))["name"].toString(), "Renamed 2");
}

TEST_F(PresetEditorWindowTest, ImportReplacesNameAndSettingsAndKeepsWhatTheWindowOpenedWith)
{
    open();
    CompressionSettings other;
    other.quality = 0.5;
    OutputSpec web;
    web.id = QStringLiteral("WEB");
    other.outputs = {web};
    ASSERT_FALSE(PresetFile::write(CustomPreset{"FILEID", "Web set", other, "9.9"}, path("web.brevixpreset")));

    importAndWait(path("web.brevixpreset"));
    EXPECT_EQ(dialogs->openRequests.size(), 1);
    EXPECT_TRUE(dialogs->openRequests[0].contains("public.json"));
    EXPECT_EQ(window->name(), "Web set");
    EXPECT_EQ(window->settings(), other);
    EXPECT_EQ(window->opened(), clientSettings());
    // The imported settings hold WEB alone, but import does not touch the chosen id, so it can
    // name an output that settings() lacks.
    EXPECT_EQ(window->editingOutputID(), "FULL");
    EXPECT_FALSE(window->problem());
    // Saving it still updates the preset that was opened.
    window->save();
    ASSERT_EQ(saves.size(), 1);
    EXPECT_FALSE(saves[0].asNew);
}

// Import is switched off while its file is read: the keys that pressed it move on meanwhile, and
// come back to it once the file has been read, not to whatever follows it.
TEST_F(PresetEditorWindowTest, TheKeysThatImportedComeBackToImportOnceTheFileIsRead)
{
    KeyboardReturn::install();
    open();
    ASSERT_FALSE(PresetFile::write(CustomPreset{"FILEID", "Web set", clientSettings(), "9.9"}, path("web.brevixpreset")));
    window->show();
    // hasFocus() is true only in an active window, so the wait has to come before the focus is set
    // and checked.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QAbstractButton* import = window->findChild<PresetEditorFooter*>()->importButton();
    import->setFocus(Qt::TabFocusReason);
    importAndWait(path("web.brevixpreset"));
    EXPECT_TRUE(import->hasFocus());
}

TEST_F(PresetEditorWindowTest, ABadOrVanishedFileIsNamedInTheProblemLineAndTheEditsStay)
{
    open();
    window->setName("Edited");
    QFile notJson(path("notes.json"));
    ASSERT_TRUE(notJson.open(QIODevice::WriteOnly));
    // Valid JSON but an array at the top, so a check of the syntax alone would accept it; it is
    // refused for not being a preset.
    notJson.write("[1, 2, 3]");
    notJson.close();

    const struct
    {
        QString file;
        QString problem;
    } cases[] = {
        {path("notes.json"), "That isn’t a preset this app can read. It is not a preset file."},
        {path("gone.brevixpreset"), "That isn’t a preset this app can read. The file could not be read."},
        {folder.path(), "That isn’t a preset this app can read. The file could not be read."},
    };
    for (const auto& c : cases) {
        importAndWait(c.file);
        EXPECT_EQ(window->problem(), c.problem) << c.file.toStdString();
        EXPECT_EQ(window->name(), "Edited");
        EXPECT_EQ(window->settings(), clientSettings());
    }

    // A cancelled panel changes nothing, the problem line included.
    dialogs->openAnswer.reset();
    window->importPreset();
    EXPECT_FALSE(window->isImporting());
    EXPECT_EQ(window->problem(), cases[2].problem);
}

TEST_F(PresetEditorWindowTest, AWindowClosedWhileAFileIsReadIsLeftAlone)
{
    open();
    ASSERT_FALSE(PresetFile::write(CustomPreset{"ID", "Late", CompressionSettings(), "1"}, path("late.brevixpreset")));
    dialogs->openAnswer = path("late.brevixpreset");
    window->importPreset();
    // The file may still be being read at this point. The wait below runs the event loop, so a
    // late result would be delivered then, and the test passes if that does not reach into the
    // destroyed window.
    window.reset();
    QTest::qWait(50);
    SUCCEED();
}

TEST(PresetProblemLine, ALongProblemIsCutAfterTwoLinesWithAnEllipsis)
{
    const UIFont font(13);
    const QString three = QStringLiteral("Couldn’t write that file. The folder is read-only, the disk is full and the "
                                         "name was taken by another file while the panel was open.");
    const QStringList all = PresetText::linesFor(font, three, 200, std::nullopt);
    // The text has to need three lines or more at this width, or nothing would be cut and the
    // checks below would prove nothing.
    ASSERT_GE(all.size(), 3);
    const QStringList shown = PresetText::linesFor(font, three, 200, 2);
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0], all[0]);
    EXPECT_TRUE(shown[1].endsWith(QStringLiteral("…")));
    EXPECT_LE(font.advance(shown[1]), 200);
    // Two lines or fewer are shown whole.
    EXPECT_EQ(PresetText::linesFor(font, "Short", 200, 2), QStringList({"Short"}));
}

}
