/*
 * Drives a ClipboardCenter over an in-memory pasteboard and defaults store, and checks what ends
 * up on the pasteboard, in the entries and totals, and in the stored sessions. A case makes a
 * copy, has poll() notice it, and spins the event loop until isCompressing() turns false. Watching
 * has to start before the copy, because whatever is on the pasteboard at that moment is left
 * alone. Most of the cases concern order: a newer copy, an undo or a stop that arrives during a
 * run has to win over its result. The last two tests need no center and check how stored values
 * and the saving label are read.
 */
#include "BrevixCore/Clipboard/ClipboardCenter.h"

#include "BrevixCore/History/SessionHistory.h"
#include "Platform/Defaults/DefaultsKeys.h"
#include "Platform/Defaults/DefaultsStore.h"
#include "Platform/Pasteboard/MemoryPasteboard.h"

#include "ClipboardFixtures.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThreadPool>

#include <gtest/gtest.h>

namespace {

using Items = MemoryPasteboard::Items;
using ClipboardRun::Kept;

// The condition is tested before the deadline, so one that already holds returns true without
// handling a single event. The 30 seconds are an upper bound for slow machines, not a delay.
bool waitUntil(const std::function<bool()>& condition, int milliseconds = 30000)
{
    QDeadlineTimer deadline(milliseconds);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        // Timers and results queued for this thread arrive only while its events are processed; a
        // plain sleep here would wait in vain.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}

// Made on first use, not while the program starts: encoding it starts Qt's thread pool, and a test
// program must still have a single thread when main begins (the sanitizer build forks every case
// from there).
const Items& bigCopy()
{
    static const Items items { { PasteboardType::png, ClipboardFixtures::bigPhotoPng() } };
    return items;
}
// Holds no picture type and needs no encoding, so unlike bigCopy() it can be a global.
const Items text { { QStringLiteral("public.utf8-plain-text"), QByteArray("hello") } };

// Each case gets its own pasteboard, store and center. The center works on the other members, so
// it is declared last: members are built in order and destroyed in reverse, which keeps them alive
// for as long as the center is.
class ClipboardCenterTest : public testing::Test {
protected:
    MemoryPasteboard pasteboard;
    MemoryDefaultsStore defaults;
    // The center asks for this through the lambda, so a case can change the answer halfway without
    // building a new center.
    Pasteboard::Access access = Pasteboard::Access::granted;
    ClipboardCenter center { pasteboard, defaults, [this] { return access; } };

    void SetUp() override { center.startWatching(); }

    // A copy made by another application, and the tick that notices it, to the end of its run.
    void copyAndSettle(const Items& items)
    {
        pasteboard.copy(items);
        center.poll();
        // If the tick started no run, this holds at once. A failed ASSERT leaves just this helper,
        // not the case that called it.
        ASSERT_TRUE(waitUntil([&] { return !center.isCompressing(); }));
    }

    // Reads the sessions back from the store instead of asking the center, so the checks see what
    // was really saved.
    QList<SessionHistory::Entry> sessions() const { return SessionHistory::Store::load(defaults); }
};

TEST_F(ClipboardCenterTest, ABigPngBecomesSmallerAndUndoPutsItBack)
{
    // Through the timer, as in the application.
    center.stopWatching();
    // A short interval, set while watching is stopped, lets the timer notice the copy within
    // milliseconds; no poll() is called by hand until the replacement is in.
    center.setPollInterval(std::chrono::milliseconds(5));
    center.startWatching();
    pasteboard.copy(bigCopy());
    // Waits for the entry and not for isCompressing(), which is also false before the first tick
    // and would end the wait too early.
    ASSERT_TRUE(waitUntil([&] { return center.current().has_value(); }));

    const Items replaced = pasteboard.items();
    ASSERT_EQ(replaced.size(), 1);
    const QString type = replaced.firstKey();
    EXPECT_TRUE(type == PasteboardType::jpeg || type == PasteboardType::png) << type.toStdString();
    const QByteArray smaller = replaced.first();
    EXPECT_LT(smaller.size(), ClipboardFixtures::bigPhotoPng().size());
    // Fewer bytes alone prove little: the replacement has to be readable as a picture again.
    EXPECT_TRUE(ClipboardRun::copied(smaller));

    const ClipboardCenter::Entry entry = *center.current();
    EXPECT_EQ(entry.originalBytes, ClipboardFixtures::bigPhotoPng().size());
    EXPECT_EQ(entry.newBytes, smaller.size());
    // This is the first replacement in a fresh store, so the total equals the saving of this one
    // entry.
    EXPECT_EQ(center.savedTotal(), entry.savedBytes());
    EXPECT_EQ(center.imagesTotal(), 1);
    EXPECT_TRUE(center.canUndo());
    ASSERT_EQ(sessions().size(), 1);
    EXPECT_EQ(sessions().first().destination, "Clipboard");
    EXPECT_EQ(sessions().first().resultBytes, smaller.size());

    // Our own write is no new copy.
    center.poll();
    // The replacement changed the pasteboard too. If the center took that for a new copy, it would
    // compress its own result.
    EXPECT_FALSE(center.isCompressing());
    EXPECT_EQ(center.current(), entry);

    ASSERT_TRUE(center.undo());
    EXPECT_EQ(pasteboard.items(), bigCopy());
    // An undo takes the saved bytes back out of the total, here down to 0, but the picture stays
    // counted in imagesTotal().
    EXPECT_EQ(center.savedTotal(), 0);
    EXPECT_EQ(center.imagesTotal(), 1);
    ClipboardCenter::Entry undone = entry;
    undone.undone = true;
    // The entry moves to the history unchanged except for its undone flag, and with no current
    // entry left a second undo() returns false.
    EXPECT_EQ(center.history(), QList<ClipboardCenter::Entry> { undone });
    EXPECT_FALSE(center.current());
    EXPECT_FALSE(center.canUndo());
    EXPECT_FALSE(center.undo());
    // The undo neither removes the stored session nor adds another.
    EXPECT_EQ(sessions().size(), 1);

    // Nor is the restored original.
    center.poll();
    EXPECT_FALSE(center.isCompressing());
    EXPECT_EQ(pasteboard.items(), bigCopy());
}

TEST_F(ClipboardCenterTest, ACopyMadeWhileCompressingWins)
{
    pasteboard.copy(bigCopy());
    center.poll();
    // Without a run under way at this point, the text below would not interrupt anything and the
    // case would prove nothing.
    ASSERT_TRUE(center.isCompressing());
    pasteboard.copy(text);
    ASSERT_TRUE(waitUntil([&] { return !center.isCompressing(); }));
    // The finished result is dropped, since writing it would destroy the text copied in the
    // meantime. Nothing is counted or stored for it.
    EXPECT_EQ(pasteboard.items(), text);
    EXPECT_FALSE(center.current());
    EXPECT_EQ(center.imagesTotal(), 0);
    EXPECT_TRUE(sessions().isEmpty());

    // The newer copy is looked at by the next tick.
    const Items newer { { PasteboardType::png, ClipboardFixtures::noisePng(600, 600) } };
    pasteboard.copy(bigCopy());
    center.poll();
    pasteboard.copy(newer);
    ASSERT_TRUE(waitUntil([&] { return !center.isCompressing(); }));
    // The end of the first run does not start the next one, so the newer picture is still
    // untouched here; the poll() below picks it up.
    EXPECT_EQ(pasteboard.items(), newer);
    center.poll();
    ASSERT_TRUE(waitUntil([&] { return !center.isCompressing(); }));
    ASSERT_TRUE(center.current());
    // The sizes tell the two copies apart: 600 by 600 pixels of three random bytes make about
    // 1080000 bytes, while 620 by 560 make about 1041600. Both lie above the default floor.
    EXPECT_EQ(center.current()->originalBytes, newer.first().size());
}

TEST_F(ClipboardCenterTest, AnUndoWhileCompressingWins)
{
    copyAndSettle(bigCopy());
    const Items bigger { { PasteboardType::png, ClipboardFixtures::noisePng(600, 600) } };
    pasteboard.copy(bigger);
    center.poll();
    // Undoes the first replacement while the second picture is still being compressed. The undo
    // puts bigCopy() on the pasteboard, so the result of the running compression no longer belongs
    // there.
    ASSERT_TRUE(center.undo());
    ASSERT_TRUE(waitUntil([&] { return !center.isCompressing(); }));
    EXPECT_EQ(pasteboard.items(), bigCopy());
    // Counts the first replacement alone; the dropped run adds nothing.
    EXPECT_EQ(center.imagesTotal(), 1);
}

TEST_F(ClipboardCenterTest, CopiedFilesAndOtherCopiesAreLeftAlone)
{
    // The picture data alone would be compressed, as in the other cases; the file URL beside it is
    // what keeps this copy as it is.
    const Items files { { PasteboardType::fileURL, "file:///home/me/big.png" },
        { PasteboardType::png, ClipboardFixtures::bigPhotoPng() } };
    // With 2000000 bytes this is above the default floor of 1000000, so its size cannot be the
    // reason it is left alone.
    const Items notAPicture { { PasteboardType::png, QByteArray(2'000'000, 'x') } };
    for (const Items& items : { files, text, notAPicture, Items {} }) {
        copyAndSettle(items);
        EXPECT_EQ(pasteboard.items(), items);
        // No reason is recorded for these copies, unlike for a picture under the floor, which sets
        // lastKept().
        EXPECT_FALSE(center.lastKept());
        EXPECT_EQ(center.imagesTotal(), 0);
    }
}

TEST_F(ClipboardCenterTest, WhatIsOnTheClipboardWhenWatchingStartsIsLeftAlone)
{
    center.stopWatching();
    pasteboard.copy(bigCopy());
    center.startWatching();
    // The copy was made before watching started, so this tick must not treat it as new.
    center.poll();
    EXPECT_FALSE(center.isCompressing());
    // The same bytes copied again do count: a new copy is known by the change of the pasteboard,
    // not by different contents.
    copyAndSettle(bigCopy());
    EXPECT_EQ(center.imagesTotal(), 1);
}

TEST_F(ClipboardCenterTest, OwnWritesAnnouncedLateAreNotNewCopies)
{
    pasteboard.setDelaysOwnChanges(true);
    copyAndSettle(bigCopy());
    ASSERT_TRUE(center.current());
    // The center's own write is announced only now, after its run has ended. The next tick still
    // has to recognise it, or the replacement would be compressed again.
    pasteboard.deliverLateChanges();
    center.poll();
    EXPECT_FALSE(center.isCompressing());
    EXPECT_TRUE(center.canUndo());

    ASSERT_TRUE(center.undo());
    // The same holds for the write made by undo(): announced late, the restored original must not
    // be replaced a second time.
    pasteboard.deliverLateChanges();
    center.poll();
    EXPECT_FALSE(center.isCompressing());
    EXPECT_EQ(pasteboard.items(), bigCopy());
}

TEST_F(ClipboardCenterTest, AFailedWriteIsNoSaving)
{
    pasteboard.setFailsWrites(true);
    copyAndSettle(bigCopy());
    // The compression itself succeeds, but without a completed write there is no entry, no saving
    // and no session.
    EXPECT_FALSE(center.current());
    EXPECT_EQ(center.imagesTotal(), 0);
    EXPECT_EQ(center.savedTotal(), 0);
    EXPECT_TRUE(sessions().isEmpty());
    // The attempt is not taken for a new copy either.
    center.poll();
    EXPECT_FALSE(center.isCompressing());
}

TEST_F(ClipboardCenterTest, AFailedUndoKeepsTheEntry)
{
    copyAndSettle(bigCopy());
    const qint64 saved = center.savedTotal();
    pasteboard.setFailsWrites(true);
    EXPECT_FALSE(center.undo());
    // The pasteboard was not restored, so the entry stays current and its saving stays in the
    // total; undo() can be tried again.
    EXPECT_TRUE(center.canUndo());
    EXPECT_EQ(center.savedTotal(), saved);
}

TEST_F(ClipboardCenterTest, TwoReplacementsThenUndoRestoresTheSecondOriginal)
{
    copyAndSettle(bigCopy());
    const ClipboardCenter::Entry first = *center.current();
    const Items second { { PasteboardType::png, ClipboardFixtures::noisePng(600, 600) } };
    copyAndSettle(second);
    // The second replacement moves the first entry to the history. The current entry is not listed
    // there until it is retired or undone.
    EXPECT_EQ(center.history(), QList<ClipboardCenter::Entry> { first });
    ASSERT_TRUE(center.current());
    const ClipboardCenter::Entry latest = *center.current();
    EXPECT_EQ(center.savedTotal(), first.savedBytes() + latest.savedBytes());

    ASSERT_TRUE(center.undo());
    EXPECT_EQ(pasteboard.items(), second);
    // Only the swap put back is marked: the earlier one still stands.
    ClipboardCenter::Entry undone = latest;
    undone.undone = true;
    EXPECT_EQ(center.history(), (QList<ClipboardCenter::Entry> { undone, first }));
    // Just the second saving is taken back, while both pictures stay counted.
    EXPECT_EQ(center.savedTotal(), first.savedBytes());
    EXPECT_EQ(center.imagesTotal(), 2);
}

TEST_F(ClipboardCenterTest, AKeptCopyRetiresTheCurrentEntry)
{
    copyAndSettle(bigCopy());
    const ClipboardCenter::Entry entry = *center.current();
    // 120 by 90 pixels make about 32400 bytes, far below the default floor of 1000000.
    const Items small { { PasteboardType::png, ClipboardFixtures::smallPhotoPng() } };
    copyAndSettle(small);
    EXPECT_EQ(center.lastKept(), Kept::belowFloor);
    EXPECT_EQ(pasteboard.items(), small);
    // The pasteboard now holds another picture, so undoing the earlier replacement would overwrite
    // it. The entry goes to the history without the undone flag, as its saving still stands.
    EXPECT_FALSE(center.current());
    EXPECT_FALSE(center.canUndo());
    EXPECT_EQ(center.history(), QList<ClipboardCenter::Entry> { entry });

    // A floor of 0 lets the same copy through, and a replacement clears the reason.
    defaults.setInteger(DefaultsKeys::clipboardFloorBytes, 0);
    // The new floor applies to the next copy without a restart of the watching.
    copyAndSettle(small);
    EXPECT_TRUE(center.current());
    EXPECT_FALSE(center.lastKept());
}

TEST_F(ClipboardCenterTest, CopyingTextKeepsUndoForThePicture)
{
    copyAndSettle(bigCopy());
    copyAndSettle(text);
    ASSERT_TRUE(center.canUndo());
    // Text is no picture, so it does not retire the entry; the undo then puts the picture back
    // over the text.
    ASSERT_TRUE(center.undo());
    EXPECT_EQ(pasteboard.items(), bigCopy());
}

TEST_F(ClipboardCenterTest, RefusedAccessReadsNothing)
{
    access = Pasteboard::Access::denied;
    copyAndSettle(bigCopy());
    EXPECT_TRUE(center.accessDenied());
    EXPECT_EQ(pasteboard.items(), bigCopy());

    // That copy is not retried; the next one is read once access is back.
    access = Pasteboard::Access::granted;
    center.poll();
    // The denial is not cleared by access coming back, but by the next copy that can be read.
    EXPECT_TRUE(center.accessDenied());
    EXPECT_FALSE(center.isCompressing());
    copyAndSettle(bigCopy());
    EXPECT_FALSE(center.accessDenied());
    EXPECT_EQ(center.imagesTotal(), 1);

    // A session that never lets us read in the background says so as soon as watching starts.
    access = Pasteboard::Access::denied;
    center.stopWatching();
    center.startWatching();
    // startWatching() asks for the access itself; neither a copy nor a tick is needed to learn of
    // the denial.
    EXPECT_TRUE(center.accessDenied());
    EXPECT_FALSE(ClipboardCenter::accessDeniedMessage().isEmpty());
}

TEST_F(ClipboardCenterTest, StoppingDropsARunningCompression)
{
    pasteboard.copy(bigCopy());
    center.poll();
    center.stopWatching();
    EXPECT_FALSE(center.isCompressing());
    // First lets the worker finish, then delivers whatever it queued for this thread. In this
    // order a late result would have arrived before the checks below, and would show up in them.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(pasteboard.items(), bigCopy());
    EXPECT_FALSE(center.current());
}

TEST_F(ClipboardCenterTest, RefreshFollowsThePreferences)
{
    struct Row {
        QVariant watching;
        bool paused;
        bool runs;
    };
    // One center goes through the rows in order, so they also cover the change from running to
    // stopped. The string "true" and a missing value both count as off, and a pause wins over the
    // switch.
    for (const Row& row : { Row { true, false, true }, Row { true, true, false }, Row { false, false, false },
             Row { "true", false, false }, Row { QVariant(), false, false } }) {
        // An invalid QVariant stands for a key that is not in the store at all.
        if (row.watching.isValid())
            defaults.setValue(DefaultsKeys::clipboardWatching, row.watching);
        else
            defaults.remove(DefaultsKeys::clipboardWatching);
        defaults.setBool(DefaultsKeys::automaticPaused, row.paused);
        center.refreshWatching();
        EXPECT_EQ(center.isRunning(), row.runs) << row.watching.toString().toStdString() << " " << row.paused;
    }
}

TEST_F(ClipboardCenterTest, AFollowedSwitchStartsAndStopsAtOnceAndAnUnreadablePictureChangesNothing)
{
    center.stopWatching();
    // From here on a change in the store acts at once, with no call to refreshWatching().
    center.followPreferences();
    const Items unreadable { { PasteboardType::png, QByteArray("\x89PNG but no picture") } };
    pasteboard.copy(unreadable);
    defaults.setBool(DefaultsKeys::clipboardWatching, true);
    EXPECT_TRUE(center.isRunning());
    center.poll(); // on the clipboard before the switch: seen, never read
    EXPECT_FALSE(center.isCompressing());

    copyAndSettle(unreadable);
    EXPECT_EQ(pasteboard.items(), unreadable);
    // Data that cannot be read as a picture is left without a reason, and the bigCopy() after it
    // is still handled.
    EXPECT_FALSE(center.lastKept());
    copyAndSettle(bigCopy());
    EXPECT_EQ(center.imagesTotal(), 1);

    // Each step builds on the one before: the pause stops the running center, its end starts it
    // again, and the switch turned off stops it for good.
    for (auto [key, value, runs] : { std::tuple(DefaultsKeys::automaticPaused, true, false),
             std::tuple(DefaultsKeys::automaticPaused, false, true), std::tuple(DefaultsKeys::clipboardWatching, false, false) }) {
        defaults.setBool(key, value);
        EXPECT_EQ(center.isRunning(), runs) << key.data() << " " << value;
    }
}

TEST(ClipboardDefaults, ReadsOnlyValuesOfTheirKind)
{
    MemoryDefaultsStore defaults;
    // Reads the store anew on each call, so one object shows the effect of the changes below.
    const ClipboardDefaults clipboard { &defaults };
    EXPECT_FALSE(clipboard.isWatching());
    EXPECT_EQ(clipboard.presetID(), "web");
    EXPECT_EQ(clipboard.floorBytes(), 1000000);

    // A number written as text is not converted; the default of 1000000 applies.
    defaults.setString(DefaultsKeys::clipboardFloorBytes, "500000");
    EXPECT_EQ(clipboard.floorBytes(), 1000000);
    // A double is accepted when it is a whole number: 500000.0 is read as 500000, while 0.5 below
    // falls back to the default instead of becoming 0.
    defaults.setDouble(DefaultsKeys::clipboardFloorBytes, 500000.0);
    EXPECT_EQ(clipboard.floorBytes(), 500000);
    defaults.setDouble(DefaultsKeys::clipboardFloorBytes, 0.5);
    EXPECT_EQ(clipboard.floorBytes(), 1000000);
    defaults.setInteger(DefaultsKeys::clipboardPresetID, 3);
    EXPECT_EQ(clipboard.presetID(), "web");
    // An integer 1 is not taken for true.
    defaults.setInteger(DefaultsKeys::clipboardWatching, 1);
    EXPECT_FALSE(clipboard.isWatching());
}

TEST(ClipboardEntry, SavedLabel)
{
    const auto label = [](qint64 original, qint64 result) {
        return ClipboardEntry { QUuid(), original, result, QDateTime() }.savedLabel();
    };
    // 760000 of 2000000 bytes are 38%, so 62% is saved, shown after a real minus sign (U+2212) and
    // not a hyphen.
    EXPECT_EQ(label(2000000, 760000), QString::fromUtf8("\u221262%"));
    // A saving of 0.4% rounds to 0 and then loses its minus sign. An original of 0 bytes and a
    // result that grew are shown as 0% too.
    EXPECT_EQ(label(1000, 996), "0%");
    EXPECT_EQ(label(0, 0), "0%");
    EXPECT_EQ(label(1000, 1500), "0%");
}

}
