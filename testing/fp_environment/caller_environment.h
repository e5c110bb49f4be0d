// A caller's floating-point environment, as tests and fuzz targets set it before a call and
// compare it after: rounding mode, reduced x87 precision, pending flags and unmasked traps, and a
// snapshot of every mode and flag the processor keeps. On x86-64 these are the x87 control and
// status words and MXCSR; on ARM64 FPCR and FPSR; elsewhere what <cfenv> can see.
#pragma once

#include <cfenv>
#include <cstdint>

#if defined(__x86_64__) && defined(__GNUC__)
#include <fpu_control.h>
#endif

namespace fp_environment {

struct CallerEnvironment {
    int rounding;          // FE_TONEAREST, FE_UPWARD, ...
    bool doublePrecision;  // x87 precision control set to double (ignored without an x87)
    int pendingFlags;      // raised before the call
    int traps;             // unmasked where the processor can trap (feenableexcept)
};

// The default environment, traps off.
inline void Reset() {
#if defined(__GLIBC__)
    fedisableexcept(FE_ALL_EXCEPT);
#endif
    std::fesetenv(FE_DFL_ENV);
}

inline void Apply(const CallerEnvironment& c) {
    Reset();
#if defined(__x86_64__) && defined(__GNUC__)
    if (c.doublePrecision) {
        fpu_control_t cw;
        _FPU_GETCW(cw);
        cw = static_cast<fpu_control_t>((cw & ~_FPU_EXTENDED) | _FPU_DOUBLE);
        _FPU_SETCW(cw);
    }
#endif
    std::fesetround(c.rounding);
    std::feraiseexcept(c.pendingFlags);
#if defined(__GLIBC__)
    // Many ARM64 processors (and their emulation) cannot trap: the call then fails and the
    // environment keeps its masks, which the snapshot shows the same before and after.
    if (c.traps != 0) static_cast<void>(feenableexcept(c.traps));
#endif
}

// Every mode and flag, without the parts that any instruction changes (the x87's last
// instruction and condition codes).
struct Snapshot {
    std::uint64_t modes = 0;
    std::uint64_t flags = 0;
    std::uint64_t more = 0;
    friend bool operator==(const Snapshot& p, const Snapshot& q) {
        return p.modes == q.modes && p.flags == q.flags && p.more == q.more;
    }
    friend bool operator!=(const Snapshot& p, const Snapshot& q) { return !(p == q); }
};

inline Snapshot Take() {
    Snapshot s;
#if defined(__x86_64__) && defined(__GNUC__)
    std::uint16_t control, status;
    std::uint32_t mxcsr;
    __asm__ volatile("fnstcw %0" : "=m"(control));
    __asm__ volatile("fnstsw %0" : "=m"(status));
    __asm__ volatile("stmxcsr %0" : "=m"(mxcsr));
    s.modes = control;
    s.flags = status & 0x3Fu;
    s.more = mxcsr;
#elif defined(__aarch64__) && defined(__GNUC__)
    std::uint64_t fpcr, fpsr;
    __asm__ volatile("mrs %0, fpcr" : "=r"(fpcr));
    __asm__ volatile("mrs %0, fpsr" : "=r"(fpsr));
    s.modes = fpcr;
    s.flags = fpsr;
#else
    s.modes = static_cast<std::uint64_t>(std::fegetround());
    s.flags = static_cast<std::uint64_t>(std::fetestexcept(FE_ALL_EXCEPT));
#endif
    return s;
}

} // namespace fp_environment
