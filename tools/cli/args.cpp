/*
 * Turns command-line words into option names, values and range-checked numbers. ArgCursor keeps
 * one position that Next and Value both advance, so a caller alternates them: a name, then that
 * option's values. The parsers take the option's name only to put it in the UsageError they throw.
 */
#include "args.h"

#include <charconv>
#include <cmath>
#include <sstream>
#include <system_error>

namespace {

template <typename T> std::string Plain(T value) {
    // Ranges come out the same in every locale: no digit grouping, no locale decimal point.
    std::ostringstream s;
    s.imbue(std::locale::classic());
    s << value;
    return s.str();
}

} // namespace

std::string Quote(std::string_view text) {
    std::string quoted(1, '\'');
    quoted += text;
    quoted += '\'';
    return quoted;
}

bool IsHelpOption(std::string_view arg) {
    return arg == "-h" || arg == "--help";
}

// The caller must have checked Done() first, as no bound is tested here.
std::string_view ArgCursor::Next() {
    const std::string_view arg = args_[pos_++];
    if (IsHelpOption(arg)) throw HelpRequested();
    return arg;
}

std::string_view ArgCursor::Value(std::string_view option) {
    // Done() has to come first, since it guards the element read after it.
    if (Done() || args_[pos_].starts_with("--"))
        throw UsageError(std::string(option) + ": missing value");
    return args_[pos_++];
}

std::int32_t ParseInteger(std::string_view option, std::string_view text, std::int32_t lo,
                          std::int32_t hi) {
    // 64 bits hold values just past int32, such as 2147483648, so they reach the comparison with
    // lo and hi.
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ptr != end || ec == std::errc::invalid_argument)
        throw UsageError(std::string(option) + ": " + Quote(text) + " is not a whole number");
    // On overflow from_chars leaves value at 0, which may lie within lo ... hi, so ec must be
    // tested too.
    if (ec == std::errc::result_out_of_range || value < lo || value > hi)
        throw UsageError(std::string(option) + ": " + Quote(text) + " is out of range (" +
                         Plain(lo) + " ... " + Plain(hi) + ")");
    return static_cast<std::int32_t>(value);
}

double ParseNumber(std::string_view option, std::string_view text, double lo, double hi) {
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::general);
    if (text.empty() || ptr != end || ec == std::errc::invalid_argument)
        throw UsageError(std::string(option) + ": " + Quote(text) + " is not a number");
    // from_chars accepts "nan" and "inf", and a NaN would pass both range comparisons below.
    if (ec != std::errc::result_out_of_range && !std::isfinite(value))
        throw UsageError(std::string(option) + ": " + Quote(text) + " is not a finite number");
    if (ec == std::errc::result_out_of_range || value < lo || value > hi)
        throw UsageError(std::string(option) + ": " + Quote(text) + " is out of range (" +
                         Plain(lo) + " ... " + Plain(hi) + ")");
    return value;
}
