// The window's warm-up: its work is done in short turns with the event loop between them, so the
// idle window keeps answering, every piece is done in order, and the warm-up goes once it is done.

#include "BrevixUI/App/WindowWarmUp.h"

#include "support/WaitFor.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <gtest/gtest.h>

#include <malloc.h>

namespace {

// Keeps the core busy for longer than a turn may last.
void workLongerThanATurn()
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() <= WindowWarmUp::turnMs) {
    }
}

} // namespace

TEST(WindowWarmUp, DoesEachPieceInOrderInTurnsWithTheEventLoopBetweenAndGoesWhenDone)
{
    QStringList done;
    int asked = 0;
    std::vector<WindowWarmUp::Piece> pieces;
    pieces.push_back([&done] {
        done << QStringLiteral("first");
        // Anything the window has to do meanwhile (a ping, a paint) comes before the next piece.
        QTimer::singleShot(0, [&done] { done << QStringLiteral("event"); });
        workLongerThanATurn();
        return true;
    });
    // Cheap pieces share a turn; one that is not yet done is asked again.
    pieces.push_back([&done] {
        done << QStringLiteral("second");
        return true;
    });
    pieces.push_back([&done, &asked] {
        done << QStringLiteral("third");
        return ++asked == 3;
    });
    QObject owner;
    QPointer<WindowWarmUp> warmUp = new WindowWarmUp(std::move(pieces), 0, &owner);
    ASSERT_TRUE(waitFor([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return warmUp.isNull();
    }));
    EXPECT_EQ(done, (QStringList{QStringLiteral("first"), QStringLiteral("event"), QStringLiteral("second"),
                                 QStringLiteral("third"), QStringLiteral("third"), QStringLiteral("third")}));
}

TEST(WindowWarmUp, TheHeapsWarmedMemoryStaysWithTheAllocatorForTheWindowsLaterBuffers)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's allocator keeps its own books";
#else
    constexpr qsizetype bytes = qsizetype(8) << 20;
    std::vector<WindowWarmUp::Piece> pieces = WindowWarmUp::heapPieces(bytes);
    const size_t freeBefore = mallinfo2().fordblks;
    for (WindowWarmUp::Piece& piece : pieces)
        while (!piece()) {
        }
    // Freed, yet kept: faulted in once, it serves the next buffers without the kernel. The small
    // blocks the warm-up itself keeps meanwhile (its list of touched blocks) come from what was
    // free before, so a few kilobytes of slack; a heap that gave the blocks back would be 8 MB short.
    constexpr size_t slack = size_t(64) << 10;
    EXPECT_GE(mallinfo2().fordblks + slack, freeBefore + size_t(bytes));
#endif
}
