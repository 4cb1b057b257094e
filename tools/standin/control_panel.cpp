/*
 * Turns control calls into actions on the shared fault switches, the seen log and the clock.
 * handle() chooses by path and then by method, so a wrong method on a known path gives 405 and an
 * unknown path 404. apply() works through the keys of one object in a fixed order and answers 400
 * with a reason at the first bad value; what earlier keys did stays done.
 */
#include "tools/standin/control_panel.h"

namespace olg::standin {
namespace {

HttpAnswer bad_switch(const std::string& why) {
    return HttpAnswer::json(400, Json{{"ok", false}, {"error", "bad_switch"}, {"why", why}});
}

}  // namespace

bool ControlPanel::valid_close_code(int64_t code) {
    return code == 0 || code == 1000 || code == 1001 || code == 1008 || code == 1011 || (code >= 3000 && code <= 4999);
}

HttpAnswer ControlPanel::handle(const HttpCall& call) {
    if (call.path == "/_ctl/seen") {
        if (call.method != "GET") return HttpAnswer::error(405, "bad_method");
        return HttpAnswer::json(200, seen_.json());
    }
    if (call.path == "/_ctl") {
        if (call.method != "POST") return HttpAnswer::error(405, "bad_method");
        return apply(call.body);
    }
    return HttpAnswer::error(404, "unknown_path");
}

HttpAnswer ControlPanel::apply(const std::string& body) {
    // With exceptions off, malformed text comes back as a discarded value instead of a throw.
    const Json sw = Json::parse(body, nullptr, false);
    if (sw.is_discarded() || !sw.is_object()) return bad_switch("the body must be one JSON object");
    std::string error;
    bool found = switches_.apply(sw, error);
    if (!error.empty()) return bad_switch(error);
    // Comes before "time_scale", so an object with both ends at the given speed, not at 1.0.
    if (jflag(sw, "reset")) clock_.set_scale(1.0);
    if (sw.contains("time_scale")) {
        found = true;
        const double k = jreal(sw, "time_scale", 0);
        // The negated range also catches NaN, for which both comparisons are false.
        if (!(k >= 0.1 && k <= 1000)) return bad_switch("\"time_scale\" must lie in 0.1 .. 1000");
        clock_.set_scale(k);
    }
    if (sw.contains("clear_seen")) {
        found = true;
        if (jflag(sw, "clear_seen")) seen_.clear();
    }
    if (sw.contains("ws_close")) {
        found = true;
        const Json& v = jat(sw, "ws_close");
        const int64_t code = jint(v, -1);
        if (!v.is_number() || !valid_close_code(code)) return bad_switch("\"ws_close\" needs 0 or a valid close code");
        const Json& reason = jat(sw, "reason");
        if (!reason.is_null() && (!reason.is_string() || reason.get_ref<const std::string&>().size() > kMaxCloseReason))
            return bad_switch("\"reason\" needs a text of at most 123 bytes");
        close_links_(static_cast<int>(code), reason.is_string() ? reason.get<std::string>() : std::string());
    }
    // The game's switches are optional, and calling an empty std::function would throw.
    if (game_ && game_(sw, error)) found = true;
    if (!error.empty()) return bad_switch(error);
    if (!found) return bad_switch("no known switch in the object");
    return HttpAnswer::json(200, Json{{"ok", true}});
}

}  // namespace olg::standin
