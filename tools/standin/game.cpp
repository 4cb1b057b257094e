/*
 * Answers the game's HTTP calls and link messages, and joins rooms, fights, bots, parties, loot,
 * guilds and the arena through hooks set in the constructor. An HTTP call goes from http to route,
 * which picks a handler; handlers that act for a hero resolve it through own_hero. A link opens
 * with a session cookie, is bound to a hero by "join", and has its messages sorted by link_text.
 * Fight ops may come by either way, so both keep their answers by op number and repeat them rather
 * than play an op twice. pulse moves the world on by one clock reading and pushes fight views;
 * dirty_ records that something changed.
 */
#include "tools/standin/game.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include <fmt/format.h>

#include "tools/standin/hero_view.h"
#include "tools/standin/text_util.h"

namespace olg::standin {
namespace {

// Shared by setting and clearing the cookie: a browser drops a cookie only when name and path
// match the stored one, so the two must not drift apart.
constexpr const char* kCookieAttrs = "; Path=/; HttpOnly; SameSite=Lax";
// In seconds, as Max-Age counts: 30 * 24 * 3600 = 2592000, which is 30 days.
constexpr int64_t kCookieAgeS = 30 * 24 * 3600;
// How many answers are kept for one link; an op repeated after 64 newer ones is no longer
// recognised and would be played again.
constexpr size_t kAnsweredOps = 64;
// Counted in characters, not bytes; signed because utf8_length is also tested for a negative
// result.
constexpr long kSayMax = 200;
// In scene coordinates, measured in a straight line from the hero's place in the room to the
// plant.
constexpr double kGatherReach = 3.0;
// The op names let through to fights_, tested by both the HTTP handler and the link handler. A new
// op must be added here too, or it is answered "unknown_op" without reaching the fight service.
constexpr const char* kFightOps[] = {"start", "on",  "add", "tgt", "auto", "leave", "tick",
                                     "close", "hit", "pr",  "ult", "dash", "pot"};

std::string session_cookie(const std::string& token) {
    return fmt::format("ep_s={}{}; Max-Age={}", token, kCookieAttrs, kCookieAgeS);
}

std::string cleared_cookie() { return fmt::format("ep_s={}; Max-Age=0", kCookieAttrs); }

// Takes the body by value so that "ok" can be added without touching the caller's object; a
// handler need not set it.
HttpAnswer ok_json(Json body) {
    body["ok"] = true;
    return HttpAnswer::json(200, body);
}

// False when either value is missing, not a number or not finite. By then x and y may already hold
// what was read, so a caller must replace them or give up, as on_join and on_pos do.
bool finite_pair(const Json& m, double& x, double& y) {
    const Json& jx = jat(m, "x");
    const Json& jy = jat(m, "y");
    if (!jx.is_number() || !jy.is_number()) return false;
    x = jx.get<double>();
    y = jy.get<double>();
    return std::isfinite(x) && std::isfinite(y);
}

// Trims the text, turns control characters into spaces and cuts it to kSayMax characters. The cut
// drops bytes from the end and relies on utf8_length being negative for a broken character: 201
// Cyrillic letters are 402 bytes, the first pop leaves half a letter, the second leaves 400 bytes,
// which are 200 whole letters.
std::string clean_chat(std::string_view text) {
    std::string out;
    for (const char c : trim(text)) {
        const auto u = static_cast<unsigned char>(c);
        out.push_back(u < 0x20 || u == 0x7F ? ' ' : c);
    }
    // Cut to whole characters.
    while (utf8_length(out) > kSayMax || utf8_length(out) < 0) out.pop_back();
    return out;
}

}  // namespace

// The services receive references to one another and to this object, and the hooks below capture
// this, so a Game must stay at one address for its whole life.
Game::Game(std::unique_ptr<Catalogue> catalogue, GameClock& clock, LinkSink& sink, const GameSettings& settings)
    : catalogue_(std::move(catalogue)),
      clock_(clock),
      sink_(sink),
      settings_(settings),
      accounts_(settings.kdf_rounds),
      actions_(*catalogue_),
      venues_(*catalogue_, actions_),
      rooms_(*catalogue_, heroes_, sink),
      fights_(*catalogue_, actions_, rooms_, heroes_),
      map_fight_(*catalogue_, rooms_, fights_),
      bots_(*catalogue_, rooms_, *this),
      parties_(*this),
      loot_(*this),
      arena_(*catalogue_, clock_, sink, rooms_, fights_, venues_, parties_, bots_, *this) {
    // The arena learns of a bout's end only through this hook, since the bout itself runs as an
    // ordinary fight in fights_.
    fights_.ended = [this](const std::string& hero, const std::string& result) { arena_.fight_ended(hero, result); };
    arena_.changed = [this] { dirty_ = true; };
    make_fields();
    // Bots are not in heroes_, so the rooms need this second place to look up a member's state.
    rooms_.extra_heroes = [this](const std::string& id) -> const HeroState* { return bots_.find(id); };
    // The bags depend on who is looking as well as on the scene, so the hero's id is passed on
    // with it.
    rooms_.bags = [this](const std::string& hero, const std::string& scene) {
        return loot_.in_scene(scene, hero, clock_.now());
    };
    rooms_.duels = [this](const std::string& scene) { return fights_.duels_in(scene); };
    rooms_.moved = [this](const std::string& hero) { parties_.moved(hero); };
    fights_.tell = [this](const std::string& hero, const Json& message) { push(hero, message); };
    // Asks the party list anew at each call, so a hero who left the party stops being a mate at
    // once.
    fights_.mates = [this](const std::string& a, const std::string& b) {
        const std::vector<std::string> members = parties_.members_of(a);
        return std::find(members.begin(), members.end(), b) != members.end();
    };
    // ---- caves and raids ----
    fights_.instance_fight = [this](const HeroState& hero, int index) { return instance_fight(hero, index); };
    fights_.fell = [this](const HeroState& hero, const std::string& scene, int index) {
        monster_fell(hero, scene, index);
    };
    // ----
    if (settings.bots > 0) {
        // Done last, when the hooks above are in place, so that bots entering the city can already
        // be found through extra_heroes.
        rooms_.wander = true;
        bots_.add(settings.bots, "city", clock_.now());
    }
}

// Finds players' heroes first, then bots. Code that must reach only a player's hero, such as
// own_hero and on_join, uses heroes_.find directly instead.
HeroState* Game::hero(const std::string& id) {
    if (HeroState* h = heroes_.find(id)) return h;
    return bots_.find(id);
}

const RoomMember* Game::where(const std::string& id) const { return rooms_.where(id); }

void Game::tell(const std::string& id, const Json& message) { push(id, message); }

int Game::power(const HeroState& hero) const { return hero.power(catalogue_->items()); }

// False when the id is unknown or give_item refuses the item. For a bot it reports success without
// storing anything and without setting dirty_.
bool Game::give(const std::string& id, const std::string& tpl) {
    HeroState* h = heroes_.find(id);
    if (!h) return bots_.find(id) != nullptr;  // a bot's bag is bottomless
    if (!actions_.give_item(*h, tpl)) return false;
    dirty_ = true;
    return true;
}

// Falls back to the template id when the catalogue has no such item, so the caller always has
// something to show.
std::string Game::item_name(const std::string& tpl) const {
    const ItemTemplate* t = catalogue_->items().item(tpl);
    return t ? t->name : tpl;
}

// Creates the accounts of seed.json and, where an entry has a "hero" object, its hero with that
// object as the starting kit. It stops at the first bad or repeated account and names it in error;
// entries before it have been added by then.
bool Game::seed(const std::string& data_dir, std::string& error) {
    Json seed;
    if (!read_json_object((std::filesystem::path(data_dir) / "seed.json").string(), seed, error)) return false;
    for (const Json& a : jarr(seed, "accounts")) {
        Account* account = accounts_.add_seeded(jstr(a, "login", ""), jstr(a, "email", ""), jstr(a, "pass", ""));
        if (!account) {
            error = "seed.json: bad or repeated account " + jstr(a, "login", "");
            return false;
        }
        const Json& kit = jobj(a, "hero");
        if (kit.empty()) continue;
        // The name defaults to the account's login and the body to "human_m", so a kit may hold
        // nothing but items.
        HeroState* hero = heroes_.create(account->id, jstr(kit, "name", account->login), jstr(kit, "bd", "human_m"),
                                         jstr(kit, "hr", ""), kit, *catalogue_);
        account->hero_id = hero->id;
        // The value is JSON text inside a string, as the key store holds only strings; hero_new
        // writes the same key in the same form.
        account->kv["my-hero-id"] = Json{{"id", hero->id}}.dump();
    }
    return true;
}

HttpAnswer Game::http(const HttpCall& call) {
    Json body = Json::object();
    // Only a POST body is read. A blank one counts as an empty object, so handlers meet missing
    // fields rather than a parse error.
    if (call.method == "POST" && !trim(call.body).empty()) {
        // Parsing with exceptions off gives a discarded value for broken JSON, which is why
        // is_discarded is tested first. An array or a bare number is refused as well, since
        // handlers look fields up by name.
        body = Json::parse(call.body, nullptr, false);
        if (body.is_discarded() || !body.is_object()) return HttpAnswer::error(400, "bad_json");
    }
    return route(call, body);
}

// Matches the path with or without its "/api" prefix: "/api/fight" and "/fight" both reach fight.
// A known path with the wrong method gives 405, an unknown path 404.
HttpAnswer Game::route(const HttpCall& call, const Json& body) {
    const std::string path = call.path.rfind("/api", 0) == 0 ? call.path.substr(4) : call.path;
    const bool get = call.method == "GET";
    const bool post = call.method == "POST";
    // The handler is a lambda so that it runs only when the method is allowed; passing its result
    // instead would carry out the action before the check.
    const auto only = [&](bool allowed, auto handler) { return allowed ? handler() : HttpAnswer::error(405, "bad_method"); };
    if (path == "/client") return only(get, [&] { return ok_json(catalogue_->client_json(settings_.test_banner)); });
    if (path == "/auth/me") return only(get, [&] { return auth_me(call); });
    if (path == "/auth/register") return only(post, [&] { return auth_register(body); });
    if (path == "/auth/login") return only(post, [&] { return auth_login(body); });
    if (path == "/auth/logout") return only(post, [&] { return auth_logout(call); });
    if (path == "/auth/password") return only(post, [&] { return auth_password(call, body); });
    if (path == "/auth/logoutall") return only(post, [&] { return auth_logoutall(call); });
    if (path == "/kv") return get ? kv_get(call) : (post ? kv_set(call, body) : HttpAnswer::error(405, "bad_method"));
    if (path == "/hero/new") return only(post, [&] { return hero_new(call, body); });
    if (path == "/hero/view") return only(get, [&] { return hero_view(call); });
    if (path == "/act") return only(post, [&] { return act(call, body); });
    if (path == "/fight") return only(post, [&] { return fight(call, body); });
    if (path == "/promo") return only(post, [&] { return promo(call, body); });
    if (path == "/bugreport") return only(post, [&] { return bug_report(call, body); });
    if (path == "/venue/view") return only(get, [&] { return venue_view(call); });
    // Strips the 7 characters of "/guild/", so "/guild/a/b" is handed on as route "a/b". Whether
    // that route exists is decided in guild, after the hero check.
    if (path.rfind("/guild/", 0) == 0) return only(post, [&] { return guild(call, path.substr(7), body); });
    return HttpAnswer::error(404, "unknown_path");
}

HttpAnswer Game::auth_me(const HttpCall& call) {
    const Account* account = accounts_.by_token(call.cookie);
    if (!account) return HttpAnswer::error(403, "forbidden");
    return ok_json(Json{{"user", Accounts::user_record(*account)}});
}

HttpAnswer Game::auth_register(const Json& body) {
    const std::string login(trim(jstr(body, "login", "")));
    const std::string email(trim(jstr(body, "email", "")));
    const AuthResult r = accounts_.register_account(login, email, jstr(body, "password", ""));
    if (!r.error.empty()) return HttpAnswer::error(r.status, r.error);
    dirty_ = true;
    HttpAnswer a = ok_json(Json{{"user", Accounts::user_record(*r.account)}});
    a.set_cookies.push_back(session_cookie(r.token));
    return a;
}

// The time passed on is the real clock, not the game clock, which the fights and rooms run on.
HttpAnswer Game::auth_login(const Json& body) {
    const std::string login(trim(jstr(body, "login", "")));
    const AuthResult r = accounts_.login(login, jstr(body, "password", ""), clock_.real_ms());
    if (!r.error.empty()) return HttpAnswer::error(r.status, r.error);
    dirty_ = true;
    HttpAnswer a = ok_json(Json{{"user", Accounts::user_record(*r.account)}});
    a.set_cookies.push_back(session_cookie(r.token));
    return a;
}

// The session is ended first, because close_ended_links finds the links to close by looking for
// tokens that no longer belong to an account. The cookie is cleared even if the call carried no
// live session.
HttpAnswer Game::auth_logout(const HttpCall& call) {
    accounts_.logout(call.cookie);
    close_ended_links();
    dirty_ = true;
    HttpAnswer a = ok_json(Json::object());
    a.set_cookies.push_back(cleared_cookie());
    return a;
}

// On success closes the links of sessions that the change ended; "ended" in the reply is the count
// or list the account book returns for them.
HttpAnswer Game::auth_password(const HttpCall& call, const Json& body) {
    const AuthResult r = accounts_.change_password(call.cookie, jstr(body, "old", ""), jstr(body, "password", ""),
                                                   clock_.real_ms());
    if (!r.error.empty()) return HttpAnswer::error(r.status, r.error);
    close_ended_links();
    dirty_ = true;
    return ok_json(Json{{"ended", r.ended}});
}

HttpAnswer Game::auth_logoutall(const HttpCall& call) {
    const AuthResult r = accounts_.logout_others(call.cookie);
    if (!r.error.empty()) return HttpAnswer::error(r.status, r.error);
    close_ended_links();
    dirty_ = true;
    return ok_json(Json{{"ended", r.ended}});
}

// A missing key is a 404 unless the query has soft=1, which turns it into a 200 with a null value
// for callers that expect the key may be absent.
HttpAnswer Game::kv_get(const HttpCall& call) {
    const Account* account = accounts_.by_token(call.cookie);
    if (!account) return HttpAnswer::error(403, "forbidden");
    const std::string key = query_value(call.query, "key", "");
    if (!Accounts::valid_kv_key(key)) return HttpAnswer::error(400, "bad_key");
    const auto it = account->kv.find(key);
    if (it == account->kv.end()) {
        if (query_value(call.query, "soft", "0") == "1") return ok_json(Json{{"key", key}, {"value", nullptr}});
        return HttpAnswer::error(404, "not_found");
    }
    return ok_json(Json{{"key", key}, {"value", it->second}});
}

// Stores one string under a key of the account. An empty string deletes the key, and deleting one
// that does not exist still succeeds. The size limit counts bytes.
HttpAnswer Game::kv_set(const HttpCall& call, const Json& body) {
    Account* account = accounts_.by_token(call.cookie);
    if (!account) return HttpAnswer::error(403, "forbidden");
    const std::string key = jstr(body, "key", "");
    const Json& value = jat(body, "value");
    if (!Accounts::valid_kv_key(key)) return HttpAnswer::error(400, "bad_key");
    if (!value.is_string() || value.get_ref<const std::string&>().size() > Accounts::kMaxKvValue) {
        return HttpAnswer::error(400, "bad_value");
    }
    if (value.get_ref<const std::string&>().empty()) {
        account->kv.erase(key);
    } else {
        // The limit on the number of keys applies to new ones only, so an account that is full can
        // still overwrite or delete what it has.
        if (!account->kv.count(key) && account->kv.size() >= Accounts::kMaxKvKeys) {
            return HttpAnswer::error(409, "too_many");
        }
        account->kv[key] = value.get<std::string>();
    }
    dirty_ = true;
    return ok_json(Json::object());
}

// Creates the account's single hero. The checks run from the session through the request limit, an
// existing hero and the name to the look, and nothing is created until all have passed.
HttpAnswer Game::hero_new(const HttpCall& call, const Json& body) {
    Account* account = accounts_.by_token(call.cookie);
    if (!account) return HttpAnswer::error(403, "forbidden");
    // Every creation request counts, refused ones too: names are not to be tried out in bulk.
    std::deque<int64_t>& tries = hero_new_tries_[account->id];
    const int64_t now_ms = clock_.real_ms();
    while (!tries.empty() && tries.front() <= now_ms - kHeroNewWindowMs) tries.pop_front();
    // Sliding window: entries older than kHeroNewWindowMs were dropped above. A request turned
    // away here is not recorded, so the next one is accepted as soon as the oldest entry leaves
    // the window.
    if (tries.size() >= kHeroNewTries) return HttpAnswer::error(429, "too_many");
    tries.push_back(now_ms);
    // Tests that the hero still exists, not just that an id is set; the reply carries the id so
    // that the client can go on with that hero.
    if (!account->hero_id.empty() && heroes_.find(account->hero_id)) {
        return HttpAnswer::json(409, Json{{"ok", false}, {"error", "has_hero"}, {"id", account->hero_id}});
    }
    const std::string name(trim(jstr(body, "name", "")));
    const std::string problem = HeroBook::check_name(name);
    if (!problem.empty()) return HttpAnswer::error(400, problem);
    const std::string bd = jstr(body, "bd", "human_m");
    const std::string hr = jstr(body, "hr", "");
    // An empty hair value is allowed and means none was chosen; any other must be in the
    // catalogue.
    if (!HeroBook::valid_body(bd) || (!hr.empty() && !catalogue_->hair().contains(hr))) {
        return HttpAnswer::error(400, "bad_look");
    }
    HeroState* hero = heroes_.create(account->id, name, bd, hr, catalogue_->start_kit(), *catalogue_);
    account->hero_id = hero->id;
    account->kv["my-hero-id"] = Json{{"id", hero->id}}.dump();
    dirty_ = true;
    return ok_json(Json{{"id", hero->id}, {"hero", HeroView::build(*hero, *catalogue_, clock_.now())}});
}

// Returns the hero only if the session is live and the hero belongs to its account; otherwise null
// with error filled, which the caller returns as it is. The statuses are 403 for no session, 400
// for an id that is not a non-empty string, 404 for an unknown hero and 403 for someone else's.
HeroState* Game::own_hero(const HttpCall& call, const Json& char_id, HttpAnswer& error) {
    const Account* account = accounts_.by_token(call.cookie);
    if (!account) {
        error = HttpAnswer::error(403, "forbidden");
        return nullptr;
    }
    if (!char_id.is_string() || char_id.get_ref<const std::string&>().empty()) {
        error = HttpAnswer::error(400, "bad_args");
        return nullptr;
    }
    HeroState* hero = heroes_.find(char_id.get<std::string>());
    if (!hero) {
        error = HttpAnswer::error(404, "not_found");
        return nullptr;
    }
    if (hero->account != account->id) {
        error = HttpAnswer::error(403, "forbidden");
        return nullptr;
    }
    return hero;
}

HttpAnswer Game::hero_view(const HttpCall& call) {
    HttpAnswer error;
    const Json char_id = query_value(call.query, "charId", "");
    HeroState* hero = own_hero(call, char_id, error);
    if (!hero) return error;
    return ok_json(Json{{"hero", HeroView::build(*hero, *catalogue_, clock_.now())}});
}

HttpAnswer Game::venue_view(const HttpCall& call) {
    HttpAnswer error;
    HeroState* hero = own_hero(call, query_value(call.query, "charId", ""), error);
    if (!hero) return error;
    // "s" is JSON inside the query string; left out, it reads as an empty object. Broken JSON or
    // another type is a 400, while a code set by the venue itself becomes a 404.
    const Json sel = Json::parse(query_value(call.query, "s", "{}"), nullptr, false);
    if (sel.is_discarded() || !sel.is_object()) return HttpAnswer::error(400, "bad_args");
    std::string code;
    Json venue = venues_.view(*hero, query_value(call.query, "v", ""), sel, code);
    if (!code.empty()) return HttpAnswer::error(404, code);
    return ok_json(Json{{"venue", std::move(venue)}});
}

// Picks plant args[1] of scene args[0] for the hero. Everything is checked before pick_plant, so a
// refusal leaves the plant standing and the bag unchanged.
ActResult Game::gather(HeroState& hero, const Json& args) {
    if (args.size() < 2 || !args[0].is_string() || !args[1].is_number()) {
        return ActResult{400, "bad_args", {}};
    }
    const std::string scene = args[0].get<std::string>();
    const int64_t index = jint(args[1], -1);
    const SceneData* data = catalogue_->scene(scene);
    if (scene != hero.scene || !data || index < 0 || index >= static_cast<int64_t>(data->plants.size())) {
        return ActResult{409, "no_plant", {}};
    }
    const auto& at = data->plants[static_cast<size_t>(index)];
    const RoomMember* where = rooms_.where(hero.id);
    // With the plant at (10, 10), a hero at (12, 12) is 2.83 away and may pick it; one at (13, 11)
    // is 3.16 away and gets "far".
    if (where && where->scene == scene && std::hypot(where->x - at[0], where->y - at[1]) > kGatherReach) {
        return ActResult{409, "far", {}};
    }
    if (!rooms_.plant_up(scene, static_cast<int>(index))) {
        return ActResult{409, "plant_gone", {}};
    }
    rooms_.pick_plant(scene, static_cast<int>(index), clock_.now());
    actions_.add_stack(hero, "yagody", 2);
    actions_.add_stack(hero, "travy", 1);
    ActResult r;
    r.toasts.push_back("Собрано: Лесная ягода ×2, Целебные травы ×1");
    for (const std::string& t : actions_.progress(hero, "plant", 1)) r.toasts.push_back(t);
    actions_.tutorial_event(hero, "pick");
    return r;
}

// Runs one named action. The names are tried in order and the first branch that knows the name
// takes it, so a name handled by two services goes to the earlier one. Branches either return
// their own refusal or leave it in r, which is checked once at the end, before dirty_ is set.
HttpAnswer Game::act(const HttpCall& call, const Json& body) {
    HttpAnswer error;
    HeroState* hero = own_hero(call, jat(body, "charId"), error);
    if (!hero) return error;
    const Json& action = jat(body, "action");
    // As one branch is a temporary, the conditional gives a temporary too, and binding it to a
    // const reference keeps it alive to the end of the function.
    const Json& args = body.contains("args") ? jat(body, "args") : Json::array();
    if (!action.is_string()) return HttpAnswer::error(400, "bad_args");
    if (!args.is_array()) return HttpAnswer::error(400, "bad_args");
    const std::string name = action.get<std::string>();
    ActResult r;
    if (name == "plantGatherGo") {
        r = fights_.running(hero->id) ? ActResult{409, "in_fight", {}} : gather(*hero, args);
    } else if (name == "lootTakeGo") {
        if (args.size() < 2 || !args[0].is_number() || !args[1].is_number()) return HttpAnswer::error(400, "bad_args");
        const std::string code = loot_.take(hero->id, jint(args[0], -1), jint(args[1], -1), clock_.now());
        if (!code.empty()) return HttpAnswer::error(409, code);
    } else if (name == "mailTakeGo") {
        r = take_mail(*hero);
    } else if (actions_.handles(name)) {
        // Here a running fight is no refusal by itself: the flag is passed on and the action
        // service decides what it means for this action.
        r = actions_.apply(*hero, name, args, fights_.running(hero->id));
    } else if (cave_action(name)) {
        r = fights_.running(hero->id) ? ActResult{409, "in_fight", {}} : cave_act(*hero, name, args);
    } else if (venues_.handles(name)) {
        r = fights_.running(hero->id) ? ActResult{409, "in_fight", {}} : venues_.apply(*hero, name, args);
    } else {
        return HttpAnswer::error(400, "unknown_action");
    }
    if (!r.error.empty()) return HttpAnswer::error(r.status, r.error);
    dirty_ = true;
    // Equipment shows on the hero, so the others in the scene are sent the new look; other actions
    // skip this.
    if (name == "equipGo" || name == "unequipGo" || name == "equipBestGo") rooms_.update(*hero);
    return ok_json(Json{{"toasts", r.toasts}});
}

// The body shared by the HTTP answer and the link's "fv" message. "error" and "view" are left out
// when there is none, so a client must test for the field rather than for null.
Json Game::fight_reply(const FightAnswer& a) const {
    Json reply{{"ok", a.error.empty()}, {"now", clock_.now()}, {"toasts", a.toasts}};
    if (!a.error.empty()) reply["error"] = a.error;
    if (!a.view.is_null()) reply["view"] = a.view;
    return reply;
}

// Plays a fight op sent over HTTP. A number n above 0 ties it to the ops sent over the link of the
// same session and hero; without one it is played with no look at earlier answers.
HttpAnswer Game::fight(const HttpCall& call, const Json& body) {
    HttpAnswer error;
    HeroState* hero = own_hero(call, jat(body, "charId"), error);
    if (!hero) return error;
    const std::string op = jstr(body, "op", "");
    if (std::find(std::begin(kFightOps), std::end(kFightOps), op) == std::end(kFightOps)) {
        return HttpAnswer::error(400, "unknown_op");
    }
    // An op that fell back here from the link carries its number: one the link took is not applied again.
    const int64_t n = jnum(body, "n", 0);
    const AnsweredOps* known = n > 0 ? answered_ops(call.cookie, hero->id) : nullptr;
    if (const AnsweredOp* done = known ? find_op(*known, n) : nullptr) {
        Json reply = Json::parse(done->text, nullptr, false);
        if (reply.is_object()) {
            // The stored text is a link message; without "t" and "n" it has the same form as a
            // direct HTTP reply.
            reply.erase("t");
            reply.erase("n");
            return HttpAnswer::json(done->status, reply);
        }
    }
    const FightAnswer a = fights_.op(*hero, op, jat(body, "arg"), clock_.now(), jat(body, "aim"));
    dirty_ = true;
    const int status = a.error.empty() ? 200 : a.status;
    Json reply = fight_reply(a);
    // Looked up again: playing the op may have told the links, and a link may have gone meanwhile.
    if (AnsweredOps* ops = n > 0 ? answered_ops(call.cookie, hero->id) : nullptr) {
        // A late "fo" with this number over the link gets this answer instead of a second go.
        Json fv = reply;
        fv["t"] = "fv";
        fv["n"] = n;
        remember_op(*ops, AnsweredOp{n, status, fv.dump()});
    }
    return HttpAnswer::json(status, reply);
}

HttpAnswer Game::guild(const HttpCall& call, const std::string& route, const Json& body) {
    HttpAnswer error;
    HeroState* hero = own_hero(call, jat(body, "charId"), error);
    if (!hero) return error;
    if (!guilds_.known_route(route)) return HttpAnswer::error(404, "unknown_route");
    GuildResult r = guilds_.call(route, *hero, body);
    if (!r.error.empty()) return HttpAnswer::error(r.status, r.error);
    dirty_ = true;
    return ok_json(std::move(r.data));
}

// Binds the link to an account only; its hero stays empty until a "join", and until then link_text
// takes just "ping", "join" and "fo".
bool Game::link_open(LinkId link, const std::string& cookie) {
    const Account* account = accounts_.by_token(cookie);
    if (!account) return false;
    links_[link] = Link{account->id, cookie, "", {}};
    return true;
}

// Call after anything that may end sessions. The entry itself leaves links_ in link_closed, which
// must not run from inside this loop, as erasing the current entry would break the iteration.
void Game::close_ended_links() {
    for (const auto& [link, state] : links_) {
        if (!accounts_.by_token(state.token)) sink_.close(link, 4003);
    }
    // Kept answers of ended sessions can no longer be asked for, as their token no longer passes
    // own_hero, so they are dropped here.
    std::erase_if(closed_ops_, [this](const auto& entry) { return !accounts_.by_token(entry.first.first); });
}

// Takes the hero out of the room and keeps the link's answers under session and hero. An op sent
// just before the link broke may be repeated over HTTP, and fight then finds its answer there.
void Game::link_closed(LinkId link) {
    rooms_.leave(link);
    const auto it = links_.find(link);
    if (it == links_.end()) return;
    if (!it->second.hero.empty() && !it->second.answered.empty()) {
        closed_ops_[{it->second.token, it->second.hero}] = std::move(it->second.answered);
    }
    links_.erase(it);
}

// The answers of an open link win over those kept from a closed one; null when there are neither.
// The pointer goes into links_ or closed_ops_, so it must not be held across a call that may close
// a link.
Game::AnsweredOps* Game::answered_ops(const std::string& token, const std::string& hero) {
    // The newest link first: an older one of the same hero is being closed as a duplicate.
    for (auto it = links_.rbegin(); it != links_.rend(); ++it) {
        if (it->second.token == token && it->second.hero == hero) return &it->second.answered;
    }
    const auto it = closed_ops_.find({token, hero});
    return it == closed_ops_.end() ? nullptr : &it->second;
}

const Game::AnsweredOp* Game::find_op(const AnsweredOps& ops, int64_t n) {
    const auto it = std::find_if(ops.begin(), ops.end(), [n](const AnsweredOp& op) { return op.n == n; });
    return it == ops.end() ? nullptr : &*it;
}

// Keeps the answers in order of arrival and drops the oldest: the 65th pushes out the first.
void Game::remember_op(AnsweredOps& ops, AnsweredOp op) {
    ops.push_back(std::move(op));
    if (ops.size() > kAnsweredOps) ops.pop_front();
}

void Game::send(LinkId link, const Json& message) { sink_.send(link, message.dump()); }

// Sends to the open links joined as this hero; false when there are none, as for a bot.
bool Game::push(const std::string& hero, const Json& message) {
    bool sent = false;
    for (const auto& [id, state] : links_) {
        if (state.hero != hero) continue;
        send(id, message);
        sent = true;
    }
    return sent;
}

// Parses one message and hands it on by its "t". Text that is no object with a string "t" gets
// "bad_msg"; a type that is not known gets "unknown" with the type repeated.
void Game::link_text(LinkId link, const std::string& text) {
    const auto it = links_.find(link);
    if (it == links_.end()) return;
    Link& state = it->second;
    const Json m = Json::parse(text, nullptr, false);
    if (m.is_discarded() || !m.is_object() || !jat(m, "t").is_string()) {
        send(link, Json{{"t", "err"}, {"e", "bad_msg"}});
        return;
    }
    const std::string type = jstr(m, "t", "");
    if (type == "ping") {
        send(link, Json{{"t", "pong"}, {"at", jat(m, "at")}, {"rtt", sink_.rtt_ms(link)}});
    } else if (type == "join") {
        on_join(link, state, m);
    } else if (type == "fo") {
        // Stands before the check for a joined hero because on_fight_op answers that case itself,
        // with a numbered "fv" the client can match to its op.
        on_fight_op(link, state, m);
    } else if (state.hero.empty()) {
        send(link, Json{{"t", "err"}, {"e", "char"}});
    } else if (type == "pos") {
        on_pos(link, state, m);
    } else if (type == "dash") {
        on_dash(link, state, m);
    } else if (type == "say") {
        on_say(link, m);
    } else if (type == "pk") {
        rooms_.set_pk(link, static_cast<int>(jnum(m, "on", 0)));
    } else if (type == "ride") {
        if (const HeroState* hero = heroes_.find(state.hero)) rooms_.set_ride(link, static_cast<int>(jnum(m, "on", 0)), *hero);
    } else if (type == "pinv" || type == "pyes" || type == "pno" || type == "pkick" || type == "pleave") {
        const std::string code = parties_.request(state.hero, type, jstr(m, "id", ""), clock_.real_ms());
        if (!code.empty()) send(link, Json{{"t", "err"}, {"e", code}});
    } else if (type == "lroll") {
        loot_.vote(state.hero, jnum(m, "b", -1), jnum(m, "j", -1), static_cast<int>(jnum(m, "v", 0)), clock_.now());
    } else if (type == "raid") {
        on_raid(link, state);
    } else if (type == "rq") {
        arena_.request(state.hero, m);
    } else if (type == "tom") {
        on_tomato(link, state, m);
    } else if (type == "chal") {
        on_chal(link, state, m);
    } else if (type == "chalr") {
        on_chalr(state, m);
    } else if (type == "watch") {
        on_watch(link, state, m);
    } else if (type == "away" || type == "fps") {
        // Reports and requests the stand-in takes (the seen log keeps them) without acting on them.
    } else {
        send(link, Json{{"t", "err"}, {"e", "unknown"}, {"why", type}});
    }
}

// Binds the link to a hero and puts it into a scene. Session, ownership and scene are checked
// before anything changes, and state.hero is set only after cave_join agrees, so a refused join
// leaves the link as it was.
void Game::on_join(LinkId link, Link& state, const Json& m) {
    const Json& char_id = jat(m, "charId");
    HeroState* hero = char_id.is_string() ? heroes_.find(char_id.get<std::string>()) : nullptr;
    if (!hero || hero->account != state.account) {
        send(link, Json{{"t", "err"}, {"e", "char"}});
        return;
    }
    const std::string scene = jstr(m, "scene", "");
    if (!catalogue_->enterable_scene(scene)) {
        send(link, Json{{"t", "err"}, {"e", "scene"}});
        return;
    }
    // One window per hero: an older link of the same hero is told so and closed.
    for (auto& [other, other_state] : links_) {
        if (other != link && other_state.hero == hero->id) sink_.close(other, 4001);
    }
    double x = 0;
    double y = 0;
    const SceneData* data = catalogue_->scene(scene);
    // A missing or outside position is replaced rather than refused: by the scene's spawn point,
    // or by (32, 32), the middle of the 64 by 64 field, when the scene has no data.
    if (!finite_pair(m, x, y) || x < 0 || y < 0 || x > 64 || y > 64) {
        x = data ? data->spawn[0] : 32;
        y = data ? data->spawn[1] : 32;
    }
    if (!cave_join(link, *hero, scene)) return;
    const double r = jreal(m, "r", 0);
    state.hero = hero->id;
    // The numbers of a closed link belong to the client's earlier run: a new one counts from 1 again.
    closed_ops_.erase({state.token, hero->id});
    // A scene can be enterable without having catalogue data. The hero's saved scene and place are
    // then left alone and only the room knows where it stands.
    if (data) {
        hero->scene = scene;
        hero->x = x;
        hero->y = y;
        hero->r = r;
        actions_.tutorial_event(*hero, "scene:" + scene);
        dirty_ = true;
    }
    rooms_.join(link, *hero, scene, x, y, r, static_cast<int>(jnum(m, "pk", 0)), static_cast<int>(jnum(m, "rd", 0)));
}

// Moves the hero to the position sent. The limits are one unit wider on each side than those of a
// join, so a step slightly over the edge is accepted; beyond that the client gets "fix" with the
// last accepted place. Unlike a join, a move does not set dirty_.
void Game::on_pos(LinkId link, const Link& state, const Json& m) {
    const RoomMember* where = rooms_.member(link);
    if (!where) return;
    double x = 0;
    double y = 0;
    if (!finite_pair(m, x, y) || x < -1 || y < -1 || x > 65 || y > 65) {
        send(link, Json{{"t", "fix"}, {"x", where->x}, {"y", where->y}});
        return;
    }
    const double r = jreal(m, "r", where->r);
    // Holds only in the scene that on_join saved. In a scene without data the two differ, so the
    // saved place is not overwritten with coordinates from somewhere else.
    if (HeroState* hero = heroes_.find(state.hero); hero && hero->scene == where->scene) {
        hero->x = x;
        hero->y = y;
        hero->r = r;
    }
    rooms_.move(link, x, y, r);
}

void Game::on_say(LinkId link, const Json& m) {
    const std::string text = clean_chat(jstr(m, "text", ""));
    if (text.empty()) {
        send(link, Json{{"t", "err"}, {"e", "empty"}});
        return;
    }
    rooms_.say(link, text);
}

// Plays a fight op sent over the link, or repeats the stored text if its number was already
// answered. Refusals are stored as well, so a repeated op gets the same refusal even if it would
// now succeed.
void Game::on_fight_op(LinkId link, Link& state, const Json& m) {
    const int64_t n = jnum(m, "n", 0);
    // Numbers start at 1, since 0 marks the views that push_fight sends unasked.
    if (n <= 0) {
        send(link, Json{{"t", "err"}, {"e", "bad_msg"}});
        return;
    }
    if (const AnsweredOp* done = find_op(state.answered, n)) {
        sink_.send(link, done->text);
        return;
    }
    Json reply;
    int status = 200;
    HeroState* hero = heroes_.find(state.hero);
    const std::string op = jstr(m, "op", "");
    if (!hero) {
        status = 403;
        reply = Json{{"ok", false}, {"error", "forbidden"}, {"now", clock_.now()}};
    } else if (std::find(std::begin(kFightOps), std::end(kFightOps), op) == std::end(kFightOps)) {
        status = 400;
        reply = Json{{"ok", false}, {"error", "unknown_op"}, {"now", clock_.now()}};
    } else {
        const FightAnswer a = fights_.op(*hero, op, jat(m, "arg"), clock_.now(), jat(m, "aim"));
        status = a.error.empty() ? 200 : a.status;
        reply = fight_reply(a);
        dirty_ = true;
    }
    reply["t"] = "fv";
    reply["n"] = n;
    const std::string text = reply.dump();
    // Stored before it is sent, with the HTTP status beside the text, so that the same op arriving
    // over HTTP gets the same status and body.
    remember_op(state.answered, AnsweredOp{n, status, text});
    sink_.send(link, text);
}

// Sends the hero's current fight view to its links in the rooms and notes the time, which pulse
// uses to space out its regular pushes. With no fight there is nothing to send and the time stays
// as it was.
void Game::push_fight(const HeroState& hero) {
    const Json view = fights_.view(hero, clock_.now());
    if (view.is_null()) return;
    const std::string text = Json{{"t", "fv"}, {"n", 0}, {"ok", true}, {"now", clock_.now()}, {"view", view}}.dump();
    for (const LinkId link : rooms_.links_of(hero.id)) sink_.send(link, text);
    last_push_[hero.id] = clock_.now();
}

// Handles one test switch. True means the switch was recognised, even if it failed: the caller
// must look at error to tell. False means that no handler knew it. The first matching handler
// wins, so a switch object should hold one command.
bool Game::control(const Json& sw, std::string& error) {
    const int64_t now = clock_.now();
    // Looks among the players' heroes only; crowd_control uses hero() where bots may be named too.
    const auto hero_of = [&](const char* key) -> HeroState* {
        HeroState* hero = heroes_.find(jstr(sw, key, ""));
        if (!hero) error = fmt::format("\"{}\" names no hero", key);
        return hero;
    };
    if (fight_control(sw, error)) return true;
    if (travel_control(sw, error)) return true;
    if (chal_control(sw, error)) return true;
    if (arena_.control(sw, error)) return true;
    if (field_control(sw, error)) return true;
    if (sw.contains("fight")) {
        HeroState* hero = hero_of("fight");
        if (!hero) return true;
        const int64_t foes = jnum(sw, "foes", 1);
        if (foes < 1 || foes > 8) {
            error = "\"foes\" takes 1 to 8";
            return true;
        }
        if (!fights_.duel(*hero, now, static_cast<int>(foes))) {
            error = "a fight is running";
            return true;
        }
        dirty_ = true;
        // Pushed at once, so the client sees the new fight without waiting for the next pulse.
        push_fight(*hero);
        return true;
    }
    if (sw.contains("fight_end")) {
        HeroState* hero = hero_of("fight_end");
        if (!hero) return true;
        const std::string res = jstr(sw, "res", "");
        if (res != "win" && res != "lose" && res != "retreat") {
            error = "\"res\" must be \"win\", \"lose\" or \"retreat\"";
            return true;
        }
        if (!fights_.end(*hero, res, now)) {
            error = "no fight is running";
            return true;
        }
        dirty_ = true;
        push_fight(*hero);
        return true;
    }
    if (sw.contains("look")) {
        HeroState* hero = hero_of("look");
        if (!hero) return true;
        const Json& set = jat(sw, "set");
        if (!set.is_object()) {
            error = "\"set\" must be an object of look fields";
            return true;
        }
        // Changes only the fields given: a null removes that override, any other value sets it,
        // and fields not named keep what they have.
        for (const auto& [key, value] : set.items()) {
            if (value.is_null()) {
                hero->look_set.erase(key);
            } else {
                hero->look_set[key] = value;
            }
        }
        dirty_ = true;
        rooms_.update(*hero);
        return true;
    }
    if (crowd_control(sw, error)) return true;
    if (sw.contains("send")) {
        const Json& m = jat(sw, "send");
        if (!m.is_object() || !jat(m, "t").is_string())
            error = "\"send\" needs an object with a text \"t\"";
        else if (!push(jstr(sw, "hero", ""), m))
            error = "\"hero\" names no hero with an open link";
        return true;
    }
    return false;
}

// The switches for bots, parties and loot, with the same convention as control: true once the
// switch is known, and error set if it failed.
bool Game::crowd_control(const Json& sw, std::string& error) {
    const int64_t now = clock_.now();
    // Skips entries that are not strings, so the size check of "party" counts usable ids only:
    // ["a", 5] has one and is refused.
    const auto ids = [](const Json& list) {
        std::vector<std::string> out;
        for (const Json& v : list) {
            if (v.is_string()) out.push_back(v.get<std::string>());
        }
        return out;
    };
    if (sw.contains("bots")) {
        const std::string scene = jstr(sw, "scene", "city");
        const int64_t n = jnum(sw, "bots", 0);
        if (n < 1 || n > 50 || !catalogue_->scene(scene)) {
            error = "\"bots\" takes 1 to 50 and a catalogue \"scene\"";
            return true;
        }
        rooms_.wander = true;
        bots_.add(static_cast<int>(n), scene, now);
        return true;
    }
    if (sw.contains("bot")) {
        const std::string id = jstr(sw, "bot", "");
        const std::string what = jstr(sw, "do", "");
        const std::string other = jstr(sw, "hero", "");
        if (!bots_.find(id)) {
            error = "\"bot\" names no bot";
        } else if (what == "invite" || what == "yes" || what == "no" || what == "pleave") {
            // Party requests of a bot go through the same parties_.request as a player's message,
            // under the link's type names: "invite" becomes "pinv", "yes" becomes "pyes".
            const std::string type = what == "invite" ? "pinv" : what == "yes" ? "pyes" : what == "no" ? "pno" : "pleave";
            const std::string code = parties_.request(id, type, other, clock_.real_ms());
            if (!code.empty()) error = "refused: " + code;
        } else if (!bots_.act(id, what, jstr(sw, "text", ""))) {
            error = "\"do\" must be leave, stale, drop, say, invite, yes, no or pleave";
        }
        return true;
    }
    if (sw.contains("party")) {
        const std::vector<std::string> members = ids(jarr(sw, "party"));
        if (members.size() < 2 || members.size() > Parties::kMax) {
            error = "\"party\" takes 2 to 5 hero ids";
            return true;
        }
        for (const std::string& id : members) {
            if (!hero(id)) {
                error = "\"party\" names no hero " + id;
                return true;
            }
        }
        parties_.form(members, jstr(sw, "lead", members.front()));
        return true;
    }
    if (sw.contains("kick")) {
        if (!parties_.remove(jstr(sw, "kick", ""), "kick")) error = "\"kick\" names no hero in a party";
        return true;
    }
    if (sw.contains("loot")) {
        const std::string owner = jstr(sw, "loot", "");
        const RoomMember* at = rooms_.where(owner);
        if (!hero(owner) || !at) {
            error = "\"loot\" names no hero in the world";
            return true;
        }
        std::vector<std::string> voters = ids(jarr(sw, "voters"));
        // The bag falls where the owner stands unless x or y is given; the owner must therefore be
        // in a room, which was checked above.
        loot_.drop(at->scene, jreal(sw, "x", at->x), jreal(sw, "y", at->y), jarr(sw, "items"), owner, voters,
                   jnum(sw, "roll_ms", 30000), now);
        return true;
    }
    return false;
}

// One step of the world. The time is read once, so the parts that take now agree on it. Fights
// move before the arena, which thus sees bouts already brought up to this moment.
void Game::pulse() {
    const int64_t now = clock_.now();
    rooms_.pulse(now);
    bots_.pulse(now);
    loot_.pulse(now);
    chal_pulse();
    raid_pulse(now);
    std::vector<std::string> changed = fights_.pulse(now);
    if (!changed.empty()) dirty_ = true;
    touch_pulse(now);
    arena_.pulse();
    watch_pulse();
    for (auto& [id, hero] : heroes_.all()) {
        // Also refreshes a running fight in which nothing happened for kPushEveryMs. A hero never
        // pushed to reads as time 0 in last_push_. The search in changed keeps a hero from being
        // pushed to twice in one pulse.
        const bool stale = fights_.running(id) && now - last_push_[id] >= kPushEveryMs;
        if (stale && std::find(changed.begin(), changed.end(), id) == changed.end()) changed.push_back(id);
    }
    for (const std::string& id : changed) {
        // Ids of bots may be among the changed ones; they are not in heroes_ and have no client to
        // send to.
        if (const HeroState* hero = heroes_.find(id)) push_fight(*hero);
    }
}

// Only accounts, heroes and guilds are written. Running fights, parties, bots, loot bags and arena
// matches are not part of a saved game.
Json Game::save() const {
    return Json{{"version", 1}, {"accounts", accounts_.save()}, {"heroes", heroes_.save()}, {"guilds", guilds_.save()}};
}

// Restores what save wrote; any version but 1 is refused. Accounts and heroes are read into
// separate objects first, so an error in either leaves the running game unchanged.
bool Game::load(const Json& saved, std::string& error) {
    if (!saved.is_object() || jnum(saved, "version", 0) != 1) {
        error = "state: not a saved game of this server";
        return false;
    }
    Accounts accounts(settings_.kdf_rounds);
    if (!accounts.load(jat(saved, "accounts"), error)) return false;
    HeroBook heroes;
    if (!heroes.load(jat(saved, "heroes"), *catalogue_, error)) return false;
    accounts_ = std::move(accounts);
    // Assigned into the existing object, so the references that the rooms and fights hold to
    // heroes_ stay valid. Pointers to single heroes taken before do not, so load should run before
    // anyone has joined.
    heroes_ = std::move(heroes);
    guilds_.load(jobj(saved, "guilds"));
    return true;
}

}  // namespace olg::standin
