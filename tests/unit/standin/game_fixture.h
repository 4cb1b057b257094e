// A Game over the real data files with a manual clock and a sink that records what the links
// were sent, for tests of the REST API and the world link without sockets.
//
//   GameFixture f;
//   const std::string cookie = f.register_account("ivan");
//   const HttpAnswer a = f.post("/api/hero/new", {{"name", "Иван"}}, cookie);
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/clock.h"
#include "tools/standin/game.h"

class RecordingSink final : public olg::standin::LinkSink {
public:
    void send(olg::standin::LinkId link, const std::string& text) override {
        sent[link].push_back(nlohmann::json::parse(text));
    }
    void close(olg::standin::LinkId link, int code) override { closed[link] = code; }
    int rtt_ms(olg::standin::LinkId) const override { return 12; }
    std::string address(olg::standin::LinkId link) const override {
        const auto it = addresses.find(link);
        return it == addresses.end() ? "" : it->second;
    }

    // Messages of one type sent to a link, oldest first.
    std::vector<nlohmann::json> of_type(olg::standin::LinkId link, const std::string& t) const {
        std::vector<nlohmann::json> out;
        const auto it = sent.find(link);
        if (it == sent.end()) return out;
        for (const auto& m : it->second) {
            if (m.value("t", "") == t) out.push_back(m);
        }
        return out;
    }

    std::map<olg::standin::LinkId, std::vector<nlohmann::json>> sent;
    std::map<olg::standin::LinkId, int> closed;
    std::map<olg::standin::LinkId, std::string> addresses;  // remote addresses; "" when not set
};

class GameFixture {
public:
    GameFixture() : game_clock(clock) {
        std::string error;
        auto catalogue = olg::standin::Catalogue::load(OLG_STANDIN_DATA, error);
        EXPECT_TRUE(catalogue) << error;
        game = std::make_unique<olg::standin::Game>(std::move(catalogue), game_clock, sink,
                                                    olg::standin::GameSettings{false, 1000});
        EXPECT_TRUE(game->seed(OLG_STANDIN_DATA, error)) << error;
    }

    olg::standin::HttpAnswer get(const std::string& target, const std::string& cookie = "") {
        const size_t q = target.find('?');
        return game->http({"GET", target.substr(0, q), q == std::string::npos ? "" : target.substr(q + 1), "", cookie});
    }
    olg::standin::HttpAnswer post(const std::string& path, const nlohmann::json& body, const std::string& cookie = "") {
        return game->http({"POST", path, "", body.dump(), cookie});
    }
    static nlohmann::json body(const olg::standin::HttpAnswer& a) { return nlohmann::json::parse(a.body); }
    // The session token a Set-Cookie value carries.
    static std::string token(const olg::standin::HttpAnswer& a) {
        if (a.set_cookies.empty()) return "";
        const std::string& c = a.set_cookies.front();
        return c.substr(5, c.find(';') - 5);
    }

    std::string register_account(const std::string& login) {
        return token(post("/api/auth/register", {{"login", login}, {"email", ""}, {"password", "secret1"}}));
    }
    // A new account with a hero; returns the cookie and sets hero_id.
    std::string account_with_hero(const std::string& login, std::string& hero_id) {
        const std::string cookie = register_account(login);
        hero_id = body(post("/api/hero/new", {{"name", "Герой " + login}, {"bd", "human_m"}, {"hr", ""}}, cookie))
                      .value("id", "");
        return cookie;
    }
    // Opens a link for the cookie and joins the hero into a scene.
    void join(olg::standin::LinkId link, const std::string& cookie, const std::string& hero, const std::string& scene,
              double x, double y) {
        ASSERT_TRUE(game->link_open(link, cookie));
        game->link_text(link, nlohmann::json{{"t", "join"}, {"charId", hero}, {"scene", scene}, {"x", x}, {"y", y},
                                             {"r", 0}, {"pk", 0}, {"away", 0}, {"rd", 0}}
                                  .dump());
    }

    olg::ManualClock clock;
    olg::standin::GameClock game_clock;
    RecordingSink sink;
    std::unique_ptr<olg::standin::Game> game;
};

// Two accounts, each with a hero, over one GameFixture; the helpers the world-link tests share.
class TwoHeroesTest : public ::testing::Test {
protected:
    void SetUp() override {
        cookie_a = f.account_with_hero("ivan", hero_a);
        cookie_b = f.account_with_hero("petr", hero_b);
    }
    void send(olg::standin::LinkId link, const nlohmann::json& m) { f.game->link_text(link, m.dump()); }
    // The newest message of type t the link was sent, or null.
    nlohmann::json last(olg::standin::LinkId link, const std::string& t) {
        const auto all = f.sink.of_type(link, t);
        return all.empty() ? nlohmann::json() : all.back();
    }
    // Advances the manual clock in steps, letting the game play what is due.
    void play(int64_t ms) {
        for (int64_t t = 0; t < ms; t += 100) {
            f.clock.advance_ms(100);
            f.game->pulse();
        }
    }
    size_t count(olg::standin::LinkId link, const std::string& t) { return f.sink.of_type(link, t).size(); }
    // Plays until the link was sent one more message of type t, at most ms.
    bool play_until(olg::standin::LinkId link, const std::string& t, int64_t ms) {
        const size_t had = count(link, t);
        for (int64_t spent = 0; spent < ms; spent += 100) {
            play(100);
            if (count(link, t) > had) return true;
        }
        return false;
    }
    // Joins the scene the link's last "tp" named, at its point, as the client does; the scene.
    std::string arrive(olg::standin::LinkId link, const std::string& hero) {
        const nlohmann::json tp = last(link, "tp");
        const std::string scene = tp.value("s", "");
        send(link, {{"t", "join"}, {"charId", hero}, {"scene", scene}, {"x", tp.value("x", 0.0)},
                    {"y", tp.value("y", 0.0)}, {"r", 0}, {"pk", 0}, {"rd", 0}});
        return scene;
    }

    GameFixture f;
    std::string hero_a, hero_b, cookie_a, cookie_b;
};

// Both heroes joined in town, a few steps apart: link 1 is the first hero's, link 2 the second's.
class TwoHeroesInTownTest : public TwoHeroesTest {
protected:
    void SetUp() override {
        TwoHeroesTest::SetUp();
        f.join(1, cookie_a, hero_a, "city", 30, 50);
        f.join(2, cookie_b, hero_b, "city", 33, 50);
    }
};
