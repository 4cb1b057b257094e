/*
 * Feeds parse_options lists of arguments and checks its two outcomes: a filled option set, or an
 * empty result with the reason left in error. The paths are only compared as text.
 */
#include "tools/standin/options.h"

#include <gtest/gtest.h>

using olg::standin::parse_options;

TEST(StandinOptions, ReadsEveryOption) {
    std::string error;
    // Port 0 is valid: it asks the system for a free port.
    const auto o = parse_options({"--port=0", "--ctl", "--test-banner", "--state=/tmp/s.json", "--data=/d",
                                  "--pack-dir=/p", "--models=/m"},
                                 error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->port, 0);
    EXPECT_TRUE(o->ctl);
    EXPECT_TRUE(o->test_banner);
    EXPECT_EQ(o->state_file, "/tmp/s.json");
    EXPECT_EQ(o->data_dir, "/d");
    EXPECT_EQ(o->pack_dir, "/p");
    EXPECT_EQ(o->models_dir, "/m");
}

TEST(StandinOptions, DefaultsServeTheDefaultPortWithoutControl) {
    std::string error;
    const auto o = parse_options({}, error);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->port, 8765);
    EXPECT_FALSE(o->ctl);
    EXPECT_TRUE(o->state_file.empty());
    EXPECT_TRUE(o->models_dir.empty()) << "the e2e runs go without generated models";
}

TEST(StandinOptions, RefusesBadValuesAndUnknownOptions) {
    // 65536 is one past the largest TCP port, and 12ab shows that the whole value must be a
    // number, not just its start.
    for (const char* bad : {"--port=65536", "--port=-1", "--port=", "--port=12ab", "--data=", "--models=", "--verbose", "ctl"}) {
        std::string error;
        EXPECT_FALSE(parse_options({bad}, error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}
