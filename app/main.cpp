// trail-arena: parses the command line and hands the run to the host.
#include "app/Host.h"
#include "app/HostOptions.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
#ifdef __EMSCRIPTEN__
    // In the page RunHost leaves for the browser's event loop and never returns; the run's state stays
    // on RunHost's stack, which survives only when this call to it is a plain one, with nothing of main
    // to clean up should it throw (a call that may need clean-up restores the stack below it). Hence
    // main's own state is static here.
    static std::vector<std::string> args(argv + 1, argv + argc);
    static app::ParsedOptions parsed = app::ParseHostOptions(args);
#else
    std::vector<std::string> args(argv + 1, argv + argc);
    app::ParsedOptions parsed = app::ParseHostOptions(args);
#endif
    if (!parsed.Ok()) {
        std::fprintf(stderr, "trail-arena: %s\n%s\n", parsed.error.c_str(), app::UsageLine());
        return app::kExitBadOptions;
    }
    if (parsed.options.help) {
        std::fputs(app::HelpText(), stdout);
        return app::kExitOk;
    }
    return app::RunHost(parsed.options);
}
