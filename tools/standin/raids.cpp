// The stand-in's guild raids: "raid" from town takes a guild's hero to its guild's raid instance
// with a "tp" of reason "raid"; one instance per guild, made on first call. The boss's fall tells
// everyone in the raid ("raidend"), sends them back to town before the raid's door a little later
// ("tp" "raid_end") and keeps the guild out ("raid_boss") until a new raid opens.

#include "tools/standin/game.h"

namespace olg::standin {
std::string Game::instance_key() { return standin::instance_key(cave_rng_); }

void Game::on_raid(LinkId link, const Link& state) {
    const HeroState* hero = heroes_.find(state.hero);
    const RoomMember* at = rooms_.member(link);
    if (!hero || !at) return;
    if (at->scene != "city") return send(link, Json{{"t", "err"}, {"e", "raid_city"}});
    if (hero->guild.empty()) return send(link, Json{{"t", "err"}, {"e", "raid_guild"}});
    const int64_t now = clock_.now();
    Raid& raid = raids_[hero->guild];
    if (raid.fell_at >= 0 && now - raid.fell_at < kRaidRestMs) return send(link, Json{{"t", "err"}, {"e", "raid_boss"}});
    if (raid.fell_at >= 0 || raid.id.empty()) raid = Raid{"raid:" + instance_key() + "_" + instance_key()};
    const SceneData* scene = catalogue_->scene(raid.id);
    if (!scene || scene->monsters.empty()) return send(link, Json{{"t", "err"}, {"e", "raid_none"}});
    const MonsterLive* boss = rooms_.monster(raid.id, 0);
    send(link, Json{{"t", "tp"}, {"s", raid.id}, {"why", "raid"}, {"x", scene->spawn[0]}, {"y", scene->spawn[1]},
                    {"r", scene->spawn[2]},
                    {"boss", {{"n", scene->monsters[0].kind->name}, {"h", boss ? boss->hp : 100}}}});
}

void Game::monster_fell(const HeroState& hero, const std::string& scene, int index) {
    const SceneData* data = catalogue_->scene(scene);
    if (!data || !data->raid || index < 0 || index >= static_cast<int>(data->monsters.size()) ||
        !data->monsters[static_cast<size_t>(index)].kind->boss) {
        return;
    }
    for (auto& [guild, raid] : raids_) {
        if (raid.id != scene || raid.fell_at >= 0) continue;
        raid.fell_at = clock_.now();
        rooms_.broadcast(scene, Json{{"t", "raidend"}, {"by", hero.name}, {"ms", kRaidEndMs}}, 0);
    }
}

void Game::raid_pulse(int64_t now) {
    for (auto& [guild, raid] : raids_) {
        if (raid.fell_at < 0 || raid.ended || now - raid.fell_at < kRaidEndMs) continue;
        raid.ended = true;
        // Out before the door the raid's exits lead to, as walking out would.
        const std::string door = jstr(jobj(catalogue_->client_json(false), "raid"), "door", "guild");
        const auto [x, y, r] = catalogue_->door_front(door);
        const Json tp{{"t", "tp"}, {"s", "city"}, {"why", "raid_end"}, {"x", x}, {"y", y}, {"r", r}};
        rooms_.broadcast(raid.id, tp, 0);
    }
}

bool Game::travel_control(const Json& sw, std::string& error) {
    if (sw.contains("bot") && jstr(sw, "do", "") == "cave") {
        error = bot_cave(jstr(sw, "bot", ""), jstr(sw, "kind", ""));
        return true;
    }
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
