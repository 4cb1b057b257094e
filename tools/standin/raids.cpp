// The stand-in's guild raids: "raid" from town takes a guild's hero to its guild's raid instance
// with a "tp" of reason "raid"; one instance per guild, made on first call.
#include <algorithm>

#include "tools/standin/game.h"

namespace olg::standin {
namespace {

constexpr const char* kKeyChars = "abcdefghijklmnopqrstuvwxyz0123456789";

}  // namespace

std::string Game::instance_key() {
    std::string key;
    for (int i = 0; i < 6; ++i) key += kKeyChars[std::min(int(cave_rng_.next() * 36), 35)];
    return key;
}

void Game::on_raid(LinkId link, const Link& state) {
    const HeroState* hero = heroes_.find(state.hero);
    const RoomMember* at = rooms_.member(link);
    if (!hero || !at) return;
    if (at->scene != "city") return send(link, Json{{"t", "err"}, {"e", "raid_city"}});
    if (hero->guild.empty()) return send(link, Json{{"t", "err"}, {"e", "raid_guild"}});
    std::string& id = raids_[hero->guild];
    if (id.empty()) id = "raid:" + instance_key() + "_" + instance_key();
    const SceneData* cave = catalogue_->scene("cave");
    const std::array<double, 3> spawn = cave ? cave->spawn : std::array<double, 3>{32, 32, 0};
    send(link, Json{{"t", "tp"}, {"s", id}, {"why", "raid"}, {"x", spawn[0]}, {"y", spawn[1]}, {"r", spawn[2]},
                    {"boss", {{"n", "Страж гильдии"}, {"h", 100}}}});
}

bool Game::travel_control(const Json& sw, std::string& error) {
    if (!sw.contains("as_sent")) return false;
    const std::string hero = jstr(sw, "as_sent", "");
    const Json& m = jat(sw, "m");
    if (!m.is_object()) {
        error = "\"m\" must be a message object";
        return true;
    }
    for (const auto& [link, state] : links_) {
        if (state.hero != hero) continue;
        link_text(link, m.dump());
        return true;
    }
    error = "\"as_sent\" names no hero with a joined link";
    return true;
}

}  // namespace olg::standin
