// HeroView: the hero as the server last described it (the "hero" of GET /hero/view), with the
// records inside it: QuestGoal, TutorialStep, BeltOption and HelpRef.
//
//   const HeroView& v = main->hero->v;
//   gold_label->set_text(fmt::format("{}", v.gold()));
//   if (const auto goal = v.goal()) minimap->set_goal(*goal);
//   for (const BeltOption& o : v.belt_options("pot")) picker->add(o);
//
// The view keeps the server's dictionary as it came (raw()) and reads every key with a default,
// so any key may be missing or of another type. Item, stack and technique records stay JSON for
// the widgets that draw them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace olg::game {

// The hero's current goal ("goal").
struct QuestGoal {
    std::string kind;   // "door", "plant", "mon"; anything else gives no point on the map
    std::string scene;  // where the goal lies
    bool any = false;   // any land scene counts while the hero is in a land
    std::string door;   // for "door": the door's id
    std::string text;   // shown under the minimap

    bool reward_waiting() const;  // the text begins with "Награда"
    static QuestGoal read(const nlohmann::json& j);
};

// The tutorial's current step ("ftue").
struct TutorialStep {
    int step = 0;  // 0: no tutorial
    int n = 1;
    int of = 1;
    std::string kicker;
    std::string title;
    std::string text;
    std::string button_label;
    nlohmann::json button_action;  // the step button's ServerAction; null: no button
    nlohmann::json at = nlohmann::json::object();  // {scene id or "land": {"d", "b"}}
    bool fin = false;
    nlohmann::json skip;  // ServerAction that skips the tutorial; null: it cannot be skipped
    std::string ask;
    bool live = false;
    std::string fight;  // the scene of the tutorial's fight

    bool has_button() const { return !button_action.is_null(); }
    static TutorialStep read(const nlohmann::json& j);
};

// One consumable the belt picker offers ("belt"/"opt"/place).
struct BeltOption {
    std::string id;
    std::string name;
    int count = 0;
    bool on = false;  // on the belt now; choosing it takes it off
    std::string fx;

    static BeltOption read(const nlohmann::json& j);
};

// A page of the help compendium: [tab, page].
struct HelpRef {
    std::string tab;
    std::string page;

    static std::optional<HelpRef> read(const nlohmann::json& j);  // nullopt unless two texts
};

class HeroView {
public:
    HeroView() = default;
    explicit HeroView(nlohmann::json raw);  // anything but an object gives the empty view

    const nlohmann::json& raw() const { return raw_; }
    bool empty() const { return raw_.empty(); }
    // A shallow merge: every top-level key of `part` replaces the whole value.
    void merge(const nlohmann::json& part);

    std::string name() const;
    std::string title() const;
    std::string kit() const;
    int gz() const;
    int pow() const;
    int hp() const;
    int hp_max() const;
    int gold() const;

    const nlohmann::json& bag() const;  // [ItemRecord]
    int bag_used() const;
    int bag_cap() const;
    const nlohmann::json& stack_cats() const;             // [[key, label]]
    const nlohmann::json& stacks(std::string_view category) const;  // [StackRecord]
    const nlohmann::json& worn() const;                   // {slot: ItemRecord, {"dup"} or null}
    const nlohmann::json& slots() const;                  // [[slot, label]]
    std::string slot_label(std::string_view slot) const;  // "" when "slots" has no such entry
    std::string slot_img(std::string_view slot) const;

    const nlohmann::json& belt_stack(std::string_view place) const;  // StackRecord or null
    std::vector<BeltOption> belt_options(std::string_view place) const;

    const nlohmann::json& stats() const;     // [[label, value]]
    const nlohmann::json& st6() const;       // [[label, value]]
    const nlohmann::json& gz_parts() const;  // [[name, power, text, count]]
    std::optional<HelpRef> help(std::string_view window_kind) const;

    std::optional<QuestGoal> goal() const;
    std::optional<TutorialStep> ftue() const;

    const nlohmann::json& ring_buttons() const;  // [TechniqueButton]
    int ring_gz() const;
    double ring_reach() const;  // metres, 2.2 when missing
    double ring_pull() const;   // metres, 10 when missing
    const nlohmann::json& technique_info() const;  // {id: [name, description, cooldown, picture]}
    std::string cave() const;

private:
    nlohmann::json raw_ = nlohmann::json::object();
};

}  // namespace olg::game
