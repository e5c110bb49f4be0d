// libFuzzer target for the ellipse list reader behind draw --ellipses: any bytes, handed over in
// pieces of any size (ChunkedStreambuf), either read line by line to the end or refused at a
// line with an InputError whose message is one line of plain text naming the list. The pieces
// must not matter: the same list read in one piece gives the same ellipses and the same
// message. What is read is checked against a model of the lines that the reader keeps, skips or
// refuses as too long, so that no line is lost or read twice and the line limit means what it
// says.
#include "chunked_streambuf.h"
#include "input_sample.h"
#include "list/ellipse_list_reader.h"
#include "list_fuzz_input.h"

#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <istream>
#include <numbers>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr const char* Name = "list.csv";

[[noreturn]] void Fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "list_reader_fuzzer: %s: %s\n", what, detail.c_str());
    std::abort();
}

struct Outcome {
    std::vector<ListEllipse> ellipses;
    std::optional<std::string> refusal; // the message, when a line or the header was refused
    std::uint64_t bytesRead = 0;
};

Outcome ReadList(const ListFuzzInput& in, std::vector<std::size_t> pieces) {
    ChunkedStreambuf buffer(in.text, std::move(pieces));
    std::istream stream(&buffer);
    EllipseListReader reader(stream, Name, in.degrees, in.maxValue, in.rule);
    Outcome o;
    try {
        ListEllipse e;
        while (reader.Next(e)) o.ellipses.push_back(e);
    } catch (const InputError& e) {
        o.refusal = e.what();
    } catch (const std::exception& e) {
        Fail("threw something other than InputError", e.what());
    }
    o.bytesRead = reader.BytesRead();
    return o;
}

bool SameBits(double x, double y) {
    return std::memcmp(&x, &y, sizeof x) == 0;
}

bool Same(const ListEllipse& p, const ListEllipse& q) {
    return SameBits(p.cx, q.cx) && SameBits(p.cy, q.cy) && SameBits(p.a, q.a) &&
           SameBits(p.b, q.b) && SameBits(p.angle, q.angle) && p.fill == q.fill &&
           p.outline == q.outline && p.xorOutline == q.xorOutline && p.orFill == q.orFill &&
           SameBits(p.width, q.width);
}

// One line of plain text that names the list: "list.csv:LINE: ..." or "'list.csv': ...", and
// no byte that a terminal would act on.
void ExpectOneLineNamingTheList(const std::string& message) {
    const std::string_view m = message;
    const std::string_view name = Name;
    const bool named = m.starts_with(name) && m.substr(name.size()).starts_with(':');
    const bool quoted = m.starts_with('\'') && m.substr(1).starts_with(name) &&
                        m.substr(1 + name.size()).starts_with("':");
    if (!named && !quoted) Fail("message does not name the list", message);
    for (const char c : m)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            Fail("message is not one line of plain text", message);
}

// The line number of a message "list.csv:LINE: ...", or 0 for one without.
std::int64_t LineOf(const std::string& message) {
    const std::string prefix = std::string(Name) + ":";
    if (!message.starts_with(prefix)) return 0;
    return std::strtoll(message.c_str() + prefix.size(), nullptr, 10);
}

// The longest line that a list may hold, in bytes without its line break (LF or CR LF).
constexpr std::size_t LineLimit = 262144;

struct Line {
    std::int64_t number; // from 1
    std::size_t length;  // without its line break
    bool kept;           // the header or an ellipse, not blank nor a comment
};

// The list's lines as the reader sees them. A line ends at LF (a CR before it belongs to the line
// break), the last one at the end of the list unless it is empty; one that holds only blanks and
// tabs, or starts with '#' after them, is skipped; the first line may start with a UTF-8 byte
// order mark.
std::vector<Line> ListLines(std::string_view text) {
    std::vector<Line> lines;
    std::int64_t number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.ends_with('\r')) line.remove_suffix(1);
        const std::size_t length = line.size();
        if (++number == 1 && line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);
        const std::size_t first = line.find_first_not_of(" \t");
        lines.push_back({number, length, first != std::string_view::npos && line[first] != '#'});
    }
    return lines;
}

void CheckEllipse(const ListFuzzInput& in, const ListEllipse& e) {
    for (const double v : {e.cx, e.cy, e.a, e.b, e.angle})
        if (!std::isfinite(v)) Fail("an ellipse was read with a value that is not finite", "");
    if (!e.fill && !e.outline && !e.xorOutline && !e.orFill)
        Fail("an ellipse was read with nothing to draw", "");
    for (const auto& value : {e.fill, e.outline, e.xorOutline, e.orFill})
        if (value && *value > in.maxValue)
            Fail("a value beyond the largest was read", std::to_string(*value));
    // A width is 0 under the trace; under the centres finite and >= 0, and never -0, which
    // would show its sign in a message.
    if (!(std::isfinite(e.width) && e.width >= 0 && !std::signbit(e.width)))
        Fail("a width was read that is not finite and >= 0", std::to_string(e.width));
    if (in.rule == ListRule::Trace && e.width != 0)
        Fail("a width was read under the trace", std::to_string(e.width));
    if (in.degrees && !(std::fabs(e.angle) < 2 * std::numbers::pi + 1e-12))
        Fail("an angle in degrees came out beyond a turn", std::to_string(e.angle));
}

// Every kept line but the header is an ellipse, in order, up to the end of the list or up to the
// line that was refused; a line is refused as too long exactly when it is longer than the limit.
void CheckAgainstLines(const ListFuzzInput& in, const Outcome& o) {
    const std::vector<Line> lines = ListLines(in.text);
    const std::int64_t refusedAt = o.refusal ? LineOf(*o.refusal) : 0;
    if (o.refusal && refusedAt == 0) {
        // Refused as a whole: no line is kept.
        for (const Line& line : lines)
            if (line.kept) Fail("a list with a header line was refused as a whole", *o.refusal);
        return;
    }
    std::size_t kept = 0;
    for (const Line& line : lines) {
        if (o.refusal && line.number == refusedAt) {
            const bool tooLong = *o.refusal == std::string(Name) + ":" + std::to_string(refusedAt) +
                                                   ": line longer than " +
                                                   std::to_string(LineLimit) + " bytes";
            if (tooLong != (line.length > LineLimit))
                Fail(tooLong ? "refused a line within the limit as too long"
                             : "refused a line longer than the limit for another reason",
                     *o.refusal + " (" + std::to_string(line.length) + " bytes)");
            break;
        }
        if (line.length > LineLimit)
            Fail("read past a line longer than the limit", std::to_string(line.number));
        kept += line.kept;
    }
    if (!o.refusal) {
        if (kept == 0) Fail("a list without a header line was read", "");
        if (o.bytesRead != in.text.size())
            Fail("the list was read to its end, but not every byte was taken",
                 std::to_string(o.bytesRead) + " of " + std::to_string(in.text.size()));
    }
    const std::size_t ellipses = kept > 0 ? kept - 1 : 0;
    if (o.ellipses.size() != ellipses)
        Fail("the ellipses read are not the list's lines",
             std::to_string(o.ellipses.size()) + " ellipses, " + std::to_string(ellipses) +
                 " lines" + (o.refusal ? " before: " + *o.refusal : std::string()));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::optional<ListFuzzInput> input = DecodeListFuzzInput(data, size);
    if (!input) return -1;
    const ListFuzzInput& in = *input;
    // A list padded to the line limit costs a hundred short ones: it is read on a sample.
    if (!InSample(InputHash(data, size), static_cast<double>(in.text.size()), 4096)) return 0;

    const Outcome pieces = ReadList(in, in.pieces);
    const Outcome whole = ReadList(in, {SIZE_MAX});
    if (pieces.refusal != whole.refusal)
        Fail("read in pieces, the list ended otherwise than read whole",
             pieces.refusal.value_or("(the end)") + " | " + whole.refusal.value_or("(the end)"));
    if (pieces.ellipses.size() != whole.ellipses.size())
        Fail("read in pieces, the list gave another number of ellipses",
             std::to_string(pieces.ellipses.size()) + " | " +
                 std::to_string(whole.ellipses.size()));
    for (std::size_t i = 0; i < whole.ellipses.size(); ++i)
        if (!Same(pieces.ellipses[i], whole.ellipses[i]))
            Fail("read in pieces, an ellipse came out otherwise", std::to_string(i));

    if (whole.refusal) ExpectOneLineNamingTheList(*whole.refusal);
    for (const ListEllipse& e : whole.ellipses) CheckEllipse(in, e);
    CheckAgainstLines(in, whole);
    return 0;
}
