#pragma once
// Lets one picture use the cores that no other picture is using. Every thread that works on a
// picture holds a PictureWork for that time; the cores of the machine that no such thread (nor a
// helper below) holds are spare. A step that can be cut into independent parts (the rows of a
// resize, two encodes) hands some of them to helper threads while spare cores remain, and does
// the rest itself: a batch that keeps every core busy runs each picture on its own thread as
// before, while one picture alone, or the last pictures of a batch, spread over the idle cores.
//
// The parts run in any order and on any thread; a caller that wants results identical to a run
// on one thread makes each part compute exactly what the serial run computes for it. Outside a
// PictureWork nothing is split (the window's and the thumbnails' work keeps its own threads).

#include <atomic>
#include <exception>
#include <functional>

namespace SpareCores {

// Marks the calling thread as busy with a picture while it lives; nested marks count once.
class PictureWork
{
public:
    PictureWork();
    ~PictureWork();
    PictureWork(const PictureWork&) = delete;
    PictureWork& operator=(const PictureWork&) = delete;
};

// Thrown by a split step whose work was stopped (see StopWhen).
struct Stopped : std::exception
{
    const char* what() const noexcept override { return "the work was stopped"; }
};

// While it lives, the work of the calling thread ends early once `stopped` answers true: a split
// step asks before it begins and before each band it starts, on whichever thread, and then throws
// Stopped once the bands already under way have ended. `stopped` may be asked from several
// threads at once and must outlive this mark. Marks nest: an inner mark stops the work when its
// own question or an enclosing mark's answers true (a part of a picture's work that is no longer
// wanted ends, and so does all of it when the picture is stopped).
class StopWhen
{
public:
    explicit StopWhen(const std::function<bool()>& stopped);
    ~StopWhen();
    StopWhen(const StopWhen&) = delete;
    StopWhen& operator=(const StopWhen&) = delete;

private:
    const std::function<bool()>* m_outer;
    const std::function<bool()>& m_own;
    const std::function<bool()> m_either;
};

// Throws Stopped when the calling thread's work has been stopped; between the steps of a picture.
void throwIfStopped();
// Whether the calling thread's work has been stopped, for code that cannot throw where it asks
// (a codec library's callback); false outside a StopWhen.
bool stopped();

// Calls part(first, count) for bands of rows that together cover 0...rows-1 once each, every
// band at least minRows rows (but the only one), and returns when all are done. With no spare
// core, or outside a PictureWork, it is one call part(0, rows) on the calling thread. The first
// exception a band throws (or Stopped) is thrown here once every band that started has ended;
// bands not started by then are skipped.
void forRows(int rows, int minRows, const std::function<void(int first, int count)>& part);

// Runs both, the second on a spare core when there is one, and returns when both are done (or,
// on one thread, when the first has thrown); an exception of either is thrown here.
void both(const std::function<void()>& first, const std::function<void()>& second);

// The helpers one caller could take now (for tests and benches).
int spare();

// Makes every helper thread now, on the calling thread, and returns once they are made (without
// waiting for them to run). Made on demand instead, the first split steps of a batch made them
// while its first pictures faulted in their memory: each new thread's stack changes the process's
// mappings, which waits for those faults, and meanwhile every other caller and helper waited on
// the helpers' queue. For a batch's start, before any picture works.
void startHelpersHere();

// The workers that run pictures one each (the engine's pool), as their owner tells how many hold
// a picture. While every worker holds one, the machine's spare cores are few and short-lived,
// and a picture that took some of them for a step that holds more memory at once (encoding while
// decoding) would add that memory to every worker's picture: such a step is left to one picture
// alone or the last pictures of a batch, when the pool has fewer pictures than workers.
class PicturePool
{
public:
    void tell(int pictures, int workers) { m_full.store(pictures >= workers); }
    bool full() const { return m_full.load(); }

private:
    std::atomic<bool> m_full{false};
};

// While it lives, the calling thread's pictures are those of `pool` (which must outlive it).
class InPool
{
public:
    explicit InPool(const PicturePool& pool);
    ~InPool();
    InPool(const InPool&) = delete;
    InPool& operator=(const InPool&) = delete;

private:
    const PicturePool* m_outer;
};

// Whether the pool that runs the calling thread's picture has a worker without a picture: true for
// a picture that no pool runs.
bool poolHasIdleWorker();

} // namespace SpareCores
