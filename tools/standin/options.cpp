/*
 * Turns the command line into an Options value, or into an error text when an argument is not
 * understood. Arguments are read left to right over the defaults, so a repeated option keeps its
 * last value. Numbers go through one strict parser with an upper limit given by the caller.
 */
#include "tools/standin/options.h"

#include <charconv>
#include <string_view>

namespace olg::standin {
namespace {

// substr cuts at the end of text, so a text shorter than the prefix just compares unequal.
bool starts_with(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// Accepts decimal digits only and writes out only on success. With max 65535, "8765" passes while
// "", "-1", "80x" and "70000" fail.
bool parse_uint(std::string_view text, uint64_t max, uint64_t& out) {
    if (text.empty()) return false;
    uint64_t value = 0;
    // from_chars stops quietly at the first non-digit, so the end pointer must be checked as well
    // as the error code.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value > max) return false;
    out = value;
    return true;
}

}  // namespace

// The default port and the bot limit are written out here by hand; keep them in step with Options
// and parse_options.
const char* usage_text() {
    return "usage: olgrima-standin [--port=N] [--ctl] [--test-banner] [--state=FILE] [--data=DIR] [--pack-dir=DIR]\n"
           "                      [--models=DIR] [--bots=N]\n"
           "  --port=N        loopback port to listen on (0: any free port; default 8765)\n"
           "  --ctl           enable the test control endpoint /_ctl\n"
           "  --test-banner   the catalogue announces a test server\n"
           "  --state=FILE    keep accounts and heroes in FILE across restarts\n"
           "  --data=DIR      folder of the world's data files\n"
           "  --pack-dir=DIR  serve DIR/pck.json and its pack under /app/\n"
           "  --models=DIR    offer the models DIR/models.json lists, served from DIR\n"
           "  --bots=N        N bot heroes (0 to 50) walk the town\n";
}

std::optional<Options> parse_options(const std::vector<std::string>& args, std::string& error) {
    Options options;
    for (const std::string& arg : args) {
        const std::string_view a = arg;
        uint64_t number = 0;
        if (starts_with(a, "--port=")) {
            // The 7 is the length of "--port="; each substr below likewise skips its own prefix.
            // The limit makes the number fit the 16-bit port.
            if (!parse_uint(a.substr(7), 65535, number)) {
                error = "bad port: " + arg;
                return std::nullopt;
            }
            options.port = static_cast<uint16_t>(number);
        } else if (a == "--ctl") {
            options.ctl = true;
        } else if (a == "--test-banner") {
            options.test_banner = true;
        } else if (starts_with(a, "--state=")) {
            options.state_file = arg.substr(8);
        } else if (starts_with(a, "--data=")) {
            options.data_dir = arg.substr(7);
        } else if (starts_with(a, "--pack-dir=")) {
            options.pack_dir = arg.substr(11);
        } else if (starts_with(a, "--models=")) {
            options.models_dir = arg.substr(9);
            // Empty already means that no models are offered, so an empty value given on purpose
            // is refused instead of passing unnoticed.
            if (options.models_dir.empty()) {
                error = "--models= needs a folder";
                return std::nullopt;
            }
        } else if (starts_with(a, "--bots=")) {
            if (!parse_uint(a.substr(7), 50, number)) {
                error = "bad bot count (0 to 50): " + arg;
                return std::nullopt;
            }
            options.bots = static_cast<int>(number);
        } else if (a == "--help" || a == "-h") {
            // Parsing goes on after help, so a bad option further on still gives an error.
            options.help = true;
        } else {
            error = "unknown option: " + arg;
            return std::nullopt;
        }
    }
    // Checked after the loop because the folder has a built-in default: this catches an empty
    // default too, and lets a later --data= replace an empty one.
    if (options.data_dir.empty()) {
        error = "--data= needs a folder";
        return std::nullopt;
    }
    return options;
}

}  // namespace olg::standin
