/*
 * Clicks and types its way through the mark button and its panel, then checks the panel's
 * wrapping, the verdict pip's names and colours, and how the size plate sheds detail as it
 * narrows. The button tests share a fixture that opens the panel during construction, so each
 * begins with the panel up. Closing is checked by click, Return, Escape and a press outside, along
 * with whether the remedy ran and if the panel was already gone by then.
 */
#include "BrevixUI/PictureMarks/DiagnosisPip.h"
#include "BrevixUI/PictureMarks/FileMarkButton.h"
#include "BrevixUI/PictureMarks/FileMarkPanel.h"
#include "BrevixUI/PictureMarks/TileSizePlate.h"
#include "DesignKit/Theme/Color.h"
#include "DesignKit/Theme/Theme.h"
#include "Platform/Defaults/DefaultsStore.h"
#include "SamplePictures.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QAbstractButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const FileMark tooWide {FileMark::Kind::warning, QStringLiteral("Too wide for WebP."), Remedy::useJPEG()};

// Holds a shown window with the mark button in it and its panel already open. Members are
// destroyed in reverse order, so the window and its child button go before the defaults store they
// were given. The action holds this object's address, so an Opened must not be copied or moved.
struct Opened {
    MemoryDefaultsStore defaults;
    QWidget window;
    FileMarkButton* button;
    int remedies = 0;
    // Starts as true so that a remedy that never runs cannot pass for one that ran after the panel
    // closed.
    bool panelShownDuringRemedy = true;

    Opened(std::optional<QString> label, bool withAction = true)
    {
        // Stays empty when withAction is false, which tests a remedy button with nothing to run.
        std::function<void()> action;
        if (withAction)
            action = [this] {
                ++remedies;
                // Reads button when the remedy runs, by which time the constructor has assigned
                // it.
                panelShownDuringRemedy = button->isShowing();
            };
        button = new FileMarkButton(defaults, tooWide, label, action, &window);
        window.resize(200, 100);
        window.show();
        QTest::mouseClick(button, Qt::LeftButton);
    }
};

TEST(FileMarkButton, AClickOpensThePanelBelowAndAnotherClosesIt)
{
    Opened opened(QStringLiteral("Use JPEG"));
    FileMarkButton* button = opened.button;
    EXPECT_EQ(button->objectName(), QStringLiteral("queue.row.mark"));
    EXPECT_EQ(button->accessibleName(), QStringLiteral("Warning. Too wide for WebP."));
    EXPECT_EQ(button->sizeHint(), QSize(20, 20));
    EXPECT_FALSE(button->hasFocus()) << "a click never takes the focus";
    ASSERT_TRUE(button->isShowing());
    FileMarkPanel* panel = button->panel();
    EXPECT_EQ(panel->width(), 236);
    // The button's lower edge is converted to screen coordinates to match the panel's position.
    EXPECT_GE(panel->y(), button->mapToGlobal(QPoint(0, button->height())).y());
    EXPECT_EQ(panel->messageLabel()->text(), tooWide.message);

    // The same click that opens also closes, and a third one opens the panel again.
    button->click();
    EXPECT_FALSE(button->isShowing());
    button->click();
    EXPECT_TRUE(button->isShowing());
}

TEST(FileMarkButton, TheRemedyClosesThePanelAndThenRuns)
{
    Opened byClick(QStringLiteral("Use JPEG · 3 files"));
    QAbstractButton* remedy = byClick.button->panel()->remedyButton();
    ASSERT_TRUE(remedy);
    EXPECT_EQ(remedy->text(), QStringLiteral("Use JPEG · 3 files"));
    EXPECT_EQ(remedy->accessibleDescription(), QStringLiteral("Changes every file that shares this"));
    QTest::mouseClick(remedy, Qt::LeftButton);
    EXPECT_EQ(byClick.remedies, 1);
    // Recorded inside the remedy itself, so it proves the order: the panel closes first, then the
    // action runs.
    EXPECT_FALSE(byClick.panelShownDuringRemedy);
    EXPECT_FALSE(byClick.button->isShowing());

    Opened byReturn(QStringLiteral("Use JPEG"));
    // Return goes to the panel, not to the remedy button, and still triggers the remedy.
    QTest::keyClick(byReturn.button->panel(), Qt::Key_Return);
    EXPECT_EQ(byReturn.remedies, 1);
    EXPECT_FALSE(byReturn.button->isShowing());

    Opened withoutAction(QStringLiteral("Use JPEG"), false); // the button still shows; it only closes
    QTest::mouseClick(withoutAction.button->panel()->remedyButton(), Qt::LeftButton);
    EXPECT_FALSE(withoutAction.button->isShowing());
}

TEST(FileMarkButton, EscapeOrAClickOutsideClosesAPanelThatMayHaveNoRemedy)
{
    // No label means no remedy button, even though an action was supplied.
    Opened byEscape(std::nullopt);
    EXPECT_FALSE(byEscape.button->panel()->remedyButton()) << "the message alone";
    QTest::keyClick(byEscape.button->panel(), Qt::Key_Escape);
    EXPECT_FALSE(byEscape.button->isShowing());

    Opened byClick(std::nullopt);
    // The point is relative to the panel, so -40, -40 lies above and to the left of it. The press
    // must close the panel without running the remedy.
    QTest::mouseClick(byClick.button->panel(), Qt::LeftButton, {}, QPoint(-40, -40));
    EXPECT_FALSE(byClick.button->isShowing());
    EXPECT_EQ(byClick.remedies, 0);
}

TEST(FileMarkPanel, ALongMessageWrapsAndIsNeverCut)
{
    MemoryDefaultsStore defaults;
    const QString words = QStringLiteral("This sentence is long enough that it has to wrap onto several lines. ").repeated(4);
    FileMarkPanel short_(defaults, QStringLiteral("Short."), std::nullopt, {});
    FileMarkPanel long_(defaults, words, std::nullopt, {});
    short_.adjustSize();
    long_.adjustSize();
    EXPECT_EQ(long_.width(), 236);
    // The width is fixed at 236, so longer words can only add height.
    EXPECT_GT(long_.height(), 3 * short_.height());
}

TEST(DiagnosisPip, KeepsItsEightPointBoxAndSaysItsVerdict)
{
    DiagnosisPip pip(Diagnosis::Verdict::win, true);
    EXPECT_EQ(pip.size(), QSize(8, 8));
    EXPECT_EQ(pip.accessibleName(), QStringLiteral("Savings available"));
    // The spoken name has to follow the new verdict on the existing pip.
    pip.setVerdict(Diagnosis::Verdict::fail);
    EXPECT_EQ(pip.accessibleName(), QStringLiteral("Could not be read"));
    EXPECT_EQ(DiagnosisPip::spokenLabel(Diagnosis::Verdict::none), QStringLiteral("Already optimal"));

    const ThemedColor dark(Theme::defaultTheme(), true);
    EXPECT_EQ(DiagnosisPip::colour(Diagnosis::Verdict::fail, dark), dark("danger"));
    // A copy is edited, so the default theme is left as it was. A brand value that cannot be read
    // as a colour must give the fault pink, which makes the mistake visible.
    Theme broken = Theme::defaultTheme();
    broken.accent.brand = QStringLiteral("not a colour");
    EXPECT_EQ(DiagnosisPip::colour(Diagnosis::Verdict::win, ThemedColor(broken, true)), Color::faultPink());
}

TEST(TileSizePlate, NarrowingFallsBackToTheResultThenTheBadge)
{
    MemoryDefaultsStore defaults;
    TileSizePlate plate(defaults);
    plate.setLine(TileSizeLine(pngShrunkToJpeg(), QStringLiteral("JPEG"), false));
    plate.resize(plate.sizeHint());
    EXPECT_EQ(plate.plan().sizes, TileSizePlatePlan::Sizes::withOriginal);
    // One point less than the full line needs is enough to drop the original size.
    plate.resize(plate.sizeHint().width() - 1, plate.height());
    EXPECT_EQ(plate.plan().sizes, TileSizePlatePlan::Sizes::withoutOriginal);
    // Too narrow even for the result, so only the badge is left.
    plate.resize(40, plate.height());
    EXPECT_EQ(plate.plan().sizes, TileSizePlatePlan::Sizes::badgeOnly);
}

}
