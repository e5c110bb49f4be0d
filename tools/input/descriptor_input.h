// A stream buffer that reads a file descriptor with read(2), for standard input. std::cin's
// buffer takes a failing read for the end of the input; this one throws, as std::filebuf does,
// so that ReadInput turns the failure into a message.
#pragma once

#include <array>
#include <streambuf>

class DescriptorInput : public std::streambuf {
public:
    // fd must be open for reading; it stays open, and must outlive this buffer. Reads retry after
    // EINTR. A failing read throws std::system_error with the OS error (generic category); the
    // buffer is then empty, and a later read tries the descriptor again.
    explicit DescriptorInput(int fd);

    DescriptorInput(const DescriptorInput&) = delete;
    DescriptorInput& operator=(const DescriptorInput&) = delete;

protected:
    int_type underflow() override;
    // Large reads go straight into s, past the buffer.
    std::streamsize xsgetn(char* s, std::streamsize n) override;

private:
    // Bytes read into data, 0 at the end of the input.
    std::size_t ReadSome(char* data, std::size_t n);

    int fd_;
    std::array<char, 4096> buffer_;
};
