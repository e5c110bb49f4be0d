// A signal that ends the run in the middle of a write: the temporary file goes, the old file
// stays, and the process ends by that signal.
#include "image_io/file_output.h"
#include "image_io/signal_cleanup.h"

#include "child_process.h"
#include "testing/files/bmp_reader.h"
#include "testing/files/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const std::vector<std::uint8_t> Old = {'o', 'l', 'd'};
const std::vector<std::uint8_t> Bytes = {1, 2, 3, 0, 255};

int signalToRaise = 0;
void RaiseSignal(const char*) {
    ::raise(signalToRaise);
}

std::vector<std::string> SortedEntries(const TempDir& dir) {
    std::vector<std::string> names = dir.Entries();
    std::sort(names.begin(), names.end());
    return names;
}

struct Situation {
    const char* what;
    std::string target; // the file written
    std::string given;  // the name given, a link to target where they differ
    bool exists;
};

std::vector<Situation> Situations() {
    const std::string longest = std::string(251, 'l') + ".png";
    return {{"over a file", "out.png", "out.png", true},
            {"to a new name", "out.png", "out.png", false},
            {"through a link to a file", "out.png", "link.png", true},
            {"through a link to a free name", "out.png", "link.png", false},
            {"over a file with the longest name", longest, longest, true}};
}

// The signal arrives once the bytes are in the temporary file (the test hook raises it).
TEST(CleanupOnSignals, TheSignalRemovesTheTemporaryFileAndEndsTheRun) {
    for (const int sig : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
        for (const Situation& s : Situations()) {
            SCOPED_TRACE(std::string(strsignal(sig)) + ", " + s.what);
            TempDir dir;
            if (s.exists)
                std::ofstream(dir.File(s.target), std::ios::binary)
                    .write(reinterpret_cast<const char*>(Old.data()), std::ssize(Old));
            if (s.given != s.target) fs::create_symlink(s.target, dir.File(s.given));
            const std::vector<std::string> before = SortedEntries(dir);

            const int status = WaitStatus(ForkChild([&] {
                RemoveTemporaryFilesOnSignals();
                signalToRaise = sig;
                SetReplaceHookForTesting(RaiseSignal);
                std::ostringstream text;
                WriteOutput(dir.File(s.given), Bytes, text);
                return 0;
            }));
            EXPECT_TRUE(KilledBy(status, sig)) << "wait status " << status;
            EXPECT_EQ(SortedEntries(dir), before);
            if (s.exists) {
                EXPECT_EQ(ReadFileBytes(dir.File(s.target)), Old);
            }
        }
    }
}

// nohup and background jobs start a program with some signals ignored; they stay ignored, and
// the write goes on to the end.
TEST(CleanupOnSignals, ASignalIgnoredAtTheStartStaysIgnored) {
    for (const int sig : {SIGINT, SIGHUP, SIGPIPE}) {
        SCOPED_TRACE(strsignal(sig));
        TempDir dir;
        const int status = WaitStatus(ForkChild([&] {
            std::signal(sig, SIG_IGN);
            RemoveTemporaryFilesOnSignals();
            signalToRaise = sig;
            SetReplaceHookForTesting(RaiseSignal);
            std::ostringstream text;
            WriteOutput(dir.File("out.png"), Bytes, text);
            return 0;
        }));
        EXPECT_TRUE(ExitedWith(status, 0)) << "wait status " << status;
        EXPECT_EQ(ReadFileBytes(dir.File("out.png")), Bytes);
        EXPECT_EQ(dir.Entries(), std::vector<std::string>{"out.png"});
    }
}

// Outside a write the handlers change nothing: the signal ends the run as it always did.
TEST(CleanupOnSignals, OutsideAWriteTheSignalEndsTheRun) {
    for (const int sig : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
        SCOPED_TRACE(strsignal(sig));
        const int status = WaitStatus(ForkChild([&] {
            RemoveTemporaryFilesOnSignals();
            ::raise(sig);
            return 0;
        }));
        EXPECT_TRUE(KilledBy(status, sig)) << "wait status " << status;
    }
}

// Our own write to a pipe without a reader is a write error like any other, reported with the
// reason, not an end by SIGPIPE.
TEST(CleanupOnSignals, OwnWriteToAClosedPipeIsAWriteError) {
    const int status = WaitStatus(ForkChild([&] {
        RemoveTemporaryFilesOnSignals();
        int fds[2];
        if (::pipe(fds) != 0) return 97;
        ::close(fds[0]);
        std::ostringstream text;
        try {
            WriteOutput("/dev/fd/" + std::to_string(fds[1]), Bytes, text);
        } catch (const FileWriteError& e) {
            return std::string(e.what()).ends_with(std::strerror(EPIPE)) ? 0 : 1;
        }
        return 2;
    }));
    EXPECT_TRUE(ExitedWith(status, 0)) << "wait status " << status;
}

// One file at a time: a second arming is refused while the first holds, and taken once it is
// released.
TEST(CleanupOnSignals, OneArmedFileAtATime) {
    CleanupSignalsBlocked blocked;
    ASSERT_TRUE(ArmRemovalOnSignal("/nonexistent/first"));
    EXPECT_FALSE(ArmRemovalOnSignal("/nonexistent/second"));
    DisarmRemovalOnSignal();
    EXPECT_FALSE(ArmRemovalOnSignal(std::string(PATH_MAX, 'x').c_str()));
    EXPECT_TRUE(ArmRemovalOnSignal("/nonexistent/second"));
    DisarmRemovalOnSignal();
}

} // namespace
