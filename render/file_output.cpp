#include "file_output.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[noreturn]] void Fail(const std::string& path, const std::string& what, int error) {
    throw FileWriteError("cannot write '" + path + "': " + what + ": " + std::strerror(error));
}

// Owns the temporary file until it has been renamed into place.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& target) {
        const std::filesystem::path p(target);
        const std::filesystem::path dir = p.has_parent_path() ? p.parent_path() : ".";
        // Hidden, and named after the target, so a leftover after a crash explains itself.
        std::string leaf = ".";
        leaf += p.filename().string();
        leaf += ".XXXXXX";
        const std::string pattern = (dir / leaf).string();
        name_.assign(pattern.begin(), pattern.end());
        name_.push_back('\0');
        fd_ = ::mkstemp(name_.data());
        if (fd_ < 0) Fail(target, "cannot create a temporary file beside it", errno);
        // mkstemp makes the file private; give it the permissions a new file would get.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd_, 0666 & ~mask);
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        if (fd_ >= 0) ::close(fd_);
        if (!kept_) ::unlink(name_.data());
    }

    int Fd() const { return fd_; }
    const char* Name() const { return name_.data(); }

    // Closes the file; returns 0 or the error number.
    int Close() {
        const int rc = ::close(fd_);
        fd_ = -1;
        return rc == 0 ? 0 : errno;
    }
    void Keep() { kept_ = true; }

private:
    std::vector<char> name_;
    int fd_ = -1;
    bool kept_ = false;
};

} // namespace

void WriteFileReplacing(const std::string& path, std::span<const std::uint8_t> bytes) {
    TemporaryFile temp(path);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(temp.Fd(), bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail(path, "write failed", errno);
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(temp.Fd()) != 0) Fail(path, "write failed", errno);
    if (const int error = temp.Close(); error != 0) Fail(path, "write failed", error);
    if (::rename(temp.Name(), path.c_str()) != 0) Fail(path, "cannot replace it", errno);
    temp.Keep();
}
