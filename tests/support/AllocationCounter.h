#pragma once

#include <cstddef>

// Counts heap calls made on one thread while a counter is alive. The global
// operator new and delete and the C allocator (malloc, calloc, realloc, free) of
// every test program go through it; other threads are never counted, so JUCE's own
// threads cannot disturb a test.

namespace oruk::test
{

class AllocationCounter
{
public:
    AllocationCounter() noexcept;   // arms on the calling thread and starts from zero
    ~AllocationCounter();           // disarms

    AllocationCounter (const AllocationCounter&) = delete;
    AllocationCounter& operator= (const AllocationCounter&) = delete;

    /** Allocations (every form of operator new, malloc, calloc, realloc) since arming. */
    std::size_t allocations() const noexcept;
    /** Frees (operator delete or free of a non-null pointer) since arming. */
    std::size_t frees() const noexcept;
    std::size_t total() const noexcept { return allocations() + frees(); }

private:
    std::size_t startAllocations = 0, startFrees = 0;
};

} // namespace oruk::test
