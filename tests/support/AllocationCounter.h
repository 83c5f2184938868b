#pragma once

// Counts heap allocations made on one thread while a counter is alive. The global
// operator new of every test program goes through it; other threads are never counted.

namespace oruk::test
{

class AllocationCounter
{
public:
    AllocationCounter() noexcept;   // starts counting on the calling thread, from 0
    ~AllocationCounter();

    /** Allocations made on the arming thread since construction. */
    long count() const noexcept;

    AllocationCounter (const AllocationCounter&) = delete;
    AllocationCounter& operator= (const AllocationCounter&) = delete;

private:
    long start = 0;
};

} // namespace oruk::test
