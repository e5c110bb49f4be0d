// A stream buffer over a string that hands it out in pieces of given sizes, in turn: each read
// gets at most what is left of the current piece, as a read from a pipe gets what has arrived.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

class ChunkedStreambuf : public std::streambuf {
public:
    // pieces must not be empty, nor hold a 0.
    ChunkedStreambuf(std::string text, std::vector<std::size_t> pieces)
        : text_(std::move(text)), pieces_(std::move(pieces)) {}

    // How many pieces have been handed out.
    std::size_t PiecesHandedOut() const { return next_; }

protected:
    int_type underflow() override {
        if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
        if (at_ == text_.size()) return traits_type::eof();
        const std::size_t piece = std::min(pieces_[next_++ % pieces_.size()], text_.size() - at_);
        char* const begin = text_.data() + at_;
        setg(begin, begin, begin + piece);
        at_ += piece;
        return traits_type::to_int_type(*begin);
    }

    std::streamsize xsgetn(char* s, std::streamsize n) override {
        if (n <= 0 || (gptr() == egptr() && underflow() == traits_type::eof())) return 0;
        const std::streamsize k = std::min<std::streamsize>(n, egptr() - gptr());
        std::memcpy(s, gptr(), static_cast<std::size_t>(k));
        setg(eback(), gptr() + k, egptr());
        return k;
    }

private:
    std::string text_;
    std::vector<std::size_t> pieces_;
    std::size_t at_ = 0;   // text_[at_, end) has not been put in a piece yet
    std::size_t next_ = 0; // pieces handed out
};
