// Names in the framework (component names, class and property names in form descriptions)
// compare without regard to case.
#pragma once

#include <string_view>

// True when a and b are equal but for the case of their ASCII letters.
bool SameText(std::string_view a, std::string_view b);
