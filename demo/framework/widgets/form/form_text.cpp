/*
 * Reads the text form of a description into a tree of FormObject values, in one pass and with one
 * token of lookahead. The Lexer cuts the text into tokens stamped with their line; the Parser
 * descends recursively through objects, properties and values, and uses those lines both for
 * messages and for its rules on what must share a line. The first error throws EFormError and no
 * partial tree is returned. Names are only collected here: whether a class, property or handler
 * exists is left to the loader.
 */
#include "form_text.h"

#include "framework/core/same_text.h"

#include <cctype>
#include <charconv>
#include <limits>

namespace {

std::string FormErrorMessage(std::string_view source, int line, std::string_view what) {
    std::string message(source);
    message += ", line ";
    message += std::to_string(line);
    message += ": ";
    message += what;
    return message;
}

bool IsIdentStart(char c) {
    // The cast matters: passing a negative char to the character functions is undefined behaviour.
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}
bool IsIdentChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}
bool IsDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// The default is the End token, so Next can return a fresh one when the text runs out. The words
// object and end are plain identifiers here; the parser gives them meaning by position.
struct Token {
    enum class Kind { Identifier, Integer, String, Symbol, End };
    Kind kind = Kind::End;
    std::string text; // identifier, decoded string, or the symbol
    std::int64_t integer = 0;
    int line = 1;

    std::string Describe() const {
        switch (kind) {
        case Kind::Identifier:
            return text;
        case Kind::Integer:
            return std::to_string(integer);
        case Kind::String:
            return "a string";
        case Kind::Symbol:
            return "'" + text + "'";
        case Kind::End:
            break;
        }
        return "the end of the text";
    }
};

// Holds views of the text and the source name, so both must outlive it. pos_ is the next unread
// character and line_ its line; only SkipBlanks steps over a newline, which keeps the count right.
class Lexer {
public:
    Lexer(std::string_view text, std::string_view source) : text_(text), source_(source) {}

    [[noreturn]] void Fail(int line, std::string_view what) const {
        throw EFormError(source_, line, what);
    }

    Token Next() {
        SkipBlanks();
        Token t;
        // Taken after the blanks are skipped, so it is the line where the token starts, not where
        // the previous one ended.
        t.line = line_;
        if (pos_ >= text_.size()) return t;
        const char c = text_[pos_];
        if (IsIdentStart(c)) {
            const std::size_t start = pos_;
            while (pos_ < text_.size() && IsIdentChar(text_[pos_])) ++pos_;
            t.kind = Token::Kind::Identifier;
            // Identifiers stop at a dot, so Font.Name arrives as three tokens and is joined again
            // by ParseProperty.
            t.text = text_.substr(start, pos_ - start);
        } else if (IsDigit(c) || ((c == '-' || c == '+') && pos_ + 1 < text_.size() &&
                                  IsDigit(text_[pos_ + 1]))) {
            // A sign counts as part of a number only directly before a digit; a lone minus or plus
            // is an unexpected character.
            ReadInteger(t);
        } else if (c == '\'' || c == '#') {
            ReadString(t);
        } else if (c == ':' || c == '=' || c == '[' || c == ']' || c == ',' || c == '.') {
            ++pos_;
            t.kind = Token::Kind::Symbol;
            t.text = std::string(1, c);
        } else {
            std::string what = "unexpected character '";
            what += c;
            what += "'";
            Fail(line_, what);
        }
        return t;
    }

private:
    void SkipBlanks() {
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (c == '\n') {
                ++line_;
                ++pos_;
            } else if (c == ' ' || c == '\t' || c == '\r') {
                // Carriage returns are plain blanks, so a CR LF line end counts as one line.
                ++pos_;
            } else if (c == '/' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '/') {
                while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
            } else {
                break;
            }
        }
    }

    // Reads an optional sign and decimal digits. There are no fractions: 3.5 gives the tokens 3,
    // '.' and 5, and the parser then fails at the dot.
    void ReadInteger(Token& t) {
        const std::size_t start = pos_;
        const bool negative = text_[pos_] == '-';
        if (text_[pos_] == '-' || text_[pos_] == '+') ++pos_;
        const std::size_t digits = pos_;
        while (pos_ < text_.size() && IsDigit(text_[pos_])) ++pos_;
        // Rejects 12ab here instead of splitting it into 12 and ab; the message shows the text up
        // to the first wrong character, '12a'.
        if (pos_ < text_.size() && IsIdentChar(text_[pos_]))
            Fail(line_,
                 "malformed number '" + std::string(text_.substr(start, pos_ + 1 - start)) + "'");
        // Parsed unsigned and without the sign, since from_chars accepts no plus and the smallest
        // negative value has a magnitude that does not fit a signed 64-bit integer.
        std::uint64_t magnitude = 0;
        const auto [end, ec] =
            std::from_chars(text_.data() + digits, text_.data() + pos_, magnitude);
        // One more is allowed below zero: -9223372036854775808 is valid, while 9223372036854775808
        // is out of range.
        const std::uint64_t limit =
            static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) +
            (negative ? 1 : 0);
        if (ec != std::errc() || end != text_.data() + pos_ || magnitude > limit)
            Fail(line_, "number out of range: " + std::string(text_.substr(start, pos_ - start)));
        t.kind = Token::Kind::Integer;
        // Negating while still unsigned avoids signed overflow at the smallest value. For -5, 0 -
        // 5 wraps to 2^64 - 5, which converts to -5.
        t.integer = negative ? static_cast<std::int64_t>(0 - magnitude)
                             : static_cast<std::int64_t>(magnitude);
    }

    // 'It''s' #13 'x': quoted pieces and character codes, written without blanks between them.
    void ReadString(Token& t) {
        t.kind = Token::Kind::String;
        // Each round takes one quoted piece or one code and appends it, so 'It''s'#33 gives It's!
        // as a single token.
        while (pos_ < text_.size() && (text_[pos_] == '\'' || text_[pos_] == '#')) {
            if (text_[pos_] == '#') {
                ++pos_;
                const std::size_t start = pos_;
                while (pos_ < text_.size() && IsDigit(text_[pos_])) ++pos_;
                // Starts out of range because from_chars leaves it unchanged when there are no
                // digits or the number overflows. Both cases, and a plain #300, then fail the test
                // below.
                unsigned code = 256;
                std::from_chars(text_.data() + start, text_.data() + pos_, code);
                if (pos_ == start || code > 255)
                    Fail(line_, "malformed character code in a string");
                t.text += static_cast<char>(code);
                continue;
            }
            ++pos_;
            for (;;) {
                // A quoted piece cannot span lines; a line break in the value has to be written as
                // character codes.
                if (pos_ >= text_.size() || text_[pos_] == '\n')
                    Fail(t.line, "unterminated string");
                if (text_[pos_] == '\'') {
                    // A doubled quote stands for one quote and the piece goes on; a single one
                    // closes it.
                    if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '\'') {
                        t.text += '\'';
                        pos_ += 2;
                        continue;
                    }
                    ++pos_;
                    break;
                }
                t.text += text_[pos_++];
            }
        }
    }

    std::string_view text_;
    std::string_view source_;
    std::size_t pos_ = 0;
    int line_ = 1;
};

// token_ is the token not yet consumed. Each parsing method starts on its first token and leaves
// token_ on the one after its last.
class Parser {
public:
    // Reads the first token at once, so construction itself can throw EFormError.
    Parser(std::string_view text, std::string_view source) : lexer_(text, source) { Advance(); }

    FormObject ParseDocument() {
        if (!IsWord(token_, "object"))
            Fail(token_.line, "expected 'object', found " + token_.Describe());
        FormObject root = ParseObject();
        // A text holds exactly one outermost object; anything but blanks and comments after its
        // end is an error.
        if (token_.kind != Token::Kind::End)
            Fail(token_.line,
                 "unexpected " + token_.Describe() + " after the end of object " + root.name);
        return root;
    }

private:
    static bool IsWord(const Token& t, std::string_view word) {
        return t.kind == Token::Kind::Identifier && SameText(t.text, word);
    }

    [[noreturn]] void Fail(int line, std::string_view what) const { lexer_.Fail(line, what); }

    void Advance() { token_ = lexer_.Next(); }

    std::string ExpectIdentifier(std::string_view what) {
        if (token_.kind != Token::Kind::Identifier)
            Fail(token_.line, "expected " + std::string(what) + ", found " + token_.Describe());
        std::string text = token_.text;
        Advance();
        return text;
    }

    // Reports the line passed in, where the heading began, since the token found instead may be
    // many lines further down.
    void RequireLine(int line, const std::string& what) const {
        if (token_.line != line) Fail(line, "expected " + what + " on the same line");
    }

    void ExpectSymbol(char symbol, std::string_view after) {
        if (token_.kind != Token::Kind::Symbol || token_.text[0] != symbol)
            Fail(token_.line, std::string("expected '") + symbol + "' after " + std::string(after) +
                                  ", found " + token_.Describe());
        Advance();
    }

    // At 'object'.
    FormObject ParseObject() {
        FormObject object;
        object.line = token_.line;
        Advance();
        // The heading stands on one line: a name missing there must not swallow the next line.
        RequireLine(object.line, "a component name after 'object'");
        object.name = ExpectIdentifier("a component name after 'object'");
        RequireLine(object.line, "':' after the component name " + object.name);
        ExpectSymbol(':', "the component name " + object.name);
        RequireLine(object.line, "the class name of " + object.name);
        object.className = ExpectIdentifier("the class name of " + object.name);
        for (;;) {
            // Tested first, so that the message can name the object left open and the line it
            // started on.
            if (token_.kind == Token::Kind::End)
                Fail(token_.line, "missing 'end' of object " + object.name + " (line " +
                                      std::to_string(object.line) + ")");
            if (IsWord(token_, "end")) {
                Advance();
                return object;
            }
            // Properties and children go to separate lists, so their relative order is lost: the
            // loader applies a property written after a child before that child is made.
            if (IsWord(token_, "object"))
                object.children.push_back(ParseObject());
            else
                object.properties.push_back(ParseProperty());
        }
    }

    FormProperty ParseProperty() {
        FormProperty property;
        property.line = token_.line;
        property.name = ExpectIdentifier("a property name or 'end'");
        // Joins a dotted name, so the table can look up Font.Name as one string.
        while (token_.kind == Token::Kind::Symbol && token_.text == ".") {
            Advance();
            property.name += '.';
            property.name += ExpectIdentifier("a property name after '.'");
        }
        ExpectSymbol('=', "the property name " + property.name);
        // Without this, an empty "Left =" would take the name on the next line as its value. Only
        // the start of the value is tied to the line; a set may continue on further lines.
        if (token_.line != property.line)
            Fail(property.line, "missing value of property " + property.name);
        property.value = ParseValue(property.name);
        return property;
    }

    FormValue ParseValue(const std::string& propertyName) {
        FormValue value;
        const Token t = token_;
        switch (t.kind) {
        case Token::Kind::Integer:
            value.kind = FormValue::Kind::Integer;
            value.integer = t.integer;
            break;
        case Token::Kind::String:
            value.kind = FormValue::Kind::String;
            value.text = t.text;
            break;
        case Token::Kind::Identifier:
            // Catches "Left = end" on one line, where end would otherwise be taken as the value
            // and the object would stay open.
            if (IsWord(t, "object") || IsWord(t, "end"))
                Fail(t.line, "missing value of property " + propertyName);
            value.kind = FormValue::Kind::Identifier;
            value.text = t.text;
            break;
        case Token::Kind::Symbol:
            // Returns directly because ParseSet has already moved past the closing bracket; the
            // Advance below would swallow the next token.
            if (t.text == "[") return ParseSet(propertyName);
            [[fallthrough]];
        case Token::Kind::End:
            Fail(t.line, "missing value of property " + propertyName + ", found " + t.Describe());
        }
        Advance();
        return value;
    }

    // At '['.
    FormValue ParseSet(const std::string& propertyName) {
        FormValue value;
        value.kind = FormValue::Kind::Set;
        Advance();
        // An empty set is valid. It needs its own test because the loop below demands an element
        // first, which also makes a trailing comma an error.
        if (token_.kind == Token::Kind::Symbol && token_.text == "]") {
            Advance();
            return value;
        }
        for (;;) {
            value.items.push_back(ExpectIdentifier("a set element of " + propertyName));
            if (token_.kind == Token::Kind::Symbol && token_.text == ",") {
                Advance();
                continue;
            }
            ExpectSymbol(']', "the set elements of " + propertyName);
            return value;
        }
    }

    Lexer lexer_;
    Token token_;
};

} // namespace

EFormError::EFormError(std::string_view source, int line, std::string_view what)
    : Exception(FormErrorMessage(source, line, what)), line_(line) {}

// Renders the value for error messages. Quotes inside a string are not doubled again, so the
// result is not meant to be parsed.
std::string FormValue::Describe() const {
    switch (kind) {
    case Kind::Integer:
        return std::to_string(integer);
    case Kind::String:
        return "'" + text + "'";
    case Kind::Identifier:
        return text;
    case Kind::Set:
        break;
    }
    std::string s = "[";
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i) s += ", ";
        s += items[i];
    }
    return s + "]";
}

FormObject ParseFormText(std::string_view text, std::string_view source) {
    return Parser(text, source).ParseDocument();
}
