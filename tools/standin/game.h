// The stand-in server's game: the REST API under /api and the messages of the world link,
// over accounts, heroes, rooms and fights. No sockets here: the front end hands over HttpCalls
// and link texts, and the game answers through HttpAnswer and its LinkSink.
//
//   Game game(std::move(catalogue), clock, sink, settings);
//   const HttpAnswer a = game.http({"GET", "/api/client", "", "", ""});
//   game.link_open(7, cookie);  game.link_text(7, R"({"t":"join",...})");  game.pulse();
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>

#include "tools/standin/accounts.h"
#include "tools/standin/arena_field.h"
#include "tools/standin/arena_match.h"
#include "tools/standin/bots.h"
#include "tools/standin/crowd_host.h"
#include "tools/standin/catalogue.h"
#include "tools/standin/fight_service.h"
#include "tools/standin/game_clock.h"
#include "tools/standin/guilds.h"
#include "tools/standin/hero_actions.h"
#include "tools/standin/hero_book.h"
#include "tools/standin/http_types.h"
#include "tools/standin/link_sink.h"
#include "tools/standin/loot_bags.h"
#include "tools/standin/map_fight.h"
#include "tools/standin/parties.h"
#include "tools/standin/reports.h"
#include "tools/standin/rooms.h"
#include "tools/standin/venue_views.h"

namespace olg::standin {

struct GameSettings {
    bool test_banner = false;
    int kdf_rounds = 200000;
    int bots = 0;  // bot heroes in town from the start
};

class Game : private CrowdHost {
public:
    Game(std::unique_ptr<Catalogue> catalogue, GameClock& clock, LinkSink& sink, const GameSettings& settings);

    // Accounts and heroes of the data file seed.json; false + error when it cannot be read.
    bool seed(const std::string& data_dir, std::string& error);

    HttpAnswer http(const HttpCall& call);

    // A link opened with this cookie value; false when the cookie names no session.
    bool link_open(LinkId link, const std::string& cookie);
    void link_text(LinkId link, const std::string& text);
    void link_closed(LinkId link);
    // Sends the message to every open link whose last accepted "join" was this hero's; false when none.
    bool push(const std::string& hero, const Json& message);
    // Plays what is due on the fight clock: fights, respawns, regrowth; pushes fight views.
    void pulse();
    // The test control's game switches {"fight": HERO, "foes": N}, {"fight_end": HERO, "res": R} and
    // {"send": MESSAGE, "hero": HERO}, and the crowd's: {"bots": N, "scene": S}, {"bot": ID, "do":
    // "leave" | "stale" | "drop" | "say" | "invite" | "yes" | "no", "text": T, "hero": H},
    // {"party": [IDS], "lead": ID}, {"kick": HERO}, {"loot": HERO, "x", "y", "items": [{"tpl",
    // "roll"}], "voters": [IDS], "roll_ms"}; false when the object holds none, error set when one is wrong.
    bool control(const Json& sw, std::string& error);

    Json save() const;
    bool load(const Json& saved, std::string& error);
    // Set by every change worth saving; the owner clears it after writing the state.
    bool dirty() const { return dirty_; }
    void clear_dirty() { dirty_ = false; }

    const Catalogue& catalogue() const { return *catalogue_; }
    static constexpr int64_t kPushEveryMs = 3000;
    static constexpr int64_t kChalMs = 30000;  // a challenge unanswered this long is "late"
    static constexpr int64_t kBotAnswerMs = 1000;  // a bot thinks this long over a challenge
    static constexpr int64_t kHeroNewWindowMs = 60000;
    static constexpr size_t kHeroNewTries = 10;  // creation requests per account in the window

private:
    // A fight op already answered: its number, the answer's HTTP status and its "fv" message.
    struct AnsweredOp {
        int64_t n = 0;
        int status = 200;
        std::string text;
    };
    using AnsweredOps = std::deque<AnsweredOp>;

    struct Link {
        std::string account;
        std::string token;  // the session it was opened with; in memory only
        std::string hero;  // the hero of the last accepted "join"
        AnsweredOps answered;
    };
    using SessionHero = std::pair<std::string, std::string>;  // session token, hero id

    HttpAnswer route(const HttpCall& call, const Json& body);
    HttpAnswer auth_me(const HttpCall& call);
    HttpAnswer auth_register(const Json& body);
    HttpAnswer auth_login(const Json& body);
    HttpAnswer auth_logout(const HttpCall& call);
    HttpAnswer auth_password(const HttpCall& call, const Json& body);
    HttpAnswer auth_logoutall(const HttpCall& call);
    HttpAnswer kv_get(const HttpCall& call);
    HttpAnswer kv_set(const HttpCall& call, const Json& body);
    HttpAnswer hero_new(const HttpCall& call, const Json& body);
    HttpAnswer hero_view(const HttpCall& call);
    HttpAnswer act(const HttpCall& call, const Json& body);
    HttpAnswer fight(const HttpCall& call, const Json& body);
    HttpAnswer guild(const HttpCall& call, const std::string& route, const Json& body);
    // Promo codes, their mail and bug reports (reports.cpp).
    HttpAnswer promo(const HttpCall& call, const Json& body);
    HttpAnswer bug_report(const HttpCall& call, const Json& body);
    ActResult take_mail(HeroState& hero);
    HttpAnswer venue_view(const HttpCall& call);

    // The account's hero named by charId; null with the refusal in error.
    HeroState* own_hero(const HttpCall& call, const Json& char_id, HttpAnswer& error);
    ActResult gather(HeroState& hero, const Json& args);
    // ---- caves and raids ----
    // Cave runs (caves.cpp): the actions, the heroes in a cave scene besides one, and a join into a
    // cave: false when it is refused (the run is full); a member's entry calls the party in.
    bool cave_action(const std::string& name) const;
    ActResult cave_act(HeroState& hero, const std::string& name, const Json& args);
    size_t cave_heroes(const std::string& scene, const std::string& besides) const;
    bool cave_join(LinkId link, const HeroState& hero, const std::string& scene);
    // "pcave" to the hero's party mates, once the hero's run is the scene it is not yet in.
    void call_party_in(const HeroState& hero, const std::string& scene);
    // The switch's bot in a party enters a cave of the kind: its mates' run, else a new one;
    // "" or what is wrong.
    std::string bot_cave(const std::string& bot, const std::string& kind);
    // Fights in instances: one's own cave run, its boss once its guardians are down, and one's
    // guild's raid until its boss fell; "" or the refusal code.
    std::string instance_fight(const HeroState& hero, int index);
    // Guild raids (raids.cpp): "raid" from a link, the boss's fall, the way back to town once
    // the raid is over, and the six-character keys of instances.
    void on_raid(LinkId link, const Link& state);
    void monster_fell(const HeroState& hero, const std::string& scene, int index);
    void raid_pulse(int64_t now);
    std::string instance_key();
    // The switches {"as_sent": HERO, "m": MESSAGE} (the message as if the hero's link had sent it)
    // and {"bot": ID, "do": "cave", "kind": KIND}.
    bool travel_control(const Json& sw, std::string& error);
    struct Raid {
        std::string id;
        int64_t fell_at = -1;  // fight clock of the boss's fall, -1 while it stands
        bool ended = false;    // its heroes were sent back to town
    };
    std::map<std::string, Raid> raids_;  // guild id → its raid
    static constexpr int64_t kRaidEndMs = 10000;   // from the boss's fall to the way back
    static constexpr int64_t kRaidRestMs = 60000;  // from the fall until a new raid opens
    // ----
    // ---- challenges "как есть" and tomatoes (arena.cpp) ----
    struct Chal {
        int bet = 0;
        int64_t until = 0;
        int64_t bot_at = 0;  // when a bot target answers; 0 when it never does
    };
    void on_tomato(LinkId link, const Link& state, const Json& m);
    void on_chal(LinkId link, const Link& state, const Json& m);
    void on_chalr(const Link& state, const Json& m);
    void chal_pulse();
    // A challenge from one hero or bot to another in town; false when it is refused.
    bool challenge(const std::string& from, const std::string& to, int64_t bet);
    // The target's answer; a yes starts the match, or tells both "chal_no" when it cannot start.
    void chal_answer(const std::string& target, const std::string& from, bool yes);
    bool can_pay(const std::string& id, int64_t bet);
    std::string bot_answer(const std::string& bot) const;
    // The switches {"bot_chal": BOT, "hero": HERO, "bet": B} and {"bot_answer": BOT, "chal": A}.
    bool chal_control(const Json& sw, std::string& error);
    // What a challenge needs of the arena's matches: the unranked one-against-one with its bet
    // (false when it cannot start), and its end, which moves the bet.
    bool start_asis(const std::string& a, const std::string& b, int bet);
    void asis_over(const std::string& winner, const std::string& loser, int bet);
    std::map<std::pair<std::string, std::string>, Chal> chals_;  // (target, challenger) → its challenge
    std::map<std::string, std::string> bot_answers_;  // bot → "yes", "no" or "none"; "no" when unset
    // Spectators (arena_watch.cpp): "watch" from a link, the way back, and the match's end.
    struct Watcher {
        std::string scene;  // the arena watched
        bool arrived = false;
    };
    void on_watch(LinkId link, const Link& state, const Json& m);
    void watch_back(const std::string& hero);
    void watch_pulse();
    std::map<std::string, Watcher> watchers_;  // hero → what it watches
    // ---- end of challenges ----
    Lcg cave_rng_{7};
    Json fight_reply(const FightAnswer& a) const;

    void on_join(LinkId link, Link& state, const Json& m);
    void on_pos(LinkId link, const Link& state, const Json& m);
    void on_say(LinkId link, const Json& m);
    void on_fight_op(LinkId link, Link& state, const Json& m);
    void on_dash(LinkId link, const Link& state, const Json& m);
    // The fight switches: {"fight_refuse": HERO, "op", "error", "n"}, {"dash_refuse": HERO, "n",
    // "ms"}, {"aggro": R}; false when the object holds none.
    bool fight_control(const Json& sw, std::string& error);
    void touch_pulse(int64_t now);
    bool crowd_control(const Json& sw, std::string& error);
    // ---- CrowdHost ----
    HeroState* hero(const std::string& id) override;
    const RoomMember* where(const std::string& id) const override;
    void tell(const std::string& id, const Json& message) override;
    int power(const HeroState& hero) const override;
    bool give(const std::string& id, const std::string& tpl) override;
    std::string item_name(const std::string& tpl) const override;
    // The ops answered over the session's link for the hero (its closed one until it joins again).
    AnsweredOps* answered_ops(const std::string& token, const std::string& hero);
    static const AnsweredOp* find_op(const AnsweredOps& ops, int64_t n);
    static void remember_op(AnsweredOps& ops, AnsweredOp op);
    void send(LinkId link, const Json& message);
    void push_fight(const HeroState& hero);
    // Links whose session was ended (logout, password change) are closed with 4003.
    void close_ended_links();

    std::unique_ptr<Catalogue> catalogue_;
    GameClock& clock_;
    std::map<std::string, std::deque<int64_t>> hero_new_tries_;  // account id → request times
    LinkSink& sink_;
    GameSettings settings_;
    Accounts accounts_;
    HeroBook heroes_;
    HeroActions actions_;
    VenueViews venues_;
    Rooms rooms_;
    FightService fights_;
    MapFight map_fight_;
    Guilds guilds_;
    Bots bots_;
    Parties parties_;
    LootBags loot_;
    Reports reports_;
    // ---- the arena's queue and matches (arena_match.cpp) ----
    ArenaMatches arena_;
    // ---- the 2×2 field: flags and runes (arena_field.cpp) ----
    // Every 2×2 match gets an ArenaField; the switch {"rune_in": MS} brings the first rune of the
    // matches made from then on this soon after their start.
    void make_fields();
    bool field_control(const Json& sw, std::string& error);
    int64_t first_rune_ms_ = ArenaField::kFirstRuneMs;
    std::map<LinkId, Link> links_;
    // A fight op sent over a link that then died comes again over POST /fight with its number.
    std::map<SessionHero, AnsweredOps> closed_ops_;
    std::map<std::string, int64_t> last_push_;  // hero -> fight clock of its last pushed view
    bool dirty_ = false;
};

}  // namespace olg::standin
