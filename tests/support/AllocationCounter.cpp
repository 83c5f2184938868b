/*
 * Replaces the global operator new and delete so that each call is counted on an armed thread, and
 * gives tests a scoped view of those counts. The operators funnel into three helpers that count
 * first and then call glibc directly. A counter keeps the thread's totals from its construction
 * and reports differences, so counters can nest. It has to be read on the thread that built it,
 * since the totals are thread-local.
 */
#include "support/AllocationCounter.h"

#include "support/AllocationHooks.h"

#include <new>

namespace
{
using namespace oruk::test::detail;

void release (void* p) noexcept
{
    countFree (p);
    __libc_free (p);
}

// The attempt is counted before its outcome is known, so a failed one counts too. Size 0 becomes 1
// because operator new must return a non-null pointer.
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
    // Memory from memalign can go back through the ordinary free, which lets the aligned deletes
    // share release().
    if (void* p = __libc_memalign (a, size == 0 ? a : size))
        return p;
    throw std::bad_alloc();
}
} // namespace

namespace oruk::test
{
// The totals are never reset; with 40 allocations already counted, a new counter starts at 40 and
// reports 0.
AllocationCounter::AllocationCounter() noexcept
    : startAllocations (allocationCount), startFrees (freeCount), startLocks (lockCount)
{
    ++armedDepth;
}
// Counting stops only when the outermost counter on the thread ends.
AllocationCounter::~AllocationCounter() { --armedDepth; }
std::size_t AllocationCounter::allocations() const noexcept { return allocationCount - startAllocations; }
std::size_t AllocationCounter::frees() const noexcept { return freeCount - startFrees; }
std::size_t AllocationCounter::locks() const noexcept { return lockCount - startLocks; }
const void* AllocationCounter::lockedMutex (std::size_t i) const noexcept
{
    const auto n = locks();
    // Testing i < n first keeps the unsigned n - i from wrapping. After 1500 locks, i = 476 is the
    // oldest still held (1500 - 476 = 1024); 475 has been overwritten and gives null.
    return i < n && n - i <= kLockLog ? lockLog[(startLocks + i) % kLockLog] : nullptr;
}
bool AllocationCounter::countsLocks() noexcept { return true; }
} // namespace oruk::test

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
// The nothrow forms turn the helper's bad_alloc into null; the failed attempt stays counted.
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    try
    {
        return allocate (size);
    }
    catch (...)
    {
        return nullptr;
    }
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    try
    {
        return allocate (size);
    }
    catch (...)
    {
        return nullptr;
    }
}
void* operator new (std::size_t size, std::align_val_t align) { return allocateAligned (size, align); }
void* operator new[] (std::size_t size, std::align_val_t align) { return allocateAligned (size, align); }
void* operator new (std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept
{
    try
    {
        return allocateAligned (size, align);
    }
    catch (...)
    {
        return nullptr;
    }
}
void* operator new[] (std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept
{
    try
    {
        return allocateAligned (size, align);
    }
    catch (...)
    {
        return nullptr;
    }
}

// Size, alignment and nothrow arguments are ignored in the forms below, as glibc finds the block
// from its pointer alone.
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
