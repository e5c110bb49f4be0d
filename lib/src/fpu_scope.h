// The floating-point environment of one public call: the caller's is saved, the drawing runs in
// the default one (x87 extended precision, round to nearest, every exception masked, no flag
// pending), and the caller's comes back when the scope ends, by return or by throw.
#pragma once

#include <cfenv>

namespace ovantra::detail {

class FpuScope {
public:
    FpuScope() {
        std::fegetenv(&saved_);
        std::fesetenv(FE_DFL_ENV);
    }
    ~FpuScope() { std::fesetenv(&saved_); }
    FpuScope(const FpuScope&) = delete;
    FpuScope& operator=(const FpuScope&) = delete;

private:
    std::fenv_t saved_;
};

} // namespace ovantra::detail
