// The main window's own reactions, without a window: the keys' Return and Escape with the rename
// bar, a new layout and an emptied selection closing it, and a click on the bare canvas taking
// the keyboard from a field.
#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/MainWindow/MainWindowHandlers.h"
#include "BrevixUI/MainWindow/MainWindowKeys.h"
#include "BrevixUI/Snapshot/ProofSamples.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

struct Keys
{
    std::shared_ptr<MemoryDefaultsStore> store = std::make_shared<MemoryDefaultsStore>();
    std::unique_ptr<AppModel> model;
    bool inList = true;
    bool renaming = false;
    SelectionEscape::Closures keys;

    Keys()
    {
        AppModelServices services;
        services.defaults = store;
        model = std::make_unique<AppModel>(Snapshotter::samples(), CompressionSettings(), QList<CustomPreset>(),
                                           nullptr, QList<SavedWatermark>(), false, services);
        keys = mainWindowKeys(*model, {[this] { return inList; }, [this] { return renaming; },
                                       [this](bool on) { renaming = on; }});
    }
};

}

TEST(MainWindowHandlers, ReturnRenamesTheOneTickedPictureInTheList)
{
    Keys k;
    k.model->toggleSelection(2);
    EXPECT_TRUE(k.keys.onReturn());
    EXPECT_EQ(k.model->renameRequestID(), 2);

    k.model->setRenameRequestID(std::nullopt);
    k.model->toggleSelection(3);
    EXPECT_FALSE(k.keys.onReturn()) << "two ticked: the key passes on";
    k.model->toggleSelection(3);
    k.renaming = true;
    EXPECT_FALSE(k.keys.onReturn()) << "not while the rename bar is open";
    EXPECT_FALSE(k.model->renameRequestID());
}

TEST(MainWindowHandlers, ReturnInTheGridOpensThePictureUnderTheCursor)
{
    Keys k;
    k.inList = false;
    k.model->setLayout(MainWindowLayout::grid);
    k.model->toggleSelection(2);
    k.model->arrowLanded(3, std::nullopt, false);
    EXPECT_TRUE(k.keys.onReturn());
    EXPECT_EQ(k.model->previewItemID(), 3) << "the picture under the cursor opens";
    EXPECT_FALSE(k.model->renameRequestID());
}

TEST(MainWindowHandlers, EscapeThatEndsTheSelectionClosesTheRenameBar)
{
    Keys k;
    k.renaming = true;
    EXPECT_FALSE(k.keys.handle()) << "nothing to end";
    EXPECT_TRUE(k.renaming);
    k.model->toggleSelection(1);
    EXPECT_TRUE(k.keys.handle());
    EXPECT_FALSE(k.renaming);
    EXPECT_TRUE(k.model->selection().isEmpty());
}

TEST(MainWindowHandlers, NewLayoutOrEmptiedSelectionClosesTheRenameBar)
{
    Keys k;
    k.model->setIsSelecting(true);
    k.model->toggleSelection(1);
    k.renaming = true;
    MainWindowHandlers::layoutChanged(*k.model, MainWindowLayout::list, k.renaming);
    EXPECT_FALSE(k.renaming);
    EXPECT_FALSE(k.model->isSelecting()) << "the list has no select mode";
    EXPECT_TRUE(k.model->selection().isEmpty());
    EXPECT_FALSE(k.model->layoutIsGrid());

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
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    field->setFocus();
    ASSERT_TRUE(field->hasFocus());
    MainWindowHandlers::backgroundClicked(&window);
    EXPECT_FALSE(field->hasFocus());
    MainWindowHandlers::backgroundClicked(nullptr); // no window: nothing happens
}
