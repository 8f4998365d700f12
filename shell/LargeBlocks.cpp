// The program's own operator new: large blocks on 2 MiB pages.
//
// The editor keeps a document's text and its styles in two blocks as large
// as the file, filled as soon as they are allocated. On 4 KiB pages the
// first touch of a 50 MB block costs a fault every 4 KiB (about a tenth of
// a second each on a virtual machine); 2 MiB pages, where the system
// grants them, take one fault per 2 MiB. Only blocks of 16 MiB and more ask.
//
// Only the plain operator new and delete are replaced: every other form in
// the C++ library ends in malloc and free as these do. Sanitizers replace the
// whole family with their own and check that each block is freed by the form
// that allocated it, which a partial replacement breaks; their builds keep
// the library's allocator.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TW_SANITIZED_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define TW_SANITIZED_ALLOCATOR 1
#endif
#endif

#ifndef TW_SANITIZED_ALLOCATOR

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <new>

void* operator new(std::size_t size)
{
    void* p;
    while (!(p = std::malloc(size ? size : 1))) {
        const std::new_handler handler = std::get_new_handler();
        if (!handler)
            throw std::bad_alloc();
        handler();
    }
    constexpr std::uintptr_t kHugePage = std::uintptr_t(2) << 20;
    if (size >= 8 * kHugePage) {
        const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(p);
        const std::uintptr_t begin = (at + kHugePage - 1) & ~(kHugePage - 1);
        const std::uintptr_t end = (at + size) & ~(kHugePage - 1);
        if (end > begin)
            ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
    }
    return p;
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

#endif
