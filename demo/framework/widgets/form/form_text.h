// The text form of a form description: a tree of objects, each naming its component and class,
// with property assignments and nested objects.
//
//   object Form1: TForm1
//     Caption = 'Ovantra'
//     Font.Height = -11
//     BorderIcons = [biSystemMenu, biMinimize]
//     OnCreate = FormCreate
//     object Button1: TButton
//       Left = 170
//     end
//   end
//
// Values are integers, quoted strings ('' stands for a quote, #n for the character n, and
// adjacent pieces join), identifiers and sets of identifiers. '//' starts a comment. Words and
// names compare without regard to case (SameText).
#pragma once

#include "fpu/exceptions.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A description that cannot be read or applied. The message names the description and the line.
class EFormError : public Exception {
public:
    EFormError(std::string_view source, int line, std::string_view what);
    int Line() const { return line_; }

private:
    int line_;
};

struct FormValue {
    enum class Kind { Integer, String, Identifier, Set };
    Kind kind = Kind::Integer;
    std::int64_t integer = 0;
    std::string text;               // String and Identifier
    std::vector<std::string> items; // Set

    // How the value reads in a message: 12, 'text', name, [a, b].
    std::string Describe() const;
};

struct FormProperty {
    std::string name; // may be dotted: Font.Height
    FormValue value;
    int line = 0;
};

struct FormObject {
    std::string name;
    std::string className;
    int line = 0;
    std::vector<FormProperty> properties;
    std::vector<FormObject> children;
};

// Reads one object with everything inside it; text after its closing 'end' is an error.
// source names the description in error messages.
FormObject ParseFormText(std::string_view text, std::string_view source);
