// Reading command-line arguments: option cursor and locale-independent numbers. Every failure
// is a UsageError whose message names the argument it is about.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "-h" or "--help" where an option name is expected: the caller prints the help. The same
// text as an option's value ("--out -h") is that value.
class HelpRequested : public std::exception {
public:
    const char* what() const noexcept override { return "help requested"; }
};

bool IsHelpOption(std::string_view arg);

// Walks a command's arguments: an option name, then the values that option takes.
class ArgCursor {
public:
    explicit ArgCursor(std::span<const std::string> args) : args_(args) {}

    bool Done() const { return pos_ >= args_.size(); }
    // The next option name; throws HelpRequested for "-h" and "--help".
    std::string_view Next();

    // The next argument as the value of option. A missing value, or one that looks like the
    // next option ("--..."), is an error; negative numbers such as "-0.5" are values.
    std::string_view Value(std::string_view option);

private:
    std::span<const std::string> args_;
    std::size_t pos_ = 0;
};

// text in single quotes, for messages.
std::string Quote(std::string_view text);

// Whole decimal integer in lo ... hi; no sign other than a leading '-', no spaces.
std::int32_t ParseInteger(std::string_view option, std::string_view text, std::int32_t lo,
                          std::int32_t hi);

// Finite decimal number (fixed or exponent notation) in lo ... hi, read the same way in every
// locale.
double ParseNumber(std::string_view option, std::string_view text, double lo, double hi);
