// The main window's own reactions, without a window: the keys' Return and Escape with the rename
// bar, a new layout and an emptied selection closing it, a click on the bare canvas taking the
// keyboard from a field, and the undo manager and Settings opener handed to the model.
#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelRename.h"
#include "BrevixUI/AppModel/AppModelSelection.h"
#include "BrevixUI/AppModel/AppModelUndo.h"
#include "BrevixUI/MainWindow/MainWindowHandlers.h"
#include "BrevixUI/MainWindow/MainWindowKeys.h"
#include "BrevixUI/Snapshot/ProofSamples.h"
#include "Platform/Defaults/DefaultsStore.h"
#include "Platform/Undo/UndoManager.h"

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Builds a model over the sample pictures and the key closures mainWindowKeys makes for it, so a
// test presses a key by calling a closure. The plain fields play the window's part: the closures
// reach them through lambdas, so a test can change inList or renaming between two presses.
struct Keys
{
    std::shared_ptr<MemoryDefaultsStore> store = std::make_shared<MemoryDefaultsStore>();
    std::unique_ptr<AppModel> model;
    bool inList = true;
    bool renaming = false;
    int cropsClosed = 0;
    // Declared last, so the closures are destroyed first, while the model they were made for still
    // exists.
    SelectionEscape::Closures keys;

    Keys()
    {
        AppModelServices services;
        services.defaults = store;
        model = std::make_unique<AppModel>(Snapshotter::samples(), CompressionSettings(), QList<CustomPreset>(),
                                           nullptr, QList<SavedWatermark>(), false, services);
        // The lambdas hold this Keys by address, so it must stay where it was built: after a move
        // the closures would still read and write the old object.
        keys = mainWindowKeys(*model, {[this] { return inList; }, [this] { return renaming; },
                                       [this](bool on) { renaming = on; }, [this] { ++cropsClosed; }});
    }
};

}

TEST(MainWindowHandlers, ReturnRenamesTheOneTickedPictureInTheList)
{
    Keys k;
    k.model->selecting().toggleSelection(2);
    EXPECT_TRUE(k.keys.onReturn());
    EXPECT_EQ(k.model->renaming().renameRequestID(), 2);

    // Clears the first press's request, so that the check at the end can only meet one made by the
    // two later presses.
    k.model->renaming().setRenameRequestID(std::nullopt);
    k.model->selecting().toggleSelection(3);
    EXPECT_FALSE(k.keys.onReturn()) << "two ticked: the key passes on";
    // A second toggle unticks 3 and leaves 2 as the one ticked picture, so the next refusal can
    // only come from the open rename bar.
    k.model->selecting().toggleSelection(3);
    k.renaming = true;
    EXPECT_FALSE(k.keys.onReturn()) << "not while the rename bar is open";
    EXPECT_FALSE(k.model->renaming().renameRequestID());
}

TEST(MainWindowHandlers, ReturnInTheGridOpensTheCropOfThePictureUnderTheCursor)
{
    Keys k;
    k.inList = false;
    k.model->selecting().setLayout(MainWindowLayout::grid);
    k.model->selecting().toggleSelection(2);
    // The tick is on 2 and the cursor on 3, so the id that opens tells which of the two Return
    // goes by.
    k.model->selecting().arrowLanded(3, std::nullopt, false);
    EXPECT_TRUE(k.keys.onReturn());
    EXPECT_EQ(k.model->croppingItemID(), 3) << "the picture under the cursor opens, as a click on its tile";
    EXPECT_FALSE(k.model->previewItemID());
    EXPECT_FALSE(k.model->renaming().renameRequestID());
    EXPECT_FALSE(k.keys.onReturn()) << "with the crop open the key passes on";
}

TEST(MainWindowHandlers, SpaceAndEscapeInAFieldLeaveAnOpenPictureAlone)
{
    Keys k;
    EXPECT_FALSE(k.keys.fieldFirst()) << "nothing open: the field's Escape goes on as usual";
    k.model->setCroppingItemID(2);
    EXPECT_TRUE(k.keys.fieldFirst()) << "a crop open: the field takes its Escape";
    EXPECT_FALSE(k.keys.onSpace()) << "no Quick Look while a picture is open";
}

// Escape over an open crop is its Apply, whether or not the crop bar has come in yet; over the
// split preview it is the preview's own.
TEST(MainWindowHandlers, EscapeClosesAnOpenCropAsItsApplyDoes)
{
    Keys k;
    k.model->setPreviewItemID(1);
    EXPECT_FALSE(k.keys.handle());
    k.model->setCroppingItemID(2);
    EXPECT_TRUE(k.keys.handle());
    // The closing closure only counts and leaves the model's crop id as it is, so the test sets
    // the next id itself.
    EXPECT_EQ(k.cropsClosed, 1);
    k.model->setCroppingItemID(4242); // no longer in the batch: no crop on screen
    EXPECT_FALSE(k.keys.handle());
    EXPECT_EQ(k.cropsClosed, 1);
}

TEST(MainWindowHandlers, TheWindowsUndoManagerIsAdoptedOnceAndNoneKeepsTheModelsOwn)
{
    Keys k;
    // Held here so that the model's first manager outlives the swap and can be asked later whether
    // the edit landed on it.
    const std::shared_ptr<UndoManager> own = k.model->undoing().undoManager();
    EXPECT_FALSE(MainWindowHandlers::adoptUndoManager(*k.model, nullptr));
    EXPECT_EQ(k.model->undoing().undoManager(), own);

    auto window = std::make_shared<UndoManager>();
    int changes = 0;
    // Connected after the null call, so the count covers the two calls with a manager: the first
    // swaps it and signals, the second finds the same pointer and stays silent, which makes 1.
    QObject::connect(&k.model->undoing(), &AppModelUndo::undoManagerChanged, [&changes] { ++changes; });
    EXPECT_TRUE(MainWindowHandlers::adoptUndoManager(*k.model, window));
    EXPECT_FALSE(MainWindowHandlers::adoptUndoManager(*k.model, window)) << "the very one: nothing happens";
    EXPECT_EQ(k.model->undoing().undoManager(), window);
    EXPECT_EQ(changes, 1);

    // Edits now land on the window's manager, and its undo reaches the model's flyout.
    k.model->undoing().registerUndo(QStringLiteral("Crop"), [](AppModel&) {});
    // No turn of the event loop comes between the edit and the checks, so the group it was
    // registered in is closed by hand.
    window->closeTurnGroup();
    EXPECT_TRUE(window->canUndo());
    EXPECT_FALSE(own->canUndo());
    EXPECT_TRUE(k.model->undoing().canUndo());
    window->undo();
    EXPECT_EQ(k.model->undoing().flyout(), QStringLiteral("Undo Crop"));
}

TEST(MainWindowHandlers, TheWindowsSettingsOpenerReplacesTheModels)
{
    Keys k;
    int opened = 0;
    MainWindowHandlers::handOpenSettings(*k.model, {});
    ASSERT_TRUE(k.model->openSettings()) << "none given: the model keeps its own";
    MainWindowHandlers::handOpenSettings(*k.model, [&opened] { ++opened; });
    // The first pair of parentheses fetches the function, the second calls it; the count shows it
    // is the one handed over.
    k.model->openSettings()();
    EXPECT_EQ(opened, 1);
}

TEST(MainWindowHandlers, EscapeThatEndsTheSelectionClosesTheRenameBar)
{
    Keys k;
    k.renaming = true;
    // With no picture ticked Escape is passed on, and an open rename bar alone does not make the
    // key count as used.
    EXPECT_FALSE(k.keys.handle()) << "nothing to end";
    EXPECT_TRUE(k.renaming);
    k.model->selecting().toggleSelection(1);
    EXPECT_TRUE(k.keys.handle());
    EXPECT_FALSE(k.renaming);
    EXPECT_TRUE(k.model->selection().isEmpty());
}

TEST(MainWindowHandlers, NewLayoutOrEmptiedSelectionClosesTheRenameBar)
{
    Keys k;
    k.model->setIsSelecting(true);
    k.model->selecting().toggleSelection(1);
    k.renaming = true;
    // The handler writes the flag through the reference it is given and also puts the model itself
    // into the list layout.
    MainWindowHandlers::layoutChanged(*k.model, MainWindowLayout::list, k.renaming);
    EXPECT_FALSE(k.renaming);
    EXPECT_FALSE(k.model->isSelecting()) << "the list has no select mode";
    EXPECT_TRUE(k.model->selection().isEmpty());
    EXPECT_FALSE(k.model->selecting().layoutIsGrid());

    // Only the change to an empty selection closes the bar; a selection that is present leaves an
    // open one open.
    bool renaming = true;
    MainWindowHandlers::selectionPresenceChanged(true, renaming);
    EXPECT_TRUE(renaming);
    MainWindowHandlers::selectionPresenceChanged(false, renaming);
    EXPECT_FALSE(renaming);
}

TEST(MainWindowHandlers, ABackgroundClickTakesTheKeyboardFromAField)
{
    QWidget window;
    auto* field = new QLineEdit(&window);
    (new QVBoxLayout(&window))->addWidget(field);
    window.show();
    window.activateWindow();
    // A field has focus only in an active window. Without this wait and the focus check after it,
    // the later check that focus is gone could pass without a click having done anything.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    field->setFocus();
    ASSERT_TRUE(field->hasFocus());
    MainWindowHandlers::backgroundClicked(&window);
    EXPECT_FALSE(field->hasFocus());
    MainWindowHandlers::backgroundClicked(nullptr); // no window: nothing happens
}
