// olgrima-standin: the stand-in game server for tests and local play.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "tools/standin/options.h"
#include "tools/standin/server.h"

// Exits with 2 and the usage on stderr for a bad option, 1 when the server cannot start, and 0
// after help or a finished run. Help is answered before a server is built, so it opens no port.
int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    const auto options = olg::standin::parse_options(args, error);
    if (!options) {
        std::fprintf(stderr, "olgrima-standin: %s\n%s", error.c_str(), olg::standin::usage_text());
        return 2;
    }
    if (options->help) {
        std::fputs(olg::standin::usage_text(), stdout);
        return 0;
    }
    olg::standin::Server server(*options);
    if (!server.start(error)) {
        olg::log_error("olgrima-standin: " + error);
        return 1;
    }
    server.run(true);
    return 0;
}
