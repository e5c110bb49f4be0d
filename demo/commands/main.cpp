#include "cli/commands.h"
#include "demo_commands.h"
#include "image_io/signal_cleanup.h"
#include "input/descriptor_input.h"

#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// What is left of standard input when it is a regular file.
std::optional<std::uint64_t> StandardInputSize() {
    struct stat st;
    if (::fstat(STDIN_FILENO, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    const off_t at = ::lseek(STDIN_FILENO, 0, SEEK_CUR);
    if (at < 0 || at > st.st_size) return std::nullopt;
    return static_cast<std::uint64_t>(st.st_size - at);
}

} // namespace

int main(int argc, char** argv) {
    // Ctrl-C or a kill in the middle of a write must not leave the temporary file behind. A
    // reader that went away (a closed pipe) is a write error like any other: reported, exit 1,
    // rather than a silent death by signal; the handlers tell that SIGPIPE from one sent by kill.
    RemoveTemporaryFilesOnSignals();
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    // std::cin's buffer takes a failing read for the end of the input, which would draw a list
    // cut short: standard input is read from its descriptor, where a failure is an error.
    DescriptorInput standardInput(STDIN_FILENO);
    std::istream in(&standardInput);
    const RenderStreams streams{in, std::cout, std::cerr, ::isatty(STDERR_FILENO) == 1,
                                StandardInputSize()};
    int code = RunRender(args, streams);
    // RunRender flushed std::cout; the C stream beneath it is checked here once more.
    if ((std::fflush(stdout) != 0 || std::ferror(stdout)) && code == ExitOk) {
        std::cerr << ProgramName << ": cannot write to standard output\n";
        code = ExitFileError;
    }
    return code;
}
