// The stand-in server's command-line options.
//
//   std::string error;
//   const auto options = parse_options({"--port=0", "--ctl"}, error);  // std::nullopt + error on a bad option
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace olg::standin {

struct Options {
    uint16_t port = 8765;         // 0 lets the system pick a free port
    bool ctl = false;             // the fault-switch endpoint /_ctl exists
    bool test_banner = false;     // the catalogue carries "test"
    std::string state_file;       // "" keeps everything in memory
    std::string data_dir = OLG_STANDIN_DATA;
    std::string pack_dir;         // "" answers 404 for the content pack
    std::string models_dir;       // a folder with models.json and the generated models; "" offers none
    int kdf_rounds = 200000;      // PBKDF2 rounds for new password hashes
    int bots = 0;                 // bot heroes walking the town
    bool help = false;
};

std::optional<Options> parse_options(const std::vector<std::string>& args, std::string& error);

// The usage text printed for --help and after a bad option.
const char* usage_text();

}  // namespace olg::standin
