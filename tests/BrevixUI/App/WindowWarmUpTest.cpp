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

#include <memory>
#include <vector>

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
    for (WindowWarmUp::Piece& piece : pieces)
        while (!piece()) {
        }
    // Freed, yet kept: the heap holds all of it as free memory.
    const struct mallinfo2 warmed = mallinfo2();
    EXPECT_GE(warmed.fordblks, size_t(bytes));
    // Faulted in once, it serves the window's later buffers (here as large as the warm-up's own
    // blocks, 8 MB in all) without the kernel: the heap neither grows nor maps a block of its own.
    // Counted against the heap as warmed, not as it was before the warm-up: how much of the
    // start-up's heap lay free at its top, for the first block to take, is none of the warm-up's.
    constexpr size_t buffer = size_t(2) << 20;
    std::vector<std::unique_ptr<char[]>> later;
    later.reserve(size_t(bytes) / buffer);
    const struct mallinfo2 before = mallinfo2();
    for (size_t made = 0; made < size_t(bytes); made += buffer)
        later.push_back(std::make_unique_for_overwrite<char[]>(buffer));
    const struct mallinfo2 after = mallinfo2();
    EXPECT_EQ(after.arena, before.arena) << "the heap grew for the later buffers";
    EXPECT_EQ(after.hblkhd, before.hblkhd) << "a later buffer was mapped on its own";
#endif
}
