#pragma once
// Reading a JSON file into a document, with the position of a syntax error
// given as line and column. Safe to call on the worker thread: it logs nothing.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace engine {

struct JsonFile {
    std::string name; // as error lines show it (the path below assets/)
    std::optional<nlohmann::json> document;
    std::string error; // the one error line when document is empty
};

JsonFile ReadJsonFile(const std::filesystem::path& path, std::string name);
// Parses text already in memory; `name` only labels the error.
JsonFile ParseJsonText(const std::string& text, std::string name);

} // namespace engine
