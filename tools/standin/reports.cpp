/*
 * Judges promo codes, holds the gold they earn and takes in bug reports, then wraps this in the
 * Game methods that answer clients. The HTTP methods find the hero or account first, hand its id
 * and the real clock to Reports, and turn a non-empty error into an error answer. The hourly
 * limits are sliding windows: deques of times, pruned before they are counted. Accepted codes are
 * stored by account but gold by hero, so the mail must be taken by the hero that sent the code.
 */
#include "tools/standin/reports.h"

#include <algorithm>
#include <string_view>

#include "tools/standin/game.h"
#include "tools/standin/text_util.h"

namespace olg::standin {
namespace {

// Changes a to z alone; other bytes, such as those of UTF-8 Cyrillic, pass through as they are.
std::string upper_ascii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return out;
}

// Codes that are refused whoever sends them.
const std::map<std::string, std::string>& refused_codes() {
    static const std::map<std::string, std::string> codes = {
        {"OWNCODE", "promo_own"},
        {"OLD2020", "promo_expired"},
        {"USEDUP", "promo_used_up"},
    };
    return codes;
}

bool accepted_code(const std::string& code) { return code == "WELCOME" || code == "GIFT"; }

HttpAnswer answer_ok(Json body) {
    body["ok"] = true;
    return HttpAnswer::json(200, body);
}

}  // namespace

// Relies on times being in arrival order, oldest first. A time equal to since stays, so an entry
// exactly an hour old still counts.
void Reports::forget_before(std::deque<int64_t>& times, const int64_t since) {
    while (!times.empty() && times.front() < since) times.pop_front();
}

PromoResult Reports::promo(const std::string& account, const std::string& hero, const std::string& code,
                           const int64_t now_ms) {
    auto& fails = promo_fails_[account];
    forget_before(fails, now_ms - kHourMs);
    // Tested before the code is looked at, so a good code is refused too. This refusal adds
    // nothing to the window, so further tries do not prolong the wait.
    if (fails.size() >= kPromoFails) return {429, "too_many", ""};
    // " welcome " is looked up, stored and returned as "WELCOME", so another spelling cannot earn
    // the gold twice.
    const std::string key = upper_ascii(std::string(trim(code)));
    std::string error;
    if (const auto it = refused_codes().find(key); it != refused_codes().end()) error = it->second;
    else if (!accepted_code(key)) error = "promo_unknown";
    else if (used_[account].count(key)) error = "promo_already";
    if (!error.empty()) {
        fails.push_back(now_ms);
        return {400, error, ""};
    }
    used_[account].insert(key);
    // A missing entry starts at 0, and two codes sent before the mail is taken add up to 200.
    mail_[hero] += kMailGold;
    return {200, "", key};
}

int64_t Reports::take_mail(const std::string& hero) {
    const auto it = mail_.find(hero);
    if (it == mail_.end()) return 0;
    const int64_t gold = it->second;
    mail_.erase(it);
    return gold;
}

BugResult Reports::bug(const std::string& account, const Json& body, const int64_t now_ms) {
    const Json& text = jat(body, "text");
    if (!text.is_string() || trim(text.get_ref<const std::string&>()).empty()) return {400, "bad_args", 0};
    const long length = utf8_length(text.get_ref<const std::string&>());
    if (length < 0 || size_t(length) > kTextMax) return {400, "bad_args", 0};
    // Malformed reports have returned by now and do not use up the hour's five.
    auto& times = bug_times_[account];
    forget_before(times, now_ms - kHourMs);
    if (times.size() >= kBugsAnHour) return {429, "too_many", 0};
    times.push_back(now_ms);
    Json kept = Json::object();
    for (const char* key : {"charId", "text", "ver", "ctx", "log", "shot"}) kept[key] = jstr(body, key, "");
    kept["account"] = account;
    kept_.push_back(std::move(kept));
    // The new size is the id, so report n sits at index n - 1; removing entries from kept_ would
    // make ids repeat.
    return {200, "", int64_t(kept_.size())};
}

// ---- the game's calls ----

HttpAnswer Game::promo(const HttpCall& call, const Json& body) {
    HttpAnswer error;
    HeroState* hero = own_hero(call, jat(body, "charId"), error);
    if (!hero) return error;
    const Json& code = jat(body, "code");
    if (!code.is_string()) return HttpAnswer::error(400, "bad_args");
    const PromoResult r = reports_.promo(hero->account, hero->id, code.get<std::string>(), clock_.real_ms());
    if (!r.error.empty()) return HttpAnswer::error(r.status, r.error);
    return answer_ok(Json{{"code", r.code}});
}

HttpAnswer Game::bug_report(const HttpCall& call, const Json& body) {
    const Account* account = accounts_.by_token(call.cookie);
    if (!account) return HttpAnswer::error(403, "forbidden");
    const BugResult r = reports_.bug(account->id, body, clock_.real_ms());
    if (!r.error.empty()) return HttpAnswer::error(r.status, r.error);
    return answer_ok(Json{{"id", r.id}});
}

ActResult Game::take_mail(HeroState& hero) {
    const int64_t gold = reports_.take_mail(hero.id);
    if (gold <= 0) return {200, "", {"Писем нет"}};
    hero.gold += gold;
    return {200, "", {"Из почты: " + std::to_string(gold) + " золота"}};
}

}  // namespace olg::standin
