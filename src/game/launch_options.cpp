/*
 * Turns the command line into one LaunchOptions value and holds the copy the program shares. The
 * argc/argv overload only collects strings and hands them to the vector overload, which does the
 * matching. Size texts are stored raw, and parse_size turns such a text into numbers. Until
 * set_launch_options replaces the shared copy, launch_options() gives the defaults.
 */
#include "game/launch_options.h"

#include <charconv>
#include <string_view>
#include <utility>

namespace olg::game {
namespace {

LaunchOptions& current() {
    static LaunchOptions options;
    return options;
}

// Options with a value whose last occurrence counts.
constexpr std::pair<std::string_view, std::string LaunchOptions::*> kLastValue[] = {
    {"--gr=", &LaunchOptions::gr},
    {"--ui=", &LaunchOptions::ui},
    {"--safe=", &LaunchOptions::safe},
};

// from_chars skips no spaces and takes no "+", and ptr must reach the end, so "720p", "" and
// numbers too big for an int give nothing. "-5" does pass, which is why parse_size also tests the
// sign.
std::optional<int> whole(std::string_view text) {
    int value = 0;
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

}  // namespace

LaunchOptions LaunchOptions::parse(const std::vector<std::string>& args) {
    LaunchOptions o;
    o.args = args;
    // These flags, not an empty field, mark the first occurrence: "--server=" followed by
    // "--server=x" leaves server empty.
    bool server_seen = false, drive_seen = false, hash_seen = false, quality_seen = false;
    for (const std::string& a : args) {
        const std::string_view arg = a;
        if (arg.starts_with("--server=")) {
            if (!server_seen) o.server = a.substr(9);
            server_seen = true;
        } else if (arg.starts_with("--drive=")) {
            if (!drive_seen) o.drive = a.substr(8);
            drive_seen = true;
        } else if (arg.starts_with("--hash=")) {
            if (!hash_seen) o.hash = a.substr(7);
            hash_seen = true;
        } else if (arg.starts_with("--q=")) {
            if (!quality_seen) o.quality = a.substr(4);
            quality_seen = true;
        } else if (arg.starts_with("--size=")) {
            o.sizes.push_back(a.substr(7));
        } else if (arg == "--nopck") {
            o.nopck = true;
        } else if (arg == "--pick") {
            o.pick = true;
        } else if (arg == "--phone") {
            o.phone = true;
        } else if (arg == "--g0-demo") {
            o.g0_demo = true;
        } else if (arg == "--grsh=0") {
            o.no_shadows = true;
        } else {
            // An argument that matches no prefix here, such as "--grsh=1", changes no option and
            // is kept in args alone.
            for (const auto& [prefix, field] : kLastValue)
                if (arg.starts_with(prefix)) o.*field = std::string(arg.substr(prefix.size()));
        }
    }
    return o;
}

LaunchOptions LaunchOptions::parse(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return parse(args);
}

std::optional<glm::ivec2> LaunchOptions::parse_size(const std::string& text) {
    const auto x = text.find('x');
    if (x == std::string::npos) return std::nullopt;
    // The split is at the first "x", so "1x2x3" fails on "2x3", and "1280x" fails on its empty
    // right side.
    const auto w = whole(std::string_view(text).substr(0, x));
    const auto h = whole(std::string_view(text).substr(x + 1));
    if (!w || !h || *w <= 0 || *h <= 0) return std::nullopt;
    return glm::ivec2(*w, *h);
}

const LaunchOptions& launch_options() { return current(); }

void set_launch_options(LaunchOptions options) { current() = std::move(options); }

}  // namespace olg::game
