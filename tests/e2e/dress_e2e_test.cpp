// Mounts and the sage on the map against the stand-in server: the mount key without a mount is
// refused, a look with a mount rides and dismounts, a pet follows, and the sage stands in town, opening the
// compendium when tapped.
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <thread>

#include <glm/vec2.hpp>
#include <gtest/gtest.h>

#include "tests/support/e2e_checks.h"
#include "tests/support/e2e_harness.h"
#include "tests/support/image_check.h"
#include "tests/support/ocr.h"

namespace olg::test {
namespace {

using nlohmann::json;

std::vector<json> sent(E2eHarness& run, const std::string& t) {
    std::vector<json> out;
    for (const auto& m : run.seen().value("ws", json::array()))
        if (m.value("t", "") == t) out.push_back(m);
    return out;
}

std::string shot(E2eHarness& run, const std::string& name) {
    const std::string path = (run.data_home() / (name + ".png")).string();
    run.drive("shot " + name + " " + path);
    EXPECT_TRUE(run.wait_line("^Pr1 shot " + name + " .* ok$")) << name;
    return path;
}

class DressE2e : public ::testing::Test {
protected:
    // near: the saved spot to start at, a little south of the sage, looking at him.
    void enter(const std::optional<glm::vec2> near = std::nullopt) {
        ASSERT_TRUE(run.start_server());
        if (near) {
            std::filesystem::create_directories(run.data_home() / "olgrima");
            std::ofstream(run.data_home() / "olgrima" / "at.json") << json{{"s", "city"}, {"x", near->x}, {"y", near->y}}.dump();
        }
        ASSERT_TRUE(run.start_client({"--nopck"}));
        ASSERT_TRUE(screen_shows(run, "/Main/Ui/Login/"));
        log_in(run, "tester", "tester1");
        ASSERT_TRUE(run.wait_line("^G0 level city$", 20000));
        ASSERT_TRUE(run.wait_line("^G0 room city 1 1$"));
    }
    E2eHarness run{e2e_paths()};
};

TEST_F(DressE2e, TheMountKeyRidesTheLooksMountAndDismounts) {
    enter();
    run.drive("key Z");
    EXPECT_TRUE(eventually(
        [&] { return bool(ocr_shows(read_png(shot(run, "no_mount")), "Ездового нет — надеть в Котомке", {380, 92, 520, 44})); },
                   5000))
        << "no mount in the look";
    EXPECT_FALSE(run.client().has_line("^MNT ride"));

    ASSERT_TRUE(run.ctl({{"look", "h1"}, {"set", {{"mnt", "gnedko"}}}}));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // the "upd" reaches the client
    run.drive("key Z");
    ASSERT_TRUE(run.wait_line("^MNT ride 1$"));
    ASSERT_TRUE(run.wait_line("^G6 ride me gnedko$")) << "seated on the mount";
    ASSERT_TRUE(eventually([&] {
        const auto rides = sent(run, "ride");
        return !rides.empty() && rides.back().value("on", -1) == 1;
    }, 5000)) << "the server heard of it";
    run.drive("key Z");
    ASSERT_TRUE(run.wait_line("^MNT ride 0$"));
    EXPECT_TRUE(eventually([&] {
        const auto rides = sent(run, "ride");
        return rides.size() == 2 && rides.back().value("on", -1) == 0;
    }, 5000));
    EXPECT_TRUE(run.wait_line("^G6 ride me $")) << "on foot again";
}

TEST_F(DressE2e, APetFollowsTheLookAndIsRebuiltWhenItEvolves) {
    enter();
    ASSERT_TRUE(run.ctl({{"look", "h1"}, {"set", {{"pet", "lisenok"}}}}));
    ASSERT_TRUE(run.wait_line("^G6 pet me lisenok$"));
    ASSERT_TRUE(run.ctl({{"look", "h1"}, {"set", {{"pe", 1}}}}));
    ASSERT_TRUE(run.wait_line("^G6 pet me lisenok:ev$"));
}

TEST_F(DressE2e, TheSageStandsInTownAndATapOnHimAsksForTheCompendium) {
    enter(glm::vec2(36.5f, 41.5f));
    const auto line = run.wait_line("^Sv1 sage -?[0-9]+ -?[0-9]+$", 10000);
    ASSERT_TRUE(line);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(*line, m, std::regex("Sv1 sage (-?[0-9]+) (-?[0-9]+)")));
    const int x = std::stoi(m[1]), y = std::stoi(m[2]);
    ASSERT_TRUE(x > 0 && x < 1280 && y > 0 && y < 720) << "he stands in view of the spawn: " << *line;
    // The point is his middle: his figure's colour there, not the grass or the road around him.
    const Image seen = read_png(shot(run, "sage"));
    const glm::u8vec4 c = pixel(seen, x, y);
    EXPECT_GT(int(c.r), int(c.b) + 20) << "a brown figure at " << x << " " << y;
    EXPECT_FALSE(pixel_near(seen, x, y, {0x5f, 0x7a, 0x44, 255}, 12)) << "not the grass";
    run.drive("tap " + std::to_string(x) + " " + std::to_string(y));
    EXPECT_TRUE(run.wait_line("^G1 win .*svod", 5000)) << "the HUD was asked for the compendium";
}

}  // namespace
}  // namespace olg::test
