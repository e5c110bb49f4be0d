// A file the command reads cannot be used: missing, unreadable or malformed. The message is
// one line that names the file; the command writes nothing and exits with 2.
#pragma once

#include <stdexcept>

class InputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
