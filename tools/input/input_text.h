// Input text as messages show it. A list's cells and the names of files can hold any bytes, and
// a message must stay one line of plain text whatever they are: an escape sequence must not
// reach the terminal, and a NUL must not cut the message short where it passes through
// std::exception::what().
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// text with every byte that a terminal could act on written as an escape: "\0", "\t", "\n",
// "\r", "\\" for a backslash, and "\xHH" (lower-case hex) for the other C0 controls, DEL, each
// byte of a C1 control, of a line or paragraph separator or of a bidirectional formatting
// control (U+202A ... U+202E, U+2066 ... U+2069), and each byte that is not part of valid UTF-8.
// Everything else, valid UTF-8 letters included, passes as it is. The result is valid UTF-8
// without a control byte, and tells the original bytes back. Throws only std::bad_alloc.
std::string EscapedText(std::string_view text);

// How many characters of a cell QuotedCell shows: a valid UTF-8 sequence or one escaped byte
// counts as one.
inline constexpr std::size_t QuotedCellCharacters = 40;

// A cell of input for a message: in single quotes, escaped as EscapedText, and when it holds
// more than QuotedCellCharacters characters, their first QuotedCellCharacters followed by "..."
// inside the quotes ('abc...'). Throws only std::bad_alloc.
std::string QuotedCell(std::string_view text);

// What messages call standard input.
inline constexpr std::string_view StandardInputLabel = "<stdin>";

// The name of an input file in messages: StandardInputLabel as it is, any other name in single
// quotes and escaped as EscapedText, never cut. Throws only std::bad_alloc.
std::string InputLabel(std::string_view name);
