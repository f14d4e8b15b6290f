#pragma once
// Reading a JSON file into a document, with the position of a syntax error
// given as line and column. Safe to call on the worker thread: it logs nothing.
#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace engine {

// The deepest nesting of arrays and objects a file may have. Copying, comparing, printing and
// walking a document each recurse once a level, so a deeper one would overflow the stack; real
// files nest a few levels.
constexpr int kMaxJsonDepth = 256;

// The byte offset of the bracket that opens level kMaxJsonDepth + 1 (brackets inside strings do not
// count), or npos when the text nests no deeper than that. Cheap: one pass, no parsing.
std::size_t FindTooDeepNesting(std::string_view text);

struct JsonFile {
    std::string name; // as error lines show it (the path below assets/)
    // Shared and read-only, so a file is copied cheaply and headers need no full JSON type.
    std::shared_ptr<const nlohmann::json> document;
    std::string error; // the one error line when document is empty
};

JsonFile ReadJsonFile(const std::filesystem::path& path, std::string name);
// Parses text already in memory; `name` only labels the error. Nesting deeper than kMaxJsonDepth
// is refused as invalid JSON.
JsonFile ParseJsonText(const std::string& text, std::string name);

} // namespace engine
