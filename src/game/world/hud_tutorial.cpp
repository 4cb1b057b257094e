// The HUD's tutorial driver: the card of the current step, the effects of a step change, the
// card's button, the walk toward the goal across one scene change, and skipping.
#include <fmt/format.h>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/io/json_read.h"
#include "game/fight.h"
#include "game/hero.h"
#include "game/main.h"
#include "game/world/ftue_card.h"
#include "game/world/hud.h"
#include "game/world/minimap.h"
#include "game/world/win_manager.h"
#include "game/world/world.h"

namespace olg::game {

using nlohmann::json;

namespace {

constexpr double WALK_ON_SEC = 0.5;

// The pointer is borrowed and may be null. Code that suspends wraps it in Weak, because the hero
// may be gone by the time it resumes.
Hero* hero_of(const Node* n) {
    const Main* main = Main::of(n);
    return main ? main->hero.get() : nullptr;
}

bool fighting(const Node* n) {
    const Main* main = Main::of(n);
    const Fight* f = main ? main->fight.get() : nullptr;
    return f && f->on();
}

// Returns a reference either into the hero's own data or to a static null value, so it is valid
// without a hero too. Callers that need it for longer take a copy.
const json& ftue_of(const Node* n) {
    static const json none;
    const Hero* h = hero_of(n);
    if (!h) return none;
    const json& raw = h->v.raw();
    const auto it = raw.find("ftue");
    return it == raw.end() ? none : *it;
}

// Sends "ftueGo" ["live"] unless the hero session would refuse it at once; only a request that
// went out counts as sent.
Task<void> send_live(Weak<Hud> hud, Weak<Hero> hero, FtueDriver* driver) {
    // driver is a plain pointer into the Hud, so the Hud check also guards it. It must not be
    // touched after the co_await below, when the Hud may be gone.
    Hero* h = hero.get();
    if (!h || h->busy || !hud.get()) co_return;
    driver->live_sent();
    Task<bool> sending = h->act(json::array({"ftueGo", json::array({"live"})}));
    co_await sending;
}

// The action is taken by value because the coroutine can outlive the signal argument it came from.
Task<void> run_act(Weak<Hero> hero, json a) {
    Hero* h = hero.get();
    if (!h) co_return;
    Task<bool> acting = h->act(std::move(a));
    co_await acting;
}

}  // namespace

void Hud::build_ftue() {
    ft_ = make_child<FtueCard>();
    ft_->act.connect(this, [this](const json& a) { ft_act(a); });
    ft_->skip.connect(this, [this] { ft_skip(); });
}

void Hud::ft_hero(const json& f) {
    // The driver compares the new state with what it knows, also given the kind of window now
    // open, and answers with flags; this method carries them out.
    const FtueDriver::Change c = ftue_.view(f, wins_->win_kind());
    ft_draw();
    if (c.changed) {
        logf("G5v step {} -> {}", c.from, c.to);
        // Closing comes before opening, so a change that asks for both does not close the journal
        // it has just opened.
        if (c.close_all) close_win();
        if (c.open_journal) open_section("journal");
        if (c.welcome) toast("Обучение завершено — добро пожаловать в Ольгриму!");
    }
    // Stands outside the changed block: the driver can ask for this request even when the step is
    // the same.
    if (c.send_live) spawn(this, send_live(Weak<Hud>(this), Weak<Hero>(hero_of(this)), &ftue_));
}

void Hud::ft_draw() {
    World* w = world_.get();
    if (!ft_ || !w) return;
    ft_->show_step(ftue_of(this), w->scene_id(), w->sc().contains("land"));
    // The card counts as on only when it has something to show and no fight is running; the flag
    // is set before layout() runs.
    ft_on_ = ft_->shown_face().shown && !fighting(this);
    layout();
}

// An action is an array headed by a name. "@walk" and "@ui" are handled here, any other name is
// passed whole to the hero session, and an array without a leading string is dropped.
void Hud::ft_act(const json& a) {
    if (!a.is_array() || a.empty() || !a[0].is_string()) return;
    const std::string name = a[0].get<std::string>();
    if (name == "@walk") {
        // The start time is recorded only when a walk really began; ft_next_later later hands the
        // driver a newer time to decide whether to go on.
        if (ft_walk())
            ftue_.walk_began(clock().ticks_ms());
        else
            toast("Цель — на мини-карте");
        return;
    }
    if (name == "@ui") {
        const json args = a.size() > 1 ? a[1] : json();
        const std::string k = args.is_array() && !args.empty() && args[0].is_string() ? args[0].get<std::string>() : "";
        // The same key can lead to a screen, a section or nothing, depending also on the window
        // now open.
        switch (FtueDriver::ui_target(k, wins_->win_kind())) {
            case FtueDriver::Ui::screen: open(k); break;
            case FtueDriver::Ui::section: open_section(k); break;
            case FtueDriver::Ui::none: break;
        }
        return;
    }
    spawn(this, run_act(Weak<Hero>(hero_of(this)), a));
}

bool Hud::ft_walk() {
    World* w = world_.get();
    const Minimap* m = mini_.get();
    const Hero* h = hero_of(this);
    if (!w || !m || !h) return false;
    const json& raw = h->v.raw();
    // A missing or malformed goal becomes an empty object, so goal_pt is handed an object in
    // either case.
    const json goal = raw.contains("goal") && raw["goal"].is_object() ? raw["goal"] : json::object();
    const std::optional<glm::vec2> p = m->goal_pt(goal);
    if (!p) return false;
    // Windows close only once a target point is known; a failed attempt leaves the player's window
    // as it was.
    close_win();
    w->walk_to(*p);
    return true;
}

// 0.5 s after a scene change: a tutorial walk begun in the last scene goes on in this one.
Task<void> Hud::ft_next_later() {
    co_await wait(WALK_ON_SEC);
    if (!ftue_.walk_on(clock().ticks_ms(), fighting(this))) co_return;
    // Unlike ft_act, this does not call walk_began, so the driver is not told of a new walk.
    if (ft_walk()) {
        const World* w = world_.get();
        logf("G5v walk on {}", escape_log(w ? w->scene_id() : std::string()));
    }
}

void Hud::ft_skip() {
    const json f = ftue_of(this);
    if (!f.is_object() || !f.contains("skip") || !f["skip"].is_array()) return;
    // The lambda captures nothing: its closure dies at the end of this statement, while parameters
    // are copied into the coroutine's frame and last through the dialog and the request.
    spawn(this, [](Weak<Hud> self, Weak<Hero> hero, json skip, std::string text) -> Task<void> {
        Hud* h = self.get();
        if (!h) co_return;
        Task<bool> asking = h->ask("Пропустить обучение?", std::move(text), "Пропустить");
        if (!co_await asking) co_return;
        // The hero is looked up again after the dialog, since it may have gone while the player
        // was deciding.
        Hero* he = hero.get();
        if (!he) co_return;
        Task<bool> skipping = he->act(std::move(skip));
        // A refused request ends without the message, so the player is told of a skip only after
        // act() reports success.
        if (!co_await skipping) co_return;
        if (Hud* still = self.get()) still->toast("Обучение пропущено. Стартовые награды сохранены.");
    }(Weak<Hud>(this), Weak<Hero>(hero_of(this)), f["skip"], str(f, "ask")));
}

}  // namespace olg::game
