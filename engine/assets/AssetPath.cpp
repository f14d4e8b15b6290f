#include "engine/assets/AssetPath.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Whether a part of `given` below `root` is a symlink (or cannot be told). Only then can the path lead
// out, and only then are the real paths worked out: each of those asks the file system about every
// part of both paths, a good share of the page's start with the catalogue's entries.
bool MayLinkOut(const fs::path& root, const fs::path& given) {
    fs::path at = root;
    for (const fs::path& part : given) {
        at /= part;
        std::error_code ec;
        const fs::file_status status = fs::symlink_status(at, ec);
        if (fs::is_symlink(status)) return true;
        if (status.type() == fs::file_type::not_found) return false; // nothing below it exists
        if (ec) return true;
    }
    return false;
}

} // namespace

std::optional<fs::path> ResolveInside(const fs::path& root, std::string_view relative, std::string& why) {
    if (relative.empty()) {
        why = "empty path";
        return std::nullopt;
    }
    fs::path given(relative);
    if (given.is_absolute() || given.has_root_name() || relative.front() == '/' || relative.front() == '\\') {
        why = "absolute path leaves assets/";
        return std::nullopt;
    }
    for (const fs::path& part : given)
        if (part == "..") {
            why = "'..' leaves assets/";
            return std::nullopt;
        }
    if (!MayLinkOut(root, given)) return root / given;
    // Symlinks: the real location must still be below the real root.
    std::error_code ec;
    fs::path realRoot = fs::weakly_canonical(root, ec);
    if (ec) realRoot = root.lexically_normal();
    fs::path real = fs::weakly_canonical(root / given, ec);
    if (ec) real = (root / given).lexically_normal();
    fs::path inside = real.lexically_relative(realRoot);
    if (inside.empty() || *inside.begin() == "..") {
        why = "a symlink leads out of assets/";
        return std::nullopt;
    }
    return root / given;
}

bool LooksLikePath(std::string_view key) {
    if (key.find('/') != std::string_view::npos || key.find('\\') != std::string_view::npos ||
        key.find("..") != std::string_view::npos)
        return true;
    constexpr std::string_view suffix = ".json";
    return key.size() >= suffix.size() && key.substr(key.size() - suffix.size()) == suffix;
}

} // namespace engine
