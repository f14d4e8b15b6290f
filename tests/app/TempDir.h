/*
 * Gives tests scratch space on disk and a way to read back what was written there. Each TempDir
 * builds its name from the process id and a counter shared across the process, so directories
 * alive at the same time stay apart. File only forms a path, Write also creates the file, and
 * ReadFile returns a file's bytes unchanged.
 */
#pragma once
// A fresh directory under the system temp directory, removed with everything in it at the end.
#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace apptest {

class TempDir {
public:
    TempDir() {
        static std::atomic<int> counter{0};
        path_ = std::filesystem::temp_directory_path() /
                ("ta-app-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        // Process ids are reused, so a directory left by an earlier process could otherwise bring
        // its old files along.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        // With an error code the removal reports failure without throwing, which a destructor must
        // not do.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string File(const std::string& name) const { return (path_ / name).string(); }
    std::string Write(const std::string& name, const std::string& text) const {
        // The temporary stream closes at the end of this statement, so the text is on file before
        // the path is returned.
        std::ofstream(File(name), std::ios::binary) << text;
        return File(name);
    }

private:
    std::filesystem::path path_;
};

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace apptest
