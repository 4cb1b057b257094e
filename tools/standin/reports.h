// The stand-in's promo codes, their mail rewards and the players' bug reports.
//
// Codes (compared without regard to case): "WELCOME" and "GIFT" are accepted once per account
// and send 100 gold by mail ("mailTakeGo" takes it); "OWNCODE" is every account's own code;
// "OLD2020" has expired, "USEDUP" is used up; anything else is unknown. Five refused codes within
// an hour make every further try "too_many" until the hour has passed.
// Bug reports are kept in memory in arrival order, numbered from 1; more than five from one account
// within an hour are "too_many".
//
//   Reports reports;
//   const PromoResult p = reports.promo("a1", "h1", "welcome", now_ms);   // p.code == "WELCOME"
//   const int gold = reports.take_mail("h1");                              // 100, then 0
//   const BugResult b = reports.bug("a1", body, now_ms);                   // b.id == 1
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tools/standin/json_read.h"

namespace olg::standin {

struct PromoResult {
    int status = 200;
    std::string error;
    std::string code;  // the accepted code as the server spells it
};

struct BugResult {
    int status = 200;
    std::string error;
    int64_t id = 0;
};

class Reports {
public:
    static constexpr int64_t kHourMs = 3600000;
    static constexpr size_t kPromoFails = 5;   // refused codes an hour
    static constexpr size_t kBugsAnHour = 5;   // reports an account may send an hour
    static constexpr int64_t kMailGold = 100;
    static constexpr size_t kTextMax = 4000;   // characters of a report's text

    PromoResult promo(const std::string& account, const std::string& hero, const std::string& code, int64_t now_ms);
    // The gold waiting in the hero's mail, taken out.
    int64_t take_mail(const std::string& hero);
    BugResult bug(const std::string& account, const Json& body, int64_t now_ms);

    const std::vector<Json>& kept() const { return kept_; }

private:
    static void forget_before(std::deque<int64_t>& times, int64_t since);

    std::map<std::string, std::deque<int64_t>> promo_fails_;  // account → times of refused codes
    std::map<std::string, std::set<std::string>> used_;       // account → accepted codes
    std::map<std::string, int64_t> mail_;                     // hero → gold waiting
    std::map<std::string, std::deque<int64_t>> bug_times_;    // account → times of reports
    std::vector<Json> kept_;
};

}  // namespace olg::standin
