// The numbers the pixels are defined by. Every decision of the trace and every number of the
// set-up is rounded as IEEE 754 rounds its extended format with a 64-bit significand (round to
// nearest, ties to even), and the shadow and the thin-ellipse rows read IEEE doubles bit for
// bit. Another format would not fail: it would draw other pixels.
//
// OVANTRA_X87_EXTENDED says which arithmetic provides the extended format; it is decided here
// and nowhere else. On x86-64 with GCC or Clang it is the x87 unit, whose long double is that
// format. Everywhere else (ARM64, MSVC, where long double is another type) it is SoftExtended,
// the same arithmetic in integers. OVANTRA_SOFT_EXTENDED asks for the software arithmetic on
// x86-64 too, so that its pixels can be checked against the x87's on one machine.
#pragma once

#include <cfloat>
#include <limits>

#if defined(__x86_64__) && defined(__GNUC__) && LDBL_MANT_DIG == 64 && \
    !defined(OVANTRA_SOFT_EXTENDED)
#define OVANTRA_X87_EXTENDED 1
#else
#define OVANTRA_X87_EXTENDED 0
#endif

static_assert(std::numeric_limits<double>::is_iec559 && std::numeric_limits<double>::radix == 2 &&
                  std::numeric_limits<double>::digits == 53,
              "double must be the IEEE 754 binary64 format");
static_assert(FLT_EVAL_METHOD == 0,
              "double arithmetic must round to double at every operation (SSE2 on x86); "
              "build without -mfpmath=387");
