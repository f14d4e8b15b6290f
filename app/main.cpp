// trail-arena: parses the command line and hands the run to the host.
#include "app/Host.h"
#include "app/HostOptions.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    app::ParsedOptions parsed = app::ParseHostOptions(args);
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
