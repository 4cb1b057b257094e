// Threat arrows of the real client: a monster that chases the hero from off the screen puts a red
// arrow on the screen's edge, and the arrow goes when the monster stops.
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/e2e_checks.h"
#include "tests/support/e2e_harness.h"
#include "tests/support/image_check.h"

namespace olg::test {
namespace {

using nlohmann::json;

constexpr const char* kMe = "h1";

// The arrows' fill (T::THREAT) after the interface's blending; the forest's greens and browns
// and the ground stay outside.
bool threat_red(glm::u8vec4 p) { return p.r > 220 && p.g > 55 && p.g < 135 && p.b > 25 && p.b < 105; }

// Pixels of the class in the band along the screen's edge where the arrows stand.
int edge_red(const Image& im) {
    constexpr int kBand = 60;
    int n = 0;
    for (int y = 0; y < im.height; ++y)
        for (int x = 0; x < im.width; ++x) {
            const bool edge = x < kBand || y < kBand || x >= im.width - kBand || y >= im.height - kBand;
            n += edge && threat_red(pixel(im, x, y));
        }
    return n;
}

class ThreatE2e : public ::testing::Test {
protected:
    bool push(const json& m) { return push_to(run, kMe, m); }
    Image shot(const std::string& name) { return save_shot(run, "threat_e2e_" + name); }

    E2eHarness run{e2e_paths()};
    const OutputOnFailure dump{run};
};

TEST_F(ThreatE2e, AMonsterChasingFromOffTheScreenShowsAnArrowAtTheEdgeUntilItStops) {
    ASSERT_TRUE(enter_world(run, {"--size=1280x720", "--hash=#m=les:0"}, "land:les"));
    json at;
    ASSERT_TRUE(eventually([&] {
        const std::vector<json> in = joins(run.seen());
        if (in.empty()) return false;
        at = in.back();
        return true;
    }));
    const float x = at.value("x", 32.0f), y = at.value("y", 50.0f);
    const Image calm = shot("calm");
    const int before = edge_red(calm);

    // Monster 1 far to the hero's east, chasing the hero: off the screen, so an arrow shows.
    ASSERT_TRUE(push({{"t", "mon"}, {"m", json::array({json::array({1, x + 24, y, 0, 2, kMe})})}}));
    ASSERT_TRUE(run.wait_line("^Thr arrows 1$", 10000));
    Image chased;
    int during = 0;
    EXPECT_TRUE(eventually([&] { return (during = edge_red(chased = shot("chased"))) > before + 100; }, 5000))
        << "red at the edge: " << before << " before, " << during << " with the chaser";

    // Back to rest: the arrow goes.
    ASSERT_TRUE(push({{"t", "mon"}, {"m", json::array({json::array({1, x + 24, y, 0, 0})})}}));
    EXPECT_TRUE(run.wait_line("^Thr arrows 0$", 10000));
    int after = 0;
    EXPECT_TRUE(eventually([&] { return (after = edge_red(shot("rest"))) < before + 40; }, 5000)) << after;
}

}  // namespace
}  // namespace olg::test
