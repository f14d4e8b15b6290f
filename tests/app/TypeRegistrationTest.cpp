/*
 * Checks that the type names used in the shipped JSON can be found in the registries.
 * RegisterAllTypes fills the component and definition registries, which are shared by the whole
 * process, so it has to run before the lookups. The names are then gathered from the scenes,
 * templates and definitions under TA_ASSETS_DIR and looked up one by one. A name without a
 * registered type fails the test and is printed.
 */
#include "game/TypeRegistration.h"

#include "engine/assets/DefinitionRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

json ReadJson(const fs::path& path) {
    std::ifstream in(path);
    return json::parse(in, nullptr, false);
}

// Every "component": "Type" inside a value: listeners and references that name a component.
void CollectNamedComponents(const json& value, std::set<std::string>& names) {
    if (value.is_object()) {
        // The search goes on into the object's items after a match, so a reference nested inside
        // another one is found too.
        if (value.contains("component") && value["component"].is_string())
            names.insert(value["component"].get<std::string>());
        for (const auto& [key, item] : value.items())
            CollectNamedComponents(item, names);
    } else if (value.is_array()) {
        for (const auto& item : value)
            CollectNamedComponents(item, names);
    }
}

struct ShippedNames {
    std::set<std::string> components;
    std::set<std::string> definitions;
};

ShippedNames NamesTheShippedDataUses() {
    ShippedNames names;
    const fs::path root = TA_ASSETS_DIR;
    // These two folders are read flat and entry by entry, without a look at the extension, while
    // definitions may lie in subfolders among other files.
    for (const char* folder : {"scenes", "templates"}) {
        for (const auto& file : fs::directory_iterator(root / folder)) {
            const json document = ReadJson(file.path());
            for (const auto& object : document["objects"])
                for (const auto& component : object.value("components", json::array())) {
                    names.components.insert(component["type"].get<std::string>());
                    // Component types stand under "type", but names inside the fields stand under
                    // "component", hence the second search. A component without fields passes an
                    // empty object.
                    CollectNamedComponents(component.value("fields", json::object()), names.components);
                }
        }
    }
    for (const auto& file : fs::recursive_directory_iterator(root / "definitions"))
        if (file.path().extension() == ".json")
            names.definitions.insert(ReadJson(file.path())["type"].get<std::string>());
    names.components.erase("Transform"); // every object's own, not a registered type
    return names;
}

TEST(TypeRegistration, TheListRegistersEveryTypeTheShippedDataNamesAndNoNameTwice) {
    // The capture has to exist before the registration, or the errors logged by a name taken twice
    // would be missed.
    engine::LogCapture log;
    RegisterAllTypes();
    RegisterAllTypes(); // again: the same types, so no name is taken twice
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);

    const ShippedNames names = NamesTheShippedDataUses();
    // The loop below proves nothing on an empty set, so this floor catches a walk that found no
    // data. The definitions get the same guard.
    EXPECT_GT(names.components.size(), 50u);
    for (const std::string& name : names.components)
        EXPECT_NE(engine::ComponentRegistry::Instance().Find(name), nullptr) << "component " << name;
    EXPECT_FALSE(names.definitions.empty());
    for (const std::string& name : names.definitions)
        EXPECT_NE(engine::DefinitionRegistry::Instance().Find(name), nullptr) << "definition " << name;
}

} // namespace
