#include "memory/LargePages.h"

#if defined(__SANITIZE_ADDRESS__)

bool LargePages::Active() { return false; }

#else

#include <cstdint>
#include <malloc.h>
#include <sys/mman.h>

// glibc's own allocator under its exported names: malloc and realloc below stand in front of it
// for the whole process (every library's calls bind to the program's definitions first).
extern "C" void *__libc_malloc(std::size_t size);
extern "C" void *__libc_realloc(void *ptr, std::size_t size);

namespace {

constexpr std::uintptr_t kPage = 4096;

// The whole block as the allocator holds it, to its page bounds. A large block has a mapping of
// its own, and advising all of it keeps that mapping one piece: the kernel can then still move it
// in place of a copy when the block grows (realloc), which it cannot do over a split mapping.
void Advise(void *ptr)
{
    const auto begin = reinterpret_cast<std::uintptr_t>(ptr);
    const std::uintptr_t first = begin & ~(kPage - 1);
    const std::uintptr_t last = (begin + malloc_usable_size(ptr) + kPage - 1) & ~(kPage - 1);
    madvise(reinterpret_cast<void *>(first), last - first, MADV_HUGEPAGE);
}

} // namespace

extern "C" void *malloc(std::size_t size)
{
    void *p = __libc_malloc(size);
    if (p && size >= LargePages::kThreshold)
        Advise(p);
    return p;
}

extern "C" void *realloc(void *ptr, std::size_t size)
{
    void *p = __libc_realloc(ptr, size);
    if (p && size >= LargePages::kThreshold)
        Advise(p);
    return p;
}

bool LargePages::Active() { return true; }

#endif
