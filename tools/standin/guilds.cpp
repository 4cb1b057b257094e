/*
 * Founds guilds and lets heroes join, leave, donate gold and pass a chat check, with results as a
 * status, an error code or data. Membership is held twice, in the guild's member set and in the
 * hero's guild id, so every change must update both. Checks come before changes, so a refusal
 * leaves hero and guild as they were. Saving and loading cover the guilds and the id counter, not
 * the heroes' side.
 */
#include "tools/standin/guilds.h"

#include <cstdlib>

#include "tools/standin/text_util.h"

namespace olg::standin {
namespace {

GuildResult refused(int status, std::string error) {
    GuildResult r;
    r.status = status;
    r.error = std::move(error);
    return r;
}

// Matches anywhere in the name, so "superadmin" is refused too; the caller must pass lower-case
// text.
bool stop_name(const std::string& lowered) {
    for (const char* word : {"admin", "админ", "модер", "сервер"}) {
        if (lowered.find(word) != std::string::npos) return true;
    }
    return false;
}

}  // namespace

// Keep these names in step with the chain in call().
bool Guilds::known_route(const std::string& route) const {
    return route == "create" || route == "join" || route == "leave" || route == "donate" || route == "chat";
}

GuildResult Guilds::call(const std::string& route, HeroState& hero, const Json& body) {
    if (route == "create") return create(hero, body);
    if (route == "join") return join(hero, body);
    if (route == "leave") return leave(hero);
    if (route == "donate") return donate(hero, body);
    if (route == "chat") return chat(hero, body);
    return refused(404, "unknown_route");
}

// Null also when the hero's id names a guild that is gone, so such a hero may create or join
// again. The pointer dies once that guild is erased.
Guilds::Guild* Guilds::of(const HeroState& hero) {
    const auto it = guilds_.find(hero.guild);
    return it == guilds_.end() ? nullptr : &it->second;
}

GuildResult Guilds::create(HeroState& hero, const Json& body) {
    const std::string name(trim(jstr(body, "name", "")));
    const long length = utf8_length(name);
    if (length < 3 || length > 24 || has_control(name)) return refused(400, "bad_name");
    if (stop_name(lower_text(name))) return refused(400, "name_stop");
    if (of(hero)) return refused(409, "in_guild");
    // Names are unique regardless of case: "Wolves" blocks "wolves".
    for (const auto& [id, g] : guilds_) {
        if (lower_text(g.name) == lower_text(name)) return refused(409, "exists");
    }
    if (hero.gold < kCreateCost) return refused(409, "no_gold");
    hero.gold -= kCreateCost;
    Guild g;
    g.id = "g" + std::to_string(next_id_++);
    g.name = name;
    g.members.insert(hero.id);
    hero.guild = g.id;
    GuildResult r;
    // The answer is filled before g is moved into the map, which empties its strings.
    r.data["guild"] = Json{{"id", g.id}, {"name", g.name}};
    guilds_[g.id] = std::move(g);
    return r;
}

GuildResult Guilds::join(HeroState& hero, const Json& body) {
    const std::string id = jstr(body, "id", "");
    if (of(hero)) return refused(409, "in_guild");
    const auto it = guilds_.find(id);
    if (it == guilds_.end()) return refused(404, "no_guild");
    it->second.members.insert(hero.id);
    hero.guild = id;
    GuildResult r;
    r.data["guild"] = Json{{"id", id}, {"name", it->second.name}};
    return r;
}

GuildResult Guilds::leave(HeroState& hero) {
    Guild* g = of(hero);
    if (!g) return refused(409, "not_member");
    g->members.erase(hero.id);
    // The last member out dissolves the guild, treasury included; g dangles from here on.
    if (g->members.empty()) guilds_.erase(g->id);
    hero.guild.clear();
    return {};
}

GuildResult Guilds::donate(HeroState& hero, const Json& body) {
    Guild* g = of(hero);
    if (!g) return refused(409, "not_member");
    const int64_t gold = jnum(body, "gold", 0);
    // A negative amount would pass the next check and move treasury gold to the hero.
    if (gold <= 0) return refused(400, "bad_args");
    if (gold > hero.gold) return refused(409, "no_gold");
    hero.gold -= gold;
    g->gold += gold;
    GuildResult r;
    r.data["treasury"] = g->gold;
    return r;
}

// Only checks membership and text; nothing is stored here.
GuildResult Guilds::chat(HeroState& hero, const Json& body) {
    if (!of(hero)) return refused(409, "not_member");
    const std::string text(trim(jstr(body, "text", "")));
    if (text.empty()) return refused(400, "empty");
    return {};
}

Json Guilds::save() const {
    Json list = Json::array();
    for (const auto& [id, g] : guilds_) {
        list.push_back({{"id", g.id}, {"name", g.name}, {"gold", g.gold}, {"members", g.members}});
    }
    return Json{{"guilds", list}, {"next", next_id_}};
}

void Guilds::load(const Json& saved) {
    guilds_.clear();
    int next = jint_in(saved, "next", 1, 1, 1 << 30);
    for (const Json& v : jarr(saved, "guilds")) {
        Guild g;
        g.id = jstr(v, "id", "");
        g.name = jstr(v, "name", "");
        g.gold = std::max<int64_t>(0, jnum(v, "gold", 0));
        for (const Json& m : jarr(v, "members")) {
            if (m.is_string()) g.members.insert(m.get<std::string>());
        }
        // Guilds without an id or members are dropped, before their number can raise the counter.
        if (g.id.empty() || g.members.empty()) continue;
        // Keeps new ids clear of loaded ones: with a saved next of 3 and a guild "g7", the next
        // guild is "g8".
        next = std::max(next, std::atoi(g.id.c_str() + 1) + 1);
        guilds_[g.id] = std::move(g);
    }
    next_id_ = next;
}

}  // namespace olg::standin
