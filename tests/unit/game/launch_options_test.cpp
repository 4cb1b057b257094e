/*
 * Parses one argument list with repeated switches to pin down which occurrence counts, then checks
 * the size reader on its own.
 */
#include "game/launch_options.h"

#include <gtest/gtest.h>

namespace olg::game {
namespace {

TEST(LaunchOptions, FirstServerDriveHashAndQualityWinAndEverySizeIsKept) {
    const auto o = LaunchOptions::parse(std::vector<std::string>{
        "--server=http://a", "--size=800x600", "--server=http://b", "--drive=/x", "--drive=/y", "--size=1280x720",
        "--hash=#s=city&r=1", "--nopck", "--q=2", "--q=1", "--gr=0", "--gr=1", "--unknown"});
    EXPECT_EQ(o.server, "http://a");
    EXPECT_EQ(o.drive, "/x");
    EXPECT_EQ(o.hash, "#s=city&r=1");
    EXPECT_EQ(o.sizes, (std::vector<std::string>{"800x600", "1280x720"}));
    EXPECT_TRUE(o.nopck);
    // Quality is kept as text here, not turned into a number.
    EXPECT_EQ(o.quality, "2");
    EXPECT_EQ(o.gr, "1") << "the graphics switch takes its last";
    EXPECT_EQ(LaunchOptions::parse_size("800x600"), glm::ivec2(800, 600));
    // A size needs two whole numbers above zero around the x; otherwise the result is empty.
    EXPECT_FALSE(LaunchOptions::parse_size("800x"));
    EXPECT_FALSE(LaunchOptions::parse_size("0x600"));
    EXPECT_FALSE(LaunchOptions::parse_size("axb"));
}

}  // namespace
}  // namespace olg::game
