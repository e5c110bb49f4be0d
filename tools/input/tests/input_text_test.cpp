// Input text in messages: nothing a terminal acts on gets through, and what is shown tells the
// original bytes back.
#include "input/input_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

// The test's own reading of the escapes, to show that nothing is lost.
std::string Unescaped(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        const char kind = text.at(++i);
        if (kind == '0')
            out += '\0';
        else if (kind == 't')
            out += '\t';
        else if (kind == 'n')
            out += '\n';
        else if (kind == 'r')
            out += '\r';
        else if (kind == '\\')
            out += '\\';
        else if (kind == 'x') {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else
            ADD_FAILURE() << "unknown escape \\" << kind;
    }
    return out;
}

// Valid UTF-8 as the standard has it, written out independently of the code under test.
bool ValidUtf8(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<std::uint8_t>(text[i]);
        int extra = 0;
        std::uint32_t cp = 0;
        if (b < 0x80) {
            cp = b;
        } else if ((b & 0xE0) == 0xC0) {
            extra = 1;
            cp = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2;
            cp = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3;
            cp = b & 0x07;
        } else {
            return false;
        }
        if (extra > 0 && i + extra >= text.size()) return false;
        for (int k = 1; k <= extra; ++k) {
            const auto c = static_cast<std::uint8_t>(text[i + k]);
            if ((c & 0xC0) != 0x80) return false;
            cp = cp << 6 | (c & 0x3F);
        }
        const std::uint32_t least[] = {0, 0x80, 0x800, 0x10000};
        if (cp < least[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += 1 + extra;
    }
    return true;
}

bool HasControlByte(const std::string& text) {
    for (const char c : text) {
        const auto b = static_cast<std::uint8_t>(c);
        if (b < 0x20 || b == 0x7F) return true;
    }
    return false;
}

TEST(EscapedText, Cases) {
    struct Case {
        std::string in, out;
    };
    using namespace std::string_literals;
    const std::vector<Case> cases = {
        {"", ""},
        {"cx", "cx"},
        {"\x1b[31mred\x1b[0m", "\\x1b[31mred\\x1b[0m"},
        {"a\0b"s, "a\\0b"},
        {"\t\n\r", "\\t\\n\\r"},
        {"\x01\x1f\x7f", "\\x01\\x1f\\x7f"},
        {"a\\x1b", "a\\\\x1b"}, // a backslash in the input stays apart from an escape
        {"\xc3\xa9t\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80",
         "\xc3\xa9t\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"},
        {"\xff\xfe", "\\xff\\xfe"},
        {"\xc3", "\\xc3"},                            // cut off at the end
        {"\xc3(", "\\xc3("},                          // a lead byte without its continuation
        {"\x80", "\\x80"},                            // a stray continuation byte
        {"\xc0\x80", "\\xc0\\x80"},                   // an overlong NUL
        {"\xe0\x80\xaf", "\\xe0\\x80\\xaf"},          // an overlong '/'
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},          // a surrogate
        {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"}, // beyond U+10FFFF
        {"\xc2\x9b"
         "2J",
         "\\xc2\\x9b2J"},         // the C1 CSI
        {"\xc2\xa0", "\xc2\xa0"}, // the first code point after C1 passes
        {"\xe2\x80\xae"
         "abc",
         "\\xe2\\x80\\xaeabc"},              // a right-to-left override
        {"\xe2\x81\xa6", "\\xe2\\x81\\xa6"}, // a left-to-right isolate
        {"\xe2\x80\xa8", "\\xe2\\x80\\xa8"}, // a line separator
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.out);
        EXPECT_EQ(EscapedText(c.in), c.out);
        EXPECT_EQ(Unescaped(c.out), c.in);
    }
}

// Any bytes at all come out as valid UTF-8 without a control byte, and read back as they were.
TEST(EscapedText, AnyBytesBecomeSafeAndTellTheOriginalBack) {
    // The checks themselves first.
    for (const char* bad : {"\xff", "\xc3", "\xc0\x80", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\x80"})
        ASSERT_FALSE(ValidUtf8(bad)) << bad;
    ASSERT_TRUE(ValidUtf8("\xc3\xa9\xf0\x9f\x98\x80"));
    ASSERT_TRUE(HasControlByte(std::string(1, '\0')));
    std::mt19937 random(19);
    std::uniform_int_distribution<int> byte(0, 255), length(0, 40), plain(0, 3);
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        for (int n = length(random); n > 0; --n) {
            // Mostly bytes that can form UTF-8 sequences, so that valid ones turn up too.
            const int b = plain(random) == 0 ? byte(random) : 0x80 + byte(random) % 0x75;
            text += static_cast<char>(b);
        }
        const std::string shown = EscapedText(text);
        ASSERT_FALSE(HasControlByte(shown)) << shown;
        ASSERT_TRUE(ValidUtf8(shown)) << shown;
        ASSERT_EQ(Unescaped(shown), text) << shown;
    }
}

// text between single quotes. Appended rather than summed: GCC 12 at -O3 sees a false overlap
// (-Wrestrict) in operator+ on a one-character literal.
std::string InQuotes(const std::string& text) {
    std::string quoted;
    quoted.append(1, '\'').append(text).append(1, '\'');
    return quoted;
}

TEST(QuotedCell, CutsAfterFortyCharactersWithAnEllipsis) {
    const std::string forty(40, 'x');
    struct Case {
        std::string in, out;
    };
    const std::string e = "\xc3\xa9"; // one character, two bytes
    std::string twentyAccents, fortyNuls;
    for (int i = 0; i < 20; ++i) twentyAccents += e;
    for (int i = 0; i < 40; ++i) fortyNuls += "\\0";
    const std::vector<Case> cases = {
        {"", "''"},
        {"colour", "'colour'"},
        {forty, InQuotes(forty)},
        {forty + "y", InQuotes(forty + "...")},
        {std::string(100000, 'z'), InQuotes(std::string(40, 'z') + "...")},
        // Characters are counted, not bytes: a sequence is never split...
        {std::string(39, 'x') + e + e, InQuotes(std::string(39, 'x') + e + "...")},
        {twentyAccents + twentyAccents, InQuotes(twentyAccents + twentyAccents)},
        // ...and neither is an escape.
        {std::string(39, 'x') + "\x1b\x1b", InQuotes(std::string(39, 'x') + "\\x1b...")},
        {std::string(41, '\0'), InQuotes(fortyNuls + "...")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.out.substr(0, 50));
        EXPECT_EQ(QuotedCell(c.in), c.out);
    }
}

TEST(InputLabel, StandardInputPlainFilesQuotedAndNeverCut) {
    EXPECT_EQ(InputLabel(StandardInputLabel), "<stdin>");
    EXPECT_EQ(InputLabel("list.csv"), "'list.csv'");
    EXPECT_EQ(InputLabel("a\nb\x1b.csv"), "'a\\nb\\x1b.csv'");
    const std::string longName = "/tmp/" + std::string(300, 'n') + ".csv";
    EXPECT_EQ(InputLabel(longName), InQuotes(longName));
}

} // namespace
