/*
 * Checks which server address wins among an option, a file in the per-user folder and a default,
 * in that order. Each case gets its own folder, so no file carries over.
 */
#include "boot/server_choice.h"

#include <cstdlib>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/io/user_dir.h"
#include "tests/support/scratch_dir.h"

namespace olg::game {
namespace {

TEST(ServerChoice, OptionBeatsFileWhichBeatsDefault) {
    struct Case {
        const char* option;
        const char* file;  // nullptr: no server.txt
        const char* expected;
    };
    const Case cases[] = {
        {"", nullptr, "http://default"},
        {"http://opt:1/", nullptr, "http://opt:1"},
        {"http://opt:1//", nullptr, "http://opt:1/"},
        {"", "http://test:2\n", "http://test:2"},
        {"", "  https://test:3/  \n", "https://test:3"},
        {"", "ftp://nope", "http://default"},
        {"", "", "http://default"},
        {"http://opt:1", "http://test:2", "http://opt:1"},
    };
    for (const auto& c : cases) {
        test::ScratchDir dir;
        setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
        if (c.file) std::ofstream(user_path(ServerChoice::SERVER_FILE)) << c.file;
        EXPECT_EQ(ServerChoice::choose(c.option, "http://default"), c.expected)
            << "option '" << c.option << "' file '" << (c.file ? c.file : "<none>") << "'";
    }
}

}  // namespace
}  // namespace olg::game
