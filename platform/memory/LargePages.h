#pragma once

#include <cstddef>

// Large blocks of memory (a document's text, the editor's layout of a paragraph of megabytes) are
// handed to the kernel as candidates for 2 MB pages. On a virtual machine the first touch of each
// 4 KB page costs several microseconds: a 20 MB paragraph's layout touches 800 MB, which took
// seconds in page faults alone. Linking lq_large_pages into a program turns this on for every
// allocation of the process; a sanitizer build keeps its own allocator untouched.
namespace LargePages {

// Allocations from this size on are advised.
constexpr std::size_t kThreshold = std::size_t(4) << 20;

// Whether the program's allocations are advised (false in a sanitizer build).
bool Active();

} // namespace LargePages
