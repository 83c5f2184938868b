// pthread_mutex_lock of every test program, counted on a thread armed by an
// AllocationCounter. JUCE's CriticalSection and std::mutex both lock through it.
#include "support/AllocationHooks.h"

#include <pthread.h>

namespace oruk::test::detail
{
__attribute__ ((tls_model ("initial-exec"))) thread_local std::size_t lockCount = 0;
__attribute__ ((tls_model ("initial-exec"))) thread_local const void* lockLog[kLockLog] {};
} // namespace oruk::test::detail

// glibc's own entry point behind the public name; it is exported only under its
// version, so it is bound by that.
extern "C" int quarinRealMutexLock (pthread_mutex_t*);
__asm__(".symver quarinRealMutexLock, __pthread_mutex_lock@GLIBC_2.2.5");

extern "C" int pthread_mutex_lock (pthread_mutex_t* mutex) noexcept
{
    oruk::test::detail::countLock (mutex);
    return quarinRealMutexLock (mutex);
}
