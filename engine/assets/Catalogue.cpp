/*
 * Turns the catalogue file into a map from key to entry and answers look-ups against it. Loading
 * is tolerant: a bad section or entry costs one error line and the rest still loads, while an
 * unreadable file or a root that is not an object gives an empty catalogue. The source loads on
 * first use under a mutex, and both of its look-ups start from that shared result, trying the
 * catalogue before they treat the key as a path below the root.
 */
#include "engine/assets/Catalogue.h"

#include "engine/assets/AssetPath.h"
#include "engine/assets/JsonFile.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace engine {

namespace {
constexpr const char* kCatalogueFile = "catalogue.json";

struct Section {
    const char* name;
    AssetKind kind;
};
constexpr Section kSections[] = {
    {"scenes", AssetKind::Scene}, {"templates", AssetKind::Template}, {"definitions", AssetKind::Definition}};
} // namespace

const char* AssetKindName(AssetKind kind) {
    switch (kind) {
    case AssetKind::Scene:
        return "scene";
    case AssetKind::Template:
        return "template";
    case AssetKind::Definition:
        return "definition asset";
    }
    // Reached only by a value outside the enumerators, since the switch covers the three kinds.
    return "?";
}

Catalogue Catalogue::Load(const std::filesystem::path& root, std::vector<std::string>& errors) {
    Catalogue catalogue;
    JsonFile file = ReadJsonFile(root / kCatalogueFile, kCatalogueFile);
    if (!file.document) {
        errors.push_back(file.error);
        return catalogue;
    }
    const nlohmann::json& doc = *file.document;
    if (!doc.is_object()) {
        errors.push_back(fmt::format("{}: expected an object of sections", file.name));
        return catalogue;
    }
    // The JSON library keeps object members sorted by name, so sections arrive as definitions,
    // scenes, templates, whatever their order in the file.
    for (const auto& [sectionName, section] : doc.items()) {
        const Section* known = nullptr;
        for (const Section& s : kSections)
            if (sectionName == s.name) known = &s;
        if (!known) {
            errors.push_back(fmt::format("{}: unknown section '{}'; skipped", file.name, sectionName));
            continue;
        }
        if (!section.is_object()) {
            errors.push_back(
                fmt::format("{}: section '{}' must map keys to paths; skipped", file.name, sectionName));
            continue;
        }
        for (const auto& [key, path] : section.items()) {
            if (!path.is_string()) {
                errors.push_back(
                    fmt::format("{}: key '{}': expected a path string; skipped", file.name, key));
                continue;
            }
            // Only the outcome of the check counts here; the resolved file is dropped and the
            // entry keeps the path as written, which Locate resolves again.
            std::string why;
            if (!ResolveInside(root, path.get<std::string>(), why)) {
                errors.push_back(fmt::format("{}: key '{}': path '{}' refused: {}", file.name, key,
                                             path.get<std::string>(), why));
                continue;
            }
            // Keys share one namespace across sections: 'Boot' under both definitions and scenes
            // stays a definition, because that section is visited first.
            if (catalogue.entries_.count(key)) {
                errors.push_back(
                    fmt::format("{}: key '{}' appears twice; the first entry is kept", file.name, key));
                continue;
            }
            catalogue.entries_.emplace(key, CatalogueEntry{known->kind, path.get<std::string>()});
        }
    }
    return catalogue;
}

const CatalogueEntry* Catalogue::Find(std::string_view key) const {
    auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : &it->second;
}

std::shared_ptr<const Catalogue> CatalogueSource::Get(std::vector<std::string>& errors) {
    // Held during the read, so a second thread waits for the first one's result instead of reading
    // too. A failed read still leaves a non-null, empty catalogue, so the file is not tried again.
    std::lock_guard<std::mutex> lock(mutex_);
    if (!catalogue_) catalogue_ = std::make_shared<const Catalogue>(Catalogue::Load(root_, errors));
    return catalogue_;
}

bool CatalogueSource::Locate(std::string_view key, AssetKind kind, AssetLocation& out,
                             std::vector<std::string>& errors) {
    std::shared_ptr<const Catalogue> catalogue = Get(errors);
    auto fail = [&errors](std::string line) {
        errors.push_back(std::move(line));
        return false;
    };
    // A listed key is settled here and never tried as a path. With 'Boot' listed as a scene, a
    // request for a template ends in "names a scene, not a template". `out` is written only on
    // success.
    if (const CatalogueEntry* entry = catalogue->Find(key)) {
        if (entry->kind != kind) {
            return fail(fmt::format("Asset key '{}' names a {}, not a {}", key, AssetKindName(entry->kind),
                                    AssetKindName(kind)));
        }
        std::string why;
        auto file = ResolveInside(root_, entry->path, why);
        if (!file) return fail(fmt::format("Asset key '{}': path '{}' refused: {}", key, entry->path, why));
        out = AssetLocation{*file, entry->path, true, entry->kind};
        return true;
    }
    if (LooksLikePath(key)) {
        std::string why;
        auto file = ResolveInside(root_, key, why);
        if (!file) return fail(fmt::format("Asset key '{}' refused: {}", key, why));
        // With an error code the file test returns false instead of throwing, so a missing file
        // falls through to the unknown-key line below.
        std::error_code ec;
        if (std::filesystem::is_regular_file(*file, ec)) {
            // The catalogue says nothing about this file, so `kind` merely repeats what the caller
            // asked for and kindKnown stays false.
            out = AssetLocation{*file, std::string(key), false, kind};
            return true;
        }
    }
    return fail(
        fmt::format("Unknown asset key '{}': no {} of that key in the catalogue", key, AssetKindName(kind)));
}

bool CatalogueSource::Knows(std::string_view key, std::string& why) {
    std::vector<std::string> ignored;
    if (Get(ignored)->Find(key)) return true;
    if (LooksLikePath(key)) {
        std::string refused;
        auto file = ResolveInside(root_, key, refused);
        if (!file) {
            why = fmt::format("asset key '{}' refused: {}", key, refused);
            return false;
        }
        std::error_code ec;
        if (std::filesystem::is_regular_file(*file, ec)) return true;
    }
    why = fmt::format("unknown asset key '{}'", key);
    return false;
}

} // namespace engine
