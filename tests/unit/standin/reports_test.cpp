// Promo codes, their mail and bug reports of the stand-in.
#include "tools/standin/reports.h"

#include <gtest/gtest.h>

#include "tests/unit/standin/game_fixture.h"

using olg::standin::HttpAnswer;
using olg::standin::Reports;
using nlohmann::json;

namespace {

// An answer without an error gives an empty string.
std::string error_of(const HttpAnswer& a) { return GameFixture::body(a).value("error", ""); }

}  // namespace

TEST(StandinReports, EachPromoCodeHasItsAnswer) {
    Reports r;
    struct Case {
        const char* code;
        const char* error;
    };
    const Case cases[] = {
        {"OWNCODE", "promo_own"}, {"nosuch", "promo_unknown"}, {"old2020", "promo_expired"},
        {"USEDUP", "promo_used_up"}, {" welcome ", ""},       {"WELCOME", "promo_already"},
    };
    // The order matters, as all six calls share one Reports at time 0. The padded lower-case
    // welcome is trimmed, matched regardless of case and accepted, which makes the WELCOME after
    // it a repeat. The other five are refused and use up the hour's allowance.
    for (const Case& c : cases) EXPECT_EQ(r.promo("a1", "h1", c.code, 0).error, c.error) << c.code;
    EXPECT_EQ(r.promo("a1", "h1", "x", 1).error, "too_many") << "five refusals within the hour";
    EXPECT_EQ(r.promo("a1", "h1", "GIFT", Reports::kHourMs + 1).code, "GIFT") << "the hour has passed";
    // WELCOME and GIFT were both accepted, so two rewards wait. Taking the mail empties it, hence
    // the 0 on the next line.
    EXPECT_EQ(r.take_mail("h1"), 2 * Reports::kMailGold);
    EXPECT_EQ(r.take_mail("h1"), 0);
}

TEST(StandinReports, BugReportsAreKeptNumberedAndLimitedPerHour) {
    Reports r;
    const json body{{"text", "Меч пропал"}, {"ver", "1.4"}, {"ctx", "сцена city"}, {"log", "G1"}, {"shot", ""}};
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(r.bug("a1", body, i).id, i);
    EXPECT_EQ(r.bug("a1", body, 6).error, "too_many");
    // Numbers run across accounts: a1 holds 1 to 5, its refused sixth report used none up, and a2
    // gets 6.
    EXPECT_EQ(r.bug("a2", body, 6).id, 6) << "another account";
    // a1 is already over its limit here, yet the answer is bad_args: the text is checked before
    // the limit.
    EXPECT_EQ(r.bug("a1", json{{"text", "  "}}, 7).error, "bad_args");
    EXPECT_EQ(r.bug("a1", json{{"text", std::string(4001, 'a')}}, 7).error, "bad_args");
    ASSERT_EQ(r.kept().size(), size_t(6));
    EXPECT_EQ(r.kept()[0]["text"], "Меч пропал");
    EXPECT_EQ(r.kept()[0]["ver"], "1.4");
}

TEST(StandinReports, APromoRewardArrivesByMailAndTheCallsNeedTheSession) {
    GameFixture f;
    std::string hero;
    const std::string cookie = f.account_with_hero("ivan", hero);
    // Asks the server again on each call, so it shows the gold the hero has at that moment.
    const auto gold = [&] { return GameFixture::body(f.get("/api/hero/view?charId=" + hero, cookie))["hero"]["gold"]; };
    const json before = gold();
    const HttpAnswer ok = f.post("/api/promo", {{"charId", hero}, {"code", "welcome"}}, cookie);
    ASSERT_EQ(ok.status, 200);
    EXPECT_EQ(GameFixture::body(ok)["code"], "WELCOME");
    EXPECT_EQ(error_of(f.post("/api/promo", {{"charId", hero}, {"code", "WELCOME"}}, cookie)), "promo_already");
    // Without the cookie the answer is forbidden, not promo_already, so the session is checked
    // before the code.
    EXPECT_EQ(error_of(f.post("/api/promo", {{"charId", hero}, {"code", "WELCOME"}})), "forbidden");
    // The code only puts the gold in the mail; this action moves it to the hero.
    EXPECT_EQ(f.post("/api/act", {{"charId", hero}, {"action", "mailTakeGo"}, {"args", json::array()}}, cookie).status, 200);
    EXPECT_EQ(gold().get<int64_t>(), before.get<int64_t>() + Reports::kMailGold);

    const HttpAnswer sent = f.post("/api/bugreport", {{"charId", hero}, {"text", "Не вижу коня"}}, cookie);
    EXPECT_EQ(GameFixture::body(sent)["id"], 1);
    EXPECT_EQ(error_of(f.post("/api/bugreport", {{"text", "Не вижу коня"}})), "forbidden");
}
