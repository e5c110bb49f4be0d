// An input whose read fails on demand, for the paths that no real file reaches on purpose: a
// stream buffer that hands out its text a piece at a time and throws on one chosen read, as
// std::filebuf throws when read(2) fails underneath.
#pragma once

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <streambuf>
#include <string>
#include <system_error>

class FailingInput : public std::streambuf {
public:
    // Each read hands out at most piece bytes of text: underflow makes one, and sgetn as many as
    // it takes to fill its request or reach the end, as std::filebuf calls read(2). Read number
    // failingRead (1 for the first) throws std::system_error with error, and so does every read
    // after it; 0 never fails.
    FailingInput(std::string text, std::size_t piece, int failingRead, int error = EIO)
        : text_(std::move(text)), piece_(std::max<std::size_t>(piece, 1)),
          failingRead_(failingRead), error_(error) {}

    // Reads so far, the failing ones included.
    int Reads() const { return reads_; }

protected:
    int_type underflow() override {
        if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
        const std::size_t n = Next(piece_);
        if (n == 0) return traits_type::eof();
        setg(text_.data() + at_ - n, text_.data() + at_ - n, text_.data() + at_);
        return traits_type::to_int_type(*gptr());
    }

    std::streamsize xsgetn(char* s, std::streamsize count) override {
        std::streamsize done = std::min<std::streamsize>(count, egptr() - gptr());
        if (done > 0) { // before the first underflow there is no get area at all
            std::memcpy(s, gptr(), static_cast<std::size_t>(done));
            gbump(static_cast<int>(done));
        }
        while (done < count) {
            const std::size_t n = Next(std::min(piece_, static_cast<std::size_t>(count - done)));
            if (n == 0) break;
            std::memcpy(s + done, text_.data() + at_ - n, n);
            done += static_cast<std::streamsize>(n);
        }
        return done;
    }

private:
    // Takes the next read's bytes from the text; returns how many.
    std::size_t Next(std::size_t most) {
        ++reads_;
        if (failingRead_ != 0 && reads_ >= failingRead_)
            throw std::system_error(error_, std::generic_category(), "read");
        const std::size_t n = std::min(most, text_.size() - at_);
        at_ += n;
        return n;
    }

    std::string text_;
    std::size_t piece_;
    int failingRead_;
    int error_;
    int reads_ = 0;
    std::size_t at_ = 0;
};
