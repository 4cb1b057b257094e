// A populated room at quality 0: twenty dressed heroes and thirty monsters with name tags and
// health bars on flat ground at 1280×720. Every frame the room hears a "ps" of all twenty, a "mon"
// of all thirty and one "upd", a "say" every tenth frame; culling runs every half second. One frame
// = the messages, the model's step, the views' sync, the tree's step and the 3D frame with its
// submission and present. Budgets: the whole frame under 10 ms of this thread's CPU; the room's
// own share (messages, model, view sync) under 0.5 ms.
#include <chrono>
#include <cmath>
#include <thread>

#include <benchmark/benchmark.h>

#include "bench/bench_support.h"
#include "engine/core/scene_tree.h"
#include "engine/io/content_fs.h"
#include "engine/scene3d/camera3d.h"
#include "engine/scene3d/light3d.h"
#include "engine/scene3d/renderer3d.h"
#include "game/launch_options.h"
#include "game/world/actor.h"
#include "game/world/models.h"
#include "game/world/quality_params.h"
#include "game/world/room_view.h"
#include "game/world/world_model.h"
#include "game/world/world_out.h"
#include "tests/support/generated_models.h"
#include "tests/support/lit_stage.h"

namespace {

using namespace olg;
using namespace olg::game;
using nlohmann::json;

// Heroes are known by both "o0".."o19" and the numbers 100..119, and the messages use one or the
// other, so the two must keep the same offset.
constexpr int kHeroes = 20;
constexpr int kMonsters = 30;
constexpr double kFrameBudgetMs = 10.0;
constexpr double kRoomBudgetMs = 0.5;
constexpr int kQuality = 0;

// Handed both to the model's constructor and to every view sync. The weapons, shield and hats that
// look() names each have an entry here, so a new piece in look() needs one too.
const json kDress = json::parse(R"({
  "p": {"rogue": "Rogue", "knight": "Knight", "mage": "Mage", "barbarian": "Barbarian"},
  "prop": {"Guard_Sword": "knight", "Oak_Shield": "knight", "2H_Axe": "barbarian", "Oak_Staff": "mage"},
  "hat": {"knight": "Shishak_Helm", "mage": "Volkhv_Hat"},
  "tier": [null, {"c": 12105912, "k": 0.15}, {"c": 6274890, "k": 0.3}, {"c": 4886496, "k": 0.4},
           {"c": 10510304, "k": 0.45}, {"c": 15769648, "k": 0.5}]
})");

// Overrides the hero limit alone, taking it from the same quality level that sets the stage's
// shadows; everything else keeps the base class's behaviour.
class QuietOut : public WorldOut {
public:
    int hero_limit() const override { return QualityParams::of(kQuality, false).heroes; }
};

// Monsters stand six to a row: number 13 gets x = 20 + 1 * 4 = 24 and y = 16 + 2 * 3 = 22. The
// order matters, since state() finds a monster's home by its index in this list.
json scene() {
    json mon = json::array();
    for (int i = 0; i < kMonsters; ++i)
        mon.push_back({{"x", 20.0f + float(i % 6) * 4.0f}, {"y", 16.0f + float(i / 6) * 3.0f}, {"n", "Упырь"}, {"g", i}});
    return {{"name", "Поле"}, {"spawn", {32, 40, 0}}, {"land", {{"pvp", 0}}}, {"mon", mon},
            {"mask", std::vector<std::string>(64, std::string(64, '.'))}};
}

// Even numbers give the knight with sword and shield, odd ones the mage with a staff, so the
// starting crowd is half and half.
json look(const int i) {
    if (i % 2 == 0)
        return {{"bd", "human_m"}, {"head", "knight"}, {"hat", "Shishak_Helm"}, {"rh", "Guard_Sword"}, {"lh", "Oak_Shield"},
                {"t", {{"rh", 3}, {"lh", 2}}}};
    return {{"bd", "human_m"}, {"head", "mage"}, {"hat", "Volkhv_Hat"}, {"rh", "Oak_Staff"}, {"t", {{"rh", 4}}}};
}

// Five heroes to a row, each circling its own cell at radius 1 with a phase set by its number.
// Hero 7 has its centre at (32, 33) and at frame 0 stands near (32.75, 33.66); a full lap takes
// about 314 frames.
glm::vec2 spot(const int i, const int n) {
    const float t = float(n) * 0.02f + float(i);
    return {22.0f + float(i % 5) * 5.0f + std::cos(t), 30.0f + float(i / 5) * 3.0f + std::sin(t)};
}

struct Room {
    test::ModelServer shop;
    SceneTree tree;
    Node3D* world = nullptr;
    Models* models = nullptr;
    QuietOut out;
    // Built with `out`, so it is declared after it and destroyed before it.
    std::unique_ptr<WorldModel> model;
    RoomView* view = nullptr;

    bool load() {
        set_launch_options(LaunchOptions::parse(std::vector<std::string>{"bench_room"}));
        ContentFs::init(OLG_BUILD_DIR "/content");
        models = shop.open(tree, {"kk_knight", "kk_mage", "kk_barbarian", "kk_rogue", "m3_body_human_m", "m3_anim_mx",
                                  "kk_skel_minion", "kk_skel_warrior", "kk_skel_rogue", "kk_skel_mage"});
        world = tree.root()->make_child<Node3D>("World");
        Camera3D* camera = test::add_lit_stage(*world, 64.0f, QualityParams::of(kQuality, false).sh);
        camera->look_at_from_position({32, 16, 40}, {32, 0, 27});
        model = std::make_unique<WorldModel>(out, json{{"scenes", {{"land:flat", scene()}}}, {"dress", kDress}}, "me",
                                             WorldModel::Options{});
        // The scene is entered under the same key that the "room" message names below, and before
        // that message arrives.
        model->enter_scene("land:flat", {32, 40}, 0.0f);
        json who = json::array();
        // No id here equals the "me" given to the model, so all twenty are other players.
        for (int i = 0; i < kHeroes; ++i) {
            const glm::vec2 p = spot(i, 0);
            who.push_back({{"id", "o" + std::to_string(i)}, {"n", 100 + i}, {"name", "Герой " + std::to_string(i)},
                           {"x", p.x}, {"y", p.y}, {"r", 0}, {"w", look(i)}, {"nc", i % 4}, {"nk", i % 3 ? "" : "Страж"}});
        }
        json mon = json::array();
        for (int i = 0; i < kMonsters; ++i) mon.push_back(state(i, 0));
        model->on_msg({{"t", "room"}, {"scene", "land:flat"}, {"me", "me"}, {"who", who}, {"mon", mon}});
        view = world->make_child<RoomView>();
        // Both calls are needed on each pass: sync() carries the model's people into the view, and
        // the tree's step advances the nodes. The sleep gives loading real time, and the bound of
        // 8000 passes turns a stuck load into a false return.
        for (int i = 0; i < 8000 && !ready(); ++i) {
            sync(0.005);
            tree.frame(0.005);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return ready();
    }
    // Monsters in a fight with other heroes show their health bars; the rest wander.
    static json state(const int i, const int n) {
        // Built once, on the first call from load(), so the measured frames don't pay for making
        // the scene again.
        static const json homes = scene()["mon"];
        const json& home = homes[size_t(i)];
        const float t = float(n) * 0.03f + float(i);
        // Every third monster, ten in all, names "o1" as its opponent. The last value runs from 40
        // to 99 and changes each frame: monster 3 at frame 58 gets 40 + 61 % 60 = 41.
        return json::array({i, home["x"].get<float>() + std::cos(t) * 0.5f, home["y"].get<float>() + std::sin(t) * 0.5f, t,
                            i % 3 == 0 ? 4 : 0, i % 3 == 0 ? "o1" : "", 40 + (n + i) % 60});
    }
    void sync(const double dt) {
        // The model moves on first, so the view copies this frame's state and not the last one's.
        model->step(dt, {0, 0});
        model->life(dt);
        view->sync(*model, models, kDress, nullptr);
    }
    bool ready() const {
        for (int i = 0; i < kHeroes; ++i) {
            const Actor* a = view->hero_of("o" + std::to_string(i));
            // A hero must also have a clip playing, so the measured frames include animated
            // skeletons. Monsters need just their model.
            if (!a || !a->model() || a->cur().empty()) return false;
        }
        for (int i = 0; i < kMonsters; ++i) {
            const Actor* a = view->mon_of(i);
            if (!a || !a->model()) return false;
        }
        return true;
    }

    // The messages of frame n, the model's step and the views' sync.
    void room_frame(const int n) {
        // Building the JSON is inside the caller's timed span, so it counts towards the room's
        // share.
        json ps = json::array();
        for (int i = 0; i < kHeroes; ++i) {
            const glm::vec2 p = spot(i, n);
            ps.push_back(json::array({100 + i, p.x, p.y, float(n) * 0.02f}));
        }
        model->on_msg({{"t", "ps"}, {"p", ps}});
        json mon = json::array();
        for (int i = 0; i < kMonsters; ++i) mon.push_back(state(i, n));
        model->on_msg({{"t", "mon"}, {"m", mon}});
        // One hero is updated per frame in turn, so frame 23 updates "o3" and each comes round
        // every twenty frames. The tenth-frame speech therefore falls to "o0" and "o10"
        // alternately.
        const int who = n % kHeroes;
        model->on_msg({{"t", "upd"}, {"p", {{"id", "o" + std::to_string(who)}, {"n", 100 + who}, {"name", "Герой"},
                                            {"w", look(who + n)}, {"nc", n % 4}}}});
        if (n % 10 == 0) model->on_msg({{"t", "say"}, {"id", "o" + std::to_string(who)}, {"text", "Кто в лес за ягодой?"}});
        sync(1.0 / 60.0);
    }
};

void BM_RoomWholeFrame(benchmark::State& state) {
    // Declared before the room and the renderer, so the window outlives both when the function
    // ends.
    const auto window = bench::open_window(state);
    if (!window) return;
    Room room;
    if (!room.load()) {
        state.SkipWithError("the room's models did not load");
        return;
    }
    Renderer3D renderer;
    double room_ms = 0.0;
    const double cpu = bench::frames_cpu_ms(state, [&](const int n) {
        const double t0 = bench::thread_cpu_ms();
        room.room_frame(n);
        // Frame 0 is the warm-up and is left out, which keeps the sum in step with the iteration
        // count it is divided by.
        if (n > 0) room_ms += bench::thread_cpu_ms() - t0;
        room.tree.frame(1.0 / 60.0);
        bench::start_gl_frame();
        renderer.render(*room.world, bench::kWindowSize);
        bench::present_gl_frame(*window);
    });
    const double room_per_frame = state.iterations() ? room_ms / double(state.iterations()) : 0.0;
    state.counters["room_ms_per_frame"] = room_per_frame;
    state.counters["room_budget_ms"] = kRoomBudgetMs;
    state.counters["draw_calls"] = double(renderer.stats().draw_calls);
    state.counters["shadow_draw_calls"] = double(renderer.stats().shadow_draw_calls);
    bench::report_frame_cpu(state, cpu, kFrameBudgetMs, true);
    // The room's share has its own check, made once enough frames have run for the average to mean
    // something; a run can fail here while the whole frame is within budget.
    if (state.iterations() >= bench::kLeastBudgetedFrames && room_per_frame > kRoomBudgetMs)
        state.SkipWithError(fmt::format("{:.3f} ms: the room's share is over its {:g} ms", room_per_frame, kRoomBudgetMs).c_str());
}
BENCHMARK(BM_RoomWholeFrame)->Unit(benchmark::kMillisecond);

}  // namespace

OLG_BENCHMARK_MAIN();
