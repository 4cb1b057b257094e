/*
 * Renders the small props and the grass at each quality level and judges them by pixel classes and
 * by contrast between neighbours. The first test lays the props out in known rows, so it can
 * project a point of each one to the screen and say whether it should show there, and later
 * whether it moves. The second grows a whole forest and can only compare shares and contrast over
 * the full picture. In both, old grass has to be gone before the next shot, because each level
 * gets its own amount.
 */
#include <gtest/gtest.h>

#include "tests/unit/level/source_json.h"

#include <cmath>

#include "engine/io/content_fs.h"
#include "engine/io/json_read.h"
#include "engine/scene3d/camera3d.h"
#include "engine/scene3d/light3d.h"
#include "engine/scene3d/mesh_instance3d.h"
#include "engine/scene3d/multimesh.h"
#include "engine/scene3d/primitives.h"
#include "engine/scene3d/standard_material.h"
#include "game/world/atmo.h"
#include "game/world/decor.h"
#include "game/world/grass.h"
#include "game/world/level.h"
#include "game/world/quality_params.h"
#include "tests/support/log_lines.h"
#include "tests/unit/actor/registry_fixture.h"
#include "tests/unit/scene3d/gl_fixture.h"

namespace olg::game {
namespace {

using test_support::source_json;

// The plain sum of the channels, 0 to 765, not their mean.
int brightness(const glm::u8vec4 p) { return int(p.r) + p.g + p.b; }

// A flower head's colour: pink and purple (red and blue over green) or yellow and orange (bright,
// little blue), not the greens and browns of the ground, trunks and grass.
bool blossom(const glm::u8vec4 p) {
    const int r = p.r, g = p.g, b = p.b;
    // (200, 60, 160) passes the first half and (220, 180, 80) the second, since 80 + 60 is below
    // 180. A grass green such as (90, 130, 50) fails both.
    return (b > g + 20 && r > g + 20) || (r > 150 && g > 120 && b + 60 < g);
}

// Mean absolute difference of horizontal neighbours in the rectangle: the ground's fine detail.
double contrast(const Image& shot, const int y0, const int y1) {
    double sum = 0;
    int n = 0;
    for (int y = y0; y < y1; y += 2)
        for (int x = 0; x + 1 < shot.width; x += 1, ++n) sum += std::abs(brightness(pixel_at(shot, x, y)) - brightness(pixel_at(shot, x + 1, y)));
    return sum / n;
}

double share(const Image& shot, const int y0, const int y1, bool (*cls)(glm::u8vec4)) {
    int hit = 0, n = 0;
    for (int y = y0; y < y1; y += 2)
        for (int x = 0; x < shot.width; x += 2, ++n) hit += cls(pixel_at(shot, x, y));
    return double(hit) / n;
}

// Holds the exemption as a member, so that it covers the whole test body. gtest runs TearDown even
// after a skip in SetUp, so TearDown can't count on the looks being loaded.
class PropsShots : public test_support::RegistryFixture {
protected:
    void SetUp() override {
        RegistryFixture::SetUp();
        exempt_.emplace();
        if (!test::shared_test_window()) GTEST_SKIP() << "no GL context";
        ContentFs::init(OLG_BUILD_DIR "/content");
        looks_ = source_json("tools/standin/data/looks.json");
    }
    void TearDown() override {
        // Let go before the base class tears down, so that step runs without the exemption.
        exempt_.reset();
        RegistryFixture::TearDown();
    }
    std::optional<test::GlLeakExemption> exempt_;
    nlohmann::json looks_;
};

// Every kind in a row of its own on plain ground, grass behind them: what each level shows, and
// which kinds move with the wind.
TEST_F(PropsShots, APatchShowsNoneHalfOrAllPropsAndOnlyFernsAndFlowersSway) {
    Node3D world("World");
    auto* sun = world.make_child<DirectionalLight3D>();
    sun->set_rotation_degrees({-50, 30, 0});
    auto soil = std::make_shared<StandardMaterial>();
    soil->albedo = Level::hex("#5a4a36");
    auto* plane = world.make_child<MeshInstance3D>("Ground");
    plane->set_mesh(plane_mesh({24, 24}));
    plane->set_position({6, 0, 6});
    plane->set_material_override(soil);

    Decor::Lists lists;
    // One z for each kind, indexed by the kind's number. The gaps keep swaying ferns and flowers
    // out of the pixel windows of the props that must stand still.
    const float row_z[Decor::KINDS] = {9.8f, 8.3f, 6.6f, 11.2f};
    for (int k = 0; k < Decor::KINDS; ++k) {
        // Six of a kind, from x 3.2 to 8.7. Half of six is three without rounding, and the order
        // in the list decides which ones level 1 shows.
        for (int i = 0; i < 6; ++i) {
            Decor::Entry e{.x = 3.2f + float(i) * 1.1f, .z = row_z[k]};
            e.s = k == Decor::PEBBLE ? 0.45f : k == Decor::MUSHROOM ? 0.55f : 0.9f;
            e.colour = k == Decor::MUSHROOM ? Level::hex(Decor::CAP[0])
                       : k == Decor::FLOWER ? Level::hex(Decor::HEAD[3])
                       : k == Decor::FERN   ? Level::hex(Decor::FERN_T)
                                            : Level::hex(Decor::PEBBLE_FROM);
            e.yaw = float(i);
            lists[size_t(k)].push_back(e);
        }
    }
    auto* decor = world.make_child<Decor>();
    decor->place(lists);
    // Grass on the back rows only, so that it hides none of the props.
    const nlohmann::json patch = {{"mask", {"............", "............", "............", "............", "============",
                                            "============", "============", "============", "============", "============",
                                            "============", "============"}}};
    auto* cam = world.make_child<Camera3D>();
    cam->set_fov(40);
    cam->look_at_from_position({6, 4.5f, 16.5f}, {6, 0.2f, 7.5f});
    cam->make_current();

    const glm::ivec2 size(480, 300);
    Image shots[3];
    size_t tufts[3] = {};
    for (int lv = 0; lv < 3; ++lv) {
        // This world is a local node outside the fixture's tree, so the old grass is removed
        // directly instead of being queued for a frame to free.
        if (Node* old = world.get_node("Grass")) world.remove_child(old);
        const int n = Grass::count(QualityParams::LV[size_t(lv)].grass, 1.0) / 50;
        // With a count of 0 no node is made at all, so tufts keeps its starting 0 for that level.
        if (n > 0) world.make_child<Grass>()->build(patch, {{"gr", "#6a9a3a"}}, n);
        if (auto* g = dynamic_cast<Grass*>(world.get_node("Grass"))) tufts[lv] = g->placed();
        decor->set_q(lv);
        shots[lv] = test::render_shot(world, size);
        test::save_shot(shots[lv], "props_patch_q" + std::to_string(lv));
    }
    EXPECT_EQ(tufts[0], 0u);
    EXPECT_GT(tufts[2], tufts[1]);

    // A point of each prop's tinted part: the cap's top, a petal, a frond's middle, the pebble's top.
    auto top = [&](const int kind, const int i) {
        const Decor::Entry& e = lists[size_t(kind)][size_t(i)];
        const glm::vec3 local = kind == Decor::MUSHROOM ? glm::vec3(0, 0.86f, 0)
                                : kind == Decor::FLOWER ? glm::vec3(0.15f, 0.83f, 0)
                                : kind == Decor::FERN   ? glm::vec3(0.45f * std::cos(0.3f), 0.55f, 0.45f * std::sin(0.3f))
                                                        : glm::vec3(0, 0.5f, 0);
        const Transform3D t = Decor::transform(e, Decor::FLAT[size_t(kind)]);
        const glm::vec2 s = cam->world_to_screen(t.basis * local + t.origin);
        return glm::ivec2(int(std::lround(s.x)), int(std::lround(s.y)));
    };
    // Plain soil at the bottom middle of the level 0 shot, where no prop or grass is drawn. A
    // pixel counts as bare when its three channel differences add up to less than 24: 6 in each
    // channel is 18 and still bare.
    const glm::u8vec4 bare = pixel_at(shots[0], size.x / 2, size.y - 4);
    auto is_bare = [&](const glm::u8vec4 p) {
        return std::abs(int(p.r) - bare.r) + std::abs(int(p.g) - bare.g) + std::abs(int(p.b) - bare.b) < 24;
    };
    // Whether any pixel within two of the point is of the class.
    auto near = [&](const Image& shot, const glm::ivec2 at, const auto& cls) {
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (cls(pixel_at(shot, at.x + dx, at.y + dy))) return true;
        return false;
    };
    auto shows = [&](const Image& shot, const glm::ivec2 at) { return near(shot, at, [&](glm::u8vec4 p) { return !is_bare(p); }); };
    for (int k = 0; k < Decor::KINDS; ++k) {
        for (int i = 0; i < 6; ++i) {
            const glm::ivec2 at = top(k, i);
            // near reads two pixels to each side, so the point needs that margin to stay inside
            // the picture.
            ASSERT_TRUE(at.x > 2 && at.y > 2 && at.x < size.x - 2 && at.y < size.y - 2) << Decor::NAMES[k] << " " << i;
            EXPECT_FALSE(shows(shots[0], at)) << "level 0 shows no " << Decor::NAMES[k];
            EXPECT_EQ(shows(shots[1], at), i < 3) << "level 1 shows the first half: " << Decor::NAMES[k] << " " << i;
            EXPECT_TRUE(shows(shots[2], at)) << "level 2 shows all: " << Decor::NAMES[k] << " " << i;
        }
    }
    for (int i = 0; i < 6; ++i) {
        const glm::ivec2 f = top(Decor::FLOWER, i), m = top(Decor::MUSHROOM, i);
        EXPECT_TRUE(near(shots[2], f, blossom)) << "a pink flower head " << i;
        const glm::u8vec4 cap = pixel_at(shots[2], m.x, m.y);
        EXPECT_GT(int(cap.r), int(cap.g) + 15) << "a red-brown cap " << i;
        const glm::ivec2 p = top(Decor::PEBBLE, i);
        const glm::u8vec4 stone = pixel_at(shots[2], p.x, p.y);
        EXPECT_LT(std::abs(int(stone.r) - int(stone.g)), 20) << "a grey pebble " << i;
    }
    // Grass shows on the back rows from level 1 on.
    const glm::vec2 back = cam->world_to_screen({6, 0.1f, 2.5f});
    EXPECT_LT(contrast(shots[0], int(back.y) - 10, int(back.y) + 10), 2.0);
    EXPECT_GT(contrast(shots[2], int(back.y) - 10, int(back.y) + 10), contrast(shots[1], int(back.y) - 10, int(back.y) + 10));

    // Half a period later ferns and flowers have moved; mushrooms and pebbles stand still.
    decor->set_q(2);
    // The grass goes first, so that the pixel changes counted below come from the props alone.
    if (Node* old = world.get_node("Grass")) world.remove_child(old);
    // The last argument is the time, the only thing that differs between the two shots.
    const Image later = test::render_shot(world, size, {}, nullptr, 1.3);
    const Image now = test::render_shot(world, size, {}, nullptr, 0.0);
    test::save_shot(later, "props_patch_later");
    // Counts changed pixels in a 13 by 13 window round each of the six props, 1014 in all, so more
    // than 30 is about 3 percent. The window is wider than the margin checked above, hence the
    // clamp. For pebbles and mushrooms not one pixel may differ.
    auto moved = [&](const int kind) {
        int changed = 0;
        for (int i = 0; i < 6; ++i) {
            const glm::ivec2 c = top(kind, i);
            for (int dy = -6; dy <= 6; ++dy)
                for (int dx = -6; dx <= 6; ++dx) {
                    const int x = std::clamp(c.x + dx, 0, size.x - 1), y = std::clamp(c.y + dy, 0, size.y - 1);
                    changed += brightness(pixel_at(now, x, y)) != brightness(pixel_at(later, x, y));
                }
        }
        return changed;
    };
    EXPECT_GT(moved(Decor::FERN), 30);
    EXPECT_GT(moved(Decor::FLOWER), 30);
    EXPECT_EQ(moved(Decor::PEBBLE), 0);
    EXPECT_EQ(moved(Decor::MUSHROOM), 0);
}

// The stand-in's forest under its atmosphere at each level, with the grass the world would grow.
TEST_F(PropsShots, TheForestGrowsDetailAndFlowersFromLevelOne) {
    const nlohmann::json sc = source_json("tools/standin/data/scenes/land_les.json");
    const nlohmann::json look = looks_["look"]["forest"];
    auto* atmo = tree_.root()->make_child<Atmo>();
    atmo->set_look(look);
    auto* level = tree_.root()->make_child<Level>();
    spawn(level, level->build(registry({"m3_nature"}), sc, look, looks_["nat"]));
    run_until([&] { return level->built(); });
    ASSERT_TRUE(level->decor()) << "the fuller graphics path makes the props";
    // Looking down on the meadow where the flowers that level 1 shows stand thickest.
    const std::vector<Decor::Entry>& flowers = level->decor()->lists()[Decor::FLOWER];
    ASSERT_FALSE(flowers.empty());
    // For each flower in the first half of the list, which is the half that level 1 draws, counts
    // those within 3 units and keeps the best. A flower counts itself, so the first one already
    // beats 0, and on a tie the earlier one stays.
    size_t best = 0, best_near = 0;
    for (size_t i = 0; i < flowers.size() / 2; ++i) {
        size_t near = 0;
        for (size_t j = 0; j < flowers.size() / 2; ++j)
            near += std::hypot(flowers[j].x - flowers[i].x, flowers[j].z - flowers[i].z) < 3.0f;
        if (near > best_near) best_near = near, best = i;
    }
    const glm::vec3 meadow{flowers[best].x, 0.3f, flowers[best].z};
    auto* cam = tree_.root()->make_child<Camera3D>();
    cam->set_fov(40);
    cam->set_far(220);
    cam->look_at_from_position(meadow + glm::vec3(0, 9, 2), meadow);
    cam->make_current();
    atmo->frame(0.016, 12.0f);
    const glm::ivec2 size(480, 300);
    Image shots[3];
    for (int lv = 0; lv < 3; ++lv) {
        atmo->set_q(QualityParams::of(lv, false));
        level->set_q(lv);
        // The free is only queued, so a frame has to pass before the new grass is made. Otherwise
        // the old grass would still hang under the level.
        if (Node* old = level->get_node("Grass")) old->queue_free();
        tree_.frame(0.0);
        // A look without "gn" gives 0 here as its share of grass.
        const int n = Grass::count(QualityParams::of(lv, false).grass, num(look, "gn", 0.0));
        if (n > 0) level->make_child<Grass>()->build(sc, look, n);
        shots[lv] = test::render_shot(*tree_.root(), size, atmo->render_settings());
        test::save_shot(shots[lv], "props_forest_q" + std::to_string(lv));
    }
    const int y0 = 0, y1 = size.y;
    EXPECT_LT(contrast(shots[0], y0, y1), contrast(shots[1], y0, y1));
    EXPECT_LT(contrast(shots[1], y0, y1), contrast(shots[2], y0, y1));
    // share looks at every second pixel both ways, 240 by 150 or 36,000 samples, so the bound
    // stands for 18 of them. It leaves room for a few stray pixels that happen to look like a
    // flower.
    EXPECT_LT(share(shots[0], y0, y1, blossom), 0.0005) << "no flower heads at level 0";
    EXPECT_GT(share(shots[1], y0, y1, blossom), 0.0005);
    EXPECT_GT(share(shots[2], y0, y1, blossom), 0.0005);
}

}  // namespace
}  // namespace olg::game
