// The guilds behind POST /guild/<route>: create, join, leave, donate and chat, with the
// refusal codes the client knows ("exists", "in_guild", "bad_name", "no_gold", "no_guild",
// "not_member", "empty").
//
//   const GuildResult r = guilds.call("create", hero, {{"name", "Витязи"}});
#pragma once

#include <map>
#include <set>
#include <string>

#include "tools/standin/hero_state.h"
#include "tools/standin/json_read.h"

namespace olg::standin {

struct GuildResult {
    int status = 200;
    std::string error;
    Json data = Json::object();  // extra keys of the answer
};

class Guilds {
public:
    GuildResult call(const std::string& route, HeroState& hero, const Json& body);
    bool known_route(const std::string& route) const;

    Json save() const;
    void load(const Json& saved);

    static constexpr int64_t kCreateCost = 100;

private:
    struct Guild {
        std::string id;
        std::string name;
        int64_t gold = 0;
        std::set<std::string> members;
    };
    GuildResult create(HeroState& hero, const Json& body);
    GuildResult join(HeroState& hero, const Json& body);
    GuildResult leave(HeroState& hero);
    GuildResult donate(HeroState& hero, const Json& body);
    GuildResult chat(HeroState& hero, const Json& body);
    Guild* of(const HeroState& hero);

    std::map<std::string, Guild> guilds_;
    int next_id_ = 1;
};

}  // namespace olg::standin
