#pragma once
// The catalogue: asset keys mapped to scene, template and definition files
// below the assets directory, read from assets/catalogue.json:
//   {"scenes": {"Boot": "scenes/Boot.json"}, "templates": {...}, "definitions": {...}}
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class AssetKind { Scene, Template, Definition };

const char* AssetKindName(AssetKind kind);

struct CatalogueEntry {
    AssetKind kind = AssetKind::Scene;
    std::string path; // below the assets directory
};

class Catalogue {
public:
    // Reads the catalogue file; each problem adds one error line and the entry is left out.
    static Catalogue Load(const std::filesystem::path& root, std::vector<std::string>& errors);

    const CatalogueEntry* Find(std::string_view key) const;
    std::size_t Size() const { return entries_.size(); }

private:
    std::map<std::string, CatalogueEntry, std::less<>> entries_;
};

// Where a key leads: the file, its kind when the catalogue says it, and the name error lines use.
struct AssetLocation {
    std::filesystem::path file;
    std::string name;
    bool kindKnown = false;
    AssetKind kind = AssetKind::Scene;
};

// The catalogue of one assets directory, read once by whichever thread asks first.
class CatalogueSource {
public:
    explicit CatalogueSource(std::filesystem::path root) : root_(std::move(root)) {}

    const std::filesystem::path& Root() const { return root_; }
    // The catalogue; the caller that triggers the read receives its error lines.
    std::shared_ptr<const Catalogue> Get(std::vector<std::string>& errors);
    // Resolves a catalogue key, or a path below assets/, expecting `kind`. On false the last of
    // `errors` says why; the catalogue's own error lines come first when this call read it.
    bool Locate(std::string_view key, AssetKind kind, AssetLocation& out, std::vector<std::string>& errors);

    // True when `key` names an asset of any kind; otherwise false with the reason in `why`.
    bool Knows(std::string_view key, std::string& why);

private:
    std::filesystem::path root_;
    std::mutex mutex_;
    std::shared_ptr<const Catalogue> catalogue_;
};

} // namespace engine
