#include "AppModelFixture.h"

#include "Platform/Undo/UndoManager.h"

#include <QSignalSpy>

namespace {

class AppModelUndo : public AppModelFixture
{
protected:
    std::unique_ptr<AppModel> model = liveModel();
    UndoManager& undo() { return *model->undoManager(); }
};

TEST_F(AppModelUndo, UndoAndRedoOfFormatSetTheFlyoutAndTheMenuTitles)
{
    EXPECT_FALSE(model->undoMenuTitle());
    EXPECT_FALSE(model->redoMenuTitle());

    model->setFormat(OutputFormat::webp);
    EXPECT_TRUE(model->canUndo());
    EXPECT_EQ(model->undoMenuTitle(), "Undo Format");
    undo().closeTurnGroup();

    ASSERT_TRUE(undo().undo());
    EXPECT_EQ(model->settings().format, OutputFormat::jpeg);
    EXPECT_EQ(model->flyout(), "Undo Format");
    EXPECT_FALSE(model->canUndo());
    EXPECT_TRUE(model->canRedo());
    EXPECT_EQ(model->redoMenuTitle(), "Redo Format");
    EXPECT_FALSE(model->undoMenuTitle());

    ASSERT_TRUE(undo().redo());
    EXPECT_EQ(model->settings().format, OutputFormat::webp);
    EXPECT_EQ(model->flyout(), "Redo Format");
    EXPECT_TRUE(model->canUndo());
    EXPECT_FALSE(model->canRedo());
}

TEST_F(AppModelUndo, AStepWithoutANameShowsPlainUndo)
{
    int runs = 0;
    model->registerUndo(QString(), [&runs](AppModel&) { ++runs; });
    EXPECT_EQ(model->undoMenuTitle(), "Undo");
    ASSERT_TRUE(undo().undo());
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(model->flyout(), "Undo");
}

TEST_F(AppModelUndo, ATurnIsOneStepAndAnEditAfterUndoClearsRedo)
{
    model->setFormat(OutputFormat::png);
    model->setEffort(EncoderEffort::thorough); // same turn: undone together
    QCoreApplication::sendPostedEvents();
    model->setQuality(0.9);
    QCoreApplication::sendPostedEvents();

    ASSERT_TRUE(undo().undo());
    EXPECT_EQ(model->settings().quality, 0.6);
    EXPECT_EQ(model->settings().format, OutputFormat::png);
    ASSERT_TRUE(undo().undo());
    EXPECT_EQ(model->settings().format, OutputFormat::jpeg);
    EXPECT_EQ(model->settings().effort, EncoderEffort::balanced);
    EXPECT_TRUE(model->canRedo());

    model->setQuality(0.3);
    EXPECT_FALSE(model->canRedo());
    EXPECT_FALSE(model->redoMenuTitle());
}

TEST_F(AppModelUndo, AssigningAnUndoManagerInstallsTheObserversAfresh)
{
    QSignalSpy managerChanged(model.get(), &AppModel::undoManagerChanged);
    model->setUndoManager(model->undoManager()); // the same one: stored quietly, observed anew
    EXPECT_EQ(managerChanged.count(), 0);
    EXPECT_EQ(model->undoObservers().size(), 6);

    const std::shared_ptr<UndoManager> old = model->undoManager();
    auto window = std::make_shared<UndoManager>();
    model->setUndoManager(window);
    EXPECT_EQ(managerChanged.count(), 1);
    EXPECT_EQ(model->undoManager(), window);

    model->setFormat(OutputFormat::avif);
    EXPECT_TRUE(window->canUndo());
    EXPECT_FALSE(old->canUndo());

    // The old manager no longer reaches the model.
    QObject elsewhere;
    old->registerUndo(&elsewhere, [] {});
    old->setActionName("Elsewhere");
    ASSERT_TRUE(old->undo());
    EXPECT_FALSE(model->flyout());
    ASSERT_TRUE(window->undo());
    EXPECT_EQ(model->flyout(), "Undo Format");
}

TEST_F(AppModelUndo, TheMirrorsFollowChangesTheModelDidNotMake)
{
    model->setFormat(OutputFormat::heic);
    undo().closeTurnGroup();
    ASSERT_TRUE(model->canUndo());
    undo().removeAllActions(); // e.g. the window dropping its history
    EXPECT_FALSE(model->canUndo());
}

} // namespace
