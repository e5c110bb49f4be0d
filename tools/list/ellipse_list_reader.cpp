/*
 * Turns the text of an ellipse list into one checked ListEllipse per call of Next. The first call
 * also reads the header, which fixes the meaning of each cell position in columns_; later lines
 * are matched to it by index. Bytes go from the stream into buffer_, NextLine hands out a view of
 * one line, SplitCells cuts it into cells_, and the Parse functions fill the fields. Those views
 * point into buffer_ or unquoted_, so they last only until the next line is read or split.
 * Failures leave as an InputError, and Fail takes its line number from line_, so a line must be
 * counted before it is judged.
 */
#include "ellipse_list_reader.h"

#include "input/input_reading.h"
#include "input/input_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <istream>
#include <numbers>
#include <string_view>
#include <system_error>

namespace {

// Lines are held whole: longer ones are refused rather than grown without bound. The buffer
// also holds the longest line's CR LF.
constexpr std::size_t BufferBytes = MaxListLineBytes + 2;

struct ColumnName {
    std::string_view name;
    bool required;
};
// The order must match the enum Column: ReadHeader casts an index in this table to a Column, and
// Next casts back to find the name for a message. ReadHeader also relies on fill, outline, xor and
// or being at 5 to 8.
constexpr std::array<ColumnName, 10> ColumnNames = {{
    {"cx", true},
    {"cy", true},
    {"a", true},
    {"b", true},
    {"angle", true},
    {"fill", false},
    {"outline", false},
    {"xor", false},
    {"or", false},
    {"width", false}, // the centre rule's alone
}};

// Leaves out width, which ReadHeader refuses under the trace.
constexpr std::string_view TraceColumns =
    " (the columns are cx, cy, a, b, angle, fill, outline, xor, or)";
constexpr std::string_view CentreColumns =
    " (the columns are cx, cy, a, b, angle, fill, outline, xor, or, width)";

std::string_view Trim(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// Judged on the raw line before it is split, so an unclosed quote in a comment line is no error.
bool Skipped(std::string_view line) {
    const std::string_view t = Trim(line);
    return t.empty() || t.front() == '#';
}

// Why a cell is not a usable number, or empty when it is one.
const char* ParseReal(std::string_view text, double& value) {
    if (text.empty()) return "empty";
    // from_chars takes no leading plus, so one is dropped: "+2" reads as 2. Before a second sign
    // it stays, so that "+-2" is refused rather than read as -2.
    if (text.front() == '+' && text.size() > 1 && text[1] != '-' && text[1] != '+')
        text.remove_prefix(1);
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::general);
    // Text left over is judged before the range: "1e999" is out of range, but "1e999x" is not a
    // number.
    if (ptr != end || ec == std::errc::invalid_argument) return "not a number";
    if (ec == std::errc::result_out_of_range) return "out of range";
    // from_chars reads "inf" and "nan" as numbers, so they get this far.
    if (!std::isfinite(value)) return "not a finite number";
    return nullptr;
}

// A ring's width: an empty cell is 0, the fill's boundary.
const char* ParseWidth(std::string_view text, double& value) {
    if (text.empty()) {
        value = 0;
        return nullptr;
    }
    if (const char* why = ParseReal(text, value)) return why;
    if (value < 0) return "negative; give 0 (the fill's boundary) or a ring's width above 0";
    if (value == 0) value = 0; // -0 too: the boundary, with no sign left to show
    return nullptr;
}

// False when the cell is not a whole number in 0 ... max; an empty cell is no value.
bool ParseValue(std::string_view text, std::uint16_t max, std::optional<std::uint16_t>& value) {
    if (text.empty()) {
        value.reset();
        return true;
    }
    // Being unsigned makes from_chars refuse "-1". "1e3" and "2.0" stop before their end, and
    // 4294967296 overflows a 32-bit unsigned and is caught by ec; 256 parses and is then held
    // against max.
    unsigned number = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, number);
    if (ptr != end || ec != std::errc() || number > max) return false;
    value = static_cast<std::uint16_t>(number);
    return true;
}

} // namespace

// shownName_ is built from the member name_, not from the moved-from parameter; this needs name_
// to be declared first in the class.
EllipseListReader::EllipseListReader(std::istream& in, std::string name, bool degrees,
                                     std::uint16_t maxValue, ListRule rule)
    : in_(in), name_(std::move(name)), shownName_(EscapedText(name_)), degrees_(degrees),
      maxValue_(maxValue), rule_(rule),
      notAValue_((maxValue == 255 ? "not a palette index (0 ... " : "not a value (0 ... ") +
                 std::to_string(maxValue) + ")"),
      buffer_(BufferBytes) {}

std::string EllipseListReader::Where() const {
    return Where(line_);
}

std::string EllipseListReader::Where(std::int64_t line) const {
    return shownName_ + ":" + std::to_string(line);
}

void EllipseListReader::Fail(const std::string& reason) const {
    throw InputError(Where() + ": " + reason);
}

// Looks for a line break in the unread bytes and, when there is none, moves them to the front of
// the buffer, reads more and looks again. The view points into buffer_ and is overwritten by later
// calls.
bool EllipseListReader::NextLine(std::string_view& line) {
    for (;;) {
        const char* from = buffer_.data() + begin_;
        const auto* newline = static_cast<const char*>(std::memchr(from, '\n', end_ - begin_));
        // At the end of the input, bytes without a line break are the last line; with none left,
        // there is no further line.
        if (newline != nullptr || (eof_ && begin_ < end_)) {
            const std::size_t length =
                newline != nullptr ? static_cast<std::size_t>(newline - from) : end_ - begin_;
            line = std::string_view(from, length);
            const std::size_t taken = length + (newline != nullptr ? 1 : 0);
            begin_ += taken;
            // Counted before the CR and the byte order mark are cut off, so the total matches the
            // stream's bytes.
            bytesRead_ += taken;
            ++line_;
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            // Still needed beside the full-buffer check below: 262145 bytes and an LF just fit
            // into the buffer's 262146. Comment lines are held to the limit too, and a byte order
            // mark counts towards it.
            if (line.size() > MaxListLineBytes) FailLineTooLong();
            // A UTF-8 byte order mark would otherwise become part of the first column name or hide
            // a leading '#'.
            if (line_ == 1 && line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);
            return true;
        }
        if (eof_) return false;
        // Moving the bytes would free no room here, so the loop could not go on. The line never
        // reaches the count above and is counted here for the message.
        if (begin_ == 0 && end_ == buffer_.size()) {
            // No line break in the whole buffer: the line's bytes before it are more than the
            // limit, even if a CR LF follows.
            ++line_;
            FailLineTooLong();
        }
        // Either begin_ is above 0 or the buffer has free space at its end, so after this there is
        // room for at least one byte.
        std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
        const std::size_t got =
            ReadInput(*in_.rdbuf(), buffer_.data() + end_, buffer_.size() - end_, name_);
        if (got == 0)
            eof_ = true;
        else
            end_ += got;
    }
}

void EllipseListReader::FailLineTooLong() const {
    Fail("line longer than " + std::to_string(MaxListLineBytes) + " bytes");
}

// Cells of a line, split at commas. A cell in double quotes may hold commas, and "" stands for
// one quote; the quotes are dropped.
namespace {

// Returns the reason for a refusal, or null when cells holds the whole line.
const char* SplitCells(std::string_view line, std::vector<std::string_view>& cells,
                       std::string& unquoted) {
    cells.clear();
    // Without quotes the cells are views of the line itself and nothing is copied. A trailing
    // comma gives a last empty cell: "1,,2," has four.
    if (line.find('"') == std::string_view::npos) {
        for (;;) {
            const std::size_t comma = line.find(',');
            cells.push_back(Trim(line.substr(0, comma)));
            if (comma == std::string_view::npos) return nullptr;
            line.remove_prefix(comma + 1);
        }
    }
    unquoted.clear();
    // Each byte of the line adds at most one to unquoted, so this capacity lasts for all its
    // cells.
    unquoted.reserve(line.size()); // the views below must not move
    std::size_t i = 0;
    for (;;) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i < line.size() && line[i] == '"') {
            const std::size_t start = unquoted.size();
            for (++i;; ++i) {
                if (i >= line.size()) return "a quote is not closed";
                if (line[i] == '"') {
                    // A doubled quote is taken as one and the cell goes on: "a""b" gives a"b.
                    if (i + 1 < line.size() && line[i + 1] == '"') {
                        unquoted.push_back('"');
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                unquoted.push_back(line[i]);
            }
            // Blanks inside the quotes are trimmed as well, so " 9 " in quotes still reads as a
            // number.
            cells.push_back(Trim(std::string_view(unquoted).substr(start)));
            while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
            if (i < line.size() && line[i] != ',') return "text after a closing quote";
        } else {
            // With no comma left, find gives npos, and min turns it into the line's end.
            const std::size_t comma = std::min(line.find(',', i), line.size());
            const std::string_view cell = Trim(line.substr(i, comma - i));
            if (cell.find('"') != std::string_view::npos) return "a quote inside a cell";
            cells.push_back(cell);
            i = comma;
        }
        if (i >= line.size()) return nullptr;
        // After a trailing comma i equals the line's length, and the next pass adds the empty last
        // cell before returning.
        ++i; // the comma
    }
}

} // namespace

void EllipseListReader::ReadHeader() {
    std::string_view line;
    do {
        if (!NextLine(line)) throw InputError(InputLabel(name_) + ": empty list, no header line");
    } while (Skipped(line));
    if (const char* why = SplitCells(line, cells_, unquoted_)) Fail(std::string("header: ") + why);

    std::array<bool, ColumnNames.size()> seen{};
    for (const std::string_view cell : cells_) {
        // The match is exact, case included: "CX" is unknown.
        const auto known = std::find_if(ColumnNames.begin(), ColumnNames.end(),
                                        [&](const ColumnName& c) { return c.name == cell; });
        if (known == ColumnNames.end())
            Fail("unknown column " + QuotedCell(cell) +
                 std::string(rule_ == ListRule::Centres ? CentreColumns : TraceColumns));
        const auto index = static_cast<std::size_t>(known - ColumnNames.begin());
        // Refused rather than ignored: the list was written for rings that the trace would not
        // draw.
        if (static_cast<Column>(index) == Column::Width && rule_ != ListRule::Centres)
            Fail("column 'width': rings are drawn by the centre rule alone (draw --rule "
                 "centres)");
        if (seen[index]) Fail("column " + QuotedCell(cell) + " named twice");
        seen[index] = true;
        columns_.push_back(static_cast<Column>(index));
    }
    // Possible only once all cells are seen, as columns come in any order.
    for (std::size_t i = 0; i < ColumnNames.size(); ++i)
        if (ColumnNames[i].required && !seen[i])
            Fail("no column " + QuotedCell(ColumnNames[i].name) +
                 " (cx, cy, a, b and angle are required)");
    if (!seen[5] && !seen[6] && !seen[7] && !seen[8])
        Fail("none of the columns fill, outline, xor and or: nothing would be drawn");
    headerRead_ = true;
}

bool EllipseListReader::Next(ListEllipse& e) {
    if (!headerRead_) ReadHeader();
    std::string_view line;
    do {
        if (!NextLine(line)) return false;
    } while (Skipped(line));
    if (const char* why = SplitCells(line, cells_, unquoted_)) Fail(why);
    // Must come before the loop below, which indexes columns_ by cell.
    if (cells_.size() != columns_.size())
        Fail(std::to_string(cells_.size()) + (cells_.size() == 1 ? " cell" : " cells") +
             ", the header names " + std::to_string(columns_.size()) + " columns");

    // Columns the header lacks keep their defaults instead of the caller's values from an earlier
    // line.
    e = ListEllipse{};
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        const Column column = columns_[i];
        const std::string_view cell = cells_[i];
        const char* why = nullptr;
        std::optional<std::uint16_t>* value = nullptr;
        switch (column) {
        case Column::Cx:
            why = ParseReal(cell, e.cx);
            break;
        case Column::Cy:
            why = ParseReal(cell, e.cy);
            break;
        case Column::A:
            why = ParseReal(cell, e.a);
            break;
        case Column::B:
            why = ParseReal(cell, e.b);
            break;
        case Column::Angle:
            why = ParseReal(cell, e.angle);
            break;
        case Column::Fill:
            value = &e.fill;
            break;
        case Column::Outline:
            value = &e.outline;
            break;
        case Column::Xor:
            value = &e.xorOutline;
            break;
        case Column::Or:
            value = &e.orFill;
            break;
        case Column::Width:
            why = ParseWidth(cell, e.width);
            break;
        }
        // The value columns only chose their field above; they are parsed here, with one shared
        // reason for a refusal.
        if (value != nullptr && !ParseValue(cell, maxValue_, *value)) why = notAValue_.c_str();
        if (why != nullptr)
            Fail("column " + QuotedCell(ColumnNames[static_cast<std::size_t>(column)].name) + ": " +
                 why);
    }
    // A width alone does not count, since it only shapes an outline or xor.
    if (!e.fill && !e.outline && !e.xorOutline && !e.orFill)
        Fail("no fill, outline, xor or 'or' to draw");
    // fmod is exact, so whole turns go without rounding before the conversion: 720.5 becomes 0.5
    // degrees. The sign stays, so -45 becomes -pi/4.
    if (degrees_) e.angle = std::fmod(e.angle, 360.0) * (std::numbers::pi / 180);
    return true;
}
