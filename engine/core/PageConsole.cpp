#include "engine/core/PageConsole.h"

#ifdef __EMSCRIPTEN__
#include <cstdint>
#include <cstring>
#include <emscripten.h>

namespace {

// Each kept line is a record: its stream (1 for err), its length in 4 bytes, least significant first,
// then its bytes. web/pre.js reads the records (Module.writeConsoleRecords).
constexpr std::size_t kRecordHeader = 5;
constexpr std::size_t kKeptBytes = 16 * 1024;

struct KeptLines {
    char bytes[kKeptBytes];
    std::uint32_t size = 0;
};
KeptLines gKept;

// The records' place in memory, told the page once, so it can read them after a stop as well.
// clang-format off
EM_JS(void, ta_page_console_keep, (const char* bytes, std::uint32_t* size), {
    Module['keptConsole'] = { bytes: bytes, size: size };
});

EM_JS(void, ta_page_console_records, (const char* bytes, int size), {
    Module['writeConsoleRecords'](bytes, size);
});

// `out` and `err` are the page's Module.print and Module.printErr, which stdout and stderr reach too.
EM_JS(void, ta_page_console_line, (int toErr, const char* text, int length), {
    var line = UTF8ToString(text, length);
    if (toErr) err(line); else out(line);
});
// clang-format on

} // namespace

namespace engine {

void WritePageConsoleLine(ConsoleStream stream, std::string_view line) {
    static const bool told = (ta_page_console_keep(gKept.bytes, &gKept.size), true);
    (void)told;
    const std::size_t record = kRecordHeader + line.size();
    if (gKept.size + record > kKeptBytes) FlushPageConsole();
    if (record > kKeptBytes) { // a line longer than the room goes on its own, in its turn
        ta_page_console_line(stream == ConsoleStream::Err ? 1 : 0, line.data(),
                             static_cast<int>(line.size()));
        return;
    }
    char* at = gKept.bytes + gKept.size;
    const auto length = static_cast<std::uint32_t>(line.size());
    at[0] = stream == ConsoleStream::Err ? 1 : 0;
    for (int i = 0; i < 4; ++i)
        at[1 + i] = static_cast<char>((length >> (8 * i)) & 0xFFu);
    std::memcpy(at + kRecordHeader, line.data(), line.size());
    gKept.size += static_cast<std::uint32_t>(record);
}

void FlushPageConsole() {
    if (gKept.size == 0) return;
    const std::uint32_t size = gKept.size;
    gKept.size = 0;
    ta_page_console_records(gKept.bytes, static_cast<int>(size));
}

} // namespace engine
#endif
