#pragma once
// How the process holds the big buffers of pictures: the one place for the program's allocator
// policy and its reasons (no other code calls mallopt or sets the C library's tunables).
//
// A 15-megapixel photograph is 60 MB once decoded, and each encoder keeps whole-picture buffers
// of its own. Fresh memory costs a page fault per page and comes zeroed by the kernel; when
// several pictures run at once those faults, the zeroing and the TLB misses of the codecs' sweeps
// make every worker slower. Two remedies:
// - huge pages: the C library hands its large blocks to the kernel's transparent huge pages only
//   when told so at start-up, through its environment, so the program starts itself once more
//   with that advice added;
// - reuse: freed blocks stay with the C library, for the next picture on the same thread,
//   instead of going back to the kernel; once the engine is idle they are given back.

#include <optional>
#include <string>

namespace PictureMemory {

// Keeps freed blocks for reuse, from now on (again after giveBackAsFreed). Each thread keeps
// allocating from a heap of its own: the window's thread never waits on a worker's heap lock.
void keepFreedBuffers();

// Keeps freed blocks as keepFreedBuffers does, and besides every heap whole from the moment it is
// made, emptied or not, until giveBackAsFreed or keepFreedBuffers: for a batch that runs many
// pictures at once and ends with the process (the window's idle trim leaves such heaps held).
void keepWholeHeaps();

// Gives the kept free memory back to the kernel: the blocks freed inside each heap (a worker's
// free heap top stays; see giveBackAsFreed).
void giveBackFreedBuffers();

// From now on until keepFreedBuffers, memory freed at the top of a heap goes back to the kernel at
// once, on the thread that frees it: for the last pictures of a batch, after which no picture
// comes that could reuse it. What is still held when the process ends is freed by the kernel on
// one core after the last picture; given back this way it is freed meanwhile, on each worker.
void giveBackAsFreed();

// Call first in main(). Returns at once when the advice is already there, when the kernel keeps no
// huge pages, when TESSARY_LARGE_PAGES=0 asks to skip it, or when the restart is not possible;
// otherwise it does not return. The restarted program comes back here and returns with the
// environment as it was before the restart (settleAfterRestart).
void restartWithHugePages(char** argv);

// In the restarted program: puts GLIBC_TUNABLES back as it was before the restart (removed when
// there was none) and removes the restart's own marks, so child processes inherit nothing of it.
// Does nothing in a program that was not restarted.
void settleAfterRestart();

// The C library's tunables with the huge-page advice added to `current` (the environment's value,
// or none); none when `current` already says how to use huge pages.
std::optional<std::string> tunablesWithAdvice(const char* current);

// Whether the kernel's transparent huge page mode (the text of
// /sys/kernel/mm/transparent_hugepage/enabled, e.g. "always [madvise] never") gives huge pages
// to a program that asks for them.
bool kernelGivesHugePages(const std::string& mode);

} // namespace PictureMemory
