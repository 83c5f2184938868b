// malloc, calloc, realloc and free of every test program, counted on an armed thread.
// Kept apart from the operator new replacements so that a test program with its own
// operator new still links.
#include "support/AllocationHooks.h"

namespace oruk::test::detail
{
__attribute__ ((tls_model ("initial-exec"))) thread_local int armedDepth = 0;
__attribute__ ((tls_model ("initial-exec"))) thread_local std::size_t allocationCount = 0;
__attribute__ ((tls_model ("initial-exec"))) thread_local std::size_t freeCount = 0;
} // namespace oruk::test::detail

using namespace oruk::test::detail;

extern "C"
{
void* malloc (std::size_t size)
{
    countAllocation();
    return __libc_malloc (size);
}

void* calloc (std::size_t count, std::size_t size)
{
    countAllocation();
    return __libc_calloc (count, size);
}

void* realloc (void* p, std::size_t size)
{
    countAllocation();
    return __libc_realloc (p, size);
}

void free (void* p)
{
    countFree (p);
    __libc_free (p);
}
}
