// A fight on the map at quality 0 and 1280×720: the hero among 8 animated foes (4 of them heavy,
// with their telegraphs), the reach and target rings, the closing zone, the aim marker and 30
// floating texts alive at once. A new fight view comes every sixth frame with moved foes, strike,
// hurt and defence lines and a strike-shape flash every third view. One frame = the views, the
// fight map's step, its view's animations, the tree's step and the 3D frame with its submission and
// present. The map effects run at the top quality's particle factor: ambient particles, the hero's
// footstep dust and at least 4 spark bursts in the air (the log's strikes throw theirs through the
// view's `sparks_to`, as in the world). Budget: the whole frame under 5 ms of this thread's CPU; 24
// foes reported.
#include <chrono>
#include <cmath>
#include <map>
#include <thread>

#include <benchmark/benchmark.h>

#include "bench/bench_support.h"
#include "engine/core/scene_tree.h"
#include "engine/io/content_fs.h"
#include "engine/scene3d/camera3d.h"
#include "engine/scene3d/label3d.h"
#include "engine/scene3d/label_font.h"
#include "engine/scene3d/renderer3d.h"
#include "game/launch_options.h"
#include "game/world/actor.h"
#include "game/world/fight_map.h"
#include "game/world/fight_map_view.h"
#include "game/world/map_fx.h"
#include "game/world/models.h"
#include "game/world/quality_params.h"
#include "tests/support/generated_models.h"
#include "tests/support/lit_stage.h"
#include "ui/t.h"

namespace {

using namespace olg;
using namespace olg::game;
using nlohmann::json;

constexpr double kFrameBudgetMs = 5.0;
constexpr int kQuality = 0;
constexpr int kFloats = 30;
constexpr int kViewEvery = 6;
constexpr int kFxQuality = 2;
constexpr size_t kSparkBursts = 4;
const char* const kFoeKeys[] = {"kk_skel_minion", "kk_skel_warrior", "kk_skel_rogue", "kk_skel_mage"};

class BenchWorld : public FightMapWorld, public MapFx::Host {
public:
    Actor* fx_hero() const override { return static_cast<Actor*>(me); }
    bool fx_running() const override { return true; }
    std::string scene_id() const override { return "land:flat"; }
    std::optional<glm::vec2> hero_pos() const override { return at; }
    Node3D* hero() const override { return me; }
    json hero_look() const override { return {{"rh", "Guard_Sword"}}; }
    Node3D* mon_actor(int i) const override {
        const auto it = mons.find(i);
        return it == mons.end() ? nullptr : it->second;
    }
    int64_t fight_now() const override { return now; }

    glm::vec2 at{32.0f, 30.0f};
    Node3D* me = nullptr;
    std::map<int, Actor*> mons;
    int64_t now = 0;
};

struct Fight {
    explicit Fight(int foes) : n(foes) {}

    test::ModelServer shop;
    SceneTree tree;
    Node3D* world = nullptr;
    Models* models = nullptr;
    BenchWorld w;
    FightMapView* view = nullptr;
    MapFx* fx = nullptr;
    std::unique_ptr<FightMap> fm;
    json log = json::array();
    int seq = 0;
    int frames = 0;
    int n;

    bool load() {
        set_launch_options(LaunchOptions::parse(std::vector<std::string>{"bench_fight"}));
        ContentFs::init(OLG_BUILD_DIR "/content");
        if (auto font = ContentFs::read("fonts/PTS55F.ttf")) Label3D::set_default_font(LabelFont::create(std::move(*font)));
        models = shop.open(tree, {"kk_knight", "m3_body_human_m", "m3_anim_mx", "kk_skel_minion", "kk_skel_warrior",
                                  "kk_skel_rogue", "kk_skel_mage"});
        world = tree.root()->make_child<Node3D>("World");
        Camera3D* camera = test::add_lit_stage(*world, 64.0f, QualityParams::of(kQuality, false).sh);
        camera->look_at_from_position({32, 14, 42}, {32, 0, 30});
        auto* hero = world->make_child<Actor>("Hero");
        hero->follow = false;
        hero->set_position({w.at.x, 0.0f, w.at.y});
        spawn(hero, hero->setup(models, Actor::KNIGHT, 1.9f));
        w.me = hero;
        for (int i = 0; i < n; ++i) {
            auto* a = world->make_child<Actor>("Mon");
            spawn(a, a->setup(models, kFoeKeys[i % 4], 1.7f));
            a->set_tag("Скелет", ui::T::TGT_RING);
            const glm::vec2 p = spot(i, 0);
            a->pos_to(p.x, p.y, 0.0f);
            a->snap();
            w.mons[i] = a;
        }
        fx = world->make_child<MapFx>();
        fx->host = &w;
        fx->set_scene({{"look", "forest"}}, json::object(), QualityParams::of(kFxQuality, false));
        view = world->make_child<FightMapView>();
        view->sparks_to = [this](const std::string& kind, Node3D& from, Node3D& to) {
            fx->hit(to.global_position(), from.global_position(), kind);
        };
        fm = std::make_unique<FightMap>(w, *view);
        for (int i = 0; i < 8000 && !ready(); ++i) {
            tree.frame(0.005);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return ready();
    }
    bool ready() const {
        if (!static_cast<Actor*>(w.me)->model()) return false;
        for (const auto& [i, a] : w.mons)
            if (!a->model() || a->cur().empty()) return false;
        return true;
    }
    // Foes round the hero, drifting.
    glm::vec2 spot(int i, int f) const {
        const float a = float(i) / float(n) * 6.2831853f + float(f) * 0.004f;
        const float r = 2.5f + float(i % 3) * 1.4f;
        return w.at + glm::vec2(std::sin(a), std::cos(a)) * r;
    }
    json fight_view(int f) {
        json foes = json::array();
        for (int i = 0; i < n; ++i) {
            const glm::vec2 p = spot(i, f);
            const bool heavy = i % 2 == 1;
            json foe = {{"i", i}, {"n", fmt::format("Скелет {}", i)}, {"x", p.x}, {"y", p.y}, {"fr", 1.0},
                        {"hp", 100 - (f + i * 7) % 100}, {"hpMax", 100}, {"hx", p.x}, {"hy", p.y}, {"tgt", i == 0 ? 1 : 0}};
            if (heavy) {
                foe["heavy"] = 1;
                // A swing every two seconds, some of them close enough to root their foe.
                foe["at"] = (w.now / 2000 + 1) * 2000 + (i % 4 == 1 ? 0 : 1000);
                foe["hs"] = i % 6 == 1 ? "line" : i % 6 == 3 ? "arc" : "ring";
                foe["hd"] = {0.0, 1.0};
                foe["sg"] = {{"t", "Замах!"}};
            }
            foes.push_back(foe);
        }
        log.push_back({++seq, f / 60, "me", fmt::format("Удар: {}", 10 + f % 30)});
        log.push_back({++seq, f / 60, "bad", fmt::format("Скелет 1 бьёт: {}", 3 + f % 5)});
        log.push_back({++seq, f / 60, "good", "Скелет 2: уклон"});
        if (log.size() > 30) log.erase(log.begin(), log.begin() + 3);
        json v = {{"t0", 1}, {"res", ""}, {"scene", "land:flat"}, {"now", w.now}, {"kind", "field"},
                  {"chase", {{"root", 600}, {"stop", 1.0}, {"run", 4.5}, {"lsh", 14}, {"slack", 0.5}, {"dodge", 0.3}}},
                  {"me", {{"hp", 70}, {"hpMax", 100}}}, {"mv", {{"hr", 2.5}}}, {"foes", foes}, {"log", log},
                  {"zone", {{"cx", w.at.x}, {"cy", w.at.y}, {"r", 12.0}, {"r0", 20.0}}}};
        if ((f / kViewEvery) % 3 == 0)
            v["sf"] = {{"t", w.now}, {"k", "arc"}, {"hx", w.at.x}, {"hy", w.at.y}, {"dx", 0}, {"dy", -1}, {"pj", 1}};
        return v;
    }
    void frame(int f) {
        const double dt = 1.0 / 60.0;
        w.now += 16;
        if (f % kViewEvery == 0) fm->view(FightView(fight_view(f)));
        if (f == 0) fm->aim_show(w.at + glm::vec2(0.0f, -4.0f), "area", false);
        for (int k = 0; view->floats() < size_t(kFloats) && k < kFloats; ++k) {
            Actor* a = w.mons[(f + k) % n];
            view->float_over(*a, {std::to_string(10 + (f + k) % 90), ui::T::DMG_HIT, 0.0f, 34});
        }
        for (int k = 0; fx->sparks().size() < kSparkBursts && k < int(kSparkBursts); ++k)
            fx->hit(w.mons[(f + k) % n]->global_position(), w.me->global_position(), k % 2 ? "crit" : "hit");
        fm->step(dt);
        view->step(dt);
        fx->frame(dt);
        tree.frame(dt);
    }
};

// One window and one fight per size for the whole program: the runs Google Benchmark makes to
// size a measurement go on with the same GL context and the same loaded actors.
void run(benchmark::State& state, int foes, bool check) {
    static std::unique_ptr<Window> window = bench::open_window(state);
    if (!window) return;
    static std::map<int, std::unique_ptr<Fight>> fights;
    std::unique_ptr<Fight>& made = fights[foes];
    if (!made) {
        made = std::make_unique<Fight>(foes);
        if (!made->load()) {
            state.SkipWithError("the fight's models did not load");
            return;
        }
    }
    Fight& fight = *made;
    Renderer3D renderer;
    const double cpu = bench::frames_cpu_ms(state, [&](const int) {
        fight.frame(fight.frames++);
        bench::start_gl_frame();
        renderer.render(*fight.world, bench::kWindowSize);
        bench::present_gl_frame(*window);
    });
    state.counters["foes"] = double(foes);
    state.counters["floats"] = double(fight.view->floats());
    state.counters["telegraphs"] = double(fight.fm->marks().tele.size());
    state.counters["spark_bursts"] = double(fight.fx->sparks().size());
    state.counters["feet"] = double(fight.fx->feet().size());
    state.counters["ambient"] = fight.fx->ambient() ? 1.0 : 0.0;
    state.counters["draw_calls"] = double(renderer.stats().draw_calls);
    bench::report_frame_cpu(state, cpu, kFrameBudgetMs, check);
}

void BM_FightWholeFrame(benchmark::State& state) { run(state, 8, true); }
BENCHMARK(BM_FightWholeFrame)->Unit(benchmark::kMillisecond);

void BM_FightWholeFrame24Foes(benchmark::State& state) { run(state, 24, false); }
BENCHMARK(BM_FightWholeFrame24Foes)->Unit(benchmark::kMillisecond);

}  // namespace

OLG_BENCHMARK_MAIN();
