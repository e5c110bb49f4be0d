#include "input_text.h"

#include <cstdint>

namespace {

// The length of the valid UTF-8 sequence at the start of text, or 0 when it does not start with
// one (a stray continuation byte, an overlong form, a surrogate, beyond U+10FFFF, or cut off).
// The code point lands in codePoint.
std::size_t Utf8Sequence(std::string_view text, char32_t& codePoint) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(0);
    std::size_t length = 0;
    std::uint8_t low = 0x80, high = 0xBF; // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
    char32_t value = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        value = value << 6 | (byte(i) & 0x3F);
    }
    codePoint = value;
    return length;
}

// Code points that are invisible yet act on a terminal or on how the line around them reads.
bool Hidden(char32_t c) {
    return c <= 0x9F // C1 controls; below 0x80 never comes here
           || c == 0x2028 || c == 0x2029 || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

void AppendHexEscape(std::string& out, std::uint8_t byte) {
    constexpr char Digits[] = "0123456789abcdef";
    out += "\\x";
    out += Digits[byte >> 4];
    out += Digits[byte & 0xF];
}

// Appends the escaped form of the character at the start of text; returns the bytes it took.
std::size_t AppendCharacter(std::string& out, std::string_view text) {
    const char c = text.front();
    const auto byte = static_cast<std::uint8_t>(c);
    if (byte >= 0x20 && byte < 0x7F) {
        if (c == '\\')
            out += "\\\\";
        else
            out += c;
        return 1;
    }
    switch (c) {
    case '\0':
        out += "\\0";
        return 1;
    case '\t':
        out += "\\t";
        return 1;
    case '\n':
        out += "\\n";
        return 1;
    case '\r':
        out += "\\r";
        return 1;
    default:
        break;
    }
    char32_t codePoint = 0;
    const std::size_t length = byte >= 0x80 ? Utf8Sequence(text, codePoint) : 0;
    if (length == 0) {
        AppendHexEscape(out, byte);
        return 1;
    }
    if (Hidden(codePoint))
        for (std::size_t i = 0; i < length; ++i)
            AppendHexEscape(out, static_cast<std::uint8_t>(text[i]));
    else
        out.append(text.substr(0, length));
    return length;
}

// Escapes at most maxCharacters characters of text; returns whether all of it fitted.
bool AppendEscaped(std::string& out, std::string_view text, std::size_t maxCharacters) {
    for (std::size_t shown = 0; !text.empty(); ++shown) {
        if (shown == maxCharacters) return false;
        text.remove_prefix(AppendCharacter(out, text));
    }
    return true;
}

} // namespace

std::string EscapedText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    AppendEscaped(out, text, std::string_view::npos);
    return out;
}

std::string QuotedCell(std::string_view text) {
    std::string out = "'";
    if (!AppendEscaped(out, text, QuotedCellCharacters)) out += "...";
    out += '\'';
    return out;
}

std::string InputLabel(std::string_view name) {
    if (name == StandardInputLabel) return std::string(name);
    std::string out = "'";
    out += EscapedText(name);
    out += '\'';
    return out;
}
