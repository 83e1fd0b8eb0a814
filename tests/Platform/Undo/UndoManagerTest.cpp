/*
 * Drives the undo manager through edits, groups, undo and redo, and checks its stacks, names and
 * signals. The first registration opens a group for the current turn, later ones join it, and the
 * group becomes one step when the turn ends, when closeTurnGroup is called or when undo needs it
 * closed. Undoing runs a step's actions in reverse, and whatever they register meanwhile becomes
 * the redo step, which is why Knob only has to call its own setter. Tests end a turn either
 * through the event queue with endTurn or directly with closeTurnGroup.
 */
#include "Platform/Undo/UndoManager.h"

#include <QCoreApplication>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

// An edited value whose setter files its own inverse, the way every edit of the application does.
class Knob : public QObject {
public:
    Knob(UndoManager& undo, QString name)
        : m_undo(undo)
        , m_name(std::move(name))
    {
    }

    void set(int value)
    {
        // Read before the overwrite and captured by value. When the inverse runs it calls set
        // again, which files the value being replaced, so undo and redo feed each other.
        const int old = m_value;
        m_value = value;
        m_undo.registerUndo(this, [old](Knob* knob) { knob->set(old); });
        // Named after registering, because registering opens the turn group; with no group open
        // the name would land on the step already on top.
        m_undo.setActionName(m_name);
    }
    int value() const { return m_value; }

private:
    // A reference, so the manager has to outlive the knob; the tests declare the manager first,
    // which destroys it last.
    UndoManager& m_undo;
    QString m_name;
    int m_value = 0;
};

// Lets the event loop run the turn's end, as it would after an input event.
void endTurn()
{
    // This delivers what is already queued and does not wait for new events, so the turn ends
    // before the next line of the test.
    QCoreApplication::sendPostedEvents();
}

TEST(UndoManager, UndoRestoresAndRedoReappliesThroughTheRegisteredInverses)
{
    UndoManager undo;
    Knob format(undo, "Format");
    EXPECT_FALSE(undo.canUndo());
    EXPECT_EQ(undo.undoMenuItemTitle(), "Undo");

    format.set(5);
    EXPECT_TRUE(undo.canUndo()); // the open turn group counts
    EXPECT_EQ(undo.undoActionName(), "Format");
    endTurn();
    EXPECT_EQ(undo.undoCount(), 1);
    EXPECT_EQ(undo.groupingLevel(), 0);
    EXPECT_EQ(undo.undoMenuItemTitle(), "Undo Format");
    EXPECT_FALSE(undo.canRedo());

    // Undo calls set(0), which files an inverse holding 5; that is the step redo runs below.
    ASSERT_TRUE(undo.undo());
    EXPECT_EQ(format.value(), 0);
    EXPECT_FALSE(undo.canUndo());
    EXPECT_TRUE(undo.canRedo());
    EXPECT_EQ(undo.redoMenuItemTitle(), "Redo Format");

    ASSERT_TRUE(undo.redo());
    EXPECT_EQ(format.value(), 5);
    EXPECT_TRUE(undo.canUndo());
    EXPECT_FALSE(undo.canRedo());
    EXPECT_EQ(undo.undoMenuItemTitle(), "Undo Format");

    // Round and round: each pass files the opposite step again.
    ASSERT_TRUE(undo.undo());
    ASSERT_TRUE(undo.redo());
    ASSERT_TRUE(undo.undo());
    EXPECT_EQ(format.value(), 0);
    // Nothing is left to undo, so the call answers false and leaves the value alone.
    EXPECT_FALSE(undo.undo());
    EXPECT_EQ(format.value(), 0);
}

TEST(UndoManager, OneTurnIsOneStepAndItsActionsRunInReverse)
{
    UndoManager undo;
    QStringList ran;
    QObject target;
    // Each action captures a pointer to a string literal, which stays valid after the loop has
    // ended.
    for (const char* name : { "first", "second", "third" })
        undo.registerUndo(&target, [&ran, name] { ran << name; });
    endTurn();
    undo.registerUndo(&target, [&ran] { ran << "next turn"; });
    endTurn();
    EXPECT_EQ(undo.undoCount(), 2);

    ASSERT_TRUE(undo.undo());
    EXPECT_EQ(ran, QStringList { "next turn" });
    ASSERT_TRUE(undo.undo());
    EXPECT_EQ(ran, QStringList({ "next turn", "third", "second", "first" }));
}

TEST(UndoManager, UndoClosesTheOpenTurnGroupFirst)
{
    UndoManager undo;
    Knob quality(undo, "Quality");
    quality.set(1);
    endTurn();
    quality.set(2);
    quality.set(3); // same turn as 2: one step
    // The turn is still open here, so undo has to close it before it can run it. In reverse, the
    // inverse of 3 sets 2 and the inverse of 2 sets 1.
    ASSERT_TRUE(undo.undo());
    EXPECT_EQ(quality.value(), 1);
    EXPECT_EQ(undo.groupingLevel(), 0);
    ASSERT_TRUE(undo.undo());
    EXPECT_EQ(quality.value(), 0);

    // The late end of that turn closes nothing newer.
    quality.set(7);
    endTurn();
    quality.set(8);
    EXPECT_EQ(undo.groupingLevel(), 1);
    undo.closeTurnGroup();
    // Both earlier steps were undone, so the two counted are 7 and 8, each from its own turn.
    EXPECT_EQ(undo.undoCount(), 2);
}

TEST(UndoManager, AnEditOutsideUndoAndRedoClearsRedo)
{
    UndoManager undo;
    Knob a(undo, "A");
    a.set(1);
    endTurn();
    a.set(2);
    endTurn();
    ASSERT_TRUE(undo.undo());
    ASSERT_TRUE(undo.undo());
    ASSERT_EQ(undo.redoCount(), 2);

    // Redo files onto the undo stack without touching the rest of redo.
    ASSERT_TRUE(undo.redo());
    EXPECT_EQ(undo.redoCount(), 1);
    EXPECT_EQ(a.value(), 1);

    // A new edit starts from the value 1, so the redo step left over, which would set 2, no longer
    // fits and is dropped.
    a.set(9);
    EXPECT_FALSE(undo.canRedo());
    EXPECT_FALSE(undo.redo());
    EXPECT_EQ(a.value(), 9);
}

TEST(UndoManager, EmptyGroupsVanish)
{
    UndoManager undo;
    undo.beginGroup("Nothing");
    undo.endGroup();
    undo.closeTurnGroup();
    EXPECT_FALSE(undo.canUndo());
    EXPECT_EQ(undo.undoCount(), 0);

    // An undo whose actions register nothing leaves no redo step.
    QObject target;
    int calls = 0;
    // The action only counts, so the step that undo collects for redo stays empty and vanishes
    // like the groups above.
    undo.registerUndo(&target, [&calls] { ++calls; });
    undo.setActionName("One way");
    ASSERT_TRUE(undo.undo());
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(undo.canRedo());
    EXPECT_FALSE(undo.canUndo());
}

TEST(UndoManager, NestedGroupsFoldIntoTheirTurnAndLendTheirName)
{
    UndoManager undo;
    QStringList ran;
    QObject target;
    undo.registerUndo(&target, [&ran] { ran << "outer"; });
    // The registration above opened the turn group at level 1, so this group is level 2.
    undo.beginGroup("Crop");
    EXPECT_EQ(undo.groupingLevel(), 2);
    undo.registerUndo(&target, [&ran] { ran << "inner 1"; });
    undo.beginGroup();
    undo.registerUndo(&target, [&ran] { ran << "inner 2"; });
    undo.endGroup();

    // Undo and the turn's end wait while a nested group is open.
    EXPECT_FALSE(undo.undo());
    EXPECT_FALSE(undo.redo());
    undo.closeTurnGroup();
    endTurn();
    EXPECT_EQ(undo.groupingLevel(), 2);
    EXPECT_TRUE(ran.isEmpty());

    // Closing "Crop" moves its actions into the turn group, which had no name and takes this one.
    undo.endGroup();
    EXPECT_EQ(undo.groupingLevel(), 1);
    EXPECT_EQ(undo.undoActionName(), "Crop");
    endTurn(); // the deferred end of the turn
    EXPECT_EQ(undo.groupingLevel(), 0);
    EXPECT_EQ(undo.undoCount(), 1);
    EXPECT_EQ(undo.undoMenuItemTitle(), "Undo Crop");

    ASSERT_TRUE(undo.undo());
    // Folding keeps the order of registration across levels, so the reversal runs from the
    // innermost action out.
    EXPECT_EQ(ran, QStringList({ "inner 2", "inner 1", "outer" }));

    // An unmatched end is ignored rather than closing the turn's own group.
    undo.registerUndo(&target, [] {});
    undo.endGroup();
    EXPECT_EQ(undo.groupingLevel(), 1);
}

TEST(UndoManager, ActionNamesAndMenuTitles)
{
    EXPECT_EQ(UndoManager::undoMenuTitle("Format"), "Undo Format");
    EXPECT_EQ(UndoManager::redoMenuTitle("Format"), "Redo Format");
    EXPECT_EQ(UndoManager::undoMenuTitle(""), "Undo");
    EXPECT_EQ(UndoManager::redoMenuTitle(""), "Redo");

    UndoManager undo;
    QObject target;
    undo.registerUndo(&target, [] {});
    undo.closeTurnGroup();
    EXPECT_EQ(undo.undoMenuItemTitle(), "Undo");
    // Without a group open the name goes to the step on top.
    undo.setActionName("Rename");
    EXPECT_EQ(undo.undoMenuItemTitle(), "Undo Rename");

    // The redo step keeps the undone step's name unless its actions name it themselves.
    std::function<void()> flip = [&] { undo.registerUndo(&target, flip); };
    undo.registerUndo(&target, flip);
    undo.setActionName("Turn");
    ASSERT_TRUE(undo.undo());
    EXPECT_EQ(undo.redoMenuItemTitle(), "Redo Turn");
    undo.registerUndo(&target, [&undo] {
        // Something has to be registered here, since an empty redo step would vanish and leave
        // nothing to carry the new name.
        undo.registerUndo(&undo, [] {});
        undo.setActionName("Renamed");
    });
    undo.setActionName("Turn");
    ASSERT_TRUE(undo.undo());
    EXPECT_EQ(undo.redoActionName(), "Renamed");
}

TEST(UndoManager, SignalsComeInThePlatformsOrderWithTheNameStillReadable)
{
    QStringList seen; // outlives the manager, whose last signals come as the knob goes
    UndoManager undo;
    Knob format(undo, "Format");
    QObject::connect(&undo, &UndoManager::willUndo, [&] { seen << "will undo " + undo.undoActionName(); });
    // isUndoing has to be false again by the time didUndo is sent, which shows as the 0 in the
    // expected text.
    QObject::connect(&undo, &UndoManager::didUndo, [&] { seen << QString("did undo %1").arg(undo.isUndoing()); });
    QObject::connect(&undo, &UndoManager::willRedo, [&] { seen << "will redo " + undo.redoActionName(); });
    QObject::connect(&undo, &UndoManager::didRedo, [&] { seen << "did redo"; });
    QObject::connect(&undo, &UndoManager::checkpoint, [&] { seen << "checkpoint"; });
    QObject::connect(&undo, &UndoManager::didOpenGroup, [&] { seen << "open"; });
    QObject::connect(&undo, &UndoManager::didCloseGroup, [&] { seen << "close"; });

    format.set(1);
    // Only the turn group opens. The group that collects the opposite step reports its closing but
    // not its opening, so no "open" appears in the lists below.
    EXPECT_EQ(seen, QStringList { "open" });
    seen.clear();
    ASSERT_TRUE(undo.undo());
    EXPECT_EQ(seen,
        QStringList({ "checkpoint", "close", // the turn group
            "checkpoint", "will undo Format",
            "checkpoint", "close", // the redo step
            "did undo 0" }));
    seen.clear();
    ASSERT_TRUE(undo.redo());
    // The undo left no turn group open, so redo has none to close first and its list is shorter.
    EXPECT_EQ(seen, QStringList({ "checkpoint", "will redo Format", "checkpoint", "close", "did redo" }));
}

TEST(UndoManager, ADestroyedTargetsStepsAreDropped)
{
    UndoManager undo;
    auto gone = std::make_unique<QObject>();
    QObject stays;
    QStringList ran;
    undo.registerUndo(gone.get(), [&ran] { ran << "gone 1"; });
    undo.closeTurnGroup();
    undo.registerUndo(&stays, [&ran] { ran << "stays"; });
    // This step mixes both targets: it must survive the loss of one and then run only the action
    // of the other.
    undo.registerUndo(gone.get(), [&ran] { ran << "gone 2"; });
    undo.closeTurnGroup();
    ASSERT_EQ(undo.undoCount(), 2);

    int checkpoints = 0;
    // Connected after the groups closed, so it counts only the checkpoint caused by the destroyed
    // target.
    QObject::connect(&undo, &UndoManager::checkpoint, [&] { ++checkpoints; });
    gone.reset();
    EXPECT_EQ(undo.undoCount(), 1); // the step that held only its actions vanished
    EXPECT_EQ(checkpoints, 1);
    ASSERT_TRUE(undo.undo());
    EXPECT_EQ(ran, QStringList { "stays" });
    EXPECT_FALSE(undo.canUndo());
}

TEST(UndoManager, TargetsThatGoWithTheManagerDoNotReachBackIntoIt)
{
    // Under the sanitizers, a call into the half-destroyed manager would fail here.
    auto undo = std::make_unique<UndoManager>();
    // QObject's destructor announces the destruction and deletes the children only after
    // UndoManager's own members are gone, so a target's end is reported too late for the manager
    // to handle it.
    undo->registerUndo(undo.get(), [] {});
    undo->registerUndo(new QObject(undo.get()), [] {}); // a child goes in the manager's destructor
    undo->closeTurnGroup();
    ASSERT_EQ(undo->undoCount(), 1);
    undo.reset();
}

TEST(UndoManager, ATargetDestroyedDuringAnUndoIsNotCalledAfterwards)
{
    UndoManager undo;
    auto doomed = std::make_unique<QObject>();
    QObject killer;
    bool called = false;
    undo.registerUndo(doomed.get(), [&called](QObject*) { called = true; });
    // Both actions belong to one step already under way, so checking targets when undo begins
    // would not be enough; each has to be checked just before its call.
    undo.registerUndo(&killer, [&doomed] { doomed.reset(); }); // runs first: undo is reversed
    ASSERT_TRUE(undo.undo());
    EXPECT_FALSE(called);
}

TEST(UndoManager, RefusesAnUndoFromInsideAnUndoAndSurvivesAThrowingAction)
{
    UndoManager undo;
    QObject target;
    // Starts as true, so only a refused inner undo can turn it false.
    bool nestedAnswer = true;
    undo.registerUndo(&target, [&] { nestedAnswer = undo.undo(); });
    undo.closeTurnGroup();
    undo.registerUndo(&target, [] {});
    undo.closeTurnGroup();
    ASSERT_TRUE(undo.undo());
    // The first undo takes the empty action on top; this one reaches the action that calls undo
    // while it runs.
    ASSERT_TRUE(undo.undo());
    EXPECT_FALSE(nestedAnswer);

    undo.registerUndo(&target, [] { throw std::runtime_error("broken action"); });
    // The exception passes through to the caller, but the undoing state and the group level must
    // be restored on the way, or the edit below could not be filed and undone normally.
    EXPECT_THROW(undo.undo(), std::runtime_error);
    EXPECT_FALSE(undo.isUndoing());
    EXPECT_EQ(undo.groupingLevel(), 0);
    Knob knob(undo, "After");
    knob.set(4);
    ASSERT_TRUE(undo.undo());
    EXPECT_EQ(knob.value(), 0);
}

TEST(UndoManager, RemovingEverythingKeepsOpenGroupsBalanced)
{
    UndoManager undo;
    Knob knob(undo, "Knob");
    knob.set(1);
    undo.closeTurnGroup();
    knob.set(2);
    undo.beginGroup("Inside");
    knob.set(3);
    // The three edits sit in a finished step, in the open turn group and in the group nested in
    // it. All of them go, but both groups stay open so that the two closing calls below still find
    // their match.
    undo.removeAllActions();
    EXPECT_FALSE(undo.canUndo());
    undo.endGroup();
    undo.closeTurnGroup();
    EXPECT_EQ(undo.undoCount(), 0);
    EXPECT_EQ(undo.groupingLevel(), 0);
    knob.set(4);
    undo.closeTurnGroup();
    // The earlier groups were emptied and left no steps, so the only one is the edit made after
    // the removal.
    EXPECT_EQ(undo.undoCount(), 1);
}

} // namespace
