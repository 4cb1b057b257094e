// Twenty heroes in full kit on own bodies. Dressing: every hero re-dressed to a new look in one
// frame, with the templates loaded (the loads, the clearing, the props, own weapons and tints),
// under 4 ms of this thread's CPU. The whole frame of the twenty riding model horses, their pets
// following, at 1280×720 (the tree's step and the 3D frame with its submission and present): under
// 12 ms.
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include <benchmark/benchmark.h>

#include "bench/bench_support.h"
#include "engine/core/scene_tree.h"
#include "engine/io/content_fs.h"
#include "engine/io/json_read.h"
#include "engine/scene3d/camera3d.h"
#include "engine/scene3d/renderer3d.h"
#include "engine/scene3d/skeleton.h"
#include "game/launch_options.h"
#include "game/net/api.h"
#include "game/world/actor.h"
#include "game/world/dress.h"
#include "game/world/models.h"
#include "game/world/mount.h"
#include "game/world/pet.h"
#include "tests/support/lit_stage.h"
#include "tests/support/generated_models.h"

namespace {

using namespace olg;
using namespace olg::game;
using nlohmann::json;

// Both benchmarks share this crowd size, so their budgets cover all twenty heroes together: 4 ms
// for dressing is 0.2 ms a hero, and 12 ms for the whole frame is 0.6 ms a hero.
constexpr int kHeroes = 20;
constexpr double kDressBudgetMs = 4.0;
constexpr double kFrameBudgetMs = 12.0;

// Parsed during static initialisation, before main runs, so malformed JSON here ends the program
// at start. It stays alive for the whole run, which lets coroutines take it by reference across
// their suspensions.
const json kDress = json::parse(R"({
  "p": {"rogue": "Rogue", "knight": "Knight", "mage": "Mage", "barbarian": "Barbarian"},
  "prop": {"Guard_Sword": "knight", "Oak_Shield": "knight", "2H_Axe": "barbarian", "Oak_Staff": "mage"},
  "hat": {"knight": "Shishak_Helm", "mage": "Volkhv_Hat"},
  "tier": [null, {"c": 12105912, "k": 0.15}, {"c": 6274890, "k": 0.3}, {"c": 4886496, "k": 0.4},
           {"c": 10510304, "k": 0.45, "e": 10510304, "ei": 0.6}, {"c": 15769648, "k": 0.5, "e": 16756800, "ei": 1.2}],
  "wear": [null, {"c": 7039851, "k": 0.35}, {"c": 9079434, "k": 0.2}, {"c": 11184810, "k": 0.1},
           {"c": 13421772, "k": 0.05}, {"c": 15658734, "k": 0.0}],
  "mnt": {"gnedko": {"f": "m3_mnt_horse", "h": 1.8}},
  "ride": {"gnedko": 1.5},
  "pet": {"lisenok": {"f": "m3_pet_lisenok", "h": 0.45}}
})");

// Two full kits that differ in every piece.
json look(const int i, const int turn) {
    // The sum's parity picks the kit, so neighbours differ and adding one to the turn swaps every
    // hero's kit. Hero 3 at turn 0 gives 3 and takes the mage kit; at turn 1 it gives 4 and takes
    // the knight kit.
    if ((i + turn) % 2 == 0)
        return {{"bd", "human_m"}, {"head", "knight"}, {"hat", "Shishak_Helm"}, {"cape", 1}, {"rh", "Guard_Sword"},
                {"lh", "Oak_Shield"}, {"mk", {{"rh", "sword"}}}, {"t", {{"rh", 5}, {"lh", 3}, {"hat", 4}, {"cape", 2}}},
                {"mnt", "gnedko"}, {"pet", "lisenok"}};
    // This kit has no "lh" entry, so coming from the other one the left hand's piece has no
    // successor. Mount and pet are the same in both kits, so a swap leaves them alone.
    return {{"bd", "human_m"}, {"head", "mage"}, {"hat", "Volkhv_Hat"}, {"cape", 1}, {"rh", "2H_Axe"},
            {"mk", {{"rh", "axe"}}}, {"t", {{"rh", 4}, {"hat", 3}, {"cape", 4}}}, {"mnt", "gnedko"}, {"pet", "lisenok"}};
}

// The tree is declared after the model server and so is destroyed before it. The raw pointers here
// are only for access and are valid as long as the tree keeps its nodes.
struct Riders {
    test::ModelServer shop;
    SceneTree tree;
    Node3D* world = nullptr;
    Models* models = nullptr;
    std::vector<Actor*> heroes;
    std::vector<Pet*> pets;

    bool load() {
        set_launch_options(LaunchOptions::parse(std::vector<std::string>{"bench_dress"}));
        ContentFs::init(OLG_BUILD_DIR "/content");
        models = shop.open(tree, {"kk_knight", "kk_mage", "kk_barbarian", "kk_rogue", "m3_body_human_m", "m3_anim_mx",
                                  "m3_sword", "m3_sword_t5", "m3_axe", "m3_mnt_horse", "m3_pet_lisenok"});
        world = tree.root()->make_child<Node3D>("World");
        Camera3D* camera = test::add_lit_stage(*world, 64.0f, 35.0f, 50.0f);
        camera->look_at_from_position({0, 14, 20}, {0, 0, 0});
        for (int i = 0; i < kHeroes; ++i) {
            auto* a = world->make_child<Actor>("Hero" + std::to_string(i));
            a->set_position(home(i));
            // The target starts at the hero's own place, so no hero walks while the models load.
            a->pos_to(home(i).x, home(i).z, 0.0f);
            spawn(a, a->wear(look(i, 0), kDress));
            spawn(a, a->setup(models, Actor::KNIGHT, 1.9f));
            spawn(a, a->ride("gnedko", kDress));
            heroes.push_back(a);
            auto* p = world->make_child<Pet>();
            p->host = a;
            const Pet::Pick pick = Pet::pick(obj(kDress, "pet"), look(i, 0));
            spawn(p, p->build(models, pick.key, pick.entry));
            pets.push_back(p);
        }
        // The spawned tasks need the tree stepped to go on, and the sleep leaves wall time for
        // loading. It gives up after 8000 steps, which is 40 seconds of tree time and at least 8
        // seconds of real time.
        for (int i = 0; i < 8000 && !ready(); ++i) {
            tree.frame(0.005);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return ready();
    }
    // Five to a row: the integer division picks the row before the conversion to float. Hero 7 is
    // column 2, row 1, which gives x = 0 and z = -1.5.
    static glm::vec3 home(const int i) { return {float(i % 5) * 3.5f - 7.0f, 0.0f, float(i / 5) * 3.5f - 5.0f}; }

    bool ready() const {
        for (const Actor* a : heroes)
            if (!a->model() || a->cur().empty() || !a->legs()) return false;
        for (const Pet* p : pets)
            if (!p->model() || p->cur().empty()) return false;
        return true;
    }

    // Each target circles its hero's home at radius 0.8, one radian apart from the next hero's. At
    // 0.016 radians a frame a full turn takes about 393 frames, and the angle passed on is a
    // quarter turn ahead of the place on the circle.
    void move_targets(const int n) {
        for (size_t i = 0; i < heroes.size(); ++i) {
            const float t = float(n) * 0.016f + float(i);
            const glm::vec3 h = home(int(i));
            heroes[i]->pos_to(h.x + std::cos(t) * 0.8f, h.z + std::sin(t) * 0.8f, t + 1.57f);
        }
    }
};

// No window is opened and nothing is drawn, so only the dressing and the tree steps that finish it
// are measured.
void BM_DressTwentyHeroes(benchmark::State& state) {
    Riders riders;
    if (!riders.load()) {
        state.SkipWithError("the heroes did not load");
        return;
    }
    int done = 0;
    const double cpu = bench::frames_cpu_ms(state, [&](const int n) {
        done = 0;
        for (size_t i = 0; i < riders.heroes.size(); ++i) {
            Node3D* body = riders.heroes[i]->model();
            // The lambda captures nothing and takes all it needs as parameters: those are kept in
            // the coroutine's frame, while captures would go with the temporary lambda at the end
            // of this statement.
            spawn(riders.heroes[i], [](Node3D* b, json l, Models* m, int* d) -> Task<void> {
                Task<void> applying = Dress::apply(b, std::move(l), kDress, m);
                co_await applying;
                ++*d;
            }(body, look(int(i), n + 1), riders.models, &done));
        }
        // Steps of zero time let suspended dressings resume without moving the animations on. The
        // loop stops as soon as all twenty have counted themselves, or after four steps.
        for (int f = 0; f < 4 && done < kHeroes; ++f) riders.tree.frame(0.0);
    });
    if (done < kHeroes) state.SkipWithError("a dressing did not end within its frame");
    bench::report_frame_cpu(state, cpu, kDressBudgetMs, true);
}
BENCHMARK(BM_DressTwentyHeroes)->Unit(benchmark::kMillisecond);

void BM_RidersWholeFrame(benchmark::State& state) {
    // Declared before the riders and the renderer, the window is destroyed after both.
    const auto window = bench::open_window(state);
    if (!window) return;
    Riders riders;
    if (!riders.load()) {
        state.SkipWithError("the heroes did not load");
        return;
    }
    Renderer3D renderer;
    const double cpu = bench::frames_cpu_ms(state, [&](const int n) {
        // Targets move first so that this step already follows them, and the render comes after
        // the step so that it draws the new poses.
        riders.move_targets(n);
        riders.tree.frame(1.0 / 60.0);
        bench::start_gl_frame();
        renderer.render(*riders.world, bench::kWindowSize);
        bench::present_gl_frame(*window);
    });
    state.counters["draw_calls"] = double(renderer.stats().draw_calls);
    state.counters["shadow_draw_calls"] = double(renderer.stats().shadow_draw_calls);
    bench::report_frame_cpu(state, cpu, kFrameBudgetMs, true);
}
BENCHMARK(BM_RidersWholeFrame)->Unit(benchmark::kMillisecond);

}  // namespace

OLG_BENCHMARK_MAIN();
