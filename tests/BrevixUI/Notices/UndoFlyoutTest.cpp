/*
 * Checks the undo flyout's spoken text, that clicks fall through it, that it grows with wrapped
 * lines and that its capsule looks the same in both schemes. Size checks work with a line height
 * of 20 and 8 of padding above and below, first on a lone flyout and then on one laid out by the
 * main window's stage.
 */
#include "BrevixUI/ContractProbe/ContractProbe.h"
#include "BrevixUI/MainWindow/MainWindowStage.h"
#include "BrevixUI/Notices/UndoFlyout.h"
#include "NoticeTestKit.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

TEST(UndoFlyout, TellsItsTextAndTakesNoClicks)
{
    QWidget window;
    window.resize(300, 200);
    // Fills the whole window and is created before the flyout, so the flyout lies on top of it.
    auto* beneath = new QPushButton(QStringLiteral("beneath"), &window);
    beneath->setGeometry(0, 0, 300, 200);
    auto* flyout = new UndoFlyout(QStringLiteral("Undo Remove"), &window);
    flyout->setGeometry(50, 80, 200, 40);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    EXPECT_EQ(flyout->accessibleName(), QStringLiteral("Undo Remove"));
    EXPECT_EQ(ContractProbe::tagOf(flyout), QStringLiteral("undo.flyout"));
    QSignalSpy clicked(beneath, &QPushButton::clicked);
    // Sent to the window and not to a widget, so that Qt itself finds the target. The point is the
    // flyout's centre: 50 + 100 and 80 + 20.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(150, 100));
    EXPECT_EQ(clicked.count(), 1);
}

TEST(UndoFlyout, LongTextWrapsAndTheCapsuleGrows)
{
    const QString text = QStringLiteral("Undo Apply the settings of “Client delivery, web and print” to 24 pictures");
    UndoFlyout flyout(text);
    // The hint is for unwrapped text, 20 + 16 = 36 high; three lines would need 76.
    const QSize oneLine = flyout.sizeHint();
    EXPECT_EQ(oneLine.height(), 20 + 2 * 8);
    EXPECT_EQ(flyout.heightForWidth(oneLine.width()), oneLine.height());
    flyout.resize(220, flyout.heightForWidth(220));
    EXPECT_GT(flyout.lineCount(), 2);
    EXPECT_EQ(flyout.height(), flyout.lineCount() * 20 + 16);

    // The stage gives the notice the height its lines need at the width it has.
    MainWindowStage stage;
    stage.resize(240, 400);
    auto* notice = new UndoFlyout(text);
    // The notice is never resized by hand, so the size read below comes from the stage.
    stage.setUndoNotice(notice);
    EXPECT_EQ(notice->width(), 240);
    EXPECT_EQ(notice->height(), notice->heightForWidth(240));
    EXPECT_GT(notice->height(), oneLine.height());
}

TEST(UndoFlyout, CapsuleIsTheDarkTranslucentOnMediaInBothSchemes)
{
    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        UndoFlyout flyout(QStringLiteral("Redo"));
        flyout.resize(flyout.sizeHint());
        const QImage picture = NoticeTestKit::drawn(flyout, scheme, Qt::white);
        // Beside the text, inside the capsule: white under black at 0x8C.
        const QColor c = NoticeTestKit::at(picture, QPointF(flyout.width() - 8, flyout.height() / 2.0));
        // 0x8C is 140, so black at that strength leaves 255 - 140 = 115 of the white.
        EXPECT_NEAR(c.red(), 255 - 0x8C, 2);
    }
}
