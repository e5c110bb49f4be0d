// A fresh directory per test, removed with everything in it afterwards.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <stdlib.h>

// Owns a uniquely named directory under the system's temporary path for as long as the object
// lives.
class TempDir {
public:
    TempDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "ovantra-render-XXXXXX").string();
        // mkdtemp replaces the X's in place, so it needs a writable string, and its result points
        // into pattern.
        const char* made = ::mkdtemp(pattern.data());
        if (made == nullptr) throw std::runtime_error("cannot create a temporary directory");
        path_ = made;
    }
    ~TempDir() {
        // With an error code remove_all reports failure without a filesystem exception leaving the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // Two copies would both remove the same directory.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string File(const std::string& name) const { return (path_ / name).string(); }

    // Names of everything in the directory, to catch leftovers.
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(path_))
            names.push_back(e.path().filename().string());
        return names;
    }

private:
    std::filesystem::path path_;
};
