#pragma once

#include <cstddef>

// Counts heap calls made on one thread while a counter is alive. The global
// operator new and delete and the C allocator (malloc, calloc, realloc, free) of
// every test program go through it; other threads are never counted, so JUCE's own
// threads cannot disturb a test. Mutex locks (pthread_mutex_lock, which JUCE's
// CriticalSection and std::mutex both reach) are counted the same way, except under
// ThreadSanitizer, which owns that function.

namespace oruk::test
{

class AllocationCounter
{
public:
    AllocationCounter() noexcept; // arms on the calling thread and starts from zero
    ~AllocationCounter();         // disarms

    AllocationCounter (const AllocationCounter&) = delete;
    AllocationCounter& operator= (const AllocationCounter&) = delete;

    /** Allocations (every form of operator new, malloc, calloc, realloc) since arming. */
    std::size_t allocations() const noexcept;
    /** Frees (operator delete or free of a non-null pointer) since arming. */
    std::size_t frees() const noexcept;
    std::size_t total() const noexcept { return allocations() + frees(); }

    /** pthread_mutex_lock calls since arming (0 when locks are not counted). */
    std::size_t locks() const noexcept;
    /** The mutex of the i-th lock since arming, while it is among the last 1024 taken; else null. */
    const void* lockedMutex (std::size_t i) const noexcept;
    /** False in builds where pthread_mutex_lock cannot be interposed (ThreadSanitizer). */
    static bool countsLocks() noexcept;

private:
    std::size_t startAllocations = 0, startFrees = 0, startLocks = 0;
};

} // namespace oruk::test
