// The machine that the pixels are defined on. Every decision of the trace and every number of the
// set-up is rounded as the x87 unit rounds its 80-bit extended format (64-bit significand), and
// the shadow and the thin-ellipse rows read IEEE doubles bit for bit. Another format would not
// fail: it would draw other pixels. So a build for anything else stops here, with the reason.
#pragma once

// Before any header, which could fail on another target in a less telling way. No port to
// another processor exists yet: it would have to carry the x87 format in software.
#if !defined(__x86_64__)
#error "Ovantra's raster needs x86-64: its pixels are defined by the x87 80-bit format"
#endif

#include <cfloat>
#include <limits>

static_assert(std::numeric_limits<long double>::radix == 2 &&
                  std::numeric_limits<long double>::digits == 64,
              "long double must be the x87 80-bit extended format (64-bit significand); "
              "build without -mlong-double-64 or -mlong-double-128");
static_assert(std::numeric_limits<double>::is_iec559 && std::numeric_limits<double>::radix == 2 &&
                  std::numeric_limits<double>::digits == 53,
              "double must be the IEEE 754 binary64 format");
static_assert(FLT_EVAL_METHOD == 0,
              "double arithmetic must round to double at every operation (SSE2); "
              "build without -mfpmath=387");
