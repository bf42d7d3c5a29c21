#pragma once
// Marks the upper halves of the processor's wide vector registers unused.
// Code in the libraries under us (the widgets' among it) may leave them in
// use, and until something clears them every 128-bit vector instruction of
// ours waits on what they held: a scan made after the first grid was built
// ran a third slower. A scan calls this before each block it hands on; it is
// one instruction, and none where the processor has no such registers.

inline void limparVectores()
{
#if defined(__GNUC__) && defined(__x86_64__)
    static const bool largos = __builtin_cpu_supports("avx");
    // The registers named: in a build for wide registers, nothing the
    // compiler keeps in one lives across this.
    if (largos)
        asm volatile("vzeroupper" ::
                         : "xmm0", "xmm1", "xmm2", "xmm3", "xmm4", "xmm5", "xmm6", "xmm7", "xmm8", "xmm9", "xmm10",
                           "xmm11", "xmm12", "xmm13", "xmm14", "xmm15");
#endif
}
