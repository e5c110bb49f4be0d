#include "file_output.h"

#include "signal_cleanup.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

ReplaceHook replaceHook = nullptr;

[[noreturn]] void Fail(const std::string& path, const std::string& what, int error) {
    throw FileWriteError("cannot write '" + path + "': " + what + ": " + std::strerror(error));
}

[[noreturn]] void Fail(const std::string& path, const std::string& what) {
    throw FileWriteError("cannot write '" + path + "': " + what);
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

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Hidden, and named after the target so that a leftover after a power cut explains itself; the
// target's name is cut short where the whole would not fit the folder's limit on names, and
// never inside a UTF-8 sequence.
std::string TemporaryPattern(const std::string& target) {
    const std::filesystem::path p(target);
    const std::filesystem::path dir = p.has_parent_path() ? p.parent_path() : ".";
    const std::string name = p.filename().string();
    const long limit = ::pathconf(dir.c_str(), _PC_NAME_MAX);
    const std::size_t longest = limit > 0 ? static_cast<std::size_t>(limit) : NAME_MAX;
    constexpr std::size_t Added = 1 + 7; // "." before, ".XXXXXX" after
    std::size_t keep = std::min(name.size(), longest > Added ? longest - Added : 0);
    while (keep > 0 && keep < name.size() &&
           (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80)
        --keep;
    // Appended rather than summed: GCC 12 at -O3 sees a false overlap (-Wrestrict) in
    // operator+ on a one-character literal.
    std::string hidden;
    hidden.reserve(keep + 8);
    hidden.append(1, '.').append(name, 0, keep).append(".XXXXXX");
    return (dir / hidden).string();
}

// Owns the temporary file until it has been renamed into place. Creating, renaming and removing
// it happen with the cleanup signals blocked, so that a signal's handler removes exactly the
// file that exists under the armed name.
class TemporaryFile {
public:
    TemporaryFile(const std::string& target, const std::string& shownName) {
        const std::string pattern = TemporaryPattern(target);
        name_.assign(pattern.begin(), pattern.end());
        name_.push_back('\0');
        int error = 0;
        {
            CleanupSignalsBlocked blocked;
            fd_ = ::mkstemp(name_.data());
            if (fd_ < 0)
                error = errno;
            else
                armed_ = ArmRemovalOnSignal(name_.data());
        }
        if (fd_ < 0) Fail(shownName, "cannot create a temporary file beside it", error);
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        CleanupSignalsBlocked blocked;
        if (fd_ >= 0) ::close(fd_);
        if (!renamed_) ::unlink(name_.data());
        if (armed_) DisarmRemovalOnSignal();
    }

    int Fd() const { return fd_; }
    const char* Name() const { return name_.data(); }

    // Closes the file; returns 0 or the error number.
    int Close() {
        const int rc = ::close(fd_);
        fd_ = -1;
        return rc == 0 ? 0 : errno;
    }

    void RenameTo(const std::string& target, const std::string& shownName) {
        int error = 0;
        {
            CleanupSignalsBlocked blocked;
            if (::rename(name_.data(), target.c_str()) != 0) {
                error = errno;
            } else {
                renamed_ = true;
                if (armed_) DisarmRemovalOnSignal();
                armed_ = false;
            }
        }
        if (error != 0) Fail(shownName, "cannot replace it", error);
    }

private:
    std::vector<char> name_;
    int fd_ = -1;
    bool armed_ = false;
    bool renamed_ = false;
};

// A regular file's replacement, written piece by piece into the temporary file and renamed into
// place by Commit; destroyed before that, it removes the temporary file and leaves the target as
// it was.
class Replacement {
public:
    Replacement(const std::string& target, const std::string& shownName,
                const struct stat* existing)
        : temp_(target, shownName), target_(target), shownName_(shownName) {
        if (existing) {
            // Owner first: changing it clears set-user-ID bits, which the mode then restores.
            // Only root may give a file away; anyone else keeps the new file as their own.
            if (existing->st_uid != ::geteuid() || existing->st_gid != ::getegid()) {
                if (::fchown(temp_.Fd(), existing->st_uid, existing->st_gid) != 0) {
                    // Not allowed: the replacement stays ours, as any file we create would.
                }
            }
            if (::fchmod(temp_.Fd(), existing->st_mode & 07777) != 0)
                Fail(shownName, "cannot keep its permissions", errno);
        } else {
            // mkstemp makes the file private; give it the permissions a new file would get.
            const mode_t mask = ::umask(0);
            ::umask(mask);
            if (::fchmod(temp_.Fd(), 0666 & ~mask) != 0)
                Fail(shownName, "cannot set its permissions", errno);
        }
    }

    void Write(std::span<const std::uint8_t> bytes) { WriteAll(temp_.Fd(), shownName_, bytes); }

    void Commit() {
        if (replaceHook) replaceHook(temp_.Name());
        if (::fsync(temp_.Fd()) != 0) Fail(shownName_, "write failed", errno);
        if (const int error = temp_.Close(); error != 0) Fail(shownName_, "write failed", error);
        temp_.RenameTo(target_, shownName_);
    }

private:
    TemporaryFile temp_;
    std::string target_;
    std::string shownName_;
};

// Pipes, FIFOs and devices are written where they are: replacing /dev/null by a regular file is
// never what was meant. No O_CREAT, so a node that vanished is not replaced by a file, and no
// O_TRUNC, which means nothing to them.
class InPlace {
public:
    InPlace(const std::string& path, const struct stat& seen) : path_(path) {
        fd_ = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (fd_ < 0) Fail(path, "cannot open it", errno);
        struct stat opened;
        const int statError = ::fstat(fd_, &opened) == 0 ? 0 : errno;
        if (statError != 0) {
            ::close(fd_);
            Fail(path, "cannot look at it", statError);
        }
        // A regular file that took the node's place would be overwritten from its start.
        if ((opened.st_mode & S_IFMT) != (seen.st_mode & S_IFMT)) {
            ::close(fd_);
            Fail(path, "it changed while it was opened");
        }
    }
    InPlace(const InPlace&) = delete;
    InPlace& operator=(const InPlace&) = delete;
    ~InPlace() {
        if (fd_ >= 0) ::close(fd_);
    }

    void Write(std::span<const std::uint8_t> bytes) { WriteAll(fd_, path_, bytes); }

    void Commit() {
        const int rc = ::close(fd_);
        fd_ = -1;
        if (rc != 0) Fail(path_, "write failed", errno);
    }

private:
    std::string path_;
    int fd_ = -1;
};

// The name under which the regular file that path leads to (found) can be replaced: path itself
// unless its last part is a link, else the name the link resolves to.
std::string ReplaceableName(const std::string& path, const struct stat& found) {
    struct stat own;
    if (::lstat(path.c_str(), &own) == 0 && !S_ISLNK(own.st_mode)) return path;
    const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr),
                                                               &std::free);
    struct stat there;
    // A descriptor link to a deleted file resolves to "NAME (deleted)", which is not it.
    if (!resolved || ::stat(resolved.get(), &there) != 0 || !SameFile(there, found))
        Fail(path, "cannot find the name of the file it leads to");
    return resolved.get();
}

struct NewTarget {
    std::string name;
    std::optional<struct stat> existing; // a file that appeared there meanwhile
};

// path is a symbolic link to a name that does not exist. The kernel creates the file through the
// link and so applies its own rules for following links; its name is then found, and freed
// again, so that the write treats it as a new file and a failure leaves the name free.
NewTarget CreateThroughLink(const std::string& path) {
    CleanupSignalsBlocked blocked; // the empty file must not outlive a signal
    // O_NONBLOCK: a FIFO made there meanwhile must not hold the signals blocked.
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
    if (fd < 0) Fail(path, "cannot create the file it links to", errno);
    struct stat made;
    const int statError = ::fstat(fd, &made) == 0 ? 0 : errno;
    ::close(fd);
    if (statError != 0) Fail(path, "cannot look at the file it links to", statError);
    if (!S_ISREG(made.st_mode)) Fail(path, "it changed while it was opened");
    const std::string name = ReplaceableName(path, made);
    // Not empty: another writer made it between our look and the open; it is replaced like any
    // existing file, never removed.
    if (made.st_size != 0) return {name, made};
    ::unlink(name.c_str());
    return {name, std::nullopt};
}

} // namespace

struct OutputFile::Impl {
    std::ostream* standardOutput = nullptr; // "-"
    std::optional<Replacement> replacement;
    std::optional<InPlace> inPlace;
};

OutputFile::OutputFile(const std::string& path, std::ostream& standardOutput)
    : impl_(std::make_unique<Impl>()) {
    if (path == StandardOutputName) {
        impl_->standardOutput = &standardOutput;
        return;
    }
    struct stat st;
    if (::stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) Fail(path, "it is a directory");
        if (S_ISREG(st.st_mode)) {
            impl_->replacement.emplace(ReplaceableName(path, st), path, &st);
        } else {
            standardOutput.flush();
            impl_->inPlace.emplace(path, st);
        }
        return;
    }
    if (errno != ENOENT) Fail(path, "cannot look at it", errno);
    struct stat own;
    if (::lstat(path.c_str(), &own) == 0 && S_ISLNK(own.st_mode)) {
        const NewTarget target = CreateThroughLink(path);
        impl_->replacement.emplace(target.name, path,
                                   target.existing ? &*target.existing : nullptr);
    } else {
        impl_->replacement.emplace(path, path, nullptr);
    }
}

OutputFile::~OutputFile() = default;

void OutputFile::Write(std::span<const std::uint8_t> bytes) {
    if (impl_->replacement) return impl_->replacement->Write(bytes);
    if (impl_->inPlace) return impl_->inPlace->Write(bytes);
    std::ostream& out = *impl_->standardOutput;
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw FileWriteError("cannot write to standard output");
}

void OutputFile::Commit() {
    if (impl_->replacement) return impl_->replacement->Commit();
    if (impl_->inPlace) return impl_->inPlace->Commit();
    impl_->standardOutput->flush();
    if (!*impl_->standardOutput) throw FileWriteError("cannot write to standard output");
}

void WriteOutput(const std::string& path, std::span<const std::uint8_t> bytes,
                 std::ostream& standardOutput) {
    OutputFile file(path, standardOutput);
    file.Write(bytes);
    file.Commit();
}

void WriteFileReplacing(const std::string& path, std::span<const std::uint8_t> bytes) {
    struct stat st;
    const bool exists = ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    Replacement replacement(path, path, exists ? &st : nullptr);
    replacement.Write(bytes);
    replacement.Commit();
}

void SetReplaceHookForTesting(ReplaceHook hook) {
    replaceHook = hook;
}
