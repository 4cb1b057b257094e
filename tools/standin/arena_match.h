// The stand-in's arena: the queue of "rq" and the matches it makes, kind 1 (one against one,
// "Ровню") and kind 2 (two against two, "Стенка 2×2"). A match takes its sides to a fresh arena
// instance ("tp" "rist"), waits for them ("rmatch"), counts each round down ("rmatch" "count")
// and fights it as bouts between the sides: a hero's bout is a duel pushed with "rist" 1 (a
// bot's side fights back as the foe; two bots settle it by their power). A knocked-out fighter
// of a team match is told to the scene ("rdown"); the round goes to the side left standing
// ("round"). Best of three rounds, then "rres" with the ratings and "tp" "rist_back" to town.
// A match that runs longer than kMatchMaxMs is a draw. Every wait runs on the fight clock.
//
//   ArenaMatches arena(catalogue, clock, sink, rooms, fights, venues, parties, bots, host);
//   arena.request(hero, m);                            // the "rq" of a hero's link
//   const int id = arena.start(1, {"h1"}, {"b2"});     // a match of these sides; 0 when refused
//   arena.pulse();                                     // each server pulse
//
// What other parts of the server use:
//   start(kind, team_a, team_b, MatchTerms{asis, bet, on_result})
//       a match outside the queue (a challenge "как есть": no rating change, "asis" and "bet"
//       in "rres"; on_result hears the winning side 0 or 1, or -1 for a draw).
//   on_knocked_out(id)   the fighter is out of the current round (its bout, if any, is lost);
//   on_leave(id)         the fighter left its match: out of every round, and a side with no one
//                        left loses the match;
//   win_round(match, team, why)   ends the running round for that side (why "flag": carried home);
//   match_of(id), matches()       the matches as ArenaMatch records; flags(match) its flags now.
//   make_field: when set, called once per match; the MatchField it returns (null for none) gets
//       the match at its start ("fl" of flags() goes into "tp" and "rmatch"), every round's start,
//       every pulse of a running round, every knock-out and leave, and the match's end.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/rng.h"
#include "tools/standin/bots.h"
#include "tools/standin/catalogue.h"
#include "tools/standin/crowd_host.h"
#include "tools/standin/fight_service.h"
#include "tools/standin/game_clock.h"
#include "tools/standin/link_sink.h"
#include "tools/standin/parties.h"
#include "tools/standin/rooms.h"
#include "tools/standin/venue_views.h"

namespace olg::standin {

struct MatchTerms {
    bool asis = false;  // a challenge "как есть": unranked
    int bet = 0;        // gold at stake, told in "rres"
    std::function<void(int winner_side)> on_result;  // 0 or 1, -1 for a draw
};

// One match as other parts of the server see it.
struct ArenaMatch {
    enum class Phase { join, count, fight, pause, done };
    int id = 0;
    int kind = 1;
    std::string scene;  // "ristalishche:" + six letters or digits
    std::string ground;  // the arena's name, "arena" of its "tp"
    std::array<std::vector<std::string>, 2> team;  // side a (team 0) and side b (team 1)
    std::set<std::string> down;  // out of the current round
    std::set<std::string> gone;  // out of the match
    int round = 0;               // 1 from the first countdown on
    std::array<int, 2> score{0, 0};
    Phase phase = Phase::join;
    int team_of(const std::string& id) const;
};

class MatchField {
public:
    virtual ~MatchField() = default;
    // The flag records for "fl", or null when the field has none.
    virtual Json flags() const { return Json(); }
    virtual void round_start(const ArenaMatch&, int64_t) {}
    virtual void tick(const ArenaMatch&, int64_t) {}
    virtual void knocked_out(const ArenaMatch&, const std::string&, int64_t) {}
    virtual void left(const ArenaMatch&, const std::string&, int64_t) {}
    virtual void round_end(const ArenaMatch&, int64_t) {}
    virtual void end(const ArenaMatch&, int64_t) {}
};

class ArenaMatches {
public:
    static constexpr int64_t kJoinMs = 15000;    // for the sides to arrive on the arena
    static constexpr int64_t kCountMs = 3000;    // the countdown before a round
    static constexpr int64_t kPauseMs = 5000;    // after a round
    static constexpr int64_t kBackMs = 4000;     // from the result to the way back
    static constexpr int64_t kBotBoutMs = 6000;  // two bots' bout
    static constexpr int64_t kMatchMaxMs = 600000;
    static constexpr int kWins = 2;              // best of three
    static constexpr int64_t kStartRating = 1000;
    static constexpr int kRatingK = 32;

    ArenaMatches(const Catalogue& catalogue, GameClock& clock, LinkSink& sink, Rooms& rooms, FightService& fights,
                 VenueViews& venues, Parties& parties, Bots& bots, CrowdHost& host);

    // "rq" {"on", "k", "duo"} from the hero's link: answered with "rq" or an "err".
    void request(const std::string& hero, const Json& m);
    // The test switches {"rq_bot": ID, "k": 1 | 2} (a bot joins the queue) and {"rq_bot": ID,
    // "on": 0} (it leaves); false when the object holds none, error set when one is wrong.
    bool control(const Json& sw, std::string& error);

    int start(int kind, const std::vector<std::string>& a, const std::vector<std::string>& b, MatchTerms terms = {});
    void on_knocked_out(const std::string& id);
    void on_leave(const std::string& id);
    void win_round(int match, int team, const std::string& why);
    const ArenaMatch* match_of(const std::string& id) const;
    // Where the way back from the arena ends: 1.4 in front of the town's arena door, facing away.
    std::array<double, 3> back_spot() const;
    std::vector<const ArenaMatch*> matches() const;
    // The match's flag records as they stand, null when it has no field (or no such match).
    Json flags(int match) const;
    bool queued(const std::string& id) const;

    // A fight's end as the fight service tells it; played at the next pulse.
    void fight_ended(const std::string& hero, const std::string& result);
    void pulse();

    std::function<std::unique_ptr<MatchField>(const ArenaMatch&)> make_field;
    // Told when ratings changed (they live in the hero state); set by the owner.
    std::function<void()> changed;

private:
    struct Bout {
        std::string a, b;   // a is the fight's hero unless both are bots
        bool bots = false;  // settled at `until` by power
        int64_t until = 0;
        bool over = false;
    };
    struct Match : ArenaMatch {
        MatchTerms terms;
        std::set<std::string> joined;  // fighters on the arena
        int64_t at = 0;                // when the phase's wait ends
        int64_t started = 0;
        std::vector<Bout> bouts;
        std::unique_ptr<MatchField> field;
    };
    struct Entry {
        int kind = 1;
        std::vector<std::string> ids;  // one, or a pair queued together
    };

    // The refusal code of "rq" {"on": 1}, and its "why" ("" for the code's own text).
    std::string refuse_join(const std::string& hero, int64_t k, int64_t duo, std::string& why,
                            std::string& mate) const;
    void leave_queue(const std::string& id);
    size_t queue_size(int kind) const;
    void match_queue(int kind);
    void upkeep_queue();

    bool is_bot(const std::string& id) const;
    bool in_town(const std::string& id) const;
    void tell_all(const Match& m, const Json& message);
    Json side(const std::string& id) const;          // {"id", "name"}
    Json team_list(const Match& m, int team) const;  // [{"id", "name"}]
    std::string names(const Match& m, int team) const;
    std::array<double, 3> slot(const Match& m, const std::string& id) const;
    void with_teams(const Match& m, Json& message) const;

    void watch_arrivals(Match& m, int64_t now);
    void count(Match& m, int64_t now);
    void begin_round(Match& m, int64_t now);
    void pair_free(Match& m, int64_t now);
    void settle(Match& m, size_t bout, const std::string& winner, int64_t now);
    void knock_out(Match& m, const std::string& id, int64_t now);
    bool standing(const Match& m, const std::string& id) const;
    void check_round(Match& m, int64_t now);
    void end_round(Match& m, int team, const std::string& why, int64_t now);
    void stop_bouts(Match& m, int64_t now);
    void finish(Match& m, int team, int64_t now);
    void send_back(Match& m);
    bool same_address(const Match& m) const;
    int64_t rating(const std::string& id, int kind);
    std::string address(const std::string& id) const;

    const Catalogue& catalogue_;
    GameClock& clock_;
    LinkSink& sink_;
    Rooms& rooms_;
    FightService& fights_;
    VenueViews& venues_;
    Parties& parties_;
    Bots& bots_;
    CrowdHost& host_;
    std::vector<Entry> queue_;
    std::map<int, Match> matches_;
    std::map<std::string, int> in_match_;  // fighter → match id
    std::vector<std::pair<std::string, std::string>> ended_;  // fight hero, result
    int next_ = 1;
    Lcg keys_{31};
};

}  // namespace olg::standin
