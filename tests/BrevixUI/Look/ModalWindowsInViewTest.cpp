// A modal window minimised through the platform, as the window manager's iconify reaches the
// application, is back on screen by the next turn of the event loop; a window that blocks
// nothing stays minimised.
#include "BrevixUI/Look/ModalWindowsInView.h"

#include "support/WaitFor.h"

#include <QDialog>
#include <QMessageBox>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

// The states a window has taken, as its state changes reach it.
class StateLog : public QObject
{
public:
    explicit StateLog(QWidget& window) : m_window(window) { window.installEventFilter(this); }
    bool wasMinimised() const { return m_minimised; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::WindowStateChange && m_window.isMinimized())
            m_minimised = true;
        return false;
    }

private:
    QWidget& m_window;
    bool m_minimised = false;
};

// Minimised as the window manager does it: the platform window's state, which the toolkit then
// reports to the widget.
void minimiseThroughThePlatform(QWidget& window)
{
    ASSERT_TRUE(window.windowHandle());
    StateLog log(window);
    window.windowHandle()->setWindowState(Qt::WindowMinimized);
    ASSERT_TRUE(waitFor([&] { return log.wasMinimised(); }, 5000)) << "the platform did not minimise it";
}

}

TEST(ModalWindowsInView, OnlyAShownModalWindowThatIsMinimisedIsBroughtBack)
{
    const struct
    {
        bool visible;
        Qt::WindowModality modality;
        Qt::WindowStates states;
        bool restores;
    } cases[] = {
        {true, Qt::ApplicationModal, Qt::WindowMinimized, true},
        {true, Qt::WindowModal, Qt::WindowMinimized, true},
        {true, Qt::WindowModal, Qt::WindowMinimized | Qt::WindowMaximized, true},
        {true, Qt::NonModal, Qt::WindowMinimized, false},      // blocks nothing: the user's to minimise
        {false, Qt::ApplicationModal, Qt::WindowMinimized, false}, // answered and hidden already
        {true, Qt::ApplicationModal, Qt::WindowNoState, false},
        {true, Qt::ApplicationModal, Qt::WindowMaximized, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ModalWindowsInView::needsRestoring(c.visible, c.modality, c.states), c.restores)
            << c.visible << ' ' << int(c.modality) << ' ' << int(c.states);
}

TEST(ModalWindowsInView, AQuestionMinimisedWhileItBlocksIsBackAtOnceAndAnUnblockingWindowStaysDown)
{
    ModalWindowsInView::install();
    QWidget blocked;
    blocked.resize(400, 300);
    blocked.show();
    QMessageBox question(QMessageBox::Warning, QStringLiteral("Tessary"), QStringLiteral("Clear the whole history?"),
                         QMessageBox::Ok | QMessageBox::Cancel, &blocked);
    question.setWindowModality(Qt::WindowModal);
    question.open();
    ASSERT_TRUE(waitFor([&] { return question.isVisible(); }));

    minimiseThroughThePlatform(question);
    EXPECT_TRUE(waitFor([&] { return !question.isMinimized(); }, 5000)) << "the question stayed minimised";
    EXPECT_TRUE(question.isVisible());
    EXPECT_FALSE(question.windowHandle()->windowStates().testFlag(Qt::WindowMinimized));
    // It still answers.
    question.button(QMessageBox::Cancel)->click();
    EXPECT_FALSE(question.isVisible());

    QDialog loose;
    loose.show();
    minimiseThroughThePlatform(loose);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(loose.isMinimized()) << "a window that blocks nothing was brought back";
}
