/*
 * Turns a press on a technique's slot into local feedback and an operation for the fight session,
 * and turns the session's views back into slot states, a cast display and result messages. A press
 * comes from an orb, a key or press_op(), and run_press() carries it: in a running fight it
 * checks, shows and sends, otherwise free_press() starts an engagement or plays a local swing.
 * Slot state lives in three places that look() merges: the button record, the waiting presses in
 * opt_ and the idle cool-downs in idle_. on_view() must run for new views, because it tracks the
 * fight's start in live_ and replaces the cast display cv_. process() does the per-frame work and
 * also catches a start or end that no signal brought.
 */
#include "game/ui/fight_hud.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "engine/app/key_names.h"
#include "engine/core/clock.h"
#include "engine/core/input_event.h"
#include "engine/core/log.h"
#include "engine/io/json_read.h"
#include "engine/ui/input_router.h"
#include "engine/ui/ui_root.h"
#include "game/fight.h"
#include "game/hero.h"
#include "game/main.h"
#include "game/prefs.h"
#include "game/ui/fight_side.h"
#include "game/view_read.h"
#include "game/world/hud.h"
#include "game/world/world_model.h"
#include "ui/parts/skill_bar.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/box_container.h"
#include "ui/t.h"

namespace olg::game {
namespace {

using nlohmann::json;
using Kind = WorldModel::Target::Kind;

// The empty list and record are statics because btns() and btn() return references, which must
// outlive the call even when nothing was found.
const json& empty_list() {
    static const json list = json::array();
    return list;
}

const json& empty_record() {
    static const json record = json::object();
    return record;
}

// A value compared as text: a string as it is, nothing as "", anything else as JSON.
std::string as_text(const json& v) {
    // Text makes the number 3 and the string "3" equal, so press_op() matches an argument
    // whichever form it comes in.
    if (v.is_string()) return v.get<std::string>();
    if (v.is_null()) return "";
    return v.dump();
}

json arg_of(const json& b) { return b.contains("arg") ? b["arg"] : json(nullptr); }

bool is_strike(const std::string& op) { return op == "hit" || op == "pr" || op == "ult"; }

// The techniques whose press shows a cool-down at once and must be taken by the server.
bool is_timed(const std::string& op) { return op == "pr" || op == "ult" || op == "dash" || op == "pot"; }

// [ready at, length] of a record; [0, 1] when it has none.
std::array<int64_t, 2> cd_of(const json& b) {
    // The default length of 1 also means "no cool-down": run_press() records an optimistic one
    // only for lengths above 1.
    const json& cd = arr(b, "cd");
    if (cd.size() < 2) return {0, 1};
    return {as_num(cd[0], int64_t{0}), as_num(cd[1], int64_t{1})};
}

// The presence of "crown" is enough here; its value is not read.
bool big_swing(const std::string& op, const json& b) { return op == "ult" || b.contains("crown"); }

std::string target_text(const WorldModel::Target& t) {
    if (t.k == Kind::mon) return fmt::format("mon {}", t.i);
    if (t.k == Kind::hero) return "hero " + escape_log(t.id);
    return "none";
}

}  // namespace

FightHud::FightHud(std::unique_ptr<FightSide> side) : Control("FightHud"), side_(std::move(side)) {
    // The control covers its whole parent once ready() has run, so it must let the pointer through
    // to what lies under it.
    set_mouse_filter(MouseFilter::ignore);
}

FightHud::~FightHud() = default;

void FightHud::set_side(std::unique_ptr<FightSide> side) { side_ = std::move(side); }

// Looked up anew on each call and null without a Main or a session, so callers test the result and
// fetch it again after a wait.
Fight* FightHud::fight() const {
    const Main* main = Main::of(this);
    return main ? main->fight.get() : nullptr;
}

Hero* FightHud::hero() const {
    const Main* main = Main::of(this);
    return main ? main->hero.get() : nullptr;
}

Hud* FightHud::hud() const { return dynamic_cast<Hud*>(parent()); }

int64_t FightHud::now() const {
    const Fight* f = fight();
    return f ? f->now() : 0;
}

void FightHud::ready() {
    set_anchors_and_offsets_preset(LayoutPreset::full_rect);
    left_ = Prefs::get_v("hand", "r") == "l";
    // The nodes must exist before the signals are connected and before the first on_view(), which
    // uses the "Next" pill, the card and the orbs without a null test.
    build();
    if (Fight* f = fight()) {
        f->changed.connect(this, [this](const FightView& v) { on_view(v); });
        f->done.connect(this, [this](const FightView& v) { on_done(v); });
    }
    if (Hero* h = hero()) h->changed.connect(this, [this](const HeroView&) { sync(); });
    // Under a HUD its own layout lays this one out too, after the chat and minimap it reads.
    if (UiRoot* root = ui_root(); root && !hud()) root->viewport_changed.connect(this, [this] { layout(); });
    layout();
    // Draws the state the session already has; a fight that is running by now may have sent its
    // `changed` before the connection was made.
    if (const Fight* f = fight()) on_view(f->v);
}

// ---- the button list ----

const json& FightHud::btns() const {
    if (const Fight* f = fight(); f && f->on()) {
        const json& b = f->v.buttons();
        return b.is_array() ? b : empty_list();
    }
    const Hero* h = hero();
    if (!h) return empty_list();
    const json& ring = obj(h->v.raw(), "ring");
    return arr(ring, "b");
}

// The result refers into the current list, so code that needs the record across a wait or a new
// view takes a copy, as run_press() and look() do.
const json& FightHud::btn(const std::string& slot) const {
    for (const json& b : btns())
        if (b.is_object() && str(b, "s") == slot) return b;
    return empty_record();
}

FightHud::SlotLook FightHud::look(const std::string& slot) const {
    SlotLook l;
    l.b = btn(slot);
    l.cd = cd_of(l.b);
    l.ready = num(l.b, "ok", 0) == 1;
    // A waiting press outranks the record and the idle cool-down, since the record still describes
    // the slot before the press.
    if (const auto it = opt_.find(slot); it != opt_.end()) {
        l.cd = it->second;
        l.ready = false;
        l.waiting = true;
        return l;
    }
    const Fight* f = fight();
    if (f && f->on()) return l;
    // An idle cool-down counts only outside a fight and until its end. Ready at 1400, it shows at
    // 1399 and no longer at 1400.
    if (const auto it = idle_.find(slot); it != idle_.end() && it->second[0] > now()) {
        l.cd = it->second;
        l.idle = true;
    }
    return l;
}

// ---- presses ----

void FightHud::press(const std::string& slot, const std::optional<glm::vec2> aim) {
    // A slot without a record is dropped silently: no refusal, no signal.
    if (btn(slot).empty()) return;
    spawn(this, run_press(slot, aim));
}

void FightHud::press_op(const json& then) {
    if (!then.is_array() || then.empty()) return;
    const std::string op = as_text(then[0]);
    const std::string arg = then.size() > 1 ? as_text(then[1]) : "";
    // With [op] alone the argument compares as "", which equals a record whose "arg" is missing or
    // null. Only the first match is pressed.
    for (const json& b : btns()) {
        if (!b.is_object() || as_text(b.value("op", json())) != op || as_text(arg_of(b)) != arg) continue;
        press(str(b, "s"));
        return;
    }
}

Task<void> FightHud::run_press(std::string slot, std::optional<glm::vec2> aim) {
    // The record is copied and the parameters are taken by value, because the coroutine outlives
    // the caller's arguments and the view can change while it waits.
    const json b = btn(slot);
    if (b.empty()) co_return;
    const std::string op = str(b, "op");
    Fight* f = fight();
    WorldModel* model = side_ ? side_->model() : nullptr;
    if (!f || !f->on()) {
        free_press(slot, b);
        co_return;
    }
    // A second press while the first waits would be sent with the old readiness and refused.
    if (opt_.count(slot)) {
        refuse(slot, "");
        co_return;
    }
    const json then = json::array({op, arg_of(b)});
    // A strike needs its target first. A monster for which has_mon() is false, or a target too far
    // away, passes the [op, arg] pair to the world model and ends this press before anything is
    // shown or sent.
    if (is_strike(op) && model) {
        const WorldModel::Target& t = model->target;
        if (t.k == Kind::mon && !side_->has_mon(t.i)) {
            model->attack_mon(t.i, then);
            co_return;
        }
        if (side_->far()) {
            model->approach(then);
            co_return;
        }
        side_->stand();
    }
    const int64_t t0 = f->now();
    if (num(b, "ok", 0) != 1) {
        std::string why = str(b, "why");
        // An empty reason during a cool-down stays empty, as the orb already shows the time. Ready
        // at 5000 and pressed at 4000, the refusal has no text; pressed at 5000, it says "Не
        // сейчас".
        if (why.empty() && cd_of(b)[0] <= t0) why = "Не сейчас";
        refuse(slot, why);
        co_return;
    }
    if (tip_) tip_->hide();
    // A technique with a cast time shows its cast bar at once. "own" marks the display as this
    // press's guess, so a view without a cast does not wipe it before the answer, and "x" and "mv"
    // let cast_draw() notice that the hero moved away.
    if (const int64_t ct = num(b, "ct", int64_t{0}); ct > 0) {
        const glm::vec2 at = model ? model->pos : glm::vec2(0.0f);
        cv_ = {{"n", str(b, "l")}, {"from", t0},    {"at", t0 + ct},
               {"x", {at.x, at.y}}, {"mv", num(b, "mv", 0.0)}, {"own", 1}};
    } else if (is_strike(op)) {
        side_->swing_now(big_swing(op, b));
    }
    json arg = arg_of(b);
    if (op == "dash") {
        if (model && model->carrying) {
            refuse(slot, "Со знаменем Рывка нет");
            co_return;
        }
        if (model) {
            const float len = num(b, "len", 0.0f);
            // The angle is rounded to thousandths once, and the same value drives the local dash
            // and the sent argument, so 1.23456 is 1.235 in both.
            const double a = std::round(double(model->dash_dir(len)) * 1000.0) / 1000.0;
            model->dash_go(float(a), len);
            arg = a;
        }
    }
    // The optimistic cool-down starts before the send. Pressed at 10000 with a length of 8000 it
    // is {18000, 8000}, and its entry also blocks a second press of the slot.
    if (const int64_t len = cd_of(b)[1]; is_timed(op) && len > 1) opt_[slot] = {t0 + len, len};
    put_orbs();
    pressed.emit(slot);
    // The aim point is sent only for a record with "am" set to 1, whatever the caller passed.
    const std::optional<glm::vec2> at = num(b, "am", 0) == 1 ? aim : std::nullopt;

    Task<bool> sent = f->op(op, arg, at);
    const bool ok = co_await sent;

    // The guesses end with the answer, good or bad: the orb goes back to its record, and without
    // "own" the cast display follows the views again.
    opt_.erase(slot);
    put_orbs();
    cv_.erase("own");
    // The session is fetched again since it may have ended or gone during the wait.
    const Fight* after = fight();
    if (!after || after->v.cast().is_null()) cv_ = json::object();
    if (!after || !after->on()) co_return;
    const json& nb = btn(slot);
    // For a timed technique a good answer is not enough. The new record must also show a running
    // cool-down, "q" or "on"; otherwise the press counts as refused and a dash is taken back.
    const bool taken = !nb.empty() && (cd_of(nb)[0] > after->now() || num(nb, "q", 0) == 1 || num(nb, "on", 0) == 1);
    if (ok && (!is_timed(op) || taken)) co_return;
    if (op == "dash")
        if (WorldModel* m = side_ ? side_->model() : nullptr) m->dash_back();
    refuse(slot, "");
}

// The press outside a fight. Strikes and the dash work here, other techniques are refused with
// their own reason or with "<name> — в бою". A strike at a valid target tries to start an
// engagement; the rest is a local motion with an idle cool-down, and no operation is sent from
// here.
void FightHud::free_press(const std::string& slot, const json& b) {
    const std::string op = str(b, "op");
    if (!is_strike(op) && op != "dash") {
        const std::string why = str(b, "why");
        refuse(slot, why.empty() ? fmt::format("{} — в бою", str(b, "l")) : why);
        return;
    }
    WorldModel* model = side_ ? side_->model() : nullptr;
    if (!model) return;
    // An empty string means permission, as it does for attack_go(), hero_can() and ride_set().
    if (const std::string why = model->free_can(); !why.empty()) {
        refuse(slot, why);
        return;
    }
    if (op != "dash") {
        // Beside the town's dummy a strike without a target means the dummy.
        if (model->target.k == Kind::none && (model->fight_here() || model->has_dummy())) {
            const Hero* h = hero();
            const json& ring = h ? obj(h->v.raw(), "ring") : empty_record();
            model->target_near(num(ring, "pull", 10.0f));
        }
        // Copied, because attack_go() may change the model's target and the log line after it
        // still needs the old one.
        const WorldModel::Target t = model->target;
        if (t.k == Kind::mon || (t.k == Kind::hero && side_->hero_can(t.id).empty())) {
            const std::string why = model->attack_go(json::array({op, arg_of(b)}));
            logf("G3 attack go {} {} t={}", target_text(t), escape_log(why), clock().ticks_ms());
            // An engagement that began is a press that went through, not a refusal.
            if (why.empty())
                pressed.emit(slot);
            else
                refuse(slot, why);
            return;
        }
    }
    const int64_t t = now();
    if (const auto it = idle_.find(slot); it != idle_.end() && it->second[0] > t) {
        refuse(slot, "");
        return;
    }
    // A record without "cd" has length 1 and is raised to IDLE_CD_MIN, so at 1000 it stores {1400,
    // 400}.
    const int64_t len = std::max(IDLE_CD_MIN, cd_of(b)[1]);
    if (op == "dash")
        model->dash_free(num(b, "len", 0.0f));
    else
        model->swing_free(big_swing(op, b));
    idle_[slot] = {t + len, len};
    put_orbs();
    pressed.emit(slot);
    logf("IDLE {} {}", escape_log(op), escape_log(slot));
}

// The signal goes out even without a text, so the button shakes for a silent refusal too.
void FightHud::refuse(const std::string& slot, const std::string& why) {
    refused.emit(slot, why);
    if (!why.empty() && side_) side_->say(why);
}

// ---- targets, auto-fight, mount ----

void FightHud::next_target() {
    Fight* f = fight();
    if (f && f->on()) {
        const std::vector<FightFoe> foes = f->v.foes();
        // Asks for the second foe of the view's list, as "@7" when its index is 7. The lambda
        // takes its values as parameters because a coroutine copies those into its frame, while
        // captures would die with the lambda object.
        if (foes.size() > 1) spawn(this, [](Fight* fi, std::string arg) -> Task<void> {
            Task<bool> sent = fi->op("tgt", std::move(arg));
            co_await sent;
        }(f, fmt::format("@{}", foes[1].i)));
        return;
    }
    if (WorldModel* model = side_ ? side_->model() : nullptr) model->target_next();
}

bool FightHud::auto_on() { return as_num(Prefs::get_v("auto", 0), 0) == 1; }

void FightHud::set_auto(const bool on) {
    // The preference is stored before the fight is looked at, so a change made outside a fight
    // still reaches the next one through on_view().
    Prefs::put("auto", on ? 1 : 0);
    logf("G3 fight auto pref {}", on ? "true" : "false");
    Fight* f = fight();
    if (!f || !f->on() || f->v.auto_state() == (on ? 1 : 0)) return;
    spawn(this, [](Fight* fi, int arg) -> Task<void> {
        Task<bool> sent = fi->op("auto", arg);
        co_await sent;
    }(f, on ? 2 : 0));
}

void FightHud::mount_tap() {
    WorldModel* model = side_ ? side_->model() : nullptr;
    if (!model) return;
    // "mount" is not a technique slot; the handler of `refused` in build() knows this name and
    // shakes the mount button.
    if (const std::string why = model->ride_set(!model->riding); !why.empty()) refuse("mount", why);
}

// ---- keys ----

void FightHud::unhandled_input(InputEvent& e) {
    // Repeats of a held key are dropped, so one key press makes one action.
    if (e.kind != InputEvent::Kind::key || !e.pressed || e.echo) return;
    if (key(e.scancode)) e.handled = true;
}

bool FightHud::key(const int scancode) {
    // Typed text comes apart from its key: a field with the focus keeps the key from the fight.
    if (const UiRoot* root = ui_root(); root && root->router().focused()) return false;
    WorldModel* model = side_ ? side_->model() : nullptr;
    if (!model || scancode == 0) return false;
    const Fight* f = fight();
    const bool fight_on = f && f->on();
    // Behind a door the fight keys work only while a fight runs.
    if (!model->in_door.empty() && !fight_on) return false;
    if (const Hud* h = hud(); h && h->covered()) return false;

    std::string action;
    for (const char* a : KEYS)
        if (Prefs::key_of(a) == scancode) action = a;
    if (action.empty()) {
        static const int escape = key_event_from_name("Escape").scancode;
        // Escape is taken only when it has a target to clear outside a fight; otherwise it stays
        // unhandled for other controls.
        if (scancode != escape || fight_on || model->target.k == Kind::none) return false;
        model->target_clear();
        return true;
    }
    if (action == "tab") {
        next_target();
    } else if (action == "auto") {
        set_auto(!auto_on());
    } else if (action == "mount") {
        mount_tap();
    } else {
        const Hud* h = hud();
        const std::string sh = str(btn(action), "sh");
        // With a mouse there is no drag to aim by, so area and line techniques take the ground
        // point under the cursor.
        const bool aimed = h && !h->phone() && (sh == "area" || sh == "line");
        press(action, aimed ? side_->mouse_ground() : std::nullopt);
    }
    return true;
}

// ---- views and results ----

void FightHud::on_view(const FightView& v) {
    const bool running = v.running();
    // Compares with the state of the last view, so the start is seen once per fight however many
    // views follow.
    const bool began = running && !live_;
    live_ = running;
    if (began) {
        first_live_ = true;
        ask_report();
    }
    // The pills themselves show on phones only (the per-frame pass); "Next" needs a fight.
    const bool ph = !pc_.value_or(true);
    // The stored auto preference is sent with the first running view only, and not at all in a
    // "train" fight or when the state already agrees.
    if (running && first_live_) {
        first_live_ = false;
        const int want = auto_on() ? 1 : 0;
        if (v.auto_state() != want && v.kind() != "train")
            if (Fight* f = fight()) spawn(this, [](Fight* fi, int arg) -> Task<void> {
                Task<bool> sent = fi->op("auto", arg);
                co_await sent;
            }(f, want));
    }
    // Clearing the preference also keeps the message from repeating, since auto_on() is false at
    // the next view.
    if (v.ai_off() && auto_on()) {
        Prefs::put("auto", 0);
        if (side_) side_->say("Автобой выключен — 2 мин без касаний");
    }
    if (const json& c = v.cast(); c.is_object()) {
        // The start point of the cast is kept from view to view, so movement is measured from
        // where it began. Only a cast first seen here takes the hero's present position.
        json x = cv_.contains("x") ? cv_["x"] : json::array();
        if (!x.is_array() || x.size() != 2) {
            const WorldModel* model = side_ ? side_->model() : nullptr;
            const glm::vec2 p = model ? model->pos : glm::vec2(0.0f);
            x = {p.x, p.y};
        }
        cv_ = {{"n", str(c, "n")}, {"from", num(c, "from", int64_t{0})}, {"at", num(c, "at", int64_t{0})},
               {"x", x}, {"mv", num(c, "mv", 0.0)}};
    } else if (num(cv_, "own", 0) != 1) {
        cv_ = json::object();
    }
    next_->set_visible(running && ph && v.foe_count() > 1);
    sync();
    card_draw();
    // Showing or hiding "Next" changes the height of the pill column, so the places are computed
    // once more a frame later.
    if (running) spawn(this, [](FightHud* self) -> Task<void> {
        co_await next_frame();
        self->place();
    }(this));
}

void FightHud::on_done(const FightView& v) {
    const std::string res = v.res();
    done_t0_ = v.t0();
    const std::optional<FightOutcome> out = v.out();
    logf("G3 result {} t={}", escape_log(res), clock().ticks_ms());
    const std::optional<FightSummary> sum = out ? out->sum : std::nullopt;
    // In a scene, a fight that is neither a duel nor lost gets no toast; its summary is kept for
    // sum_tick() to say at its time.
    if (!v.scene().empty() && v.kind() != "duel" && res != "lose") {
        if (sum) sum_ = sum;
        return;
    }
    Hud* h = hud();
    const char* head = res == "win" ? "Победа" : res == "lose" ? "Поражение" : "Бой окончен";
    std::vector<std::string> rewards;
    if (out && out->exp > 0) rewards.push_back(fmt::format("опыт +{}", out->exp));
    if (out && out->gold > 0) rewards.push_back(fmt::format("золото +{}", out->gold));
    std::string text = head;
    if (!rewards.empty()) text += ": " + fmt::format("{}", fmt::join(rewards, ", "));
    if (h) {
        h->toast(text, res == "lose");
        if (out && !out->lines.empty()) h->toast(out->lines.back());
    }
    // Drops an older summary still waiting, so it is not said after this newer result.
    sum_.reset();
    if (sum) sum_say(*sum);
    if (res == "lose") spawn(this, out_later(done_t0_));
}

Task<void> FightHud::out_later(const int64_t t0) {
    co_await wait(REWARD_SEC);
    const WorldModel* model = side_ ? side_->model() : nullptr;
    // Another fight may have ended during the wait. The start time tells them apart, so this task
    // does not close a result that is not its own.
    if (!model || !model->fight_end || done_t0_ != t0) co_return;
    side_->fight_out();
}

void FightHud::sum_say(const FightSummary& s) {
    // Damage dealt and taken are always listed, healing only above 0 and kills only above 1, as in
    // "урон 120, получено 30, повержено 3".
    std::vector<std::string> parts{fmt::format("урон {}", s.dealt), fmt::format("получено {}", s.taken)};
    if (s.healed > 0) parts.push_back(fmt::format("лечение {}", s.healed));
    if (s.kills > 1) parts.push_back(fmt::format("повержено {}", s.kills));
    if (Hud* h = hud()) h->chat_add("Итог боя", fmt::format("«{}» — {}", s.title, fmt::join(parts, ", ")), false);
    logf("G3 sum {} dd={} dt={} k={}", escape_log(s.title), s.dealt, s.taken, s.kills);
}

void FightHud::sum_tick() {
    if (!sum_) return;
    const Fight* f = fight();
    if (!f || f->on() || f->now() < sum_->say_at) return;
    // The summary is taken out before it is said, so the next frame finds none and it is said
    // once.
    const FightSummary s = *std::exchange(sum_, std::nullopt);
    sum_say(s);
    if (Hero* h = hero()) spawn(this, [](Hero* he) -> Task<void> {
        Task<bool> read = he->refresh();
        co_await read;
    }(h));
}

void FightHud::process(double) {
    sum_tick();
    cast_draw();
    const Fight* f = fight();
    if (f && f->on() != live_) on_view(f->v);
    aim_hover();
    show_parts();
    const bool fight_on = f && f->on();
    const WorldModel* model = side_ ? side_->model() : nullptr;
    if (!fight_on) {
        // The target counter is compared so that the card is redrawn only when the target has
        // changed, not every frame.
        if (model && model->target_n != target_n_) {
            target_n_ = model->target_n;
            card_draw();
        }
        far_->hide();
        return;
    }
    far_->set_visible(side_ && side_->far());
}

// ---- the fight log ----

std::string FightHud::log_text(const FightLogEntry& e) { return fmt::format("{} с · {}", e.sec, e.text); }

Color FightHud::log_color(const FightLogEntry& e) {
    if (e.cls == "bad") return Color::hex("#a8321c");
    if (e.cls == "good" || e.cls == "heal") return Color::hex("#3f7d1f");
    if (e.cls == "warn") return Color::hex("#b4561a");
    if (e.cls == "me" || e.cls == "crit") return ui::T::GOLD;
    return ui::T::MU;
}

}  // namespace olg::game
