// The field of a 2×2 arena match: the two flags with their homes, carriers and drops, and the
// power runes that now and then appear in the middle. Positions go in, room messages ("flag",
// "rune") come out through the tell callback; a capture is moved()'s and tick()'s result.
//
//   ArenaField field({"h1", "b1"}, {"b2", "b3"}, now, [&](const Json& m) { broadcast(scene, m); });
//   field.round();                            // flags home, everybody in
//   const int won = field.moved("h1", 32, 23, now);   // a touch takes, returns or captures
//   if (won >= 0) { /* that team took the round, "why" "flag" */ }
//   field.down("b2");  field.left("b3");      // a carrier drops the flag where they stand
//   field.tick(now);                          // runes come and go; also returns a capture
//
// As a match's field (ArenaMatches::make_field) it reads the fighters' places each pulse through
// `where` and hands a capture to `won`:
//   ArenaField field(match, now, tell, where, won);
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tools/standin/arena_match.h"
#include "tools/standin/json_read.h"

namespace olg::standin {

class ArenaField : public MatchField {
public:
    using Tell = std::function<void(const Json&)>;
    // Where a hero stands now; false when nowhere.
    using Where = std::function<bool(const std::string& id, double& x, double& y)>;
    // The team that carried the other's flag home.
    using Won = std::function<void(int team)>;

    struct Spot {
        double x = 0;
        double y = 0;
    };

    // Team 0 west and team 1 east of the middle: near enough that one view shows both flags.
    static constexpr Spot kHome[2] = {{25, 32}, {39, 32}};
    static constexpr Spot kMiddle = {32, 32};
    static constexpr double kFlagReach = 1.5;  // the flag's ground ring
    static constexpr double kRuneReach = 1.2;
    static constexpr int64_t kFirstRuneMs = 6000;
    static constexpr int64_t kRuneEveryMs = 20000;  // from the end of one rune to the next
    static constexpr int64_t kRuneLifeMs = 9000;
    static constexpr int kHasteMs = 5000;

    ArenaField(std::vector<std::string> team_a, std::vector<std::string> team_b, int64_t now, Tell tell);
    ArenaField(const ArenaMatch& match, int64_t now, Tell tell, Where where, Won won);

    // The flag records as "tp", "rmatch" and "flag" carry them: team 0's flag first.
    Json flags() const override;
    // A round begins: both flags at home, nobody knocked out, touches count again.
    void round();
    // The round is over: the flags go home (told when they were away), and nothing is taken,
    // returned or captured until the next round.
    void pause();
    // The hero stands here now. Returns the team that captured the other's flag with this step,
    // or -1; a capture pauses the field until the next round.
    int moved(const std::string& id, double x, double y, int64_t now);
    // Out of the round, or out of the match: either way a flag they carry falls where they stood.
    void down(const std::string& id);
    void left(const std::string& id);
    // Brings a rune on when one is due and takes it off after its time; heroes standing still
    // touch what came to them. Returns a capturing team as moved() does.
    int tick(int64_t now);
    // When the next rune comes (the test control's switch).
    void rune_at(int64_t at) { next_rune_ = at; }

    // ---- MatchField ----
    void round_start(const ArenaMatch& match, int64_t now) override;
    void tick(const ArenaMatch& match, int64_t now) override;
    void knocked_out(const ArenaMatch& match, const std::string& id, int64_t now) override;
    void left(const ArenaMatch& match, const std::string& id, int64_t now) override;
    void round_end(const ArenaMatch& match, int64_t now) override;
    void end(const ArenaMatch& match, int64_t now) override;

    int team_of(const std::string& id) const;
    bool carrying(const std::string& id) const;
    bool rune_up() const { return rune_.has_value(); }

private:
    struct Flag {
        char st = 'h';  // 'h' home, 'c' carried, 'g' on the ground
        Spot at;
        std::string by;
    };
    struct Fighter {
        int team = 0;
        Spot at;
        bool placed = false;
        bool out = false;
    };
    struct Rune {
        int id = 0;
        std::string k;
        int64_t until = 0;
    };

    static Json record(const Flag& f);
    static bool near(const Spot& a, const Spot& b, double reach);
    void event(const std::string& by, const char* ev);
    int touch(const std::string& id, Fighter& f, int64_t now);
    int touch_flags(const std::string& id, Fighter& f);
    void touch_rune(const std::string& id, const Fighter& f, int64_t now);
    void drop(const std::string& id);
    void rune_off(const std::string& by, int64_t now);

    std::map<std::string, Fighter> fighters_;
    std::array<Flag, 2> flags_;
    bool running_ = false;
    std::optional<Rune> rune_;
    int runes_ = 0;
    int64_t next_rune_;
    Tell tell_;
    Where where_;
    Won won_;
};

}  // namespace olg::standin
