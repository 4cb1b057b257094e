// The stand-in's arena messages between heroes: a spectator's tomato is relayed to everyone in the
// thrower's scene, and a challenge "как есть" goes to its target, who answers with "chalr"; the
// challenger hears "sent", then "no", or "late" when no answer came in time.
#include <array>

#include "tools/standin/game.h"
#include "tools/standin/json_read.h"

namespace olg::standin {
namespace {

constexpr std::array<int, 4> kBets = {0, 50, 100, 500};

Json to_of(const HeroState* hero) { return Json{{"name", hero ? hero->name : "герой"}}; }

}  // namespace

void Game::on_tomato(LinkId link, const Link& state, const Json& m) {
    const RoomMember* at = rooms_.member(link);
    const HeroState* hero = heroes_.find(state.hero);
    const std::string to = jstr(m, "id", "");
    const RoomMember* target = rooms_.where(to);
    if (!at || !hero || !target || target->scene != at->scene) return;
    rooms_.broadcast(at->scene, Json{{"t", "tom"}, {"from", state.hero}, {"to", to}, {"name", hero->name}}, 0);
}

void Game::on_chal(LinkId link, const Link& state, const Json& m) {
    const RoomMember* at = rooms_.member(link);
    HeroState* from = heroes_.find(state.hero);
    const std::string to = jstr(m, "id", "");
    const RoomMember* target = rooms_.where(to);
    const HeroState* them = heroes_.find(to);
    const int bet = static_cast<int>(jnum(m, "bet", 0));
    const bool bet_ok = std::find(kBets.begin(), kBets.end(), bet) != kBets.end();
    if (!at || !from || !target || !them || to == state.hero || target->scene != at->scene || !bet_ok ||
        from->gold < bet) {
        return send(link, Json{{"t", "err"}, {"e", "chal_no"}});
    }
    chals_[{to, state.hero}] = Chal{bet, clock_.real_ms() + kChalMs};
    push(to, Json{{"t", "chal"},
                  {"from", {{"id", state.hero}, {"name", from->name}, {"gz", power(*from)}}},
                  {"bet", bet}});
    send(link, Json{{"t", "chal"}, {"st", "sent"}, {"to", to_of(them)}});
}

void Game::on_chalr(const Link& state, const Json& m) {
    const std::string from = jstr(m, "id", "");
    const auto it = chals_.find({state.hero, from});
    if (it == chals_.end()) return;
    chals_.erase(it);
    if (jnum(m, "yes", 0) == 0) push(from, Json{{"t", "chal"}, {"st", "no"}, {"to", to_of(heroes_.find(state.hero))}});
}

void Game::chal_pulse() {
    const int64_t now = clock_.real_ms();
    for (auto it = chals_.begin(); it != chals_.end();) {
        if (it->second.until > now) {
            ++it;
            continue;
        }
        push(it->first.second, Json{{"t", "chal"}, {"st", "late"}, {"to", to_of(heroes_.find(it->first.first))}});
        it = chals_.erase(it);
    }
}

}  // namespace olg::standin
