// The hero as an animated body in the real client against the stand-in serving the generated
// models: it idles, walks by keys and idles again, each model file is downloaded once per
// installation, and a body that cannot be downloaded leaves the placeholder figure while the
// client runs on.
#include <chrono>
#include <filesystem>
#include <map>
#include <thread>

#include <glm/common.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <gtest/gtest.h>

#include "tests/support/e2e_checks.h"
#include "tests/support/e2e_harness.h"
#include "tests/support/image_check.h"

namespace olg::test {
namespace {

using nlohmann::json;

constexpr glm::ivec2 kView{1280, 720};

std::string shot(E2eHarness& run, const std::string& name) {
    const std::string path = (run.data_home() / (name + ".png")).string();
    run.drive("shot " + name + " " + path);
    EXPECT_TRUE(run.wait_line("^Pr1 shot " + name + " .* ok$")) << name;
    std::filesystem::create_directories(std::string(OLG_BUILD_DIR) + "/test_shots/e2e");
    std::filesystem::copy_file(path, std::string(OLG_BUILD_DIR) + "/test_shots/e2e/actor_" + name + ".png",
                               std::filesystem::copy_options::overwrite_existing);
    return path;
}

// The camera follows the hero: its body fills a small box round the screen's centre.
struct Body {
    int blue = 0;   // the own body's shirt
    int other = 0;  // neither the road's nor the grass's colour: something stands there
    std::vector<glm::u8vec4> pixels;
};

glm::u8vec4 pixel(const Image& image, int x, int y) {
    const size_t i = (size_t(y) * size_t(image.width) + size_t(x)) * 4;
    return {image.rgba[i], image.rgba[i + 1], image.rgba[i + 2], image.rgba[i + 3]};
}

Body body_at_centre(const Image& image) {
    Body b;
    for (int y = kView.y / 2 - 40; y < kView.y / 2 + 40; ++y) {
        for (int x = kView.x / 2 - 20; x < kView.x / 2 + 20; ++x) {
            const glm::u8vec4 p = pixel(image, x, y);
            b.pixels.push_back(p);
            if (p.b > p.r + 40 && p.b > p.g + 10) ++b.blue;
            const glm::ivec3 road = glm::abs(glm::ivec3(p) - glm::ivec3(0xa8, 0x94, 0x70));
            const glm::ivec3 grass = glm::abs(glm::ivec3(p) - glm::ivec3(0x5f, 0x7a, 0x44));
            if (road.r + road.g + road.b > 45 && grass.r + grass.g + grass.b > 45) ++b.other;
        }
    }
    return b;
}

int differing(const Body& a, const Body& b) {
    int n = 0;
    for (size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); ++i) {
        const glm::ivec4 d = glm::abs(glm::ivec4(a.pixels[i]) - glm::ivec4(b.pixels[i]));
        n += d.r + d.g + d.b > 60;
    }
    return n;
}

class ActorE2e : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(run.start_server({std::string("--models=") + OLG_BUILD_DIR + "/models"})); }

    void enter() {
        ASSERT_TRUE(run.start_client({"--nopck"}));
        ASSERT_TRUE(screen_shows(run, "/Main/Ui/Login/"));
        log_in(run, "tester", "tester1");
        ASSERT_TRUE(run.wait_line("^G0 level city$", 20000));
    }

    // The hero's body and the town's parts download side by side, so what the body logs may come
    // before the end of the town's entry.
    bool saw(const std::string& pattern, const int timeout_ms = 20000) {
        return eventually([&] { return run.client().has_line(pattern); }, timeout_ms);
    }

    E2eHarness run{e2e_paths()};
};

TEST_F(ActorE2e, TheHeroIdlesWalksAndIdlesAgainAndEachModelComesOnce) {
    enter();
    ASSERT_TRUE(saw("^G1b anim me idle$"));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const Body standing = body_at_centre(read_png(shot(run, "standing")));
    EXPECT_GT(standing.blue, 40) << "the own body's shirt at the centre, where the camera keeps the hero";

    run.drive("down W");
    ASSERT_TRUE(run.wait_line("^G1b anim me (walk|run)$"));
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    const Body walking = body_at_centre(read_png(shot(run, "walking")));
    run.drive("up W");
    ASSERT_TRUE(run.wait_line("^G1b anim me idle$"));
    EXPECT_GT(walking.blue, 40);
    EXPECT_GT(differing(standing, walking), 60) << "arms and legs swing while walking";

    const auto first = model_gets(run.seen());
    for (const char* file : {"/m/m3_body_human_m.glb", "/m/m3_anim_mx.glb"}) {
        EXPECT_EQ(first.count(file) ? first.at(file) : 0, 1) << file;
    }
    for (const auto& [path, n] : first) EXPECT_EQ(n, 1) << path;

    run.stop_client();
    ASSERT_TRUE(run.ctl({{"clear_seen", true}}));
    ASSERT_TRUE(run.start_client({"--nopck"}));  // the session is kept: straight into the town
    ASSERT_TRUE(run.wait_line("^G1b anim me idle$", 30000));
    EXPECT_TRUE(model_gets(run.seen()).empty()) << "the models come from the download cache";
}

TEST_F(ActorE2e, ABodyThatCannotBeDownloadedLeavesThePlaceholderAndTheClientRunsOn) {
    ASSERT_TRUE(run.ctl({{"fail", "/m/m3_body_human_m.glb"}, {"n", 20}, {"status", 500}}));
    enter();
    ASSERT_TRUE(saw("^G0 model m3_body_human_m "));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const Body figure = body_at_centre(read_png(shot(run, "placeholder")));
    EXPECT_GT(figure.other, 200) << "the placeholder stands at the centre";
    EXPECT_LT(figure.blue, 20) << "not the own body's shirt";
    run.drive("down W");
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    run.drive("up W");
    ASSERT_TRUE(eventually([&] {
        for (const auto& m : run.seen().value("ws", json::array()))
            if (m.value("t", "") == "pos") return true;
        return false;
    })) << "the hero still walks";
}

}  // namespace
}  // namespace olg::test
