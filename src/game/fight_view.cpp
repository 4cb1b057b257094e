/*
 * Turns the server's fight JSON into typed values at the moment they are asked for. The view holds
 * one JSON object and caches nothing: an accessor looks its key up again at each call, and foes(),
 * log() and out() build new records each time, so a caller that needs them twice should keep the
 * result. Accessors that return a JSON reference make no copy, so that reference must not outlive
 * the view. Broken list entries are dropped one by one, without failing the rest.
 */
#include "game/fight_view.h"

#include "engine/io/json_read.h"
#include "game/view_read.h"

namespace olg::game {
namespace {

// Both coordinates or nothing: an object with only kx gives nullopt, not (x, 0), so a missing
// position can't be mistaken for a point on an axis.
std::optional<glm::vec2> point(const nlohmann::json& j, const char* kx, const char* ky) {
    if (!j.is_object() || !j.contains(kx) || !j.contains(ky) || !j[kx].is_number() || !j[ky].is_number())
        return std::nullopt;
    return glm::vec2(num(j, kx, 0.0f), num(j, ky, 0.0f));
}

// Entries that are not text are skipped, so the result may be shorter than the list and its
// indexes need not match: ["a", 5, "b"] gives {"a", "b"}.
std::vector<std::string> texts(const nlohmann::json& list) {
    std::vector<std::string> out;
    for (const nlohmann::json& t : list)
        if (t.is_string()) out.push_back(t.get<std::string>());
    return out;
}

}  // namespace

FightFoe FightFoe::read(const nlohmann::json& j) {
    FightFoe f;
    f.i = num(j, "i", -1);
    f.name = str(j, "n");
    f.sub = str(j, "sub");
    for (const nlohmann::json& m : arr(j, "mk")) {
        // The size is tested first because indexing a const JSON array past its end is undefined.
        // A short mark is skipped and the foe is kept.
        if (!m.is_array() || m.size() < 4) continue;
        // Only the number 1 sets the flag: ["a", "b", 5, 1] gives sec 5 and flag true, while a
        // last element of 0 or 2 gives false.
        f.marks.push_back(FightMark{as_str(m[0], ""), as_str(m[1], ""), as_num(m[2], 0), as_num(m[3], 0) == 1});
    }
    f.hp = num(j, "hp", 0);
    // The default of 1 keeps hp / hp_max defined when the key is missing.
    f.hp_max = num(j, "hpMax", 1);
    f.heavy = flag(j, "heavy");
    f.from = num(j, "from", int64_t{0});
    f.at = num(j, "at", int64_t{0});
    f.pos = point(j, "x", "y");
    f.fr = num(j, "fr", 1.0);
    f.home = point(j, "hx", "hy");
    f.tgt = flag(j, "tgt");
    f.off = flag(j, "off");
    f.sign = str(obj(j, "sg"), "t");
    f.heavy_shape = str(j, "hs", "ring");
    const nlohmann::json& hd = arr(j, "hd");
    // With fewer than two elements the direction stays (0, 0); elements after the second are
    // ignored.
    if (hd.size() >= 2) f.heavy_dir = glm::vec2(as_num(hd[0], 0.0f), as_num(hd[1], 0.0f));
    return f;
}

std::optional<FightLogEntry> FightLogEntry::read(const nlohmann::json& j) {
    // Longer arrays pass too, and what follows the fourth element is ignored.
    if (!j.is_array() || j.size() < 4) return std::nullopt;
    return FightLogEntry{as_num(j[0], int64_t{0}), as_num(j[1], 0), as_str(j[2], ""), as_str(j[3], "")};
}

FightOutcome FightOutcome::read(const nlohmann::json& j) {
    FightOutcome o;
    o.exp = num(j, "exp", 0);
    o.gold = num(j, "gold", 0);
    o.lines = texts(arr(j, "lines"));
    if (const nlohmann::json& s = object_or_null(j, "sum"); !s.is_null()) {
        // Filled by position, so the order must follow the fields of FightSummary; two swapped int
        // values would still compile. Without "sum" the optional stays empty, which differs from a
        // summary of zeros.
        o.sum = FightSummary{str(s, "t"),      num(s, "dd", 0), num(s, "dt", 0),
                             num(s, "hl", 0), num(s, "k", 0),  num(s, "u", int64_t{0})};
    }
    for (const nlohmann::json& k : arr(j, "kl")) {
        if (!k.is_array() || k.size() < 3) continue;
        o.kills.push_back(FightKill{as_num(k[0], -1), as_num(k[1], 0), as_num(k[2], 0)});
    }
    o.got = texts(arr(j, "got"));
    o.hv = object_or_null(j, "hv");
    return o;
}

FightView::FightView(nlohmann::json raw) {
    if (raw.is_object()) raw_ = std::move(raw);
}

std::string FightView::res() const { return str(raw_, "res"); }
int64_t FightView::t0() const { return num(raw_, "t0", int64_t{0}); }
int64_t FightView::now() const { return num(raw_, "now", int64_t{0}); }
int64_t FightView::due() const { return num(raw_, "due", int64_t{0}); }
std::string FightView::kind() const { return str(raw_, "kind"); }
std::string FightView::scene() const { return str(raw_, "scene"); }
int FightView::auto_state() const { return num(raw_, "auto", 0); }
bool FightView::ai_off() const { return flag(raw_, "ai"); }
bool FightView::can_add() const { return flag(raw_, "add"); }

int FightView::hp() const { return num(obj(raw_, "me"), "hp", 0); }
int FightView::hp_max() const { return num(obj(raw_, "me"), "hpMax", 1); }
double FightView::energy() const { return num(obj(raw_, "me"), "en", 0.0); }

std::vector<FightFoe> FightView::foes() const {
    std::vector<FightFoe> out;
    for (const nlohmann::json& f : arr(raw_, "foes"))
        if (f.is_object()) out.push_back(FightFoe::read(f));
    return out;
}

// Counts array elements without building records, including those foes() skips: [{}, null] counts
// 2 here and gives one foe there.
std::size_t FightView::foe_count() const { return arr(raw_, "foes").size(); }
const nlohmann::json& FightView::buttons() const { return arr(raw_, "btns"); }
const nlohmann::json& FightView::cast() const { return object_or_null(raw_, "cast"); }
std::string FightView::label() const { return str(raw_, "label"); }
int FightView::sec() const { return num(raw_, "sec", 0); }
const nlohmann::json& FightView::pair() const { return object_or_null(raw_, "pair"); }

std::vector<FightLogEntry> FightView::log() const {
    std::vector<FightLogEntry> out;
    for (const nlohmann::json& e : arr(raw_, "log"))
        if (auto entry = FightLogEntry::read(e)) out.push_back(std::move(*entry));
    return out;
}

std::optional<FightOutcome> FightView::out() const {
    const nlohmann::json& o = object_or_null(raw_, "out");
    if (o.is_null()) return std::nullopt;
    return FightOutcome::read(o);
}

double FightView::reach() const { return num(obj(raw_, "mv"), "hr", 2.2); }
const nlohmann::json& FightView::chase() const { return obj(raw_, "chase"); }
const nlohmann::json& FightView::shapes() const { return obj(raw_, "shp"); }
const nlohmann::json& FightView::zone() const { return object_or_null(raw_, "zone"); }
const nlohmann::json& FightView::flash() const { return object_or_null(raw_, "sf"); }
const nlohmann::json& FightView::dummy() const { return object_or_null(raw_, "dm"); }

}  // namespace olg::game
