// Standard input's stream buffer: all the bytes of a descriptor, and a failing read thrown
// rather than taken for the end.
#include "input/descriptor_input.h"
#include "input/input_reading.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Owns a descriptor and closes it on scope exit, also when a test returns early; a negative one,
// from a failed open, is left alone.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }
    void Close() {
        ::close(fd_);
        // Keeps the destructor from closing the same number twice.
        fd_ = -1;
    }

private:
    int fd_;
};

// A pipe hands out what its writer wrote, in whatever pieces it arrives, through sgetn and
// through single characters alike.
TEST(DescriptorInput, ReadsAPipeToItsEnd) {
    std::string text;
    // 168890 bytes in all, so the bulk branch gets chunks of 70000, 70000 and 28890, then 0.
    for (int i = 0; i < 30000; ++i) text += std::to_string(i) + ",";
    for (const bool bulk : {true, false}) {
        SCOPED_TRACE(bulk);
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        Descriptor reader(fds[0]), writer(fds[1]);
        // The writer needs its own thread: the text can exceed what a pipe holds, and write would
        // then block with nobody reading.
        std::thread feed([&] {
            for (std::size_t at = 0; at < text.size(); at += 1000)
                ASSERT_GT(::write(writer.Get(), text.data() + at,
                                  std::min<std::size_t>(1000, text.size() - at)),
                          0);
            // The reader sees the end only once the write end is closed; otherwise it would wait
            // forever and never reach the join.
            writer.Close();
        });
        DescriptorInput in(reader.Get());
        std::string got;
        if (bulk) {
            std::string chunk(70000, '\0');
            while (const std::size_t n = ReadInput(in, chunk.data(), chunk.size(), "<stdin>"))
                got.append(chunk, 0, n);
        } else {
            got.assign(std::istreambuf_iterator<char>(&in), {});
        }
        feed.join();
        EXPECT_EQ(got, text);
    }
}

TEST(DescriptorInput, AFailingReadThrowsTheOsError) {
    struct Case {
        const char* path;
        std::string message;
    };
    // A directory opens read-only but fails on read, so the error comes from read(2) and not from
    // open.
    for (const Case& c : {Case{"/", "<stdin>: read error: Is a directory"},
                          Case{"/proc/self/mem", "<stdin>: read error: Input/output error"}}) {
        SCOPED_TRACE(c.path);
        const Descriptor fd(::open(c.path, O_RDONLY | O_CLOEXEC));
        if (fd.Get() < 0) GTEST_SKIP() << c.path << " cannot be opened here";
        DescriptorInput in(fd.Get());
        // Goes through underflow; ReadInput below then reads the descriptor again through xsgetn,
        // so both paths are seen to fail.
        EXPECT_THROW(in.sgetc(), std::system_error);
        char data[100];
        try {
            ReadInput(in, data, sizeof data, "<stdin>");
            ADD_FAILURE() << "read";
        } catch (const InputError& e) {
            EXPECT_EQ(e.what(), c.message);
        }
    }
}

} // namespace
