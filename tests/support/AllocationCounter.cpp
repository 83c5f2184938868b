#include "support/AllocationCounter.h"

#include <cstdlib>
#include <new>

// glibc's own allocator entry points: the replacements below forward to them, so a
// call is counted once whichever way it came in.
extern "C"
{
void* __libc_malloc (size_t);
void* __libc_calloc (size_t, size_t);
void* __libc_realloc (void*, size_t);
void* __libc_memalign (size_t, size_t);
void __libc_free (void*);
}

namespace
{
// Constant-initialised initial-exec thread-locals: reading them never allocates,
// not even from inside malloc.
#define QUARIN_TLS __attribute__ ((tls_model ("initial-exec"))) thread_local
QUARIN_TLS int armedDepth = 0;
QUARIN_TLS std::size_t allocationCount = 0;
QUARIN_TLS std::size_t freeCount = 0;
#undef QUARIN_TLS

inline void countAllocation() noexcept
{
    if (armedDepth > 0)
        ++allocationCount;
}

inline void countFree (void* p) noexcept
{
    if (armedDepth > 0 && p != nullptr)
        ++freeCount;
}

void release (void* p) noexcept
{
    countFree (p);
    __libc_free (p);
}

void* allocate (std::size_t size)
{
    countAllocation();
    if (void* p = __libc_malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* allocateAligned (std::size_t size, std::align_val_t align)
{
    countAllocation();
    const auto a = static_cast<std::size_t> (align);
    if (void* p = __libc_memalign (a, size == 0 ? a : size))
        return p;
    throw std::bad_alloc();
}
} // namespace

extern "C"
{
void* malloc (size_t size)
{
    countAllocation();
    return __libc_malloc (size);
}

void* calloc (size_t count, size_t size)
{
    countAllocation();
    return __libc_calloc (count, size);
}

void* realloc (void* p, size_t size)
{
    countAllocation();
    return __libc_realloc (p, size);
}

void free (void* p)
{
    release (p);
}
}

namespace oruk::test
{
AllocationCounter::AllocationCounter() noexcept : startAllocations (allocationCount), startFrees (freeCount) { ++armedDepth; }
AllocationCounter::~AllocationCounter() { --armedDepth; }
std::size_t AllocationCounter::allocations() const noexcept { return allocationCount - startAllocations; }
std::size_t AllocationCounter::frees() const noexcept { return freeCount - startFrees; }
} // namespace oruk::test

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return allocate (size); } catch (...) { return nullptr; }
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return allocate (size); } catch (...) { return nullptr; }
}
void* operator new (std::size_t size, std::align_val_t align) { return allocateAligned (size, align); }
void* operator new[] (std::size_t size, std::align_val_t align) { return allocateAligned (size, align); }
void* operator new (std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept
{
    try { return allocateAligned (size, align); } catch (...) { return nullptr; }
}
void* operator new[] (std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept
{
    try { return allocateAligned (size, align); } catch (...) { return nullptr; }
}

void operator delete (void* p) noexcept { release (p); }
void operator delete[] (void* p) noexcept { release (p); }
void operator delete (void* p, std::size_t) noexcept { release (p); }
void operator delete[] (void* p, std::size_t) noexcept { release (p); }
void operator delete (void* p, const std::nothrow_t&) noexcept { release (p); }
void operator delete[] (void* p, const std::nothrow_t&) noexcept { release (p); }
void operator delete (void* p, std::align_val_t) noexcept { release (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { release (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { release (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { release (p); }
void operator delete (void* p, std::align_val_t, const std::nothrow_t&) noexcept { release (p); }
void operator delete[] (void* p, std::align_val_t, const std::nothrow_t&) noexcept { release (p); }
