// Under ThreadSanitizer the sanitizer owns malloc and operator new, so the replaced
// allocators stand aside and the counter listens to the sanitizer's own allocation
// hooks instead, per armed thread. The one difference: the sanitizer's realloc that
// moves a block reports a malloc and a free.
#include "support/AllocationCounter.h"
#include "support/AllocationHooks.h"

namespace oruk::test::detail
{
__attribute__ ((tls_model ("initial-exec"))) thread_local int armedDepth = 0;
__attribute__ ((tls_model ("initial-exec"))) thread_local std::size_t allocationCount = 0;
__attribute__ ((tls_model ("initial-exec"))) thread_local std::size_t freeCount = 0;
// The sanitizer intercepts pthread_mutex_lock itself: locks are not counted here.
__attribute__ ((tls_model ("initial-exec"))) thread_local std::size_t lockCount = 0;
__attribute__ ((tls_model ("initial-exec"))) thread_local const void* lockLog[kLockLog] {};
} // namespace oruk::test::detail

extern "C" int __sanitizer_install_malloc_and_free_hooks (void (*onMalloc) (const volatile void*, std::size_t),
                                                          void (*onFree) (const volatile void*));

namespace
{
using namespace oruk::test::detail;

void onMalloc (const volatile void*, std::size_t) { countAllocation(); }
void onFree (const volatile void* p) { countFree (const_cast<void*> (p)); }

const int installed = __sanitizer_install_malloc_and_free_hooks (onMalloc, onFree);
} // namespace

namespace oruk::test
{
AllocationCounter::AllocationCounter() noexcept : startAllocations (detail::allocationCount), startFrees (detail::freeCount)
{
    (void) installed;
    ++detail::armedDepth;
}
AllocationCounter::~AllocationCounter() { --detail::armedDepth; }
std::size_t AllocationCounter::allocations() const noexcept { return detail::allocationCount - startAllocations; }
std::size_t AllocationCounter::frees() const noexcept { return detail::freeCount - startFrees; }
std::size_t AllocationCounter::locks() const noexcept { return 0; }
const void* AllocationCounter::lockedMutex (std::size_t) const noexcept { return nullptr; }
bool AllocationCounter::countsLocks() noexcept { return false; }
} // namespace oruk::test
