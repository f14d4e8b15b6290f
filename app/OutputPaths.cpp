/*
 * Compares the output paths in the options with the files the run reads and returns an error line
 * for the first match. It opens and writes nothing, so it has to be asked before an output file is
 * created, as creating one would already empty the file it clashes with.
 */
#include "app/OutputPaths.h"

#include "engine/services/DataDirectory.h"

#include <filesystem>
#include <fmt/format.h>
#include <utility>
#include <vector>

namespace app {
namespace {

namespace fs = std::filesystem;

// One file under two names: the same inode where both exist; otherwise the same place once every
// existing directory on the way is resolved (a store file a run has not made yet).
bool SameFile(const std::string& a, const std::string& b) {
    std::error_code ec;
    if (fs::exists(a, ec) && fs::exists(b, ec)) return fs::equivalent(a, b, ec) && !ec;
    // Here at least one path was not found to exist. weakly_canonical resolves the part that
    // exists and tidies the rest, so data/../data/x and data/x compare equal.
    const fs::path left = fs::weakly_canonical(fs::absolute(a, ec), ec);
    if (ec) return false;
    const fs::path right = fs::weakly_canonical(fs::absolute(b, ec), ec);
    return !ec && left == right;
}

} // namespace

std::string OutputPathClash(const HostOptions& options, const std::string& dataDir) {
    const fs::path data(dataDir);
    const std::string prefs = (data / engine::kPreferencesFileName).string();
    std::vector<std::pair<std::string, std::string>> inputs;
    if (!options.inputFile.empty()) inputs.emplace_back(options.inputFile, "the input file");
    // Listed whether or not they exist yet, since SameFile can also compare paths of missing
    // files.
    for (const std::string& store : {prefs, prefs + "-wal", prefs + "-shm", prefs + "-journal",
                                     (data / engine::kSdkEventsFileName).string()})
        inputs.emplace_back(store, "a store file of the data directory");

    const std::pair<const char*, const std::string*> outputs[] = {{"--trace", &options.traceFile},
                                                                  {"--record", &options.recordFile},
                                                                  {"--screenshot", &options.screenshotFile}};
    for (const auto& [option, file] : outputs) {
        if (file->empty()) continue;
        for (const auto& [input, what] : inputs)
            if (SameFile(*file, input))
                return fmt::format("host: {} {} is {} ({}); it would be overwritten, so nothing runs", option,
                                   *file, what, input);
    }
    return {};
}

} // namespace app
