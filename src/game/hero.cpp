/*
 * Runs the hero's server calls as coroutines tied to this node. act() and guild() share the busy
 * flag, so one of them runs at a time; after a success both go through read_view(), which replaces
 * `v` and emits `changed`. process() drives two timers, one for the periodic read and one for the
 * play-time pulse, and neither sets busy. Several reads may therefore overlap, so each takes a
 * number from reads_started_, and patch() takes one from the same sequence.
 */
#include "game/hero.h"

#include <cmath>

#include "engine/core/input_event.h"
#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/io/json_read.h"
#include "game/net/api.h"
#include "game/owned_call.h"

namespace olg::game {
namespace {

// Null means the code is not in the table, which differs from an entry whose text is "". The first
// match wins.
template <std::size_t N>
const char* find_text(const Hero::CodeText (&table)[N], const std::string_view code) {
    for (const Hero::CodeText& e : table)
        if (code == e.code) return e.text;
    return nullptr;
}

// Guild routes come from server data and become part of a path: plain segments only.
bool safe_route(const std::string_view route) {
    // A slash at either end or a doubled one would make an empty path segment.
    if (route.empty() || route.front() == '/' || route.back() == '/' || route.find("//") != std::string_view::npos)
        return false;
    for (const char c : route) {
        // std::isalnum is undefined for negative values, which a plain char may hold for bytes
        // above 127. Dots, '%' and '?' fail the test below: "a/b-1" passes, "a/../b" does not.
        const auto u = static_cast<unsigned char>(c);
        if (!std::isalnum(u) && c != '_' && c != '-' && c != '/') return false;
    }
    return true;
}

// The short code of a refusal: the answer's "error", "net" when it has none.
std::string refusal_code(const ApiResult& r) {
    // "net" is a key of ERR, so an answer without a code is shown as a lost connection.
    const std::string code = str(r.data, "error");
    return code.empty() ? "net" : code;
}

// What the log says about an answer: "" on success, else the code or the status.
std::string log_code(const ApiResult& r) {
    if (r.ok) return "";
    const std::string code = str(r.data, "error");
    return code.empty() ? std::to_string(r.code) : escape_log(code);
}

bool resets_idle(const InputEvent& e) {
    return e.kind == InputEvent::Kind::mouse_button || e.kind == InputEvent::Kind::key ||
           e.kind == InputEvent::Kind::touch;
}

}  // namespace

std::string Hero::error_text(const std::string_view code) {
    if (const char* text = find_text(ERR, code)) return text;
    return "Не вышло: " + std::string(code);
}

std::string Hero::guild_error_text(const std::string_view code) {
    // The guild table goes first, so its wording wins for a code in both. "no_gold" is found here,
    // "net" falls through to ERR, and a code in neither ends as "Не вышло: " plus the code.
    if (const char* text = find_text(GUILD_ERR, code)) return text;
    return error_text(code);
}

std::string Hero::guild_done_text(const std::string_view route) {
    // Tests the pointer, not the text: "chat" returns its "" here and does not fall through to
    // "Готово".
    if (const char* text = find_text(GUILD_DONE, route)) return text;
    return "Готово";
}

bool Hero::is_warning(const std::string_view toast) {
    // Matches the server's wording, case included; a toast reworded there stops counting as a
    // warning unless these fragments follow.
    return toast.find("нет места") != std::string_view::npos || toast.find("Не хватает") != std::string_view::npos ||
           toast.find("занимает") != std::string_view::npos;
}

Hero::Hero(Api* api, std::string id) : Node("Hero"), char_id(std::move(id)), api_(api) {}

void Hero::ready() {
    tree()->input_observed.connect(this, [this](const InputEvent& e) {
        if (resets_idle(e)) idle_s_ = 0.0;
    });
}

Task<bool> Hero::refresh() { return owned_call<bool>(this, read_view(), false); }

Task<bool> Hero::act(nlohmann::json a) { return owned_call<bool>(this, run_act(std::move(a)), false); }

Task<bool> Hero::guild(std::string route, nlohmann::json body) {
    return owned_call<bool>(this, run_guild(std::move(route), std::move(body)), false);
}

void Hero::patch(const nlohmann::json& d) {
    // Merging into an empty view would make a partial record look like a whole hero.
    if (!d.is_object() || v.empty()) return;
    v.merge(d);
    // The outcome counts as a read newer than every read still under way.
    shown_read_ = ++reads_started_;
    changed.emit(v);
}

Task<bool> Hero::read_view() {
    // Taken before the wait, so reads are ordered by when they started, not by when they were
    // answered.
    const uint64_t read = ++reads_started_;
    Api* const api = api_.get();
    if (!api) {
        log_error("G1 view: no REST client");
        co_return false;
    }
    Task<ApiResult> call = api->call_api("GET", "/hero/view?charId=" + uri_encode(char_id));
    const ApiResult r = co_await call;
    const auto hero = r.data.find("hero");
    if (!r.ok || hero == r.data.end() || !hero->is_object()) {
        // An answer with neither success nor an error code leaves the status number here as text.
        view_error = r.ok ? "bad_answer" : log_code(r);
        logf("G1 view fail {}", r.ok ? std::to_string(r.code) : log_code(r));
        co_return false;
    }
    view_error.clear();
    // A read that started before the view now shown carries an older state of the hero.
    if (read < shown_read_) co_return true;
    shown_read_ = read;
    v = HeroView(*hero);
    logf("G1 view gz={} bag={}", v.gz(), v.bag().size());
    changed.emit(v);
    co_return true;
}

Task<bool> Hero::run_act(nlohmann::json a) {
    if (busy || !a.is_array() || a.empty()) co_return false;
    Api* const api = api_.get();
    if (!api) {
        log_error("G1 act: no REST client");
        co_return false;
    }
    const std::string name = a[0].is_string() ? a[0].get<std::string>() : a[0].dump();
    const nlohmann::json args = a.size() > 1 ? a[1] : nlohmann::json::array();
    // No co_await may come between the busy test and this line, or two requests could both pass
    // the test.
    busy = true;
    Task<ApiResult> call =
        api->call_api("POST", "/act", nlohmann::json{{"charId", char_id}, {"action", name}, {"args", args}});
    const ApiResult r = co_await call;
    // Cleared before the signals and the re-read, so the next action can start while the view is
    // still being read.
    busy = false;
    logf("G1 act {} {} {}", escape_log(name), r.ok, log_code(r));
    if (!r.ok) {
        said.emit(error_text(refusal_code(r)), true);
        co_return false;
    }
    for (const nlohmann::json& t : arr(r.data, "toasts")) {
        if (!t.is_string()) continue;
        const std::string text = t.get<std::string>();
        said.emit(text, is_warning(text));
    }
    refresh_s_ = 0.0;
    Task<bool> first = read_view();
    // The server has already taken the action, so the result is true even if both reads fail;
    // view_error then holds the reason.
    if (!co_await first) {
        co_await wait(RETRY_SEC);
        Task<bool> second = read_view();
        co_await second;
    }
    co_return true;
}

Task<bool> Hero::run_guild(std::string route, nlohmann::json body) {
    if (busy) co_return false;
    Api* const api = api_.get();
    if (!api) {
        log_error("G5 guild: no REST client");
        co_return false;
    }
    if (!safe_route(route)) {
        log_error("G5 guild: refused route");
        said.emit(guild_error_text("bad_route"), true);
        co_return false;
    }
    nlohmann::json request = body.is_object() ? std::move(body) : nlohmann::json::object();
    // Set after the body is taken over, so a "charId" from the caller is overwritten.
    request["charId"] = char_id;
    busy = true;
    Task<ApiResult> call = api->call_api("POST", "/guild/" + route, std::move(request));
    const ApiResult r = co_await call;
    busy = false;
    logf("G5 guild {} {} {}", escape_log(route), r.ok, log_code(r));
    if (!r.ok) {
        said.emit(guild_error_text(refusal_code(r)), true);
        co_return false;
    }
    if (const std::string line = guild_done_text(route); !line.empty()) said.emit(line, false);
    refresh_s_ = 0.0;
    // One attempt only, unlike run_act(); after a failure the periodic read catches up.
    Task<bool> reread = read_view();
    co_await reread;
    co_return true;
}

Task<void> Hero::send_pulse(const int64_t active_ms) {
    Api* const api = api_.get();
    if (!api) co_return;
    Task<ApiResult> call = api->call_api(
        "POST", "/act", nlohmann::json{{"charId", char_id}, {"action", "onlinePulseGo"}, {"args", nlohmann::json::array({active_ms})}});
    co_await call;
}

Task<void> Hero::timed_refresh() {
    Task<bool> reread = read_view();
    co_await reread;
}

void Hero::process(const double dt) {
    idle_s_ += dt;
    // Time counts as active only with focus and less than IDLE_SEC since the last click, key or
    // touch. dt is in seconds, the sum in milliseconds.
    if (idle_s_ < IDLE_SEC && (!has_focus_ || has_focus_())) active_ms_ += dt * 1000.0;

    pulse_s_ += dt;
    if (pulse_s_ >= PULSE_SEC) {
        pulse_s_ = 0.0;
        // 42.5 active seconds send 42500. A sum under MIN_PULSE_MS is not carried over: the reset
        // below drops it.
        if (active_ms_ >= MIN_PULSE_MS) spawn(this, send_pulse(std::llround(active_ms_)));
        active_ms_ = 0.0;
    }

    refresh_s_ += dt;
    // The timer runs on while busy, so an overdue read starts on the first frame after the request
    // ends, unless that request reset the timer.
    if (refresh_s_ > REFRESH_SEC && !busy) {
        refresh_s_ = 0.0;
        spawn(this, timed_refresh());
    }
}

}  // namespace olg::game
