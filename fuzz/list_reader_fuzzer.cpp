// libFuzzer target for the ellipse list reader behind draw --ellipses: any bytes, handed over in
// pieces of any size (ChunkedStreambuf), either read line by line to the end or refused at a
// line with an InputError whose message is one line of plain text naming the list. The pieces
// must not matter: the same list read in one piece gives the same ellipses and the same
// message. What is read is checked against a model of the lines that the reader keeps or skips,
// so that no line is lost or read twice.
#include "chunked_streambuf.h"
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
    EllipseListReader reader(stream, Name, in.degrees);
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
           p.outline == q.outline && p.xorOutline == q.xorOutline;
}

// One line of plain text that names the list: "list.csv:LINE: ..." or "'list.csv': ...", and
// no byte that a terminal would act on.
void ExpectOneLineNamingTheList(const std::string& message) {
    const std::string_view m = message;
    if (!m.starts_with(std::string(Name) + ":") && !m.starts_with("'" + std::string(Name) + "':"))
        Fail("message does not name the list", message);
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

// The lines that the reader keeps, by number from 1: the header first, then the ellipses. A line
// ends at LF (a CR before it is dropped), the last one at the end of the list unless it is empty;
// one that holds only blanks and tabs, or starts with '#' after them, is skipped; the first line
// may start with a UTF-8 byte order mark.
std::vector<std::int64_t> KeptLines(std::string_view text) {
    std::vector<std::int64_t> kept;
    std::int64_t number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++number;
        if (number == 1 && line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);
        const std::size_t first = line.find_first_not_of(" \t");
        const bool carriageReturn =
            first != std::string_view::npos && line[first] == '\r' && first + 1 == line.size();
        if (first == std::string_view::npos || carriageReturn || line[first] == '#') continue;
        kept.push_back(number);
    }
    return kept;
}

void CheckEllipse(const ListFuzzInput& in, const ListEllipse& e) {
    for (const double v : {e.cx, e.cy, e.a, e.b, e.angle})
        if (!std::isfinite(v)) Fail("an ellipse was read with a value that is not finite", "");
    if (!e.fill && !e.outline && !e.xorOutline)
        Fail("an ellipse was read with nothing to draw", "");
    if (in.degrees && !(std::fabs(e.angle) < 2 * std::numbers::pi + 1e-12))
        Fail("an angle in degrees came out beyond a turn", std::to_string(e.angle));
}

void CheckAgainstLines(const ListFuzzInput& in, const Outcome& o) {
    const std::vector<std::int64_t> kept = KeptLines(in.text);
    if (!o.refusal) {
        if (kept.empty()) Fail("a list without a header line was read", "");
        if (o.ellipses.size() != kept.size() - 1)
            Fail("read a number of ellipses other than the list's lines",
                 std::to_string(o.ellipses.size()) + " of " + std::to_string(kept.size() - 1));
        if (o.bytesRead != in.text.size())
            Fail("the list was read to its end, but not every byte was taken",
                 std::to_string(o.bytesRead) + " of " + std::to_string(in.text.size()));
        return;
    }
    // Refused at a line: every kept line before it, but the header, was read.
    const std::int64_t line = LineOf(*o.refusal);
    if (line == 0) {
        if (!kept.empty()) Fail("a list with a header line was refused as a whole", *o.refusal);
        return;
    }
    std::size_t before = 0;
    while (before < kept.size() && kept[before] < line) ++before;
    const std::size_t expected = before > 0 ? before - 1 : 0;
    if (o.ellipses.size() != expected)
        Fail("refused at a line, with a number of ellipses read other than the lines before it",
             *o.refusal + " after " + std::to_string(o.ellipses.size()) + " ellipses, lines " +
                 std::to_string(expected));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::optional<ListFuzzInput> input = DecodeListFuzzInput(data, size);
    if (!input) return -1;
    const ListFuzzInput& in = *input;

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
