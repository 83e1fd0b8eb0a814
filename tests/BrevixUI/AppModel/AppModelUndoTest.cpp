/*
 * Checks how edits made through the model turn into undo steps and how those steps show up: the
 * canUndo and canRedo mirrors, the menu titles and the flyout text. The settings editors register
 * steps with the current UndoManager, and the model's undo part observes that manager to keep its
 * own state in line. Edits made in one turn share a group, so a test ends the turn, by
 * closeTurnGroup() or by delivering posted events, where separate steps matter.
 */
#include "AppModelFixture.h"
#include "BrevixUI/AppModel/AppModelUndo.h"
#include "BrevixUI/AppModel/AppModelSettings.h"

#include "Platform/Undo/UndoManager.h"

#include <QSignalSpy>

namespace {

class AppModelUndoTest : public AppModelFixture
{
protected:
    // GoogleTest builds a new fixture object for each test, so every test starts with its own
    // model and an empty history.
    std::unique_ptr<AppModel> model = liveModel();
    // Looks the manager up on each call, so after setUndoManager() it returns the new one. The
    // model must have a manager, as the pointer is dereferenced unchecked.
    UndoManager& undo() { return *model->undoing().undoManager(); }
};

TEST_F(AppModelUndoTest, UndoAndRedoOfFormatSetTheFlyoutAndTheMenuTitles)
{
    EXPECT_FALSE(model->undoing().undoMenuTitle());
    EXPECT_FALSE(model->undoing().redoMenuTitle());

    model->settingsEditing().setFormat(OutputFormat::webp);
    EXPECT_TRUE(model->undoing().canUndo());
    EXPECT_EQ(model->undoing().undoMenuTitle(), "Undo Format");
    // The test does not return to an event loop here, so the turn's group is ended by hand.
    undo().closeTurnGroup();

    ASSERT_TRUE(undo().undo());
    EXPECT_EQ(model->settings().format, OutputFormat::jpeg);
    EXPECT_EQ(model->undoing().flyout(), "Undo Format");
    EXPECT_FALSE(model->undoing().canUndo());
    EXPECT_TRUE(model->undoing().canRedo());
    EXPECT_EQ(model->undoing().redoMenuTitle(), "Redo Format");
    EXPECT_FALSE(model->undoing().undoMenuTitle());

    ASSERT_TRUE(undo().redo());
    EXPECT_EQ(model->settings().format, OutputFormat::webp);
    EXPECT_EQ(model->undoing().flyout(), "Redo Format");
    EXPECT_TRUE(model->undoing().canUndo());
    EXPECT_FALSE(model->undoing().canRedo());
}

TEST_F(AppModelUndoTest, AStepWithoutANameShowsPlainUndo)
{
    int runs = 0;
    // The step is registered with a null name; the title and the flyout then show the bare verb
    // with nothing after it.
    model->undoing().registerUndo(QString(), [&runs](AppModel&) { ++runs; });
    EXPECT_EQ(model->undoing().undoMenuTitle(), "Undo");
    ASSERT_TRUE(undo().undo());
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(model->undoing().flyout(), "Undo");
}

TEST_F(AppModelUndoTest, ATurnIsOneStepAndAnEditAfterUndoClearsRedo)
{
    model->settingsEditing().setFormat(OutputFormat::png);
    model->settingsEditing().setEffort(EncoderEffort::thorough); // same turn: undone together
    // Delivering the posted events ends the turn, which makes the quality change below a second
    // step.
    QCoreApplication::sendPostedEvents();
    model->settingsEditing().setQuality(0.9);
    QCoreApplication::sendPostedEvents();

    // Takes back only the second turn: quality goes from 0.9 to 0.6 while the format stays png.
    // The next undo reverts format and effort together.
    ASSERT_TRUE(undo().undo());
    EXPECT_EQ(model->settings().quality, 0.6);
    EXPECT_EQ(model->settings().format, OutputFormat::png);
    ASSERT_TRUE(undo().undo());
    EXPECT_EQ(model->settings().format, OutputFormat::jpeg);
    EXPECT_EQ(model->settings().effort, EncoderEffort::balanced);
    EXPECT_TRUE(model->undoing().canRedo());

    model->settingsEditing().setQuality(0.3);
    EXPECT_FALSE(model->undoing().canRedo());
    EXPECT_FALSE(model->undoing().redoMenuTitle());
}

TEST_F(AppModelUndoTest, AssigningAnUndoManagerInstallsTheObserversAfresh)
{
    QSignalSpy managerChanged(&model->undoing(), &AppModelUndo::undoManagerChanged);
    model->undoing().setUndoManager(model->undoing().undoManager()); // the same one: stored quietly, observed anew
    EXPECT_EQ(managerChanged.count(), 0);
    // A larger number would mean that the observers installed earlier were kept beside the new
    // ones.
    EXPECT_EQ(model->undoing().undoObservers().size(), 6);

    // This shared pointer keeps the replaced manager alive so that it can still be driven below.
    const std::shared_ptr<UndoManager> old = model->undoing().undoManager();
    auto window = std::make_shared<UndoManager>();
    model->undoing().setUndoManager(window);
    EXPECT_EQ(managerChanged.count(), 1);
    EXPECT_EQ(model->undoing().undoManager(), window);

    model->settingsEditing().setFormat(OutputFormat::avif);
    EXPECT_TRUE(window->canUndo());
    EXPECT_FALSE(old->canUndo());

    // The old manager no longer reaches the model.
    QObject elsewhere;
    // A step that does nothing is enough: undoing it makes the old manager report an undo, and the
    // flyout must stay empty.
    old->registerUndo(&elsewhere, [] {});
    old->setActionName("Elsewhere");
    ASSERT_TRUE(old->undo());
    EXPECT_FALSE(model->undoing().flyout());
    ASSERT_TRUE(window->undo());
    EXPECT_EQ(model->undoing().flyout(), "Undo Format");
}

TEST_F(AppModelUndoTest, TheMirrorsFollowChangesTheModelDidNotMake)
{
    model->settingsEditing().setFormat(OutputFormat::heic);
    undo().closeTurnGroup();
    ASSERT_TRUE(model->undoing().canUndo());
    // Called on the manager directly, so the mirror can only learn of it by observing.
    undo().removeAllActions(); // e.g. the window dropping its history
    EXPECT_FALSE(model->undoing().canUndo());
}

} // namespace
