// The stand-in's arena messages between heroes: a spectator's tomato is relayed to everyone in the
// thrower's scene, and a challenge "как есть" goes to its target, who answers with "chalr"; the
// challenger hears "sent", then "no", or "late" when no answer came in time. A yes starts an
// unranked one-against-one whose end moves the bet. Bots challenge by switch and answer as set.
#include <algorithm>
#include <array>
#include <vector>

#include "tools/standin/arena_bet.h"
#include "tools/standin/game.h"
#include "tools/standin/json_read.h"

namespace olg::standin {
namespace {

// challenge() looks a stake up here by its exact value, so a bet of 75 fails the same test as the
// -1 that bet_of() gives for a bet that is no number.
constexpr std::array<int64_t, 4> kBets = {0, 50, 100, 500};
constexpr const char* kChalScene = "city";

// Takes null because the hero may be gone by the time the refusal or the deadline comes; the
// message then carries a general word for the name.
Json to_of(const HeroState* hero) { return Json{{"name", hero ? hero->name : "герой"}}; }

Json chal_no() { return Json{{"t", "err"}, {"e", "chal_no"}}; }

// No bet is a bet of 0; one that is there but no number is refused, not taken as none.
int64_t bet_of(const Json& m) { return jat(m, "bet").is_null() ? 0 : jnum(m, "bet", -1); }

}  // namespace

void Game::on_tomato(LinkId link, const Link& state, const Json& m) {
    const RoomMember* at = rooms_.member(link);
    const HeroState* hero = heroes_.find(state.hero);
    const std::string to = jstr(m, "id", "");
    const RoomMember* target = rooms_.where(to);
    // A throw that fails one of these tests is dropped without an error to the thrower. The null
    // checks stand first, since the scene test reads through both members.
    if (!at || !hero || !target || target->scene != at->scene) return;
    rooms_.broadcast(at->scene, Json{{"t", "tom"}, {"from", state.hero}, {"to", to}, {"name", hero->name}}, 0);
}

void Game::on_chal(LinkId link, const Link& state, const Json& m) {
    if (!challenge(state.hero, jstr(m, "id", ""), bet_of(m))) send(link, chal_no());
}

// challenge() asks this of the challenger alone and chal_answer() asks it of both. No gold is set
// aside in between, which is why the second test is needed.
bool Game::can_pay(const std::string& id, const int64_t bet) {
    if (bet <= 0 || bots_.find(id)) return true;  // a bot's purse never runs dry
    const HeroState* h = heroes_.find(id);
    return h && h->gold >= bet;
}

// Shared by a player's message and the bot switch. On false nothing has been stored or told, so
// the caller reports the refusal in its own way.
bool Game::challenge(const std::string& from, const std::string& to, const int64_t bet) {
    const RoomMember* at = rooms_.where(from);
    const RoomMember* target = rooms_.where(to);
    const HeroState* challenger = hero(from);
    const HeroState* them = hero(to);
    if (!at || !target || !challenger || !them || to == from || at->scene != kChalScene ||
        target->scene != at->scene || std::find(kBets.begin(), kBets.end(), bet) == kBets.end() ||
        !can_pay(from, bet) || fights_.running(from) || fights_.running(to)) {
        return false;
    }
    const int64_t now = clock_.real_ms();
    // A bot set to "none" gets an answer time of 0, so its challenge runs to the deadline like one
    // a player ignores.
    const bool answers = bots_.find(to) && bot_answer(to) != "none";
    // Keyed by target first and challenger second, the order in which chal_answer() looks it up. A
    // new challenge between the same two replaces the old one's bet and deadline.
    chals_[{to, from}] = Chal{static_cast<int>(bet), now + kChalMs, answers ? now + kBotAnswerMs : 0};
    tell(to, Json{{"t", "chal"},
                  {"from", {{"id", from}, {"name", challenger->name}, {"gz", power(*challenger)}}},
                  {"bet", bet}});
    tell(from, Json{{"t", "chal"}, {"st", "sent"}, {"to", to_of(them)}});
    return true;
}

std::string Game::bot_answer(const std::string& bot) const {
    const auto it = bot_answers_.find(bot);
    return it == bot_answers_.end() ? "no" : it->second;
}

void Game::on_chalr(const Link& state, const Json& m) {
    // An answer without a "yes" reads as 0 and counts as a refusal.
    chal_answer(state.hero, jstr(m, "id", ""), jnum(m, "yes", 0) != 0);
}

void Game::chal_answer(const std::string& target, const std::string& from, const bool yes) {
    const auto it = chals_.find({target, from});
    // Answered already, run late or not made at all: without an entry there is nothing to accept,
    // so the answer is ignored.
    if (it == chals_.end()) return;
    // The bet is copied out because the erase ends the iterator's use. Erasing before acting makes
    // one answer final, even when the start is refused below.
    const int bet = it->second.bet;
    chals_.erase(it);
    if (!yes) {
        tell(from, Json{{"t", "chal"}, {"st", "no"}, {"to", to_of(hero(target))}});
        return;
    }
    // Both must still be free, in town and able to pay when the answer comes.
    const RoomMember* a = rooms_.where(from);
    const RoomMember* b = rooms_.where(target);
    const bool ready = a && b && a->scene == kChalScene && b->scene == kChalScene && can_pay(from, bet) &&
                       can_pay(target, bet) && !fights_.running(from) && !fights_.running(target);
    // The arena may still refuse, for example when one of the two is in another match. Both then
    // hear "chal_no", and a new challenge is needed.
    if (ready && start_asis(from, target, bet)) return;
    tell(target, chal_no());
    tell(from, chal_no());
}

void Game::chal_pulse() {
    const int64_t now = clock_.real_ms();
    // Bot answers are gathered during the walk and given after it, because chal_answer() erases
    // from chals_ and could remove the entry the iterator stands on.
    std::vector<std::pair<std::string, std::string>> answered;  // (bot target, challenger)
    for (auto it = chals_.begin(); it != chals_.end();) {
        Chal& c = it->second;
        if (c.bot_at > 0 && c.bot_at <= now) {
            // The bot may have been switched to "none" after the challenge was stored. Clearing
            // the time hands the entry over to the deadline.
            if (bot_answer(it->first.first) == "none") {
                c.bot_at = 0;
            } else {
                answered.push_back(it->first);
            }
        }
        // An entry whose bot answer is pending stays even past its deadline; dropped here, it
        // would be missing when chal_answer() looks for it.
        if (c.until > now || c.bot_at > 0) {
            ++it;
            continue;
        }
        tell(it->first.second, Json{{"t", "chal"}, {"st", "late"}, {"to", to_of(hero(it->first.first))}});
        it = chals_.erase(it);
    }
    for (const auto& [bot, from] : answered) chal_answer(bot, from, bot_answer(bot) == "yes");
}

bool Game::start_asis(const std::string& a, const std::string& b, const int bet) {
    // The callback runs when the match ends, so it holds copies of the ids and the bet. It gets
    // the winning side, 0 for a and 1 for b; a draw comes as -1 and moves no gold.
    MatchTerms terms{true, bet, [this, a, b, bet](const int side) {
                         if (side == 0) asis_over(a, b, bet);
                         if (side == 1) asis_over(b, a, bet);
                     }};
    return arena_.start(1, {a}, {b}, std::move(terms)) != 0;
}

void Game::asis_over(const std::string& winner, const std::string& loser, const int bet) {
    HeroState* w = heroes_.find(winner);
    HeroState* l = heroes_.find(loser);
    // The lookups above may give null for a bot, so hero() is what tells whether both fighters
    // still exist.
    if (bet <= 0 || !hero(winner) || !hero(loser)) return;
    // The purse is read at the end of the match. With a bet of 100 and 60 gold left, the loser
    // pays 60, the fee is 60 * 5 / 100 = 3 and the winner gets 57. A bot loser passes -1, so the
    // winner gets 95.
    const BetMove move = settle_bet(l ? l->gold : -1, bet);
    if (l) l->gold -= move.paid;
    if (w) w->gold += move.won;
    dirty_ = true;
}

// The result says whether the switch was one of these two, not whether it worked: a bad value also
// returns true, with the reason in error.
bool Game::chal_control(const Json& sw, std::string& error) {
    if (sw.contains("bot_chal")) {
        const std::string bot = jstr(sw, "bot_chal", "");
        if (!bots_.find(bot)) {
            error = "\"bot_chal\" names no bot";
        } else if (!challenge(bot, jstr(sw, "hero", ""), bet_of(sw))) {
            error = "refused: chal_no";
        }
        return true;
    }
    if (sw.contains("bot_answer")) {
        const std::string bot = jstr(sw, "bot_answer", "");
        const std::string answer = jstr(sw, "chal", "");
        if (!bots_.find(bot)) {
            error = "\"bot_answer\" names no bot";
        } else if (answer != "yes" && answer != "no" && answer != "none") {
            error = "\"chal\" must be \"yes\", \"no\" or \"none\"";
        } else {
            bot_answers_[bot] = answer;
        }
        return true;
    }
    return false;
}

}  // namespace olg::standin
