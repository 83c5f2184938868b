#include "support/AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace
{
// Plain thread-locals with constant initialisation: reading them never allocates.
thread_local int armedDepth = 0;
thread_local std::size_t allocationCount = 0;
thread_local std::size_t freeCount = 0;

void release (void* p) noexcept
{
    if (armedDepth > 0 && p != nullptr)
        ++freeCount;
    std::free (p);
}

void* allocate (std::size_t size)
{
    if (armedDepth > 0)
        ++allocationCount;
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* allocateAligned (std::size_t size, std::align_val_t align)
{
    if (armedDepth > 0)
        ++allocationCount;
    const auto a = static_cast<std::size_t> (align);
    const auto rounded = (size + a - 1) / a * a;
    if (void* p = std::aligned_alloc (a, rounded == 0 ? a : rounded))
        return p;
    throw std::bad_alloc();
}
} // namespace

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
