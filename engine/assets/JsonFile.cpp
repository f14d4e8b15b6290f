/*
 * Loads JSON text and turns a failure into one error string in the result instead of an exception.
 * Reading from disk hands the whole text to the in-memory parser, which first scans bracket depth
 * without parsing and only then calls the library. A byte offset from either check is converted to
 * a line and column for the message. The caller tells success from failure by whether the document
 * pointer is set.
 */
#include "engine/assets/JsonFile.h"

#include <algorithm>
#include <fmt/format.h>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <utility>

namespace engine {

namespace {

// Line and column, both from 1, of the byte at `offset`.
std::pair<int, int> LineAndColumn(const std::string& text, std::size_t offset) {
    std::size_t end = std::min(offset, text.size());
    int line = 1, column = 1;
    for (std::size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return {line, column};
}

} // namespace

std::size_t FindTooDeepNesting(std::string_view text) {
    int depth = 0;
    bool inString = false;
    // Brackets are only counted, not matched: "[}" passes here and is left for the parser to
    // refuse.
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i; // the escaped character cannot end the string
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With a limit of 256, the 257th bracket open at once is the one returned.
            if (++depth > kMaxJsonDepth) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string_view::npos;
}

JsonFile ReadJsonFile(const std::filesystem::path& path, std::string name) {
    // Binary mode keeps line endings untranslated, so offsets count the bytes as they are in the
    // file.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        JsonFile file;
        file.name = std::move(name);
        file.error = fmt::format("{}: cannot read the file", file.name);
        return file;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return ParseJsonText(text.str(), std::move(name));
}

JsonFile ParseJsonText(const std::string& text, std::string name) {
    JsonFile file;
    file.name = std::move(name);
    // Has to run before the parse, so that a document past the limit is never built.
    if (std::size_t deep = FindTooDeepNesting(text); deep != std::string_view::npos) {
        auto [line, column] = LineAndColumn(text, deep);
        file.error = fmt::format("{}: invalid JSON at line {}, column {}: nested deeper than {} levels",
                                 file.name, line, column, kMaxJsonDepth);
        return file;
    }
    // If parse throws, the assignment does not happen and the document stays null. parse_error
    // derives from exception, so its handler must come first or the position would be lost.
    try {
        file.document = std::make_shared<const nlohmann::json>(nlohmann::json::parse(text));
    } catch (const nlohmann::json::parse_error& e) {
        // e.byte counts from 1 and points just past the offending character.
        auto [line, column] = LineAndColumn(text, e.byte > 0 ? e.byte - 1 : 0);
        std::string what = e.what();
        // Drop the library's "[json.exception.parse_error.101] parse error at line 1, column 2: " prefix.
        if (std::size_t colon = what.find(": "); colon != std::string::npos) what = what.substr(colon + 2);
        file.error = fmt::format("{}: invalid JSON at line {}, column {}: {}", file.name, line, column, what);
    } catch (const nlohmann::json::exception& e) {
        // A number too large for a double ("1e999") is the library's out_of_range, not a parse error.
        std::string what = e.what();
        if (std::size_t bracket = what.find("] "); bracket != std::string::npos)
            what = what.substr(bracket + 2);
        file.error = fmt::format("{}: invalid JSON: {}", file.name, what);
    }
    return file;
}

} // namespace engine
