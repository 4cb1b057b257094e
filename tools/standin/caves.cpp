// The stand-in's cave runs: "dngStartGo" makes or joins a run "cave:<kind>_<key>" and names it in
// the hero view's "cave", "dngActGo" ["exit"] ends it; a run holds five heroes at most, and a
// member's entry calls the rest of the party in with "pcave".
#include <algorithm>
#include <regex>

#include "tools/standin/game.h"

namespace olg::standin {
namespace {

constexpr size_t kCaveHeroes = 5;

bool is_key(const std::string& key) {
    static const std::regex key_re("^[a-z0-9]{6}$");
    return std::regex_match(key, key_re);
}

}  // namespace

bool Game::cave_action(const std::string& name) const { return name == "dngStartGo" || name == "dngActGo"; }

ActResult Game::cave_act(HeroState& hero, const std::string& name, const Json& args) {
    if (name == "dngActGo") {
        if (args.empty() || !args[0].is_string() || args[0].get<std::string>() != "exit") return {400, "bad_args", {}};
        if (hero.cave.empty()) return {409, "no_run", {}};
        hero.cave.clear();
        return {};
    }
    if (args.size() < 3 || !args[0].is_string() || !args[1].is_number() || !args[2].is_string()) {
        return {400, "bad_args", {}};
    }
    const std::string kind = args[0].get<std::string>();
    std::string key = args[2].get<std::string>();
    if (!jobj(catalogue_->client_json(false), "caves").contains(kind)) return {404, "no_cave", {}};
    if (!hero.cave.empty()) return {409, "in_run", {}};
    if (key == "new") {
        key = instance_key();
    } else if (!is_key(key)) {
        return {400, "bad_args", {}};
    }
    const std::string id = "cave:" + kind + "_" + key;
    if (cave_heroes(id, hero.id) >= kCaveHeroes) return {409, "full", {}};
    hero.cave = id;
    return {};
}

size_t Game::cave_heroes(const std::string& scene, const std::string& besides) const {
    size_t n = 0;
    for (const auto& [link, m] : rooms_.members()) {
        if (m.scene == scene && m.hero != besides) ++n;
    }
    return n;
}

bool Game::cave_join(LinkId link, const HeroState& hero, const std::string& scene) {
    if (scene.rfind("cave:", 0) != 0) return true;
    if (cave_heroes(scene, hero.id) >= kCaveHeroes) {
        send(link, Json{{"t", "err"}, {"e", "full"}});
        return false;
    }
    if (hero.cave == scene && (!rooms_.where(hero.id) || rooms_.where(hero.id)->scene != scene)) {
        for (const std::string& mate : parties_.members_of(hero.id)) {
            if (mate != hero.id) push(mate, Json{{"t", "pcave"}, {"s", scene}, {"by", hero.name}});
        }
    }
    return true;
}

}  // namespace olg::standin
