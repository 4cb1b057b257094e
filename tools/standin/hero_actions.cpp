/*
 * Carries out the hero's own actions and moves goals and the tutorial on. apply picks a branch by
 * action name, checks the arguments and hands most actions to a private method, which changes the
 * HeroState in place and answers with an ActResult. All state lives in the hero; the catalogue is
 * read for templates, steps and goals. Checks come before changes, so an action refused with an
 * error leaves the hero as it was.
 */
#include "tools/standin/hero_actions.h"

#include <algorithm>
#include <array>

#include <fmt/format.h>

namespace olg::standin {
namespace {

// handles searches this list, while apply compares names on its own, so a new action needs an
// entry here and a branch there. The array size must match the names: one missing would leave a
// null pointer in the search.
constexpr std::array<const char*, 10> kActions = {"equipGo",     "unequipGo",      "equipBestGo", "sellGo",
                                                  "onlinePulseGo", "consPickGo",   "skillPickForGo",
                                                  "venueDoorGo", "ftueGo",         "ftueSkipGo"};
constexpr int64_t kMaxPulseMs = 120000;

ActResult refused(int status, std::string error) {
    ActResult r;
    r.status = status;
    r.error = std::move(error);
    return r;
}

// Clears ok on a missing or non-string argument and never sets it back to true, so several reads
// can share one flag that is checked once after them.
std::string text_arg(const Json& args, size_t i, bool& ok) {
    if (!args.is_array() || i >= args.size() || !args[i].is_string()) {
        ok = false;
        return "";
    }
    return args[i].get<std::string>();
}

// A pair fills both hands as a two-handed weapon does. Null, meaning no weapon, gives false.
bool two_handed(const ItemTemplate* weapon) { return weapon && (weapon->hand == "2h" || weapon->hand == "pair"); }

}  // namespace

bool HeroActions::handles(const std::string& action) const {
    return std::find(kActions.begin(), kActions.end(), action) != kActions.end();
}

ActResult HeroActions::apply(HeroState& hero, const std::string& action, const Json& args, bool in_fight) const {
    if (!args.is_array()) return refused(400, "bad_args");
    const bool changes_gear = action == "equipGo" || action == "unequipGo" || action == "equipBestGo" ||
                              action == "sellGo" || action == "skillPickForGo";
    // Tested before the single arguments, so in a fight a gear action gets in_fight even when its
    // uid is missing. The belt can still be changed.
    if (changes_gear && in_fight) return refused(409, "in_fight");
    bool ok = true;
    if (action == "equipGo") {
        const std::string uid = text_arg(args, 0, ok);
        return ok ? wear(hero, uid) : refused(400, "bad_args");
    }
    if (action == "unequipGo") {
        const std::string slot = text_arg(args, 0, ok);
        return ok ? take_off(hero, slot) : refused(400, "bad_args");
    }
    if (action == "equipBestGo") return wear_best(hero);
    if (action == "sellGo") {
        const std::string uid = text_arg(args, 0, ok);
        return ok ? sell(hero, uid) : refused(400, "bad_args");
    }
    if (action == "onlinePulseGo") {
        if (args.empty() || !args[0].is_number()) return refused(400, "bad_args");
        // One pulse counts for at most two minutes: a claim of 500000 ms adds 120000, and a
        // negative one adds nothing.
        hero.online_ms += clamp64(jint(args[0], 0), 0, kMaxPulseMs);
        return {};
    }
    if (action == "consPickGo") {
        const std::string place = text_arg(args, 0, ok);
        const std::string key = text_arg(args, 1, ok);
        return ok ? pick_belt(hero, place, key) : refused(400, "bad_args");
    }
    if (action == "skillPickForGo") {
        const std::string place = text_arg(args, 0, ok);
        const std::string set = text_arg(args, 1, ok);
        const std::string id = text_arg(args, 2, ok);
        return ok ? pick_technique(hero, place, set, id) : refused(400, "bad_args");
    }
    if (action == "venueDoorGo") {
        const std::string door = text_arg(args, 0, ok);
        if (!ok || door.empty() || door.size() > 32) return refused(400, "bad_args");
        ActResult r;
        hero.in_door = door == "hub" ? "" : door;
        if (door != "hub") {
            r.toasts = progress(hero, door, 1);
            tutorial_event(hero, "door:" + door);
        }
        return r;
    }
    if (action == "ftueGo") {
        const std::string what = text_arg(args, 0, ok);
        // Any other argument, or none at all, asks for the next step, so a failed text_arg is no
        // error here.
        if (ok && what == "live") {
            // Only recorded: the step moves on by its own event.
            if (hero.ftue == 0) return refused(409, "no_ftue");
            hero.ftue_live = true;
            return {};
        }
        return tutorial_next(hero);
    }
    if (action == "ftueSkipGo") {
        // The client says the skip and the finish itself.
        if (hero.ftue == 0) return refused(409, "no_ftue");
        hero.ftue = 0;
        return {};
    }
    return refused(400, "unknown_action");
}

std::vector<std::string> HeroActions::displaced_slots(const HeroState& hero, const ItemTemplate& item) const {
    const ItemBook& items = catalogue_.items();
    std::vector<std::string> slots;
    if (hero.worn.count(item.slot)) slots.push_back(item.slot);
    // With a one-handed weapon and an offhand item worn, a two-handed weapon displaces both. The
    // next line is the reverse case: an offhand item pushes out a worn two-handed weapon.
    if (item.slot == "weapon" && two_handed(&item) && hero.worn.count("offhand")) slots.push_back("offhand");
    if (item.slot == "offhand" && two_handed(hero.worn_template("weapon", items))) slots.push_back("weapon");
    return slots;
}

ActResult HeroActions::wear(HeroState& hero, const std::string& uid) const {
    const ItemBook& items = catalogue_.items();
    const int index = hero.bag_index(uid);
    if (index < 0) return refused(404, "no_item");
    const ItemInstance item = hero.bag[static_cast<size_t>(index)];
    const ItemTemplate* t = items.item(item.tpl);
    if (!t) return refused(409, "not_wearable");
    const std::vector<std::string> off = displaced_slots(hero, *t);
    ActResult r;
    // The item put on frees one place and the displaced ones need theirs. With 30 in the bag, a
    // swap of one for one gives 30 and passes, but displacing two gives 31 and stops before
    // anything moves. The answer is then a toast with status 200, not an error.
    if (static_cast<int>(hero.bag.size()) - 1 + static_cast<int>(off.size()) > HeroState::kBagCap) {
        r.toasts.push_back("В сумке нет места для снятого");
        return r;
    }
    hero.bag.erase(hero.bag.begin() + index);
    for (const std::string& slot : off) {
        hero.bag.push_back(hero.worn[slot]);
        hero.worn.erase(slot);
    }
    hero.worn[t->slot] = item;
    r.toasts.push_back("Надето: " + t->name);
    if (t->slot == "weapon") {
        const auto more = tutorial_event(hero, "weapon");
        r.toasts.insert(r.toasts.end(), more.begin(), more.end());
    }
    return r;
}

ActResult HeroActions::take_off(HeroState& hero, const std::string& slot) const {
    const auto it = hero.worn.find(slot);
    if (it == hero.worn.end()) return refused(409, "empty_slot");
    ActResult r;
    if (hero.bag_full()) {
        r.toasts.push_back("В сумке нет места — снять нельзя");
        return r;
    }
    hero.bag.push_back(it->second);
    hero.worn.erase(it);
    r.toasts.push_back("Снято");
    return r;
}

// Finds the strongest bag item slot by slot and lets wear make the change. The worn weapon is
// looked up afresh for each slot, so a two-handed one put on earlier in the loop keeps the offhand
// from being filled and pushing it out again.
ActResult HeroActions::wear_best(HeroState& hero) const {
    const ItemBook& items = catalogue_.items();
    ActResult r;
    int changed = 0;
    for (const std::string& slot : items.slot_keys()) {
        if (slot == "offhand" && two_handed(hero.worn_template("weapon", items))) continue;
        const ItemTemplate* worn = hero.worn_template(slot, items);
        std::string best;
        // An empty slot starts at -1, so even an item of power 0 fills it. The comparison is
        // strict: equal power changes nothing, and the first of equal bag items wins.
        int best_power = worn ? worn->power : -1;
        for (const ItemInstance& item : hero.bag) {
            const ItemTemplate* t = items.item(item.tpl);
            if (t && t->slot == slot && t->power > best_power) {
                best = item.uid;
                best_power = t->power;
            }
        }
        if (best.empty()) continue;
        // Runs after the search loop, because wear changes the bag that loop walks.
        const ActResult one = wear(hero, best);
        // wear reports a full bag without an error code, so success is read from the bag: the uid
        // is gone once the item is worn.
        if (hero.bag_index(best) < 0) ++changed;
        for (const std::string& toast : one.toasts) {
            if (toast.rfind("Надето", 0) != 0) r.toasts.push_back(toast);
        }
    }
    r.toasts.insert(r.toasts.begin(), changed > 0 ? fmt::format("Надето лучшее: {} шт.", changed)
                                                  : std::string("Лучшее уже надето"));
    tutorial_event(hero, "best");
    return r;
}

ActResult HeroActions::sell(HeroState& hero, const std::string& uid) const {
    const int index = hero.bag_index(uid);
    if (index < 0) return refused(404, "no_item");
    const ItemTemplate* t = catalogue_.items().item(hero.bag[static_cast<size_t>(index)].tpl);
    // An item without a known template can still be sold, for 0 gold.
    const int price = t ? t->price : 0;
    hero.gold += price;
    hero.bag.erase(hero.bag.begin() + index);
    ActResult r;
    r.toasts.push_back(fmt::format("Продано: {} — {} зол.", t ? t->name : "вещь", price));
    return r;
}

ActResult HeroActions::pick_belt(HeroState& hero, const std::string& place, const std::string& key) const {
    if (place != "pot" && place != "food") return refused(400, "bad_args");
    if (key.empty()) {
        hero.belt.erase(place);
        return {};
    }
    const StackTemplate* s = catalogue_.items().stack(key);
    const auto have = hero.stacks.find(key);
    if (!s || s->cat != place || have == hero.stacks.end() || have->second <= 0) return refused(404, "no_item");
    // Stores the key, not a count, so the choice stays when the stack runs out and
    // HeroView::buttons can show it as used up.
    hero.belt[place] = key;
    return {};
}

ActResult HeroActions::pick_technique(HeroState& hero, const std::string& place, const std::string& set,
                                      const std::string& id) const {
    const ItemBook& items = catalogue_.items();
    const ItemTemplate* weapon = hero.worn_template("weapon", items);
    // The set may come from the worn weapon or from an item in the bag, so a technique can be
    // chosen before its weapon is put on.
    bool owned = weapon && weapon->tech_set == set;
    for (const ItemInstance& item : hero.bag) {
        const ItemTemplate* t = items.item(item.tpl);
        owned = owned || (t && t->tech_set == set);
    }
    const auto options = items.set_options(set, place);
    if (!owned || std::find(options.begin(), options.end(), id) == options.end()) return refused(400, "bad_args");
    hero.tech[place] = id;
    ActResult r;
    r.toasts.push_back("Приём выбран: " + items.technique(id)->name);
    return r;
}

ActResult HeroActions::tutorial_next(HeroState& hero) const {
    const Json& steps = catalogue_.tutorial();
    if (hero.ftue <= 0 || hero.ftue > static_cast<int>(steps.size())) return refused(409, "no_ftue");
    // Steps count from 1, hence ftue - 1 as the index. A step that names an event in "done" waits
    // for tutorial_event and can't be passed by asking.
    if (!jstr(steps[static_cast<size_t>(hero.ftue - 1)], "done", "").empty()) return refused(409, "ftue_wait");
    ActResult r;
    r.toasts = advance_tutorial(hero);
    return r;
}

// Going past the last step ends the tutorial: with 5 steps, 5 becomes 6 and then 0. The returned
// list holds no toasts.
std::vector<std::string> HeroActions::advance_tutorial(HeroState& hero) const {
    ++hero.ftue;
    if (hero.ftue > static_cast<int>(catalogue_.tutorial().size())) hero.ftue = 0;
    return {};
}

std::vector<std::string> HeroActions::tutorial_event(HeroState& hero, const std::string& event) const {
    const Json& steps = catalogue_.tutorial();
    if (hero.ftue <= 0 || hero.ftue > static_cast<int>(steps.size())) return {};
    if (jstr(steps[static_cast<size_t>(hero.ftue - 1)], "done", "") != event) return {};
    return advance_tutorial(hero);
}

std::vector<std::string> HeroActions::progress(HeroState& hero, const std::string& what, int amount) const {
    const Json& goals = catalogue_.goals();
    if (hero.goal < 0 || hero.goal >= static_cast<int>(goals.size()) || amount <= 0) return {};
    const Json& goal = goals[static_cast<size_t>(hero.goal)];
    if (jstr(goal, "what", "") != what) return {};
    const int64_t need = std::max<int64_t>(1, jnum(goal, "need", 1));
    // Capped at need, and the surplus is not carried over: at 9 of 10, an amount of 3 gives 10,
    // pays the gold and starts the next goal at 0. After the last goal, goal becomes -1 and
    // progress stops.
    hero.goal_count = static_cast<int>(std::min<int64_t>(need, hero.goal_count + amount));
    if (hero.goal_count < need) return {};
    const int64_t gold = jnum(goal, "gold", 0);
    hero.gold += gold;
    hero.goal = hero.goal + 1 < static_cast<int>(goals.size()) ? hero.goal + 1 : -1;
    hero.goal_count = 0;
    return {fmt::format("Задание выполнено! Награда: {} зол.", gold)};
}

// Also false for a template the catalogue does not know. Both checks come before new_uid, so a
// refusal uses up no number.
bool HeroActions::give_item(HeroState& hero, const std::string& tpl) const {
    if (hero.bag_full() || !catalogue_.items().item(tpl)) return false;
    hero.bag.push_back({hero.new_uid(), tpl});
    return true;
}

void HeroActions::add_stack(HeroState& hero, const std::string& key, int64_t count) const {
    if (!catalogue_.items().stack(key)) return;
    // A negative count takes away, down to 0: 3 with -5 leaves 0. The entry itself stays in the
    // map.
    hero.stacks[key] = std::max<int64_t>(0, hero.stacks[key] + count);
}

}  // namespace olg::standin
