#pragma once
// Big picture buffers on 2 MB pages.
//
// A 15-megapixel photograph is 60 MB once decoded, and each encoder keeps whole-picture buffers
// of its own. On 4 KB pages every picture costs tens of thousands of page faults, and when several
// pictures run at once those faults and the TLB misses of the codecs' sweeps make every worker
// slower. The C library hands its large blocks to the kernel's transparent huge pages only when
// told so at start-up, through its environment; so the program starts itself once more with that
// advice added.

#include <optional>
#include <string>

namespace LargePages {

// Call first in main(). Returns at once when the advice is already there, when the kernel keeps no
// huge pages, when TESSARY_LARGE_PAGES=0 asks to skip it, or when the restart is not possible;
// otherwise it does not return.
void restartWithLargePages(char** argv);

// The C library's tunables with the huge-page advice added to `current` (the environment's value,
// or none); none when `current` already says how to use huge pages.
std::optional<std::string> tunablesWithAdvice(const char* current);

// Whether the kernel's transparent huge page mode (the text of
// /sys/kernel/mm/transparent_hugepage/enabled, e.g. "always [madvise] never") gives huge pages
// to a program that asks for them.
bool kernelGivesHugePages(const std::string& mode);

} // namespace LargePages
