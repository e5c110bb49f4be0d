// libFuzzer target for the software extended arithmetic (core/fpu/soft_extended.h): every
// operation on the operands of each case (soft_extended_fuzz_input.h), in software and on the
// x87 unit, must give the same bits and raise the same fault flags. Any difference aborts with
// the operation and its operands' bits.
#include "fpu/fpu.h"
#include "soft_extended_fuzz_input.h"
#include "testing/extended/x87_ops.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#if !OVANTRA_HAVE_X87
#error "soft_extended_fuzzer compares with the x87 unit, which this processor lacks"
#endif

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SetFpuEnvironment();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    for (std::size_t k = 0; k < SoftExtendedCaseCount(size); ++k) {
        const ExtendedOperands in = DecodeSoftExtendedCase(data + k * SoftExtendedCaseBytes);
        for (const ExtendedOp op : AllExtendedOps) {
            const ExtendedOutcome x87 = X87Outcome(op, in);
            const ExtendedOutcome soft = SoftOutcome(op, in);
            if (soft != x87) {
                std::fprintf(stderr, "soft_extended_fuzzer: %s\n",
                             DescribeMismatch(op, in, soft, x87).c_str());
                std::abort();
            }
        }
    }
    return 0;
}
