// The stand-in's cave runs: "dngStartGo" makes or joins a run "cave:<kind>_<key>" and names it in
// the hero view's "cave", "dngActGo" ["exit"] ends it; a run holds five heroes at most, and a
// member's entry calls the rest of the party in with "pcave". Only a run's own heroes fight in
// it, and its boss only once the guardians are down.
#include <algorithm>
#include <regex>

#include "tools/standin/game.h"

namespace olg::standin {
namespace {

// Compared with the number of other heroes inside: with four there a fifth may come, with five
// there the next is refused.
constexpr size_t kCaveHeroes = 5;

// The same shape that enterable_scene() asks of a cave key. "new" has three letters, so it cannot
// be mistaken for one.
bool is_key(const std::string& key) {
    static const std::regex key_re("^[a-z0-9]{6}$");
    return std::regex_match(key, key_re);
}

}  // namespace

// Ask this before cave_act(), which takes any name other than "dngActGo" as a start.
bool Game::cave_action(const std::string& name) const { return name == "dngStartGo" || name == "dngActGo"; }

// Changes only the hero's "cave"; it moves nobody and sends nothing itself. An empty result means
// success, and each refusal returns before the hero is changed.
ActResult Game::cave_act(HeroState& hero, const std::string& name, const Json& args) {
    if (name == "dngActGo") {
        if (args.empty() || !args[0].is_string() || args[0].get<std::string>() != "exit") return {400, "bad_args", {}};
        if (hero.cave.empty()) return {409, "no_run", {}};
        // Ends the run for this hero alone; the others keep the scene in their own "cave".
        hero.cave.clear();
        return {};
    }
    // The second argument must be a number, but its value is not used here.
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
    // Counts heroes who are in the scene, not those who merely hold the run, so places can fill up
    // before this hero enters. That is why cave_join() counts again.
    if (cave_heroes(id, hero.id) >= kCaveHeroes) return {409, "full", {}};
    hero.cave = id;
    return {};
}

// Leaving out `besides` keeps a hero who is already inside from taking up a place against himself.
size_t Game::cave_heroes(const std::string& scene, const std::string& besides) const {
    size_t n = 0;
    for (const auto& [link, m] : rooms_.members()) {
        if (m.scene == scene && m.hero != besides) ++n;
    }
    return n;
}

// True lets the entry go on, and scenes that are not caves pass at once. On false the link has
// already been sent the error.
bool Game::cave_join(LinkId link, const HeroState& hero, const std::string& scene) {
    if (scene.rfind("cave:", 0) != 0) return true;
    if (cave_heroes(scene, hero.id) >= kCaveHeroes) {
        send(link, Json{{"t", "err"}, {"e", "full"}});
        return false;
    }
    call_party_in(hero, scene);
    return true;
}

void Game::call_party_in(const HeroState& hero, const std::string& scene) {
    const RoomMember* at = rooms_.where(hero.id);
    // Only the hero's own run calls the party, and only while he is still outside, so this has to
    // run before he joins the room; entering again from within stays silent.
    if (hero.cave != scene || (at && at->scene == scene)) return;
    for (const std::string& mate : parties_.members_of(hero.id)) {
        if (mate != hero.id) push(mate, Json{{"t", "pcave"}, {"s", scene}, {"by", hero.name}});
    }
}

// Returns "" on success, otherwise a text saying what was wrong. The bot itself is changed only
// after all the checks.
std::string Game::bot_cave(const std::string& bot, const std::string& kind) {
    HeroState* hero = bots_.find(bot);
    const RoomMember* at = rooms_.where(bot);
    if (!hero || !at) return "\"bot\" names no bot";
    if (!jobj(catalogue_->client_json(false), "caves").contains(kind)) return "\"kind\" names no cave";
    const std::vector<std::string> mates = parties_.members_of(bot);
    if (mates.size() < 2) return "the bot is in no party";
    std::string scene;
    for (const std::string& id : mates) {
        const HeroState* mate = this->hero(id);
        // Follows a party mate into a run of this kind; if several mates hold different ones, the
        // last in the list decides. A new key is made only when none is found.
        if (mate && id != bot && mate->cave.rfind("cave:" + kind + "_", 0) == 0) scene = mate->cave;
    }
    if (scene.empty()) scene = "cave:" + kind + "_" + instance_key();
    if (cave_heroes(scene, bot) >= kCaveHeroes) return "the run is full";
    const SceneData* cave = catalogue_->scene(scene);
    if (!cave) return "no cave template";
    // The order matters: call_party_in() compares the scene with hero->cave, and it says nothing
    // once the bot stands in the new scene.
    hero->cave = scene;
    call_party_in(*hero, scene);
    rooms_.join(at->link, *hero, scene, cave->spawn[0], cave->spawn[1], cave->spawn[2], 0, 0);
    return "";
}

// Returns "" when the fight may start, otherwise the reason why not. The caller must pass a valid
// index into the scene's monsters, as it is not checked here.
std::string Game::instance_fight(const HeroState& hero, int index) {
    const SceneData* scene = catalogue_->scene(hero.scene);
    if (!scene || !scene->instance()) return "no_fight";
    if (scene->raid) {
        const auto it = raids_.find(hero.guild);
        // The raid must be that of the hero's own guild, be this very scene, and have no fall
        // recorded yet.
        const bool open = it != raids_.end() && it->second.id == hero.scene && it->second.fell_at < 0;
        return open ? "" : "no_fight";
    }
    if (hero.cave != hero.scene) return "no_run";
    if (!scene->monsters[static_cast<size_t>(index)].kind->boss) return "";
    for (size_t i = 0; i < scene->monsters.size(); ++i) {
        const MonsterLive* m = rooms_.monster(hero.scene, static_cast<int>(i));
        // One guardian in a state other than 5 keeps the boss sealed: with states 5 and 4 the
        // answer is "sealed", with 5 and 5 it is "". A monster the room does not return holds
        // nothing up.
        if (!scene->monsters[i].kind->boss && m && m->state != 5) return "sealed";
    }
    return "";
}

}  // namespace olg::standin
