#pragma once
// Work the window's first batch would otherwise do on its first frames, done once while the
// freshly shown window waits: the faces of the interface font at the sizes and weights the
// summary block, the grid's chips and the rail draw with (each new size costs the font library a
// match of its own, a millisecond or more apiece, and the grid's first show needs tens of them at
// once), and the first few tens of megabytes of the window thread's heap, faulted in and zeroed
// now rather than under the grid's first paint (its sheet and sheen buffers). The work is cut into
// turns of at most `turnMs` with the event loop between them, so the idle window keeps answering
// and a batch handed over meanwhile only shares the loop with it. Main thread.

#include <QElapsedTimer>
#include <QFont>
#include <QList>
#include <QObject>
#include <QTimer>

#include <functional>
#include <vector>

class WindowWarmUp : public QObject
{
public:
    static constexpr int turnMs = 3;
    // After the window's first frames, which come first.
    static constexpr int startDelayMs = 400;
    static constexpr qsizetype heapBytes = qsizetype(24) << 20;

    // One piece of the work: done when it returns true, asked again on the next turn otherwise.
    using Piece = std::function<bool()>;

    // Runs `pieces` in order after `delayMs`, as many in one turn as fit in `turnMs`; deletes
    // itself once all are done.
    WindowWarmUp(std::vector<Piece> pieces, int delayMs, QObject* parent);

    // The window's own warm-up (the fonts, then the heap), started on `parent`; besides, at once,
    // the thread that lets go of replaced batch lists and the window threads' short turns.
    static WindowWarmUp* startForWindow(QObject* parent);

    // The pieces of that warm-up: one per face size (each face added to `keep` when given, to be
    // held), then the heap's.
    static std::vector<Piece> fontPieces(QList<QFont>* keep = nullptr);
    static std::vector<Piece> heapPieces(qsizetype bytes);

    bool finished() const { return m_next >= m_pieces.size(); }

private:
    void turn();

    std::vector<Piece> m_pieces;
    size_t m_next = 0;
    QTimer m_timer;
};
