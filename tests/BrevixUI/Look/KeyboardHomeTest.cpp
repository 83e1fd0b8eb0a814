// Where the keyboard goes in a window with a batch view: a widget that hides with the keyboard
// hands it to the batch, not to the next Tab stop; a real Tab still walks the chain; a view that
// is done gives it back, ending open edits first; a window without a batch view keeps Qt's way;
// after another window or a panel, the keys go back to the control that had them.
#include "BrevixUI/Look/KeyboardHome.h"

#include "support/widgets/KeyboardFocus.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

class KeyboardHomeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto* column = new QVBoxLayout(&window);
        for (QWidget* child : {static_cast<QWidget*>(field), static_cast<QWidget*>(batch), static_cast<QWidget*>(tick),
                               static_cast<QWidget*>(other)})
            column->addWidget(child);
        batch->setFocusPolicy(Qt::StrongFocus);
        ASSERT_TRUE(giveKeyboardFocus(window, batch));
    }

    QWidget window;
    QLineEdit* field = new QLineEdit(&window);
    QWidget* batch = new QWidget(&window);
    QPushButton* tick = new QPushButton(QStringLiteral("tick"), &window);
    QPushButton* other = new QPushButton(QStringLiteral("other"), &window);
    bool hasBatch = true;
    KeyboardHome* home = new KeyboardHome(&window, [this] { return hasBatch ? batch : nullptr; });
};

TEST_F(KeyboardHomeTest, AFieldThatHidesWithTheKeyboardHandsItToTheBatchNotTheNextStop)
{
    field->setFocus(Qt::MouseFocusReason);
    field->hide();
    EXPECT_TRUE(batch->hasFocus());

    // Without a batch view Qt's way stands: the next stop.
    hasBatch = false;
    tick->setFocus(Qt::MouseFocusReason);
    tick->hide();
    EXPECT_TRUE(other->hasFocus());
}

TEST_F(KeyboardHomeTest, ARealTabStillWalksTheChain)
{
    QTest::keyClick(batch, Qt::Key_Tab);
    EXPECT_TRUE(tick->hasFocus());
    QTest::keyClick(tick, Qt::Key_Tab);
    EXPECT_TRUE(other->hasFocus());
}

TEST_F(KeyboardHomeTest, AViewThatIsDoneGivesTheKeyboardBackEndingEditsFirst)
{
    field->setFocus(Qt::MouseFocusReason);
    QSignalSpy leaving(home, &KeyboardHome::leaving);
    bool fieldHadItWhenLeaving = false;
    QObject::connect(home, &KeyboardHome::leaving, [&] { fieldHadItWhenLeaving = field->hasFocus(); });
    EXPECT_EQ(KeyboardHome::of(field), home);
    EXPECT_TRUE(KeyboardHome::returnFrom(field));
    EXPECT_EQ(leaving.count(), 1);
    EXPECT_TRUE(fieldHadItWhenLeaving);
    EXPECT_TRUE(batch->hasFocus());

    // Outside a window with a home nothing happens.
    QLineEdit alone;
    EXPECT_EQ(KeyboardHome::of(&alone), nullptr);
    EXPECT_FALSE(KeyboardHome::returnFrom(&alone));
}

TEST_F(KeyboardHomeTest, AReturnAskedBeforeTheBatchIsThereWaitsForIt)
{
    hasBatch = false;
    other->setFocus(Qt::MouseFocusReason);
    home->returnToBatchSoon();
    EXPECT_TRUE(other->hasFocus());
    hasBatch = true;
    home->batchViewChanged(false);
    EXPECT_TRUE(batch->hasFocus());

    // Once honoured, a later change leaves a chosen widget alone.
    other->setFocus(Qt::MouseFocusReason);
    home->batchViewChanged(false);
    EXPECT_TRUE(other->hasFocus());
    home->batchViewChanged(true); // a picture's stage closed
    EXPECT_TRUE(batch->hasFocus());
}

// Another window of ours closes: the keys go back to what had them, not to what Qt's activation
// picks (the first Tab stop when the window lost its own pick meanwhile); when that is gone, home.
TEST_F(KeyboardHomeTest, AnotherWindowClosingGivesTheKeysBackToWhereTheyWere)
{
    other->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(other->hasFocus());
    for (const bool gone : {false, true}) {
        SCOPED_TRACE(gone ? "gone" : "still there");
        QWidget settings;
        settings.show();
        settings.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&settings));
        // Qt's own pick while the window waits: the field (a widget the user never chose).
        if (gone)
            other->hide();
        settings.close();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        EXPECT_EQ(QApplication::focusWidget(), gone ? batch : static_cast<QWidget*>(other));
    }
}

// A panel or alert closes: opened by a control (the rail's Save, the logo's button), the keys go
// back to it, whatever Qt's activation picks; opened while the batch or no control had them
// (Open… from the menu), they go home, to the batch the panel may have filled.
TEST_F(KeyboardHomeTest, APanelClosedGivesTheKeysBackToTheControlThatOpenedItElseHome)
{
    for (QWidget* holder : {static_cast<QWidget*>(other), batch, static_cast<QWidget*>(&window)}) {
        SCOPED_TRACE(holder == other ? "a control" : holder == batch ? "the batch" : "no control");
        holder->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(awayBehindAPanel(window));
        EXPECT_EQ(QApplication::focusWidget(), holder == other ? holder : batch);
    }
}

}

