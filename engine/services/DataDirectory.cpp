#include "engine/services/DataDirectory.h"

#ifdef __EMSCRIPTEN__
#include "engine/services/BrowserStorage.h"
#endif

#include <cstdlib>

namespace engine {
namespace {

constexpr const char* kAppFolder = "trail-arena/";

// Only absolute paths count, as for every XDG variable.
const char* AbsoluteEnv(const char* name) {
    const char* value = std::getenv(name);
    return value && value[0] == '/' ? value : nullptr;
}

std::string WithSlash(std::string path) {
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}

} // namespace

std::string DefaultDataDirectory() {
#ifdef __EMSCRIPTEN__
    // The page keeps it in IndexedDB; there is no home folder.
    return kBrowserDataDirectory;
#endif
    if (const char* dataHome = AbsoluteEnv("XDG_DATA_HOME")) return WithSlash(dataHome) + kAppFolder;
    if (const char* home = AbsoluteEnv("HOME")) return WithSlash(home) + ".local/share/" + kAppFolder;
    // No home at all (a bare service account): beside the working directory rather than nowhere.
    return std::string("./") + kAppFolder;
}

} // namespace engine
