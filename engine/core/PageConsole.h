#pragma once
// The page's console in the browser build: a line goes to the page's print functions whole. Through
// the C library's stdout and stderr the page is handed each character by itself, a call into
// JavaScript for every one, inside the frame that writes the line. Lines are kept in the game's memory
// as they are written and handed to the page together once the frame is over, so a frame that logs
// pays for a copy, not for a call into JavaScript and the text's decoding; the page reads what is left
// should the game stop in the middle of a frame.
#include <string_view>

namespace engine {

enum class ConsoleStream { Out, Err };

// One line, given without its newline. Only in the browser build.
void WritePageConsoleLine(ConsoleStream stream, std::string_view line);
// Hands the lines kept since the last call to the page, in the order written. Only in the browser build.
void FlushPageConsole();

} // namespace engine
