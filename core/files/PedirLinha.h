#pragma once
// Asks the processor for the cache line at `p` without waiting for it: a pass
// that looks up a table at random (the members of a ledger in date order)
// asks for an entry a few records ahead and finds it there when it gets to it.
// An instruction of its own: the compiler drops its built-in prefetch where it
// stands behind a test or in a loop.

inline void pedirLinha(const char* p)
{
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    asm volatile("prefetcht0 %0" : : "m"(*p));
#else
    (void)p;
#endif
}
