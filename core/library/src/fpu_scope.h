// The floating-point environment of one public call: the drawing runs in the default one (round
// to nearest, every exception masked, no flushing of denormals, and on the x87 extended
// precision), and the caller's comes back when the scope ends, by return or by throw: modes,
// masks and pending flags.
//
// Saving and restoring whole environments (fegetenv, fesetenv) costs about 250 ns, a fifth of a
// demo ellipse. The scope reads the control and status registers instead, loads a register
// only when its value must change, and on the x87 takes the full path only to put back flags
// that the caller had pending and the drawing changed.
//
// Where the software arithmetic computes the extended format, its flags are its own and per
// thread, so only the doubles of the trace's shadow need the scope: round to nearest and no
// flush to zero. Other targets get the same from the portable <cfenv> calls, which cannot see
// a flush-to-zero mode.
#pragma once

#include "fpu/number_formats.h"

#include <cfenv>
#include <cstdint>

#if OVANTRA_X87_EXTENDED || (defined(__x86_64__) && defined(__GNUC__))
#define OVANTRA_SCOPE_SSE 1
#elif defined(__aarch64__) && defined(__GNUC__)
#define OVANTRA_SCOPE_AARCH64 1
#endif

namespace ovantra::detail {

class FpuScope {
public:
    FpuScope() {
#if OVANTRA_X87_EXTENDED
        __asm__ volatile("fnstcw %0" : "=m"(control_));
        __asm__ volatile("fnstsw %0" : "=m"(status_));
        if ((control_ & X87Modes) != X87Default) {
            const std::uint16_t ours =
                static_cast<std::uint16_t>((control_ & ~X87Modes) | X87Default);
            __asm__ volatile("fldcw %0" : : "m"(ours));
        }
#endif
#if defined(OVANTRA_SCOPE_SSE)
        __asm__ volatile("stmxcsr %0" : "=m"(mxcsr_));
        if ((mxcsr_ & SseModes) != SseDefault) {
            const std::uint32_t ours = (mxcsr_ & ~SseModes) | SseDefault;
            __asm__ volatile("ldmxcsr %0" : : "m"(ours));
        }
#elif defined(OVANTRA_SCOPE_AARCH64)
        __asm__ volatile("mrs %0, fpcr" : "=r"(fpcr_));
        __asm__ volatile("mrs %0, fpsr" : "=r"(fpsr_));
        if ((fpcr_ & FpcrModes) != 0) {
            const std::uint64_t ours = fpcr_ & ~FpcrModes;
            __asm__ volatile("msr fpcr, %0" : : "r"(ours));
        }
#else
        rounding_ = std::fegetround();
        std::fegetexceptflag(&flags_, FE_ALL_EXCEPT);
        if (rounding_ != FE_TONEAREST) std::fesetround(FE_TONEAREST);
#endif
    }

    ~FpuScope() {
#if OVANTRA_X87_EXTENDED
        std::uint16_t status;
        __asm__ volatile("fnstsw %0" : "=m"(status));
        if ((status & X87Flags) != (status_ & X87Flags)) {
            if ((status_ & X87Flags) == 0) {
                __asm__ volatile("fnclex");
            } else {
                std::fenv_t env;
                std::fegetenv(&env);
                env.__status_word = static_cast<unsigned short>((env.__status_word & ~X87Flags) |
                                                                (status_ & X87Flags));
                std::fesetenv(&env);
            }
        }
        std::uint16_t control;
        __asm__ volatile("fnstcw %0" : "=m"(control));
        if (control != control_) __asm__ volatile("fldcw %0" : : "m"(control_));
#endif
#if defined(OVANTRA_SCOPE_SSE)
        std::uint32_t mxcsr;
        __asm__ volatile("stmxcsr %0" : "=m"(mxcsr));
        if (mxcsr != mxcsr_) __asm__ volatile("ldmxcsr %0" : : "m"(mxcsr_));
#elif defined(OVANTRA_SCOPE_AARCH64)
        std::uint64_t fpcr, fpsr;
        __asm__ volatile("mrs %0, fpcr" : "=r"(fpcr));
        __asm__ volatile("mrs %0, fpsr" : "=r"(fpsr));
        if (fpsr != fpsr_) __asm__ volatile("msr fpsr, %0" : : "r"(fpsr_));
        if (fpcr != fpcr_) __asm__ volatile("msr fpcr, %0" : : "r"(fpcr_));
#else
        std::fesetexceptflag(&flags_, FE_ALL_EXCEPT);
        if (rounding_ != FE_TONEAREST) std::fesetround(rounding_);
#endif
    }

    FpuScope(const FpuScope&) = delete;
    FpuScope& operator=(const FpuScope&) = delete;

private:
#if OVANTRA_X87_EXTENDED
    // x87 control word: exception masks (bits 0-5), precision (8-9), rounding (10-11).
    static constexpr std::uint16_t X87Modes = 0x0F3F;
    static constexpr std::uint16_t X87Default = 0x033F; // all masked, extended, nearest
    static constexpr std::uint16_t X87Flags = 0x003F;   // status word exception flags
    std::uint16_t control_;
    std::uint16_t status_;
#endif
#if defined(OVANTRA_SCOPE_SSE)
    // MXCSR: denormals-are-zero (6), masks (7-12), rounding (13-14), flush-to-zero (15).
    static constexpr std::uint32_t SseModes = 0xFFC0;
    static constexpr std::uint32_t SseDefault = 0x1F80; // all masked, nearest, no DAZ or FTZ
    std::uint32_t mxcsr_;
#elif defined(OVANTRA_SCOPE_AARCH64)
    // FPCR: trap enables (8-12, 15), rounding (22-23), flush-to-zero (24); all clear is ours.
    static constexpr std::uint64_t FpcrModes = 0x01C09F00;
    std::uint64_t fpcr_;
    std::uint64_t fpsr_;
#else
    int rounding_;
    std::fexcept_t flags_;
#endif
};

} // namespace ovantra::detail
