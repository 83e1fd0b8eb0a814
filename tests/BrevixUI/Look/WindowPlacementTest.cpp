#include "BrevixUI/Look/WindowPlacement.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

TEST(WindowPlacement, AFrameIsMovedTheLeastThatBringsItInsideAndHeldToTheArea)
{
    const QRect area(0, 30, 1600, 970); // a panel of 30 at the top
    const QMargins frame(2, 24, 2, 2);
    const struct
    {
        QRect own;
        QSize minimum;
        QRect placed;
    } cases[] = {
        {{100, 100, 800, 600}, {}, {100, 100, 800, 600}},    // inside: untouched
        {{100, 500, 800, 600}, {}, {100, 398, 800, 600}},    // below the bottom: up by the overhang
        {{-50, 40, 800, 600}, {}, {2, 54, 800, 600}},        // left of the area and under the panel
        {{1200, 100, 800, 600}, {}, {798, 100, 800, 600}},   // past the right edge
        {{0, 0, 1600, 1000}, {}, {2, 54, 1596, 944}},        // larger than the area: held to it
        {{0, 0, 1600, 1000}, {1281, 960}, {2, 54, 1596, 960}}, // but never below its minimum
    };
    for (const auto& c : cases)
        EXPECT_EQ(WindowPlacement::inside(c.own, frame, area, c.minimum), c.placed) << c.own.x() << ',' << c.own.y();

    EXPECT_EQ(WindowPlacement::filling(frame, area), QRect(2, 54, 1596, 944));
    EXPECT_EQ(WindowPlacement::inside({5, 5, 10, 10}, frame, QRect()), QRect(5, 5, 10, 10)) << "no screen: unchanged";
}

TEST(WindowPlacement, WindowsAreShownWhollyInsideTheArea)
{
    WindowPlacement::install();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget window;
    window.setGeometry(area.right() - 100, area.bottom() - 100, 400, 300);
    window.show();
    EXPECT_TRUE(area.contains(window.frameGeometry()));
    EXPECT_EQ(window.size(), QSize(400, 300)) << "moved in, not made smaller";

    // Filled before it is shown, by the estimated frame: inside, and close to the whole area.
    QWidget filled;
    WindowPlacement::fill(filled);
    filled.show();
    EXPECT_TRUE(area.contains(filled.frameGeometry()));
    EXPECT_EQ(filled.geometry(), WindowPlacement::filling(WindowPlacement::estimatedFrame, area));
}

TEST(WindowPlacement, AWindowIsCentredInTheAreaByItsFrameAndHeldInsideIt)
{
    const QRect area(0, 30, 1600, 970);
    const QMargins frame(1, 22, 1, 1);
    // 520 x 560 with its frame is 522 x 583: centred, the frame's middle is the area's.
    const QRect placed = WindowPlacement::centred({520, 560}, frame, area);
    EXPECT_EQ(placed.size(), QSize(520, 560));
    EXPECT_LE(std::abs(placed.marginsAdded(frame).center().x() - area.center().x()), 1);
    EXPECT_LE(std::abs(placed.marginsAdded(frame).center().y() - area.center().y()), 1);
    // A second screen to the right: centred on it, not on the first.
    const QRect second(1600, 0, 1280, 720);
    EXPECT_TRUE(second.contains(WindowPlacement::centred({400, 300}, frame, second).marginsAdded(frame)));
    // Larger than the area: held to it, at its top-left.
    EXPECT_EQ(WindowPlacement::centred({2000, 1200}, frame, area), QRect(1, 52, 1598, 947));
}

// A window opens over the main window (a window of the user's, not the screen's middle), held
// inside the area; and a window of fixed size that grows or shrinks while shown keeps its middle.
TEST(WindowPlacement, AWindowOpensOverTheMainWindowAndKeepsItsMiddleWhenItsSizeChanges)
{
    const QRect area(0, 30, 1600, 970);
    const QMargins frame(1, 22, 1, 1);
    struct Case
    {
        QRect over;
        QPoint middle; // of the placed frame
    };
    for (const Case& c : {Case{QRect(100, 100, 800, 600), QPoint(500, 400)}, // over a window on the left
                          Case{QRect(0, 30, 1600, 970), area.center()},     // a window filling the area
                          Case{QRect(), area.center()}}) {                  // no window: the area's middle
        const QRect placed = WindowPlacement::centredOver({400, 300}, frame, c.over, area);
        EXPECT_EQ(placed.size(), QSize(400, 300));
        EXPECT_LE((placed.marginsAdded(frame).center() - c.middle).manhattanLength(), 2) << c.over.x();
    }
    // Over a window at the area's edge: held inside.
    EXPECT_TRUE(area.contains(WindowPlacement::centredOver({600, 500}, frame, QRect(1300, 700, 300, 200), area)
                                  .marginsAdded(frame)));

    // Settings at 200 % shrinking back to 100 %, and growing again: about the same middle.
    const QRect large(300, 200, 1000, 700);
    const QRect small = WindowPlacement::resizedAboutItsMiddle(large, {760, 580}, frame, area);
    EXPECT_EQ(small.size(), QSize(760, 580));
    EXPECT_EQ(small.center(), large.center());
    EXPECT_EQ(WindowPlacement::resizedAboutItsMiddle(small, {1000, 700}, frame, area).center(), large.center());
    // Grown past the area's edge: moved back inside, never made smaller.
    const QRect grown = WindowPlacement::resizedAboutItsMiddle(QRect(900, 600, 600, 300), {900, 600}, frame, area);
    EXPECT_EQ(grown.size(), QSize(900, 600));
    EXPECT_TRUE(area.contains(grown.marginsAdded(frame)));
}

// A pop-over or menu stays over its window when it fits across it, and takes the screen only
// when it is wider than the window.
TEST(WindowPlacement, PopUpsStayOverTheirWindowWhenTheyFit)
{
    QWidget window;
    window.setGeometry(200, 150, 500, 400);
    auto* anchor = new QWidget(&window);
    anchor->setGeometry(440, 20, 40, 20);
    window.show();
    const QRect screen = window.screen()->availableGeometry();
    const QRect over = WindowPlacement::popUpArea(*anchor, 300);
    EXPECT_EQ(over, window.frameGeometry().intersected(screen));
    EXPECT_EQ(WindowPlacement::popUpArea(*anchor, window.frameGeometry().width() + 1), screen);
}

// A pop-up opens under its control, and over it only where the screen has no room below and
// more room above (a bar along the window's foot).
TEST(WindowPlacement, PopUpsGoAboveOnlyAControlWithNoRoomBelow)
{
    QWidget window;
    const QRect screen = window.screen()->availableGeometry();
    window.setGeometry(screen);
    auto* anchor = new QWidget(&window);
    window.show();
    const auto roomBelow = [&] { return screen.bottom() - anchor->mapToGlobal(QPoint(0, anchor->height() - 1)).y(); };

    anchor->setGeometry(0, screen.height() - 40, 40, 32);
    EXPECT_TRUE(WindowPlacement::popUpGoesAbove(*anchor, 96));
    EXPECT_TRUE(WindowPlacement::popUpGoesAbove(*anchor, roomBelow() + 1));
    EXPECT_FALSE(WindowPlacement::popUpGoesAbove(*anchor, roomBelow())) << "it just fits below";
    anchor->setGeometry(0, 20, 40, 32);
    EXPECT_FALSE(WindowPlacement::popUpGoesAbove(*anchor, 96));
    // Too tall for either side: below, where there is more room.
    EXPECT_FALSE(WindowPlacement::popUpGoesAbove(*anchor, screen.height()));
}

// A pop-over is placed on its control's middle and held inside the work area, across and down,
// whichever corner of the screen the control is in; it takes the other side of the control only
// where its own side has no room.
TEST(WindowPlacement, APopOverLiesInsideTheWorkAreaWhereverItsControlIs)
{
    QWidget window;
    const QRect screen = window.screen()->availableGeometry();
    window.setGeometry(screen);
    auto* anchor = new QWidget(&window);
    window.show();
    const QSize size(300, 160);
    struct Case
    {
        const char* where;
        QPoint at;         // the control's corner in the window
        bool prefersAbove;
        bool above;        // where it lies
    };
    const Case cases[] = {
        {"top left, under it", QPoint(0, 0), false, false},
        {"top right, under it", QPoint(screen.width() - 20, 0), false, false},
        {"top right, asked above: no room, under it", QPoint(screen.width() - 20, 0), true, false},
        {"bottom right: above it", QPoint(screen.width() - 20, screen.height() - 20), false, true},
        {"bottom left, asked above", QPoint(0, screen.height() - 20), true, true},
        {"middle, asked above", QPoint(screen.width() / 2, screen.height() / 2), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        anchor->setGeometry(QRect(c.at, QSize(20, 20)));
        const QRect control(anchor->mapToGlobal(QPoint(0, 0)), anchor->size());
        const QRect placed = WindowPlacement::popUpRect(*anchor, size, 4, c.prefersAbove);
        EXPECT_EQ(placed.size(), size);
        EXPECT_TRUE(screen.contains(placed)) << placed.x() << "," << placed.y();
        EXPECT_EQ(placed.bottom() < control.top(), c.above);
        EXPECT_EQ(placed.top() > control.bottom(), !c.above);
    }
    // Wholly inside even where it is taller than the room on either side.
    anchor->setGeometry(0, screen.height() / 2, 20, 20);
    EXPECT_TRUE(screen.contains(WindowPlacement::popUpRect(*anchor, QSize(300, screen.height()))));
}

// An alert no window asked for (the updater's) is a dialog of the main window and opens centred
// over it, whichever window has the keys, at the size it shows at: a message box sets its size
// only as it shows, after it was placed.
TEST(WindowPlacement, AnAlertOpensAsADialogOfTheMainWindowCentredOverItAtItsShownSize)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget main;
    main.setObjectName(QStringLiteral("mainWindow"));
    main.setGeometry(area.left() + 60, area.top() + 80, 700, 500);
    main.show();
    QWidget other; // another window of the application, in front with the keys
    other.setGeometry(area.right() - 320, area.top() + 80, 300, 200);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));

    QMessageBox alert(QMessageBox::Information, QString(), QStringLiteral("You’re up to date."));
    alert.setInformativeText(QStringLiteral("Tessary 1.1 is the newest version available."));
    const QSize before = alert.size();
    WindowPlacement::showAlert(alert);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&alert));
    ASSERT_NE(alert.size(), before) << "the box set no size of its own as it showed";
    ASSERT_TRUE(alert.windowHandle());
    EXPECT_EQ(alert.windowHandle()->transientParent(), main.windowHandle());
    // No frame on this platform: centred by the estimate of one, the main window's middle its own.
    const QPoint middle = alert.geometry().marginsAdded(WindowPlacement::estimatedFrame).center();
    EXPECT_LE((middle - main.geometry().center()).manhattanLength(), 2)
        << middle.x() << "," << middle.y() << " " << alert.width() << "x" << alert.height();
}

namespace {

// The middle of `window` with the estimate of a frame (none on this platform), to two pixels of
// the middle of `over`.
void expectMiddleOver(const QWidget& window, const QWidget& over)
{
    const QPoint middle = window.geometry().marginsAdded(WindowPlacement::estimatedFrame).center();
    EXPECT_LE((middle - over.geometry().center()).manhattanLength(), 2)
        << middle.x() << "," << middle.y() << " over " << over.geometry().center().x() << ","
        << over.geometry().center().y();
}

}

// Settings opens over the main window each time, wherever the main window has gone meanwhile and
// whichever window has the keys, as a window of its own (no dialog of the main window). A question
// run as an alert (the quit question, the crash offer) is modal from the moment it shows, a dialog
// of the main window centred over it, and answers.
TEST(WindowPlacement, SettingsAndRunAlertsOpenCentredOverTheMainWindow)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget main;
    main.setObjectName(QStringLiteral("mainWindow"));
    main.setGeometry(area.left() + 60, area.top() + 80, 700, 500);
    main.show();
    QWidget other;
    other.setGeometry(area.right() - 320, area.top() + 80, 300, 200);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));

    QWidget settings(nullptr, Qt::Window);
    settings.setFixedSize(200, 120);
    main.resize(420, 320);
    for (const QPoint at : {QPoint(area.left() + 20, area.top() + 60), area.bottomRight() - QPoint(440, 340)}) {
        main.move(at);
        WindowPlacement::showOverMainWindow(settings);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&settings));
        expectMiddleOver(settings, main);
        EXPECT_EQ(settings.windowHandle()->transientParent(), nullptr);
        settings.hide();
    }

    QMessageBox question(QMessageBox::Warning, QString(), QStringLiteral("1 image is compressed but not saved."));
    QPushButton* quit = question.addButton(QStringLiteral("Quit Anyway"), QMessageBox::AcceptRole);
    question.addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    bool modal = false;
    QWindow* parent = nullptr;
    QTimer::singleShot(0, &question, [&] {
        modal = question.isVisible() && question.windowHandle()->modality() == Qt::ApplicationModal;
        parent = question.windowHandle()->transientParent();
        expectMiddleOver(question, main);
        quit->click();
    });
    WindowPlacement::runAlert(question);
    EXPECT_TRUE(modal);
    EXPECT_EQ(parent, main.windowHandle());
    EXPECT_EQ(question.clickedButton(), quit);
}

// Until the window manager has framed it, a window centred over another is centred over that
// window as it lies now: the crash offer can come before the main window has taken its place.
TEST(WindowPlacement, AWindowNotYetFramedIsCentredOverTheOtherAsItLiesNow)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget main;
    main.setObjectName(QStringLiteral("mainWindow"));
    main.setGeometry(area.left() + 20, area.top() + 60, 420, 320);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    QWidget window(nullptr, Qt::Window);
    window.setFixedSize(200, 120);
    WindowPlacement::showOverMainWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    expectMiddleOver(window, main);

    main.move(area.bottomRight() - QPoint(440, 340));
    window.setFixedSize(240, 140); // sized again as it shows, before it is framed
    expectMiddleOver(window, main);
}
