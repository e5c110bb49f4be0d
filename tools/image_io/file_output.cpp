#include "file_output.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <ostream>
#include <vector>

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[noreturn]] void Fail(const std::string& path, const std::string& what, int error) {
    throw FileWriteError("cannot write '" + path + "': " + what + ": " + std::strerror(error));
}

void WriteAll(int fd, const std::string& path, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail(path, "write failed", errno);
        }
        done += static_cast<std::size_t>(n);
    }
}

// Owns the temporary file until it has been renamed into place.
class TemporaryFile {
public:
    TemporaryFile(const std::string& target, const std::string& shownName) {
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
        if (fd_ < 0) Fail(shownName, "cannot create a temporary file beside it", errno);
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

void ReplaceFile(const std::string& target, const std::string& shownName,
                 std::span<const std::uint8_t> bytes, const struct stat* existing) {
    TemporaryFile temp(target, shownName);
    if (existing) {
        // Owner first: changing it clears set-user-ID bits, which the mode then restores. Only
        // root may give a file away; anyone else keeps the new file as their own.
        if (existing->st_uid != ::geteuid() || existing->st_gid != ::getegid()) {
            if (::fchown(temp.Fd(), existing->st_uid, existing->st_gid) != 0) {
                // Not allowed: the replacement stays ours, as any file we create would.
            }
        }
        if (::fchmod(temp.Fd(), existing->st_mode & 07777) != 0)
            Fail(shownName, "cannot keep its permissions", errno);
    } else {
        // mkstemp makes the file private; give it the permissions a new file would get.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        if (::fchmod(temp.Fd(), 0666 & ~mask) != 0)
            Fail(shownName, "cannot set its permissions", errno);
    }
    WriteAll(temp.Fd(), shownName, bytes);
    if (::fsync(temp.Fd()) != 0) Fail(shownName, "write failed", errno);
    if (const int error = temp.Close(); error != 0) Fail(shownName, "write failed", error);
    if (::rename(temp.Name(), target.c_str()) != 0) Fail(shownName, "cannot replace it", errno);
    temp.Keep();
}

// Devices and FIFOs are written where they are: replacing /dev/null by a regular file is
// never what was meant.
void WriteInPlace(const std::string& target, const std::string& shownName,
                  std::span<const std::uint8_t> bytes) {
    const int fd = ::open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) Fail(shownName, "cannot open it", errno);
    try {
        WriteAll(fd, shownName, bytes);
    } catch (...) {
        ::close(fd);
        throw;
    }
    if (::close(fd) != 0) Fail(shownName, "write failed", errno);
}

// The name that a chain of symbolic links ends in; it need not exist. Other errors are left
// to the write that follows, which reports them.
std::string FinalTarget(const std::string& path) {
    constexpr int MaxLinks = 40; // as many as the kernel follows in one path
    std::filesystem::path p(path);
    for (int links = 0; links <= MaxLinks; ++links) {
        struct stat st;
        if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p.string();
        std::vector<char> buffer(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : PATH_MAX) +
                                 1);
        const ssize_t n = ::readlink(p.c_str(), buffer.data(), buffer.size());
        if (n < 0) Fail(path, "cannot follow the link", errno);
        if (static_cast<std::size_t>(n) >= buffer.size())
            Fail(path, "cannot follow the link", ENAMETOOLONG);
        const std::filesystem::path next(std::string(buffer.data(), static_cast<std::size_t>(n)));
        p = next.is_absolute() ? next : p.parent_path() / next;
    }
    Fail(path, "cannot follow the link", ELOOP);
}

} // namespace

void WriteOutput(const std::string& path, std::span<const std::uint8_t> bytes,
                 std::ostream& standardOutput) {
    if (path == StandardOutputName) {
        standardOutput.write(reinterpret_cast<const char*>(bytes.data()),
                             static_cast<std::streamsize>(bytes.size()));
        standardOutput.flush();
        if (!standardOutput) throw FileWriteError("cannot write to standard output");
        return;
    }
    const std::string target = FinalTarget(path);
    struct stat st;
    if (::stat(target.c_str(), &st) != 0) {
        if (errno != ENOENT) Fail(path, "cannot look at it", errno);
        ReplaceFile(target, path, bytes, nullptr);
    } else if (S_ISDIR(st.st_mode)) {
        throw FileWriteError("cannot write '" + path + "': it is a directory");
    } else if (S_ISREG(st.st_mode)) {
        ReplaceFile(target, path, bytes, &st);
    } else {
        WriteInPlace(target, path, bytes);
    }
}

void WriteFileReplacing(const std::string& path, std::span<const std::uint8_t> bytes) {
    struct stat st;
    const bool exists = ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    ReplaceFile(path, path, bytes, exists ? &st : nullptr);
}
