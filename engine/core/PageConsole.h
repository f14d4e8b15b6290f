#pragma once
// The page's console in the browser build: a line goes to the page's print functions whole. Through
// the C library's stdout and stderr the page is handed each character by itself, a call into
// JavaScript for every one, inside the frame that writes the line.
#include <string_view>

namespace engine {

enum class ConsoleStream { Out, Err };

// One line, given without its newline. Only in the browser build.
void WritePageConsoleLine(ConsoleStream stream, std::string_view line);

} // namespace engine
