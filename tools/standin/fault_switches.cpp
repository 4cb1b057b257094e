/*
 * Keeps armed faults per request path and hands them out one request at a time. apply() arms them
 * from one control object, with reset first so that the same object can clear and then set;
 * check() looks up a path's faults and uses up one count. A delay goes together with any other
 * fault, while a fail takes precedence over a stall and leaves the stall's count untouched.
 */
#include "tools/standin/fault_switches.h"

namespace olg::standin {
namespace {

constexpr int64_t kMaxCount = 1000000;
constexpr int64_t kMaxDelayMs = 600000;

bool path_arg(const Json& sw, const char* key, std::string& path, std::string& error) {
    const Json& v = jat(sw, key);
    if (!v.is_string() || v.get_ref<const std::string&>().empty() || v.get_ref<const std::string&>()[0] != '/') {
        error = std::string("\"") + key + "\" needs a path beginning with /";
        return false;
    }
    path = v.get<std::string>();
    return true;
}

}  // namespace

bool FaultSwitches::apply(const Json& sw, std::string& error) {
    bool found = false;
    std::string path;
    if (sw.contains("reset")) {
        found = true;
        if (jflag(sw, "reset")) reset();
    }
    if (sw.contains("fail")) {
        found = true;
        // Returns true along with the error, as the key itself was known.
        if (!path_arg(sw, "fail", path, error)) return true;
        const int64_t status = jnum(sw, "status", 500);
        if (status != 0 && (status < 100 || status > 599)) {
            error = "\"status\" must be 0 or an HTTP status";
            return true;
        }
        const Json& body = jat(sw, "body");
        if (sw.contains("body") && !body.is_string()) {
            error = "\"body\" must be a text";
            return true;
        }
        // Replaces a fault armed earlier for the path; a count of 0 leaves an entry that never
        // fires.
        fails_[path] = Fail{jint_in(sw, "n", 1, 0, kMaxCount), static_cast<int>(status), jflag(sw, "html"),
                            body.is_string(), body.is_string() ? body.get<std::string>() : std::string()};
    }
    if (sw.contains("delay")) {
        found = true;
        if (!path_arg(sw, "delay", path, error)) return true;
        const int ms = jint_in(sw, "ms", 0, 0, kMaxDelayMs);
        if (ms == 0) {
            delays_.erase(path);
        } else {
            // Without "n" the count is -1, which check() never lowers, so the delay lasts until a
            // reset or until "ms" 0 removes it.
            delays_[path] = Delay{ms, sw.contains("n") ? jint_in(sw, "n", 1, 0, kMaxCount) : -1};
        }
    }
    if (sw.contains("stall")) {
        found = true;
        if (!path_arg(sw, "stall", path, error)) return true;
        stalls_[path] = jint_in(sw, "n", 1, 0, kMaxCount);
    }
    if (sw.contains("refuse_ws")) {
        found = true;
        refuse_ws_ = jint_in(sw, "refuse_ws", 0, 0, kMaxCount);
    }
    return found;
}

FaultDecision FaultSwitches::check(const std::string& path) {
    FaultDecision d;
    const auto delay = delays_.find(path);
    if (delay != delays_.end() && delay->second.left != 0) {
        d.delay_ms = delay->second.ms;
        if (delay->second.left > 0) --delay->second.left;
    }
    const auto fail = fails_.find(path);
    // With a count of 2 the first two checks take this branch and the third goes on to the stalls.
    if (fail != fails_.end() && fail->second.left > 0) {
        --fail->second.left;
        d.status = fail->second.status;
        // Status 0 wins over a raw body, and a raw body over html.
        if (d.status == 0) {
            d.kind = FaultDecision::Kind::Drop;
        } else if (fail->second.raw) {
            d.kind = FaultDecision::Kind::Body;
            d.body = fail->second.body;
        } else {
            d.kind = fail->second.html ? FaultDecision::Kind::Html : FaultDecision::Kind::Fail;
        }
        return d;
    }
    const auto stall = stalls_.find(path);
    if (stall != stalls_.end() && stall->second > 0) {
        --stall->second;
        d.kind = FaultDecision::Kind::Stall;
    }
    return d;
}

// Each call that answers true uses up one refusal, so ask once per handshake.
bool FaultSwitches::refuse_ws() {
    if (refuse_ws_ <= 0) return false;
    --refuse_ws_;
    return true;
}

void FaultSwitches::reset() {
    fails_.clear();
    delays_.clear();
    stalls_.clear();
    refuse_ws_ = 0;
}

}  // namespace olg::standin
