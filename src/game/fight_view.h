// FightView: the server's view of the running or finished fight, with its records: FightFoe,
// FightOutcome and FightLogEntry. Times are milliseconds on the fight clock (`now` of Fight).
//
//   const FightView& f = main->fight->v;
//   if (f.running()) for (const FightFoe& foe : f.foes()) ring->show(foe);
//   for (const FightLogEntry& e : f.log()) if (e.seq > shown) log_panel->add(e);
//   if (const auto out = f.out()) hud->toast(out->lines.empty() ? "" : out->lines.back());
//
// Like every server record it keeps the dictionary as it came (raw()) and reads each key with a
// default. Technique buttons, shapes and boards stay JSON for the widgets that draw them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

namespace olg::game {

// One effect mark on a foe: [identifier, name, seconds, flag].
struct FightMark {
    std::string id;
    std::string name;
    int sec = 0;
    bool flag = false;  // 1: shown without the "+" before the name
};

struct FightFoe {
    int i = -1;  // index in the scene's monster list; negative when not on the map
    std::string name;
    std::string sub;
    std::vector<FightMark> marks;
    int hp = 0;
    int hp_max = 1;
    bool heavy = false;  // a heavy strike is coming
    int64_t from = 0;    // the current swing's start
    int64_t at = 0;      // and its hit
    std::optional<glm::vec2> pos;
    double fr = 1.0;  // size factor
    std::optional<glm::vec2> home;
    bool tgt = false;
    bool off = false;
    std::string sign;  // "sg" "t": said once at each new swing
    std::string heavy_shape = "ring";
    glm::vec2 heavy_dir{0.0f};

    static FightFoe read(const nlohmann::json& j);
};

// One line of the fight log: [sequence, second, class, text].
struct FightLogEntry {
    int64_t seq = 0;
    int sec = 0;
    std::string cls;  // "bad", "good", "heal", "warn", "me", "crit", "miss", "sys"
    std::string text;

    static std::optional<FightLogEntry> read(const nlohmann::json& j);  // nullopt unless an array of 4
};

struct FightSummary {
    std::string title;
    int dealt = 0;
    int taken = 0;
    int healed = 0;
    int kills = 0;
    int64_t say_at = 0;  // fight-clock time after which it is said
};

struct FightKill {
    int index = -1;
    int exp = 0;
    int gold = 0;
};

// The outcome "out" of a finished fight.
struct FightOutcome {
    int exp = 0;
    int gold = 0;
    std::vector<std::string> lines;  // the last one is shown as a toast
    std::optional<FightSummary> sum;
    std::vector<FightKill> kills;
    std::vector<std::string> got;  // loot names
    nlohmann::json hv;             // a partial HeroView for the hero session; null when none

    static FightOutcome read(const nlohmann::json& j);
};

class FightView {
public:
    FightView() = default;
    explicit FightView(nlohmann::json raw);  // anything but an object gives the empty view

    const nlohmann::json& raw() const { return raw_; }
    bool empty() const { return raw_.empty(); }
    bool running() const { return !empty() && res().empty(); }

    std::string res() const;  // "" while running; "win", "lose", "retreat"
    int64_t t0() const;
    int64_t now() const;
    int64_t due() const;
    std::string kind() const;
    std::string scene() const;
    int auto_state() const;  // 0 off, 1 on
    bool ai_off() const;     // the server switched auto-fight off for idleness
    bool can_add() const;

    int hp() const;  // "me"
    int hp_max() const;
    double energy() const;

    std::vector<FightFoe> foes() const;
    std::size_t foe_count() const;
    const nlohmann::json& buttons() const;  // [TechniqueButton]
    const nlohmann::json& cast() const;     // {"n", "from", "at", "mv"} or null
    std::string label() const;
    int sec() const;
    const nlohmann::json& pair() const;  // {"al", "q"} or null
    std::vector<FightLogEntry> log() const;
    std::optional<FightOutcome> out() const;
    double reach() const;  // "mv" "hr"
    const nlohmann::json& chase() const;
    const nlohmann::json& shapes() const;  // "shp"
    const nlohmann::json& zone() const;    // or null
    const nlohmann::json& flash() const;   // "sf" or null
    const nlohmann::json& dummy() const;   // "dm" or null

private:
    nlohmann::json raw_ = nlohmann::json::object();
};

}  // namespace olg::game
