// A JSON file of the source tree (the stand-in's scenes and looks), null when it cannot be read.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include "engine/io/json_read.h"

namespace olg::bench {

inline nlohmann::json source_json(const std::string& rel) {
    std::ifstream in(std::string(OLG_SOURCE_DIR) + "/" + rel);
    std::stringstream text;
    text << in.rdbuf();
    return parse_json(text.str()).value_or(nlohmann::json());
}

}  // namespace olg::bench
