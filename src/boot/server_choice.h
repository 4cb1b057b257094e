// Which server the run talks to, and the built-in content version; chosen once at start-up.
//
// The server: "--server=" (one trailing "/" removed), else "server.txt" in the per-user folder when
// its trimmed text begins with "http", else the built-in default. The version: the content file
// "ver.txt", trimmed, "0" when missing.
#pragma once

#include <string>

namespace olg::game {

struct ServerChoice {
    static constexpr const char* SERVER_FILE = "server.txt";

    static std::string choose(const std::string& option_value, const std::string& built_in_default);
    static std::string built_in_version();
};

}  // namespace olg::game
