// A failing read stops a reader with a message that names the input and the OS error; it never
// passes for the end of the input.
#include "input/input_reading.h"
#include "input/input_text.h"

#include "testing/files/failing_input.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>

namespace {

std::string Message(std::streambuf& in, std::string_view name, std::size_t want = 64) {
    std::string data(want, '\0');
    try {
        ReadInput(in, data.data(), want, name);
    } catch (const InputError& e) {
        return e.what();
    }
    return "read";
}

TEST(ReadInput, ReadsUpToTheRequestAndFewerOnlyAtTheEnd) {
    FailingInput in("0123456789", 3, 0);
    char data[8];
    EXPECT_EQ(ReadInput(in, data, sizeof data, "list.csv"), 8u);
    EXPECT_EQ(std::string(data, 8), "01234567");
    EXPECT_EQ(ReadInput(in, data, sizeof data, "list.csv"), 2u);
    EXPECT_EQ(ReadInput(in, data, sizeof data, "list.csv"), 0u);
}

TEST(ReadInput, AFailingReadNamesTheInputAndTheOsError) {
    struct Case {
        int error;
        std::string name, message;
    };
    const std::vector<Case> cases = {
        {EIO, "list.csv", "'list.csv': read error: Input/output error"},
        {EIO, std::string(StandardInputLabel), "<stdin>: read error: Input/output error"},
        {EISDIR, "dir", "'dir': read error: Is a directory"},
        {ENXIO, "a\x1b]0;title\a.csv",
         "'a\\x1b]0;title\\x07.csv': read error: No such device or address"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // The failure may come on the first read or after some bytes have arrived.
        for (const int failing : {1, 2, 3}) {
            FailingInput in("cx,cy,a,b,angle,fill\n", 4, failing, c.error);
            EXPECT_EQ(Message(in, c.name), c.message);
        }
    }
}

// Exceptions other than std::system_error give their own text; memory running out and the
// tools' own InputError pass as they are.
TEST(ReadInput, OtherExceptions) {
    struct Throwing : std::streambuf {
        std::function<void()> toss;
        std::streamsize xsgetn(char*, std::streamsize) override {
            toss();
            return 0;
        }
    };
    Throwing in;
    in.toss = [] { throw std::runtime_error("device gone\n"); };
    EXPECT_EQ(Message(in, "x"), "'x': read error: device gone\\n");
    in.toss = [] { throw std::bad_alloc(); };
    EXPECT_THROW(Message(in, "x"), std::bad_alloc);
    in.toss = [] { throw InputError("already said"); };
    EXPECT_EQ(Message(in, "x"), "already said");
}

// std::filebuf's own failure, from a real read(2): /proc/self/mem at offset 0 is an unmapped
// address, which reads as EIO.
TEST(ReadInput, FileBufferFailure) {
    std::ifstream file("/proc/self/mem", std::ios::binary);
    if (!file) GTEST_SKIP() << "/proc/self/mem cannot be opened here";
    for (const std::size_t want : {std::size_t{16}, std::size_t{1} << 20}) // buffered, direct
        EXPECT_EQ(Message(*file.rdbuf(), "/proc/self/mem", want),
                  "'/proc/self/mem': read error: Input/output error");
}

} // namespace
