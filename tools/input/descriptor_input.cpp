/*
 * Serves single characters from a small buffer and bulk reads straight from the descriptor, both
 * through one loop over read(2). A bulk read first takes what the buffer still holds, so the bytes
 * keep their order when the two kinds are mixed.
 */
#include "descriptor_input.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

#include <unistd.h>

DescriptorInput::DescriptorInput(int fd) : fd_(fd) {
    setg(buffer_.data(), buffer_.data(), buffer_.data());
}

std::size_t DescriptorInput::ReadSome(char* data, std::size_t n) {
    for (;;) {
        const ssize_t got = ::read(fd_, data, n);
        if (got >= 0) return static_cast<std::size_t>(got);
        if (errno != EINTR) throw std::system_error(errno, std::generic_category(), "read");
    }
}

DescriptorInput::int_type DescriptorInput::underflow() {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    setg(buffer_.data(), buffer_.data(), buffer_.data());
    const std::size_t got = ReadSome(buffer_.data(), buffer_.size());
    if (got == 0) return traits_type::eof();
    setg(buffer_.data(), buffer_.data(), buffer_.data() + got);
    return traits_type::to_int_type(*gptr());
}

std::streamsize DescriptorInput::xsgetn(char* s, std::streamsize n) {
    std::streamsize done = std::min<std::streamsize>(n, egptr() - gptr());
    std::memcpy(s, gptr(), static_cast<std::size_t>(done));
    gbump(static_cast<int>(done));
    // A short read is not the end: a pipe may give 1000 bytes when 70000 are asked for, so only a
    // read of 0 stops this before n.
    while (done < n) {
        const std::size_t got = ReadSome(s + done, static_cast<std::size_t>(n - done));
        if (got == 0) break;
        done += static_cast<std::streamsize>(got);
    }
    return done;
}
