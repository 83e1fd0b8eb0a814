// The Crop menu in a real menu bar over a live model: its items and keys, enabled states that
// follow the commands at once, and keys that reach the model while a crop is open.

#include "BrevixUI/CropMenu/CropMenuItems.h"
#include "BrevixUI/AppModel/AppModelFraming.h"

#include "BrevixUI/Commands/BrevixCommands.h"
#include "FramingFixture.h"

#include <QAction>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace {

// Each test starts with the crop of item a already open, since the menu is there only while
// cropping. The base set-up must run first because it provides the model that the commands are
// built on.
class CropMenuItemsTest : public FramingFixture
{
protected:
    void SetUp() override
    {
        FramingFixture::SetUp();
        model->framing().setCropKeySettle(std::chrono::seconds(30));
        commands = new BrevixCommands(window, *model);
        model->framing().openCrop(a); // 40 × 30, its crop centred and filling
    }

    QAction* item(const char* name) const
    {
        // Items are found by object name, not by their visible text, so rewording a label does not
        // break the lookup.
        return commands->cropMenu()->findChild<QAction*>(QString::fromLatin1(name));
    }
    // A missing item reads as disabled instead of crashing the test.
    bool enabled(const char* name) const { return item(name) && item(name)->isEnabled(); }

    QMainWindow window;
    BrevixCommands* commands = nullptr;
};

TEST_F(CropMenuItemsTest, ItemsInOrderWithTheirKeys)
{
    ASSERT_TRUE(commands->showsCropMenu());
    QStringList rows;
    for (QAction* action : commands->cropMenu()->actions()) {
        if (action->isSeparator()) {
            rows.append(QStringLiteral("--"));
            continue;
        }
        QStringList keys;
        for (const QKeySequence& key : action->shortcuts())
            keys.append(key.toString());
        // A row is the text, a space, then the keys joined by commas. Reset Crop has no key, which
        // is why its expected row ends in a space.
        rows.append(action->text() + QLatin1Char(' ') + keys.join(QLatin1Char(',')));
    }
    EXPECT_EQ(rows, QStringList({"Move Left Alt+Left", "Move Right Alt+Right", "Move Up Alt+Up", "Move Down Alt+Down",
                                 "--", "Tighter Ctrl+Alt++,Ctrl+Alt+=,Ctrl+Alt+Num++", "Looser Ctrl+Alt+-,Ctrl+Alt+Num+-",
                                 "--", "Turn Left Ctrl+Alt+[", "Turn Right Ctrl+Alt+]", "--", "Reset Crop "}));

    // No key of the menu bar answers for two items.
    QHash<QKeySequence, QString> owners;
    // A lambda cannot call itself by name through auto, so it is held in a std::function to walk
    // the submenus.
    const std::function<void(QMenu*)> collect = [&](QMenu* menu) {
        for (QAction* action : menu->actions()) {
            if (action->menu())
                collect(action->menu());
            for (const QKeySequence& key : action->shortcuts()) {
                // Qt treats a shortcut shared by two enabled actions as ambiguous and triggers
                // neither, so a duplicate would silence both items.
                EXPECT_FALSE(owners.contains(key)) << key.toString().toStdString() << " "
                                                   << owners.value(key).toStdString() << " "
                                                   << action->text().toStdString();
                owners.insert(key, action->text());
            }
        }
    };
    // Every top-level entry must carry a menu, as the walk uses it without a check.
    for (QAction* menu : window.menuBar()->actions())
        collect(menu->menu());
}

TEST_F(CropMenuItemsTest, EnabledStatesFollowEachCommandAtOnce)
{
    EXPECT_TRUE(enabled("tighter"));
    EXPECT_FALSE(enabled("looser")) << "already as loose as it gets";
    EXPECT_FALSE(enabled("resetCrop"));
    EXPECT_TRUE(enabled("moveLeft"));

    item("tighter")->trigger();
    // Before the model's own crop comes back.
    EXPECT_TRUE(enabled("looser"));
    EXPECT_TRUE(enabled("resetCrop"));
    // The cap stops the loop if the item never goes grey. At a factor of 1.1 a press, 41 presses
    // would reach about 0.02 of the full scale, and the scale must end on the minimum exactly.
    for (int i = 0; i < 40 && enabled("tighter"); ++i)
        item("tighter")->trigger();
    EXPECT_FALSE(enabled("tighter"));
    EXPECT_DOUBLE_EQ(model->framing().cropCommandCrop().scale, CropChoice::minimumScale);

    item("resetCrop")->trigger();
    ASSERT_TRUE(sync());
    EXPECT_EQ(model->framing().editedCrop(), CropChoice::centred());
    // The menu may catch up with the returned crop slightly later, hence the wait.
    EXPECT_TRUE(waitFor([&] { return !enabled("resetCrop"); }));

    // A crop that shows the whole picture cannot be moved or scaled; it still turns.
    CropChoice fit;
    fit.fit = CropChoice::Fit::fit;
    model->framing().setCrop(fit, a);
    ASSERT_TRUE(sync());
    ASSERT_TRUE(waitFor([&] { return !enabled("moveLeft"); }));
    EXPECT_FALSE(enabled("tighter"));
    EXPECT_TRUE(enabled("resetCrop"));
    EXPECT_TRUE(enabled("turnLeft"));
    item("turnLeft")->trigger();
    // One turn left from 0 wraps to 3, and the turn right brings it back to 0.
    EXPECT_EQ(model->framing().shownOrientation(a).turns, 3);
    item("turnRight")->trigger();
    EXPECT_EQ(model->framing().shownOrientation(a).turns, 0);
}

TEST_F(CropMenuItemsTest, KeysReachTheModelWhileCropping)
{
    window.resize(400, 300);
    window.show();
    window.activateWindow();
    // Shortcuts fire only in the active window, so the key presses below depend on this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // This is Tighter's second key, the plus key without Shift; one press divides the scale by
    // 1.1.
    QTest::keyClick(&window, Qt::Key_Equal, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_NEAR(model->framing().cropCommandCrop().scale, 1 / 1.1, 1e-12);
    QTest::keyClick(&window, Qt::Key_Right, Qt::AltModifier);
    EXPECT_GT(model->framing().cropCommandCrop().anchorX, 0.5);

    // Closing the crop takes the menu and its keys away.
    model->setCroppingItemID(std::nullopt);
    EXPECT_FALSE(commands->showsCropMenu());
    QTest::keyClick(&window, Qt::Key_BracketLeft, Qt::ControlModifier | Qt::AltModifier);
    // A Turn Left that still worked would have made this 3.
    EXPECT_EQ(model->framing().shownOrientation(a).turns, 0);
}

}
