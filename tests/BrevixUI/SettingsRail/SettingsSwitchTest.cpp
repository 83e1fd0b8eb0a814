// The named switch writes a flip through its owner's setter, never the owner's own value back.
#include "BrevixUI/SettingsRail/SettingsSwitch.h"

#include <QAccessible>
#include <QTest>

#include <gtest/gtest.h>

TEST(SettingsSwitch, AFlipCallsTheSetterAndTheOwnersValueDoesNot)
{
    QList<bool> written;
    SettingsSwitch toggle(QStringLiteral("On drop"), true, [&](bool on) { written.append(on); });
    toggle.resize(toggle.sizeHint());
    EXPECT_TRUE(toggle.isOn());
    QTest::mouseClick(&toggle, Qt::LeftButton);
    EXPECT_FALSE(toggle.isOn());
    // Here the owner hands its value in: the switch shows it, but nothing is appended to the list.
    toggle.setOn(true);
    EXPECT_TRUE(toggle.isOn());
    toggle.setFocus();
    QTest::keyClick(&toggle, Qt::Key_Space);
    // Both flips start from on, the click from the initial true and the space key from setOn's, so
    // each writes false; a setter call from setOn would put a true between them.
    EXPECT_EQ(written, QList<bool>({false, false}));
}

TEST(SettingsSwitch, TheHiddenNameStillNamesItForAssistiveTechnology)
{
    SettingsSwitch toggle(QStringLiteral("On drop"), false, {});
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&toggle);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->text(QAccessible::Name), "On drop");
    EXPECT_TRUE(face->state().checkable);
    EXPECT_FALSE(face->state().checked);
}
