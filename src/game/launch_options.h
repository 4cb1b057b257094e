// Launch options: the one place where the command line is read.
//
// Every option the client knows is parsed here once and kept, whether or not the part that acts on
// it exists yet. "--server=", "--drive=", "--hash=" and "--q=" take their first occurrence; every
// "--size=" is kept in order so that the last one wins when they are applied in turn; the other
// options with a value take their last.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace olg::game {

struct LaunchOptions {
    std::string server;              // "--server="
    std::string drive;               // "--drive="
    std::string hash;                // "--hash="
    std::vector<std::string> sizes;  // every "--size=" value, in order
    bool nopck = false;              // "--nopck"
    bool pick = false;               // "--pick"
    bool phone = false;              // "--phone"
    bool g0_demo = false;            // "--g0-demo"
    bool no_shadows = false;         // "--grsh=0"
    std::string gr;                  // "--gr="
    std::string quality;             // "--q="
    std::string ui;                  // "--ui="
    std::string safe;                // "--safe="
    std::vector<std::string> args;   // every argument as given

    static LaunchOptions parse(const std::vector<std::string>& args);
    static LaunchOptions parse(int argc, char** argv);

    // "1280x720" → (1280, 720); nothing when either side is not a whole number above zero.
    static std::optional<glm::ivec2> parse_size(const std::string& text);
};

// The options of this run, set once by main().
const LaunchOptions& launch_options();
void set_launch_options(LaunchOptions options);

}  // namespace olg::game
