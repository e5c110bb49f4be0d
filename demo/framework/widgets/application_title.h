// The application's title as the framework derives it from the executable: its file name
// without the directory, cut at the first '.', every character after the first in lower case.
#pragma once

#include <string>
#include <string_view>

std::string ApplicationTitleFromPath(std::string_view path);

// The title of the running executable (empty when its path cannot be read).
std::string ExecutableTitle();
