#pragma once

#include <cstddef>

// The per-thread counts behind AllocationCounter, shared by the replaced operator new
// and delete and the replaced C allocator. Constant-initialised initial-exec
// thread-locals: reading them never allocates, not even from inside malloc.

namespace oruk::test::detail
{
extern __attribute__ ((tls_model ("initial-exec"))) thread_local int armedDepth;
extern __attribute__ ((tls_model ("initial-exec"))) thread_local std::size_t allocationCount;
extern __attribute__ ((tls_model ("initial-exec"))) thread_local std::size_t freeCount;

// Mutex locks (pthread_mutex_lock) on an armed thread: their number, and the last
// kLockLog mutexes taken, in a ring indexed by that number.
constexpr std::size_t kLockLog = 1024;
extern __attribute__ ((tls_model ("initial-exec"))) thread_local std::size_t lockCount;
extern __attribute__ ((tls_model ("initial-exec"))) thread_local const void* lockLog[kLockLog];

inline void countLock (const void* mutex) noexcept
{
    if (armedDepth > 0)
    {
        lockLog[lockCount % kLockLog] = mutex;
        ++lockCount;
    }
}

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
} // namespace oruk::test::detail

// glibc's own allocator entry points: the replacements forward to them, so a call is
// counted once whichever way it came in.
extern "C"
{
void* __libc_malloc (std::size_t);
void* __libc_calloc (std::size_t, std::size_t);
void* __libc_realloc (void*, std::size_t);
void* __libc_memalign (std::size_t, std::size_t);
void __libc_free (void*);
}
