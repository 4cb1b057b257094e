// The fight interface's tests: the HUD with its FightHud against a loopback server that scripts
// the fight answers, a world model with a recording out side, and the fight map and world as a
// recording FightSide.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/key_names.h"
#include "engine/io/json_read.h"
#include "engine/ui/label.h"
#include "game/ui/fight_hud.h"
#include "game/ui/fight_side.h"
#include "game/world/world_model.h"
#include "hud_fixture.h"
#include "tests/support/gate.h"
#include "tests/unit/world/world_fixture.h"
#include "ui/parts/toast.h"

namespace olg::game::test {

using nlohmann::json;
using Kind = WorldModel::Target::Kind;

inline constexpr float kPi = 3.14159265f;

// The model's out side: the fight is the session's, the fight view lets the hero dash.
class ModelOut : public RecordingOut {
public:
    // The function is empty until begin() sets it, and calling an empty std::function throws, so
    // it is tested first; until then there is no fight.
    bool fighting() const override { return fight_on && fight_on(); }
    bool fight_mv() const override { return true; }
    void say(const std::string& text) override { said.push_back(text); }
    void swing_free(bool big) override { swings.push_back(big ? "big" : "swing"); }
    void hero_menu(const std::string& id) override { menus.push_back(id); }
    std::function<bool()> fight_on;
    std::vector<std::string> said, swings, menus;
};

// The fight map and the world as the interface sees them.
class Side : public FightSide {
public:
    WorldModel* model() const override { return m; }
    bool far() const override { return is_far; }
    // One index at a time is present: with foe at 1 the monster 0 is gone, and -1 leaves none.
    bool has_mon(int i) const override { return i == foe; }
    // Swings, aiming, standing and leaving share one list, so a test can check their order as well
    // as their number.
    void swing_now(bool big) override { calls.push_back(big ? "swing_now big" : "swing_now"); }
    void say(const std::string& text) override { said.push_back(text); }
    void stand() override { calls.push_back("stand"); }
    std::optional<glm::vec2> mouse_ground() const override { return mouse; }
    // The answer is the same whatever screen point is asked about; an empty optional means no
    // ground there.
    std::optional<glm::vec2> ground_at(glm::vec2) const override { return ground; }
    std::optional<glm::vec2> hero_up(float) const override { return up_at; }
    // The point is not recorded, just the shape and whether it is a line: a shape "x" gives
    // "aim_show x" or "aim_show x line".
    void aim_show(glm::vec2, const std::string& sh, bool line) override {
        calls.push_back("aim_show " + sh + (line ? " line" : ""));
    }
    void aim_hide() override { calls.push_back("aim_hide"); }
    std::string hero_can(const std::string&) const override { return hero_why; }
    void fight_out() override { calls.push_back("fight_out"); }

    // Not owned: the fixture keeps the model and sets this before handing the side over.
    WorldModel* m = nullptr;
    bool is_far = false;
    int foe = 0;
    std::optional<glm::vec2> mouse, ground;
    std::optional<glm::vec2> up_at = glm::vec2(400, 300);
    std::string hero_why = "Сейчас нельзя";
    std::vector<std::string> calls, said;
};

// For "a" this gives slot "a", key "ak", argument "a" and label "Удар a", ready to use. Fields in
// extra are merged last, so {{"ok", 0}} replaces the 1.
inline json btn(const std::string& s, const std::string& op, json extra = json::object()) {
    json b{{"s", s}, {"k", s + "k"}, {"op", op}, {"arg", s}, {"ok", 1}, {"l", "Удар " + s}};
    b.update(extra);
    return b;
}

// The extra fields replace whole top-level values: a "foes" in it takes the place of both foes
// rather than adding to them. With no buttons, btns is still an empty array.
inline json view(const std::vector<json>& list, const std::string& res = "", json extra = json::object()) {
    json btns = json::array();
    for (const json& b : list) btns.push_back(b);
    json v{{"t0", 500}, {"res", res}, {"kind", "field"}, {"scene", "land:les"},
           {"foes", {{{"i", 0}, {"n", "Волк"}}, {{"i", 1}, {"n", "Леший"}}}}, {"btns", btns}};
    v.update(extra);
    return v;
}

// Call begin() first: it sets up the HUD, the model and the side that the other helpers use. Then
// fight_with() starts a session, and a test presses keys, calls settle() and reads ops(), refusals
// or the side's calls.
class FightHudTest : public HudTest {
protected:
    FightHudTest() {
        server_.set_http_handler([this](const olg::test::SeenRequest& r) {
            if (r.target.starts_with("/api/hero/view")) {
                const std::lock_guard lock(mutex_);
                return olg::test::Reply{.status = 200, .body = json{{"ok", true}, {"hero", view_}}.dump()};
            }
            if (!r.target.starts_with("/api/fight")) return olg::test::Reply{.status = 404};
            // With exceptions off, a body that is not JSON becomes a discarded value instead of
            // throwing inside the handler.
            const json body = json::parse(r.body, nullptr, false);
            std::function<json(const json&)> answer;
            std::shared_ptr<olg::test::Gate> gate;
            {
                // The operation is recorded before the gate, so a test can see it while its answer
                // is held. The answer and the gate are copied out and used after the lock is
                // released: waiting at the gate with the mutex held would block ops() and answer()
                // in the test.
                const std::lock_guard lock(mutex_);
                ops_.push_back(body);
                answer = answer_;
                gate = gate_;
            }
            if (gate) gate->pass();
            const json a = answer ? answer(body) : json{{"ok", true}};
            // An answer with an "error" key goes out as status 400; anything else, an ok of false
            // included, is a 200.
            return olg::test::Reply{.status = a.contains("error") ? 400 : 200, .body = a.dump()};
        });
    }

    void begin(const glm::vec2 size = {1280, 720}, const std::vector<std::string>& args = {}) {
        start(size, args);
        fh = hud->fight_ui();
        ASSERT_NE(fh, nullptr);
        // Asked anew at each call, so the model follows the session as fights start and end.
        out.fight_on = [this] { return fight->on(); };
        model = std::make_unique<WorldModel>(out, catalogue(), "h1",
                                             WorldModel::Options{.save_path = dir_.file("at.json")});
        ASSERT_NE(model->enter_scene("land:les", {10, 20}, kPi / 2), 0u);
        // The room names the scene entered above and the hero the model was made for. Its monsters
        // are numbered 0 and 1, like the foes in view().
        model->on_msg({{"t", "room"}, {"scene", "land:les"}, {"me", "h1"}, {"who", json::array()},
                       {"mon", {json::array({0, 10, 22, 0, 0}), json::array({1, 30, 30, 0, 0})}}});
        auto s = std::make_unique<Side>();
        s->m = model.get();
        // The raw pointer is taken before the move; from then on the interface owns the side, and
        // this one is good for as long as it keeps it.
        side = s.get();
        fh->set_side(std::move(s));
        fh->refused.connect(fh, [this](const std::string& slot, const std::string& why) {
            refusals.push_back(slot + ":" + why);
        });
    }
    // Every fight operation gets this answer from now on.
    void answer(std::function<json(const json&)> a) {
        const std::lock_guard lock(mutex_);
        answer_ = std::move(a);
    }
    void answer_view(const json& v) {
        // The view is captured by value, so the caller's may go. The server time is the same in
        // each answer.
        answer([v](const json&) { return json{{"ok", true}, {"now", 1'000'000}, {"view", v}}; });
    }
    // The next answers wait until the gate opens.
    std::shared_ptr<olg::test::Gate> hold() {
        const std::lock_guard lock(mutex_);
        // The gate stays in place for every later operation too, and the caller has to open the
        // one returned. Shared ownership keeps it alive while a request is waiting at it.
        gate_ = std::make_shared<olg::test::Gate>();
        return gate_;
    }
    std::vector<std::string> ops() {
        const std::lock_guard lock(mutex_);
        std::vector<std::string> o;
        for (const json& b : ops_) o.push_back(b.value("op", "") + " " + b.value("arg", json()).dump());
        // The argument is dumped as JSON, so a string keeps its quotes: start "x". A missing one
        // reads null.
        return o;
    }
    // The fight session started ("start" "x") against this answered view.
    void start_fight(const json& v) {
        answer_view(v);
        bool done = false;
        // The lambda captures nothing and takes pointers instead: parameters are copied into the
        // coroutine's frame, while captures would go with the temporary lambda at the first
        // suspension.
        spawn(main, [](Fight* f, bool* d) -> Task<void> {
            Task<bool> t = f->op("start", "x");
            co_await t;
            *d = true;
        }(fight, &done));
        ASSERT_TRUE(until([&] { return done; }));
    }
    void fight_with(const std::vector<json>& btns, const int64_t t0 = 500) {
        start_fight(view(btns, "", {{"t0", t0}}));
        // A failed assertion in start_fight() returns from that function alone, so the session is
        // checked again here.
        ASSERT_TRUE(fight->on());
        const std::lock_guard lock(mutex_);
        // Dropping the start leaves ops() with what the test itself caused. The answer stays set,
        // so later operations get this same view until answer() changes it.
        std::erase_if(ops_, [](const json& b) { return b.value("op", "") == "start"; });
    }
    void forget_ops() {
        const std::lock_guard lock(mutex_);
        ops_.clear();
    }
    // Frames until the fight session has no operation on the way.
    // The frames between are of no game time, so timers after a result keep their count.
    void settle() {
        // Each pass sleeps a real millisecond for the loopback reply, up to 5000 passes. Reaching
        // that limit is not reported here; the test's own checks have to notice it.
        for (int i = 0; i < 5000 && !fight->idle(); ++i) {
            tree.frame(0.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Now game time does move, by 0.05 s, which counts against any timer the result has
        // started.
        run(0.05);
    }
    std::vector<std::string> toasts() const {
        std::vector<std::string> t;
        for (const auto& child : hud->children())
            if (auto* toast = dynamic_cast<ui::Toast*>(child.get()))
                for (PanelContainer* p : toast->toasts())
                    t.push_back(dynamic_cast<Label*>(p->get_node("Row/Text"))->text());
        return t;
    }
    // Goes straight to the fight interface, past the HUD's own key handling, and returns what it
    // answers. The name hides the key() the other HUD tests type with.
    bool key(const char* name) { return fh->key(key_event_from_name(name).scancode); }

    ModelOut out;
    std::unique_ptr<WorldModel> model;
    FightHud* fh = nullptr;
    Side* side = nullptr;
    std::vector<std::string> refusals;
    // The handler reads or fills this and the two fields below while a test runs, so they are
    // touched under mutex_.
    std::function<json(const json&)> answer_;
    std::shared_ptr<olg::test::Gate> gate_;
    std::vector<json> ops_;
};

}  // namespace olg::game::test
