// A JSON file of the source tree (the stand-in's scenes and looks), null when it cannot be read;
// and the golden-list check of the level's seeded scatters.
#pragma once

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/io/json_read.h"

namespace olg::game::test_support {

inline nlohmann::json source_json(const std::string& rel) {
    std::ifstream in(std::string(OLG_SOURCE_DIR) + "/" + rel);
    std::stringstream text;
    text << in.rdbuf();
    return parse_json(text.str()).value_or(nlohmann::json());
}

// The text against its golden file; OLG_UPDATE_GOLDEN=1 writes the file instead.
inline void expect_golden(const std::string& got, const std::string& name) {
    const std::string path = std::string(OLG_SOURCE_DIR) + "/tests/unit/level/golden/" + name + ".txt";
    if (std::getenv("OLG_UPDATE_GOLDEN")) {
        std::ofstream(path) << got;
        return;
    }
    std::ifstream in(path);
    ASSERT_TRUE(in) << path;
    std::stringstream want;
    want << in.rdbuf();
    EXPECT_EQ(got, want.str()) << name << " differs from its golden list";
}

}  // namespace olg::game::test_support
