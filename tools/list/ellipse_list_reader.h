// Reads an ellipse list line by line, holding only the line at hand: CSV with a header line
// that names the columns. cx, cy, a, b and angle are required; fill, outline, xor and or are
// optional pixel values (0 ... the reader's largest value), an empty cell meaning "not drawn",
// and each line draws at least one. Under the centre rule an optional width column gives a
// ring's width (a finite number >= 0, an empty cell meaning 0); under the trace that column is
// refused in the header. Columns come in any order; cells may be surrounded by spaces or double
// quotes.
// Blank lines and lines whose first non-blank character is '#' are skipped. A line ends at LF
// or CR LF.
#pragma once

#include "input/input_error.h"
#include "list_ellipse.h"

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

// The longest line read, in bytes without its line break; a longer one is refused.
inline constexpr std::size_t MaxListLineBytes = 262144;

class EllipseListReader {
public:
    // name is used in messages (StandardInputLabel for standard input). With degrees, the angle
    // column is read in degrees and handed on in radians. maxValue is the largest pixel value
    // the image being drawn holds: 255 for 8-bit palette indices, 65535 for 16 bits; a larger
    // one is refused on its line. in's stream buffer must report a failing read by throwing
    // (see input/input_reading.h); it is read only through Next. rule decides whether the width
    // column is taken.
    EllipseListReader(std::istream& in, std::string name, bool degrees,
                      std::uint16_t maxValue = 255, ListRule rule = ListRule::Trace);

    // The next ellipse; false at the end of the list. Throws InputError with a one-line message:
    // "NAME:LINE: reason" for a malformed line or header (a line longer than MaxListLineBytes
    // included), "'NAME': empty list, no header line", or ReadFailure's "'NAME': read error:
    // REASON" when a read fails. Input text in messages is escaped (input/input_text.h). After
    // a throw the reader must not be used again.
    bool Next(ListEllipse& ellipse);

    // Where the last line read (or the header) came from, for messages: "NAME:LINE", the name
    // escaped.
    std::string Where() const;
    // The same for another line of this list (a line read before, say).
    std::string Where(std::int64_t line) const;
    // The number of the last line read, as Where gives it.
    std::int64_t Line() const { return line_; }
    // Bytes taken from the stream so far.
    std::uint64_t BytesRead() const { return bytesRead_; }

private:
    enum class Column : std::uint8_t { Cx, Cy, A, B, Angle, Fill, Outline, Xor, Or, Width };

    bool NextLine(std::string_view& line);
    void ReadHeader();
    [[noreturn]] void Fail(const std::string& reason) const;
    [[noreturn]] void FailLineTooLong() const;

    std::istream& in_;
    std::string name_;
    std::string shownName_;
    bool degrees_;
    std::uint16_t maxValue_;
    ListRule rule_;
    std::string notAValue_;       // the reason given for a value beyond maxValue_
    std::vector<Column> columns_; // in the order of the file's cells
    bool headerRead_ = false;
    std::int64_t line_ = 0;
    std::uint64_t bytesRead_ = 0;

    std::vector<char> buffer_;
    std::size_t begin_ = 0; // unread bytes are buffer_[begin_, end_)
    std::size_t end_ = 0;
    bool eof_ = false;
    std::vector<std::string_view> cells_;
    std::string unquoted_; // storage for cells that had quotes
};
