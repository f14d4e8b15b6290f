/*
 * Starts the host program headless as a child process in a scratch directory and turns its exit
 * status, resource usage and first output line into a HostRun. A failed start or wait leaves ok
 * false and the measured numbers at zero.
 */
#include "HostRun.h"

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace bootbench {

namespace fs = std::filesystem;

HostRun RunHost(const std::vector<std::string>& args, const std::string& dataDir) {
    // The process id keeps two benchmark processes apart, and the counter keeps runs within one
    // process apart.
    static std::atomic<int> counter{0};
    const fs::path dir =
        fs::temp_directory_path() / ("ta-boot-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    fs::create_directories(dir);
    const std::string out = (dir / "out.txt").string();

    std::vector<std::string> argv = {TA_HOST_EXECUTABLE, "--headless", "--data-dir",
                                     dataDir.empty() ? (dir / "data").string() : dataDir};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> raw;
    // raw points into the strings of argv, so argv must not change from here until the spawn.
    for (std::string& arg : argv)
        raw.push_back(arg.data());
    raw.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    HostRun run;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, raw[0], &files, nullptr, raw.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (spawned == 0) {
        int status = 0;
        rusage usage{};
        // wait4 reports the usage of this one child, so earlier runs cannot raise its peak.
        if (wait4(pid, &status, 0, &usage) == pid) {
            run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            run.peakResidentKb = usage.ru_maxrss;
            run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        }
    }
    std::getline(std::ifstream(out), run.summary);
    std::error_code ec;
    fs::remove_all(dir, ec);
    return run;
}

} // namespace bootbench
