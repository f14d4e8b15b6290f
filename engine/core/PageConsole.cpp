#include "engine/core/PageConsole.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

namespace {

// `out` and `err` are the page's Module.print and Module.printErr, which stdout and stderr reach too.
// clang-format off
EM_JS(void, ta_page_console_line, (int toErr, const char* text, int length), {
    var line = UTF8ToString(text, length);
    if (toErr) err(line); else out(line);
});
// clang-format on

} // namespace

namespace engine {

void WritePageConsoleLine(ConsoleStream stream, std::string_view line) {
    ta_page_console_line(stream == ConsoleStream::Err ? 1 : 0, line.data(), static_cast<int>(line.size()));
}

} // namespace engine
#endif
