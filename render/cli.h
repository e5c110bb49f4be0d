// The ovantra-render command line, callable in-process: args are the arguments after the
// program name. Returns the exit code (see ExitCode in commands.h).
#pragma once

#include <iosfwd>
#include <span>
#include <string>

int RunRender(std::span<const std::string> args, std::ostream& out, std::ostream& err);
