// The floating-point environment of one public call: the drawing runs in the default one (x87
// extended precision, round to nearest, every exception masked), and the caller's comes back
// when the scope ends, by return or by throw: modes, masks and pending flags of both the x87
// unit and SSE.
//
// Saving and restoring whole environments (fegetenv, fesetenv) costs about 250 ns, a fifth of a
// demo ellipse. The scope reads the three control and status registers instead, loads a
// register only when its value must change, and takes the full path only to put back x87 flags
// that the caller had pending and the drawing changed.
#pragma once

#include "fpu/number_formats.h"

#include <cfenv>
#include <cstdint>

namespace ovantra::detail {

class FpuScope {
public:
    FpuScope() {
        __asm__ volatile("fnstcw %0" : "=m"(control_));
        __asm__ volatile("fnstsw %0" : "=m"(status_));
        __asm__ volatile("stmxcsr %0" : "=m"(mxcsr_));
        if ((control_ & X87Modes) != X87Default) {
            const std::uint16_t ours =
                static_cast<std::uint16_t>((control_ & ~X87Modes) | X87Default);
            __asm__ volatile("fldcw %0" : : "m"(ours));
        }
        if ((mxcsr_ & SseModes) != SseDefault) {
            const std::uint32_t ours = (mxcsr_ & ~SseModes) | SseDefault;
            __asm__ volatile("ldmxcsr %0" : : "m"(ours));
        }
    }

    ~FpuScope() {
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
        std::uint32_t mxcsr;
        __asm__ volatile("stmxcsr %0" : "=m"(mxcsr));
        if (mxcsr != mxcsr_) __asm__ volatile("ldmxcsr %0" : : "m"(mxcsr_));
    }

    FpuScope(const FpuScope&) = delete;
    FpuScope& operator=(const FpuScope&) = delete;

private:
    // x87 control word: exception masks (bits 0-5), precision (8-9), rounding (10-11).
    static constexpr std::uint16_t X87Modes = 0x0F3F;
    static constexpr std::uint16_t X87Default = 0x033F; // all masked, extended, nearest
    static constexpr std::uint16_t X87Flags = 0x003F;   // status word exception flags
    // MXCSR: denormals-are-zero (6), masks (7-12), rounding (13-14), flush-to-zero (15).
    static constexpr std::uint32_t SseModes = 0xFFC0;
    static constexpr std::uint32_t SseDefault = 0x1F80; // all masked, nearest, no DAZ or FTZ

    std::uint16_t control_;
    std::uint16_t status_;
    std::uint32_t mxcsr_;
};

} // namespace ovantra::detail
