/*
 * Holds the hero's JSON object and reads it key by key on request, with a fallback for what is
 * missing. Nothing is cached, so a merge() shows in the next accessor call. Accessors returning a
 * JSON reference copy nothing, and a merge may replace the value behind such a reference, so
 * callers should fetch it again after a change. The optional and list accessors build new records
 * that stay valid on their own.
 */
#include "game/hero_view.h"

#include "engine/io/json_read.h"
#include "game/view_read.h"

namespace olg::game {

// Depends on the server's Russian wording: a goal text that starts otherwise, even with a space,
// is not recognised.
bool QuestGoal::reward_waiting() const { return text.starts_with("Награда"); }

QuestGoal QuestGoal::read(const nlohmann::json& j) {
    QuestGoal g;
    g.kind = str(j, "k");
    g.scene = str(j, "s");
    g.any = flag(j, "any");
    g.door = id_text(j, "d");
    g.text = str(j, "txt");
    return g;
}

TutorialStep TutorialStep::read(const nlohmann::json& j) {
    TutorialStep t;
    t.step = num(j, "s", 0);
    t.n = num(j, "n", 1);
    t.of = num(j, "of", 1);
    t.kicker = str(j, "k");
    t.title = str(j, "t");
    t.text = str(j, "d");
    const nlohmann::json& b = arr(j, "b");
    // "b" is [label, action]. With fewer than two elements the action stays null and has_button()
    // is false, so a label alone makes no button.
    if (b.size() >= 2) {
        t.button_label = as_str(b[0], "");
        t.button_action = b[1];
    }
    t.at = obj(j, "at");
    t.fin = flag(j, "fin");
    // An empty array must leave `skip` null, because null is what marks a tutorial that cannot be
    // skipped.
    if (const nlohmann::json& skip = arr(j, "skip"); !skip.empty()) t.skip = skip;
    t.ask = str(j, "ask");
    t.live = flag(j, "live");
    t.fight = str(j, "fight");
    return t;
}

BeltOption BeltOption::read(const nlohmann::json& j) {
    BeltOption o;
    o.id = id_text(j, "id");
    o.name = str(j, "n");
    o.count = num(j, "k", 0);
    o.on = flag(j, "on");
    o.fx = str(j, "fx");
    return o;
}

std::optional<HelpRef> HelpRef::read(const nlohmann::json& j) {
    // No defaults here: a reference with only a tab or only a page names no page, so ["a"] and
    // ["a", 3] both give nullopt.
    if (!j.is_array() || j.size() < 2 || !j[0].is_string() || !j[1].is_string()) return std::nullopt;
    return HelpRef{j[0].get<std::string>(), j[1].get<std::string>()};
}

HeroView::HeroView(nlohmann::json raw) {
    if (raw.is_object()) raw_ = std::move(raw);
}

void HeroView::merge(const nlohmann::json& part) {
    if (!part.is_object()) return;
    // Nested objects are not combined: merging {"ring": {"gz": 7}} also removes the old "b" of
    // "ring", so ring_buttons() loses its list. A null in `part` is stored as null and does not
    // erase the key, so the accessor then meets a null value.
    for (auto it = part.begin(); it != part.end(); ++it) raw_[it.key()] = it.value();
}

std::string HeroView::name() const { return str(raw_, "name"); }
std::string HeroView::title() const { return str(raw_, "title"); }
std::string HeroView::kit() const { return str(raw_, "kit"); }
int HeroView::gz() const { return num(raw_, "gz", 0); }
int HeroView::pow() const { return num(raw_, "pow", 0); }
int HeroView::hp() const { return num(raw_, "hp", 0); }
// As a divisor for hp(), the fallback must not be 0.
int HeroView::hp_max() const { return num(raw_, "hpMax", 1); }
int HeroView::gold() const { return num(raw_, "gold", 0); }

const nlohmann::json& HeroView::bag() const { return arr(raw_, "bag"); }
int HeroView::bag_used() const { return num(raw_, "bagUsed", 0); }
int HeroView::bag_cap() const { return num(raw_, "bagCap", 0); }
const nlohmann::json& HeroView::stack_cats() const { return arr(raw_, "stackCats"); }
const nlohmann::json& HeroView::stacks(const std::string_view category) const {
    return arr(obj(raw_, "stacks"), category);
}
const nlohmann::json& HeroView::worn() const { return obj(raw_, "worn"); }
const nlohmann::json& HeroView::slots() const { return arr(raw_, "slots"); }
std::string HeroView::slot_label(const std::string_view slot) const {
    // A linear search where the first match wins. Entries that are not a pair starting with text
    // are passed over, and the size is tested before any indexing.
    for (const auto& s : slots())
        if (s.is_array() && s.size() >= 2 && s[0].is_string() && s[0].get<std::string>() == slot) return as_str(s[1], "");
    return "";
}

std::string HeroView::slot_img(const std::string_view slot) const { return str(obj(raw_, "slotImg"), slot); }

const nlohmann::json& HeroView::belt_stack(const std::string_view place) const {
    return object_or_null(obj(raw_, "belt"), place);
}

std::vector<BeltOption> HeroView::belt_options(const std::string_view place) const {
    std::vector<BeltOption> out;
    // "opt" lies inside "belt" beside the places themselves, so the path is belt, opt, place; a
    // gap anywhere along it gives an empty list.
    for (const nlohmann::json& o : arr(obj(obj(raw_, "belt"), "opt"), place))
        if (o.is_object()) out.push_back(BeltOption::read(o));
    return out;
}

const nlohmann::json& HeroView::stats() const { return arr(raw_, "stats"); }
const nlohmann::json& HeroView::st6() const { return arr(raw_, "st6"); }
const nlohmann::json& HeroView::gz_parts() const { return arr(raw_, "gzParts"); }

std::optional<HelpRef> HeroView::help(const std::string_view window_kind) const {
    const nlohmann::json& svod = obj(raw_, "svod");
    const auto it = svod.find(window_kind);
    // A window without an entry and one with a malformed entry look the same to the caller:
    // nullopt.
    return it == svod.end() ? std::nullopt : HelpRef::read(*it);
}

std::optional<QuestGoal> HeroView::goal() const {
    const nlohmann::json& goal = object_or_null(raw_, "goal");
    // Only null means no goal. An empty object still gives a QuestGoal, with its fields at their
    // defaults.
    if (goal.is_null()) return std::nullopt;
    return QuestGoal::read(goal);
}

std::optional<TutorialStep> HeroView::ftue() const {
    const nlohmann::json& ftue = object_or_null(raw_, "ftue");
    // A record may come back even when no tutorial runs: an object without "s" gives step 0, so
    // callers need to check `step` as well.
    if (ftue.is_null()) return std::nullopt;
    return TutorialStep::read(ftue);
}

const nlohmann::json& HeroView::ring_buttons() const { return arr(obj(raw_, "ring"), "b"); }
int HeroView::ring_gz() const { return num(obj(raw_, "ring"), "gz", 0); }
// FightView::reach() has the same 2.2 fallback; changing one alone would make the two disagree
// whenever the server leaves "hr" out.
double HeroView::ring_reach() const { return num(obj(raw_, "ring"), "hr", 2.2); }
double HeroView::ring_pull() const { return num(obj(raw_, "ring"), "pull", 10.0); }
const nlohmann::json& HeroView::technique_info() const { return obj(raw_, "prd"); }
std::string HeroView::cave() const { return str(raw_, "cave"); }

}  // namespace olg::game
