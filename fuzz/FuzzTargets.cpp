/*
 * Feeds arbitrary bytes to three file readers: scenes, the catalogue and input scripts. Each
 * target first calls Prepare, then hands the bytes to its reader and returns 0 whether or not they
 * were accepted. The scene target goes furthest, building a live world and stepping it, while the
 * catalogue target has to go through a real file on disk.
 */
#include "fuzz/FuzzTargets.h"

#include "app/InputScript.h"
#include "engine/assets/Catalogue.h"
#include "engine/assets/DefinitionCache.h"
#include "engine/assets/JsonFile.h"
#include "engine/assets/SceneBuilder.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/runtime/Runtime.h"
#include "game/TypeRegistration.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <unistd.h>

namespace fuzz {
namespace {

// Once per process: the registries the data names, and no console noise from the loader's errors.
void Prepare() {
    // The initialiser of a static local runs on the first call alone, so later inputs skip the
    // registration.
    static const bool ready = [] {
        engine::Log::SetConsoleEnabled(false);
        RegisterAllTypes();
        return true;
    }();
    (void)ready;
}

} // namespace

int SceneFile(const std::uint8_t* data, std::size_t size) {
    Prepare();
    engine::JsonFile file =
        engine::ParseJsonText(std::string(reinterpret_cast<const char*>(data), size), "scenes/Fuzz.json");
    std::string error;
    // The document is tested before it is dereferenced, and a document of the wrong shape never
    // reaches the builder.
    if (!file.document || !engine::SceneBuilder::CheckShape(*file.document, file.name, error)) return 0;

    // Definitions the file names come from the real assets folder.
    engine::CatalogueSource catalogue(TA_FUZZ_ASSETS_DIR);
    engine::DefinitionCache definitions(catalogue);
    engine::PrefetchedDefinitions prefetched;
    // Filled before the builder is made, because the builder takes a pointer to prefetched; it
    // must outlive the builder.
    engine::DefinitionCache::Prefetch(*file.document, catalogue, prefetched);
    {
        // The engine's physics as the host makes it; the other services a scene's build does not need.
        engine::RuntimeOptions services;
        services.preferences = false;
        services.sdk = false;
        services.input = false;
        services.tweens = false;
        // A new runtime for each input, destroyed at the end of this block, so one input's world
        // is not reused by the next.
        engine::Runtime runtime(services);
        engine::World& world = runtime.Start();
        engine::Scene& scene = world.CreateScene("Fuzz");
        engine::SceneBuilder builder(world, definitions, catalogue, &prefetched);
        world.BeginBuild();
        std::vector<engine::GameObject*> roots = builder.Build(*file.document, file.name, scene, false);
        world.EndBuild(roots);
        // One frame of 1/60 s, so that stepping the built objects is exercised as well as building
        // them.
        world.Step(1.0f / 60.0f);
    }
    return 0;
}

int CatalogueFile(const std::uint8_t* data, std::size_t size) {
    Prepare();
    // The process id in the name keeps fuzzers running side by side from overwriting each other's
    // catalogue.
    static const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("ta-fuzz-catalogue-" + std::to_string(getpid()));
    std::filesystem::create_directories(root);
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // Load reads the file. Truncation matters too: a 20-byte input after a 500-byte one must leave
    // 20 bytes.
    std::ofstream(root / "catalogue.json", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    std::vector<std::string> errors;
    engine::Catalogue catalogue = engine::Catalogue::Load(root, errors);
    (void)catalogue.Find("Boot");
    return 0;
}

int InputFile(const std::uint8_t* data, std::size_t size) {
    Prepare();
    // The view points into data without copying it, so it is valid only while this call lasts.
    app::InputScript script =
        app::ParseInputScript(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.jsonl");
    (void)script;
    return 0;
}

} // namespace fuzz
