/*
 * Keeps the client's picture of a fight in step with the server. Accepted operations, polls and
 * pushes all end in the same place, where the new view replaces the old one, listeners are told
 * and a finished fight may be closed. Only one operation is in flight at a time; the others hold
 * tickets and check once per frame whether their turn has come. A numbered message from the link
 * lands in a reply slot, which the waiting operation picks up when it next resumes.
 */
#include "game/fight.h"

#include <cmath>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/io/json_read.h"
#include "game/net/api.h"
#include "game/net/world_net.h"
#include "game/owned_call.h"
#include "game/view_read.h"

namespace olg::game {
namespace {

// The fight clock and the poll gaps run on the monotonic clock: a change of the wall clock
// neither freezes cool-downs nor stops polling. Only the seed of the offset reads the wall.
int64_t mono() { return clock().ticks_ms(); }

double round_to(const double value, const double step) { return std::round(value / step) * step; }

}  // namespace

std::string Fight::error_text(const std::string_view code) {
    for (const CodeText& e : ERR)
        if (code == e.code) return e.text;
    return ERR_OTHER;
}

bool Fight::toasts_are_errors(const std::string_view op) {
    static constexpr std::string_view player_ops[] = {"pr", "ult", "dash", "pot", "hit", "tgt", "on", "auto", "leave"};
    for (const std::string_view o : player_ops)
        if (op == o) return true;
    return false;
}

Fight::Fight(Api* api, std::string id, WorldNet* net)
    : Node("Fight"), char_id(std::move(id)), off(clock().unix_ms() - clock().ticks_ms()), api_(api), net_(net) {}

void Fight::ready() {
    if (WorldNet* net = net_.get()) net->message.connect(this, [this](const nlohmann::json& m) { on_message(m); });
}

int64_t Fight::now() const { return mono() + off; }

Task<bool> Fight::op(std::string o, nlohmann::json arg, std::optional<glm::vec2> aim) {
    nlohmann::json at;
    if (aim) at = nlohmann::json::array({round_to(aim->x, 0.01), round_to(aim->y, 0.01)});
    return owned_call<bool>(this, run_op(std::move(o), std::move(arg), std::move(at)), false);
}

Task<bool> Fight::start(std::string arg) { return owned_call<bool>(this, run_start(std::move(arg)), false); }

Task<bool> Fight::go_mon(const int i) { return owned_call<bool>(this, run_go_mon(i), false); }

Task<bool> Fight::run_start(std::string arg) {
    if (on()) co_return false;
    Task<bool> sent = run_op("start", std::move(arg), nullptr);
    co_await sent;
    co_return on();
}

Task<bool> Fight::run_go_mon(const int i) {
    Task<bool> sent = run_op("on", "@" + std::to_string(i), nullptr);
    co_await sent;
    co_return on();
}

Task<void> Fight::run_alone(std::string o) {
    Task<bool> sent = run_op(std::move(o), nullptr, nullptr);
    co_await sent;
}

Task<bool> Fight::run_op(std::string o, nlohmann::json arg, nlohmann::json aim) {
    if (busy || queued()) {
        if (o == "tick") co_return false;
        // Tickets keep arrival order: with serving_ at 0, two waiters draw 0 and 1, and the second
        // goes on only after the first has raised serving_ to 1 and finished. A newcomer in the
        // frame gap between them sees queued() and draws 2.
        const uint64_t ticket = next_ticket_++;
        while (busy || ticket != serving_) co_await next_frame();
        // Nothing suspends between here and busy = true, so no other operation can slip in. The
        // turn is passed on even when this one gives up below because the fight ended during the
        // wait.
        ++serving_;
        if (o != "start" && o != "close" && o != "on" && !on()) co_return false;
    }

    busy = true;
    const int64_t t0 = mono();
    nlohmann::json answer;
    bool answered = false;
    int64_t sent_n = 0;
    if (WorldNet* net = net_.get(); net && net->on()) {
        const int64_t n = ++seq_;
        if (net->send({{"t", "fo"}, {"n", n}, {"op", o}, {"arg", arg}, {"aim", aim}})) {
            sent_n = n;
            waiting_n_ = n;
            for (;;) {
                co_await next_frame();
                // The reply is looked at before the link and the time limit, so one that arrived
                // just before the link dropped still counts.
                if (reply_) {
                    answer = std::move(*reply_);
                    answered = true;
                    break;
                }
                const WorldNet* link = net_.get();
                if (!link || !link->on() || mono() - t0 > WS_WAIT) break;
            }
            waiting_n_ = 0;
            reply_.reset();
        }
    }
    if (!answered) {
        nlohmann::json body{{"charId", char_id}, {"op", o}, {"arg", arg}, {"view", 1}, {"aim", aim}};
        // The same number lets the server drop an operation it already took over the link.
        if (sent_n > 0) body["n"] = sent_n;
        ApiResult r{false, 0, {{"error", "net"}}};
        if (Api* api = api_.get()) {
            Task<ApiResult> call = api->call_api("POST", "/fight", std::move(body));
            r = co_await call;
        }
        if (r.ok) {
            answer = std::move(r.data);
            answer["ok"] = true;
        } else {
            const std::string code = str(r.data, "error");
            answer = {{"ok", false}, {"error", code.empty() ? "net" : code}};
        }
    }

    const int64_t t1 = mono();
    // Cleared before the view is taken, so a closing operation spawned from take() need not queue
    // behind this one.
    busy = false;
    last_answer_ = t1;
    if (!answer.is_object() || !flag(answer, "ok")) {
        if (o != "tick") {
            const std::string code = answer.is_object() ? str(answer, "error") : "";
            said.emit(error_text(code.empty() ? "net" : code), true);
        }
        // Lies in the future, so after a refusal, a refused tick included, the next poll comes
        // 2200 ms later at the earliest.
        last_answer_ = t1 + REFUSAL_HOLD;
        co_return false;
    }
    if (answer.contains("now") && answer["now"].is_number()) {
        // The server's clock is matched to the middle of the round trip: sent at 1000, answered at
        // 1200, a server time of 51100 gives 51100 - 1100 = 50000.
        const auto server_now = num(answer, "now", int64_t{0});
        off = static_cast<int64_t>(std::trunc(static_cast<double>(server_now) - (static_cast<double>(t0) + t1) / 2.0));
    }
    take(answer, o);
    co_return true;
}

void Fight::on_message(const nlohmann::json& m) {
    if (str(m, "t") != "fv") return;
    const int64_t n = num(m, "n", int64_t{0});
    if (n > 0) {
        // A reply for an operation that gave up already is never used.
        if (n == waiting_n_) reply_ = m;
        return;
    }
    if (busy) return;
    // With no fight on, only a duel without a result is taken from a push; other views are
    // ignored.
    if (!on()) {
        const nlohmann::json& view = obj(m, "view");
        if (str(view, "kind") != "duel" || !str(view, "res").empty()) return;
    }
    const int64_t t = mono();
    last_answer_ = t;
    if (m.contains("now") && m["now"].is_number()) off = num(m, "now", t) - t;
    take(m, "push");
}

void Fight::take(const nlohmann::json& answer, const std::string& name) {
    const bool err = toasts_are_errors(name);
    for (const nlohmann::json& t : arr(answer, "toasts"))
        if (t.is_string()) said.emit(t.get<std::string>(), err);

    const auto view = answer.find("view");
    v = FightView(view != answer.end() && view->is_object() ? *view : nlohmann::json::object());
    const bool empty = v.empty();
    const std::string res = v.res();
    const int64_t t0 = v.t0();
    const bool new_fight = !empty && seen_t0_ != t0;
    logf("G3 fight {} true res={} foes={} t={}", name == "on" && new_fight ? "start" : escape_log(name),
         empty ? "-" : escape_log(res), v.foe_count(), clock().ticks_ms());
    if (!empty && (res.empty() || name == "start" || name == "on")) seen_t0_ = t0;

    const bool ended = !empty && !res.empty() && handled_t0_ != t0;
    const bool closes = v.scene().empty() || v.kind() == "duel";
    // Listeners get a copy, since a handler may cause v to be replaced while the signals are still
    // going out.
    const FightView shown = v;
    changed.emit(shown);
    if (!ended) return;
    // Marked before done goes out, so later views of the same finished fight neither announce nor
    // close it again.
    handled_t0_ = t0;
    // A fight first met with its result was not marked as seen, unless "start" or "on" brought it,
    // so done stays silent for it.
    if (seen_t0_ == t0) done.emit(shown);
    if (closes) spawn(this, run_alone("close"));
}

void Fight::process(double) {
    if (!on() || busy || queued()) return;
    const int64_t t = mono();
    if (t - last_answer_ < POLL_MIN) return;
    const WorldNet* net = net_.get();
    // With the link up only silence brings a poll; without it the view's own due time can bring
    // one sooner.
    const bool due = net && net->on() ? t - last_answer_ > WS_QUIET
                                      : now() >= v.due() || t - last_answer_ > POLL_MAX;
    if (due) spawn(this, run_alone("tick"));
}

}  // namespace olg::game
