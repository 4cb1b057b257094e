// Looks, mounts and the sage on the map against the stand-in server: the mount key without a mount
// is refused, a look with a mount rides and dismounts, a pet follows, and the sage stands in town,
// opening the compendium when tapped. With the generated models: the hero comes dressed from the
// server's data and a worn shield joins the look, a rider goes half as far again and leaves his horse
// beside him, the box donkey and the pet behind-left show in shots, and a hero with the tier-5 sword
// holds its own model.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <thread>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include "tests/support/e2e_checks.h"
#include "tests/support/e2e_http.h"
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

Image shot(E2eHarness& run, const std::string& name) { return save_shot(run, "dress_e2e_" + name); }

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
        // The room may come before the level is built, so it is looked for among all lines.
        ASSERT_TRUE(eventually([&] { return run.client().has_line("^G0 room city 1 1$"); }));
    }
    E2eHarness run{e2e_paths()};
};

TEST_F(DressE2e, TheMountKeyRidesTheLooksMountAndDismounts) {
    enter();
    // The refusal floats over the hero as an error line: salmon letters where there were none.
    const auto salmon = [](const Image& img) {
        int n = 0;
        for (int y = 150; y < 240; ++y)
            for (int x = 340; x < 940; ++x) {
                const auto p = pixel(img, x, y);
                n += p.r > 190 && p.g >= 125 && p.g <= 185 && p.b >= 95 && p.b <= 150 && p.r - p.g > 40;
            }
        return n;
    };
    const int before = salmon(shot(run, "before_z"));
    run.drive("key Z");
    ASSERT_TRUE(eventually([&] { return run.client().has_line("^FX say Ездового нет — надеть в Котомке$"); }, 5000))
        << "no mount in the look";
    EXPECT_GT(salmon(shot(run, "no_mount")), before + 150) << "the line over the hero";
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
    const Image seen = shot(run, "sage");
    const glm::u8vec4 c = pixel(seen, x, y);
    EXPECT_GT(int(c.r), int(c.b) + 20) << "a brown figure at " << x << " " << y;
    EXPECT_FALSE(pixel_near(seen, x, y, {0x5f, 0x7a, 0x44, 255}, 12)) << "not the grass";
    // His name tag over his head.
    EXPECT_TRUE(ocr_shows(seen, "Старец Ведагор", {x - 240, std::max(0, y - 260), 480, 260}));
    run.drive("tap " + std::to_string(x) + " " + std::to_string(y));
    EXPECT_TRUE(run.wait_line("^G1 win .*svod", 5000)) << "the HUD was asked for the compendium";
}

// ---- with the generated models

constexpr glm::ivec2 kView{1280, 720};

// Counts of pixel classes in a window-pixel box.
struct Seen {
    int coat = 0;    // the horse's brown ("c" #7a4a2a, lit and shaded), not the road's paler brown
    int grey = 0;    // the box donkey's grey ("c" #8a8478): channels close, unlike road and grass
    int fox = 0;     // the fox cub's orange (#d8682a)
};

bool grey(const glm::ivec4 p) {
    return std::abs(p.r - p.b) < 30 && std::abs(p.r - p.g) < 16 && std::abs(p.g - p.b) < 20 && p.r > 50 && p.r < 200;
}

Seen classes(const Image& image, const glm::ivec2 from, const glm::ivec2 to) {
    Seen n;
    for (int y = std::max(0, from.y); y < std::min(image.height, to.y); ++y) {
        for (int x = std::max(0, from.x); x < std::min(image.width, to.x); ++x) {
            const glm::ivec4 p(pixel(image, x, y));
            if (p.r - p.g > 30 && p.r - p.b > 50 && p.r < 200) ++n.coat;
            if (grey(p)) ++n.grey;
            if (p.r > 140 && p.r - p.g > 60 && p.g > p.b) ++n.fox;
        }
    }
    return n;
}

// Pixels of the grey class in after that were some other colour in before: what a figure brought.
int grey_gained(const Image& before, const Image& after, const glm::ivec2 from, const glm::ivec2 to) {
    int n = 0;
    for (int y = std::max(0, from.y); y < std::min(after.height, to.y); ++y) {
        for (int x = std::max(0, from.x); x < std::min(after.width, to.x); ++x) {
            const glm::ivec4 p(pixel(after, x, y)), q(pixel(before, x, y));
            const int change = std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
            if (change > 40 && grey(p)) ++n;
        }
    }
    return n;
}

// The last "pos" the server saw from the client: map x, y and facing.
std::optional<glm::vec3> last_pos(E2eHarness& run) {
    const auto all = sent(run, "pos");
    if (all.empty()) return std::nullopt;
    const json& m = all.back();
    return glm::vec3(m.value("x", 0.0f), m.value("y", 0.0f), m.value("r", 0.0f));
}

class DressModelsE2e : public ::testing::Test {
protected:
    ~DressModelsE2e() override {
        if (HasFailure()) std::fprintf(stderr, "---- client output\n%s\n", run.client().output().c_str());
    }
    void enter(const std::string& data_dir = "") {
        std::vector<std::string> args = {"--models=" OLG_BUILD_DIR "/models"};
        if (!data_dir.empty()) args.push_back("--data=" + data_dir);
        ASSERT_TRUE(run.start_server(args));
        ASSERT_TRUE(run.start_client({"--nopck"}));
        ASSERT_TRUE(screen_shows(run, "/Main/Ui/Login/"));
        log_in(run, "tester", "tester1");
        ASSERT_TRUE(run.wait_line("^G0 level city$", 20000));
        // The room may come before the level is built, so it is looked for among all lines.
        ASSERT_TRUE(eventually([&] { return run.client().has_line("^G0 room city 1 1$"); }));
    }
    // A shot kept under the build folder as well, for a person to look at.
    Image look_at(const std::string& name) {
        const Image seen = shot(run, name);
        std::filesystem::create_directories(OLG_BUILD_DIR "/test_shots/e2e");
        std::filesystem::copy_file(std::string(OLG_BUILD_DIR "/test_output/dress_e2e_") + name + ".png",
                                   std::string(OLG_BUILD_DIR "/test_shots/e2e/dress_") + name + ".png",
                                   std::filesystem::copy_options::overwrite_existing);
        return seen;
    }
    // Holds a key for a while, then waits until the hero's last position has reached the server.
    void hold(const std::string& key, const int ms) {
        run.drive("down " + key);
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        run.drive("up " + key);
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
    }
    void set_look(const json& fields) { ASSERT_TRUE(run.ctl({{"look", "h1"}, {"set", fields}})); }
    E2eHarness run{e2e_paths()};
};

TEST_F(DressModelsE2e, TheHeroComesDressedFromServerDataAndAWornShieldJoinsTheLook) {
    enter();
    const auto first = run.wait_line("^G1b wear me ", 20000);
    ASSERT_TRUE(first);
    // The own sword's holder keeps the catalogue item's name; its model is the own one, fetched.
    for (const char* piece : {"Body", "Shishak_Helm", "Guard_Sword"})
        EXPECT_NE(first->find(piece), std::string::npos) << piece << " in " << *first;
    EXPECT_EQ(model_gets(run.seen()).count("/m/m3_sword.glb"), 1u);
    EXPECT_EQ(first->find("Oak_Shield"), std::string::npos) << "the shield is still in the bag";

    // The same hero wears the shield from a second session: the server tells the room.
    const E2eHttpReply login = run.http("POST", "/api/auth/login", json{{"login", "tester"}, {"password", "tester1"}}.dump());
    ASSERT_EQ(login.status, 200);
    const std::string cookie = "Cookie: " + login.header("set-cookie").substr(0, login.header("set-cookie").find(';'));
    const E2eHttpReply view = run.http("GET", "/api/hero/view?charId=h1", "", {cookie});
    ASSERT_EQ(view.status, 200);
    std::string shield;
    const json hero = json::parse(view.body).value("hero", json::object());
    for (const json& item : hero.value("bag", json::array()))
        if (item.value("s", "") == "offhand") shield = item.value("id", "");
    ASSERT_FALSE(shield.empty()) << view.body;
    const E2eHttpReply worn =
        run.http("POST", "/api/act", json{{"charId", "h1"}, {"action", "equipGo"}, {"args", {shield}}}.dump(), {cookie});
    ASSERT_EQ(worn.status, 200) << worn.body;
    EXPECT_TRUE(run.wait_line("^G1b wear me .*Oak_Shield", 20000)) << "the look's new shield is dressed";
}

TEST_F(DressModelsE2e, ARiderGoesHalfAsFarAgainAndLeavesHisHorseBesideHim) {
    enter();
    ASSERT_TRUE(run.wait_line("^G1b anim me idle$", 20000));
    // On foot up the road, then mounted on up it for as long (back down, the spawn's verge can stop him).
    const auto start = last_pos(run);
    hold("W", 1200);
    const auto walked = last_pos(run);
    ASSERT_TRUE(walked);
    set_look({{"mnt", "gnedko"}});
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // the "upd" reaches the client
    run.drive("key Z");
    ASSERT_TRUE(run.wait_line("^MNT ride 1$"));
    ASSERT_TRUE(run.wait_line("^G6 ride me gnedko$"));
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    const Image astride = look_at("astride");
    const glm::ivec2 c = kView / 2;
    const Seen under = classes(astride, c + glm::ivec2(-80, -40), c + glm::ivec2(80, 90));
    EXPECT_GT(under.coat, 400) << "the horse's coat round the rider";
    hold("W", 1200);
    const auto rode = last_pos(run);
    ASSERT_TRUE(rode);
    const float on_foot = std::abs(walked->y - (start ? start->y : 50.0f));
    const float mounted = std::abs(rode->y - walked->y);
    ASSERT_GT(on_foot, 2.0f) << "the hero walked";
    EXPECT_NEAR(mounted / on_foot, 1.5f, 0.2f) << "on foot " << on_foot << ", mounted " << mounted;

    run.drive("key Z");
    ASSERT_TRUE(run.wait_line("^MNT ride 0$"));
    ASSERT_TRUE(run.wait_line("^G6 ride me $"));
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    // Parked at a right angle to the hero's facing, on the screen side that facing gives.
    const float side = std::sin(rode->z + 1.5708f);
    const Image parked = look_at("parked");
    const Seen right = classes(parked, c + glm::ivec2(15, -60), c + glm::ivec2(200, 90));
    const Seen left = classes(parked, c + glm::ivec2(-200, -60), c + glm::ivec2(-15, 90));
    const Seen& beside = side > 0 ? right : left;
    const Seen& other = side > 0 ? left : right;
    EXPECT_GT(beside.coat, 400) << "the horse stands beside him";
    EXPECT_LT(other.coat, beside.coat / 4) << "and not on his other side";
}

TEST_F(DressModelsE2e, ThePetTrotsBehindLeftAndTheBoxDonkeyCarriesTheRider) {
    enter();
    ASSERT_TRUE(run.wait_line("^G1b anim me idle$", 20000));
    const glm::ivec2 c = kView / 2;
    // Facing north (up the screen), the pet's spot is behind him (toward the camera) and to his left.
    // First off the road's west verge, where the town's hill rises over the ground.
    hold("D", 500);
    hold("W", 300);
    set_look({{"pet", "lisenok"}});
    ASSERT_TRUE(run.wait_line("^G6 pet me lisenok$"));
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    const Image pet = look_at("pet");
    // Boxes kept to the road and its verges: the town's roofs share the fox's orange. The cub is
    // 0.45 m tall, some 20 pixels at this camera.
    const Seen behind_left = classes(pet, c + glm::ivec2(-60, 0), c + glm::ivec2(0, 200));
    const Seen behind_right = classes(pet, c + glm::ivec2(0, 0), c + glm::ivec2(60, 200));
    EXPECT_GT(behind_left.fox, 25) << "the fox cub behind and to the left";
    EXPECT_LT(behind_right.fox, behind_left.fox / 4) << "not to the right";

    set_look({{"mnt", "oslik"}});
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    run.drive("key Z");
    ASSERT_TRUE(run.wait_line("^G6 ride me oslik$"));
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    // The rider's column only (the fox cub stands a little to the left), against the same spot on
    // foot: the road under him is grey too, so only grey that was not there before counts.
    const glm::ivec2 from = c + glm::ivec2(-35, -40), to = c + glm::ivec2(35, 90);
    const Image mounted = look_at("donkey");
    const Seen donkey = classes(mounted, from, to);
    const int gained = grey_gained(pet, mounted, from, to);
    EXPECT_GT(gained, 300) << "the grey box figure under the rider: " << gained;
    EXPECT_GT(donkey.grey, donkey.coat * 4) << "grey, not a horse's brown";
}

TEST_F(DressModelsE2e, AHeroWithTheTierFiveSwordHoldsItsOwnModel) {
    // The stand-in's data with the seeded hero wearing the golden sword.
    const std::filesystem::path data = standin_data(run, "standin_data", {{"seed.json", [](json& seed) {
                                                        seed["accounts"][0]["hero"]["worn"]["weapon"] = "zlatomech";
                                                    }}});
    enter(data.string());
    const auto worn = run.wait_line("^G1b wear me ", 20000);
    ASSERT_TRUE(worn);
    EXPECT_NE(worn->find("Guard_Sword"), std::string::npos) << *worn;
    const auto gets = model_gets(run.seen());
    EXPECT_EQ(gets.count("/m/m3_sword_t5.glb"), 1u) << "the golden sword's own model";
    EXPECT_EQ(gets.count("/m/m3_sword.glb"), 0u) << "not the plain one";
}

}  // namespace
}  // namespace olg::test
