#include "game/fight.h"

#include <filesystem>
#include <cstdlib>
#include <future>
#include <mutex>

#include <gtest/gtest.h>

#include "engine/core/clock.h"
#include "engine/core/scene_tree.h"
#include "engine/io/json_read.h"
#include "game/net/api.h"
#include "game/net/world_net.h"
#include "tests/support/e2e_harness.h"
#include "tests/support/loopback_server.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/gate.h"
#include "tests/unit/game/session_test.h"

namespace olg::game {
namespace {

using nlohmann::json;
using test::Reply;
using test::SeenRequest;
using test::WsPeer;
using test::Gate;

// Both the test clock's start and the "now" that answer_with() sends, so such an answer to a
// request that takes no clock time gives a zero offset.
constexpr int64_t kStartUnixMs = 1'000'000;

// An empty res is a fight still running. The extra braces round the foe make foes an array holding
// one object.
json fight_view(const std::string& res, const std::string& kind = "field", const std::string& scene = "land1",
                const int64_t t0 = 500) {
    return json{{"t0", t0}, {"res", res}, {"kind", kind}, {"scene", scene}, {"foes", {{{"i", 0}, {"n", "Волк"}}}}};
}

json answer_with(const json& view) { return json{{"ok", true}, {"now", kStartUnixMs}, {"view", view}}; }

class FightTest : public test::SessionTest {
protected:
    FightTest() : SessionTest(kStartUnixMs) {}

    // What the server answers to an operation; nullopt: no answer at all.
    using Answer = std::function<std::optional<json>(const json& request)>;

    void SetUp() override {
        setenv("XDG_DATA_HOME", dir_.path().c_str(), 1);
        serve_loopback();
    }

    void serve_loopback() {
        server_.set_http_handler([this](const SeenRequest& r) {
            if (!r.target.starts_with("/api/fight")) return Reply{.status = 404};
            const json body = parse_json(r.body).value_or(json::object());
            // The answer is copied under the lock and called outside it. A test's answer may block
            // on a Gate, and fo_seen() or rest_seen() would then hang if the lock were held.
            Answer answer;
            {
                const std::lock_guard lock(mutex_);
                rest_seen_.push_back(body);
                answer = rest_answer_;
            }
            // With no answer set, REST replies plain ok; an answer that returns nullopt stalls the
            // request instead.
            const std::optional<json> reply = answer ? answer(body) : std::optional<json>(json{{"ok", true}});
            if (!reply) return Reply{.stall = true};
            const bool refused = reply->contains("error");
            return Reply{.status = refused ? 400 : 200, .body = reply->dump()};
        });
        server_.set_ws_handlers({.on_text = [this](WsPeer& peer, const std::string& text) {
            const json m = parse_json(text).value_or(json::object());
            const std::string t = str(m, "t");
            if (t == "push") {
                peer.send_text(m["m"].dump());
            } else if (t == "drop") {
                peer.drop();
            } else if (t == "fo") {
                Answer answer;
                {
                    const std::lock_guard lock(mutex_);
                    fo_seen_.push_back(m);
                    answer = link_answer_;
                }
                // Unlike REST, the link stays silent when no answer is set, and
                // answer_link(nullptr) relies on that to leave an operation waiting.
                std::optional<json> reply = answer ? answer(m) : std::nullopt;
                if (!reply) return;
                (*reply)["t"] = "fv";
                // The reply carries the request's number so the session can match it; an answer
                // that sets its own n keeps it.
                if (!reply->contains("n")) (*reply)["n"] = m["n"];
                peer.send_text(reply->dump());
            }
        }});
        make_session(server_.http_url(""), "h7");
    }

    void make_session(const std::string& base, const std::string& char_id) {
        api_ = tree_.root()->make_child<Api>(base);
        net_ = tree_.root()->make_child<WorldNet>(api_);
        fight_ = tree_.root()->make_child<Fight>(api_, char_id, net_);
        fight_->changed.connect([this](const FightView& v) { changed_.push_back(v.raw()); });
        fight_->done.connect([this](const FightView& v) { done_.push_back(v.raw()); });
        fight_->said.connect([this](const std::string& t, bool err) { said_.emplace_back(t, err); });
        // Connected after the Fight is made, so the Fight has handled an fv before it is counted,
        // and push() can return knowing that.
        net_->message.connect([this](const json& m) { fv_seen_ += str(m, "t") == "fv" ? 1 : 0; });
    }

    void answer_link(Answer a) {
        const std::lock_guard lock(mutex_);
        link_answer_ = std::move(a);
    }
    void answer_rest(Answer a) {
        const std::lock_guard lock(mutex_);
        rest_answer_ = std::move(a);
    }
    std::vector<json> fo_seen() const {
        const std::lock_guard lock(mutex_);
        return fo_seen_;
    }
    std::vector<json> rest_seen() const {
        const std::lock_guard lock(mutex_);
        return rest_seen_;
    }
    std::vector<std::string> ops(const std::vector<json>& requests) const {
        std::vector<std::string> out;
        for (const json& r : requests) out.push_back(str(r, "op"));
        return out;
    }

    void link_up() {
        net_->open();
        ASSERT_TRUE(until([this] { return net_->on(); }));
    }
    // Sends m to the client as if the server had sent it on its own, and waits until it is in.
    void push(const json& m) {
        // The count is taken before sending so a fast echo isn't missed. m must be an fv, as other
        // messages don't move the counter.
        const std::size_t before = fv_seen_;
        net_->send({{"t", "push"}, {"m", m}});
        until([&] { return fv_seen_ > before; });
    }

    // A running fight on the map, started over the link.
    void begin_fight(const json& view = fight_view("")) {
        // Takes number 1 when it is the first operation, so the next one is 2. The answer stays
        // set until a test replaces it, and view is copied because the handler may run later.
        answer_link([view](const json&) { return answer_with(view); });
        ASSERT_TRUE(finish(fight_->op("start", "x")));
        ASSERT_TRUE(fight_->on());
    }

    test::ScratchDir dir_;
    Api* api_ = nullptr;
    WorldNet* net_ = nullptr;
    Fight* fight_ = nullptr;
    std::vector<json> changed_;
    std::vector<json> done_;
    std::vector<std::pair<std::string, bool>> said_;
    std::size_t fv_seen_ = 0;  // counted after the session took them
    mutable std::mutex mutex_;
    Answer link_answer_;
    Answer rest_answer_;
    std::vector<json> fo_seen_;
    std::vector<json> rest_seen_;
    // Declared last and so destroyed first: the server stops before the mutex, answers and lists
    // its handlers use are gone.
    test::LoopbackServer server_;
};

TEST_F(FightTest, AnOperationAnsweredOverTheLinkTakesItsViewAndToasts) {
    link_up();
    answer_link([](const json&) {
        json a = answer_with(fight_view(""));
        a["toasts"] = {"Мимо"};
        return a;
    });
    EXPECT_TRUE(finish(fight_->op("hit", "p1")));
    EXPECT_TRUE(finish(fight_->op("pr", 2, glm::vec2(1.234f, -5.678f))));

    const auto fo = fo_seen();
    ASSERT_EQ(fo.size(), 2u);
    EXPECT_EQ(fo[0], (json{{"t", "fo"}, {"n", 1}, {"op", "hit"}, {"arg", "p1"}, {"aim", nullptr}}));
    EXPECT_EQ(fo[1]["n"], 2);
    // The aim is rounded to two decimals, 1.234 to 1.23 and -5.678 to -5.68; without one it is
    // sent as null.
    EXPECT_EQ(fo[1]["aim"], json::array({1.23, -5.68}));
    EXPECT_TRUE(rest_seen().empty());
    EXPECT_TRUE(fight_->on());
    EXPECT_EQ(fight_->v.foe_count(), 1u);
    EXPECT_EQ(changed_.size(), 2u);
    // Toasts in the answer to an own operation carry true; those in a pushed view carry false.
    EXPECT_EQ(said_, (std::vector<std::pair<std::string, bool>>{{"Мимо", true}, {"Мимо", true}}));
}

TEST_F(FightTest, WithoutAnFvInFourSecondsTheOperationGoesByRestOnceWithTheSameNumber) {
    link_up();
    begin_fight();
    answer_link(nullptr);
    answer_rest([](const json&) { return answer_with(fight_view("")); });
    auto done = start(fight_->op("hit", "p1"));
    // Eight half-second steps end at exactly 4 s, where the operation must still wait. The zero
    // steps give pending network traffic time to show without moving the clock, and the next half
    // second sends it by REST.
    for (int i = 0; i < 8; ++i) step(0.5);
    for (int i = 0; i < 20; ++i) step(0.0);
    EXPECT_TRUE(rest_seen().empty()) << "not at exactly 4 s";
    step(0.5);
    ASSERT_TRUE(until([&] { return done->has_value(); }));
    EXPECT_TRUE(**done);
    for (int i = 0; i < 20; ++i) step(0.0);

    const auto rest = rest_seen();
    ASSERT_EQ(rest.size(), 1u);
    // Number 1 went to the start. The fallback repeats number 2 from the link, so both requests
    // name the same operation; view and charId are sent by REST alone.
    EXPECT_EQ(rest[0], (json{{"charId", "h7"}, {"op", "hit"}, {"arg", "p1"}, {"view", 1}, {"aim", nullptr}, {"n", 2}}));
    EXPECT_EQ(fo_seen().back()["n"], 2);
}

TEST_F(FightTest, ALinkThatDropsDuringAnOperationSendsItByRestAtOnce) {
    link_up();
    begin_fight();
    answer_link(nullptr);
    answer_rest([](const json&) { return answer_with(fight_view("")); });
    auto done = start(fight_->op("tgt", "@3"));
    net_->send({{"t", "drop"}});
    ASSERT_TRUE(until([&] { return done->has_value(); })) << "no game time passes meanwhile";
    EXPECT_TRUE(**done);
    ASSERT_EQ(rest_seen().size(), 1u);
    EXPECT_EQ(rest_seen()[0]["op"], "tgt");
}

TEST_F(FightTest, WithoutTheLinkOperationsGoByRestWithoutANumber) {
    answer_rest([](const json&) { return answer_with(fight_view("")); });
    EXPECT_TRUE(finish(fight_->op("start", "duel:h9")));
    ASSERT_EQ(rest_seen().size(), 1u);
    // There was no attempt over the link, so there is no earlier request to match and no number is
    // sent.
    EXPECT_FALSE(rest_seen()[0].contains("n"));
    EXPECT_TRUE(fo_seen().empty());
}

TEST_F(FightTest, OneOperationAtATimeTicksAreDroppedOthersWaitTheirTurn) {
    link_up();
    begin_fight();
    // The gate holds the server's reply to the tick, which keeps that operation running while the
    // others are asked for.
    Gate gate;
    answer_link([&gate](const json& fo) {
        if (fo["op"] == "tick") gate.pass();
        return answer_with(fight_view(""));
    });
    auto tick = start(fight_->op("tick"));
    EXPECT_TRUE(fight_->busy);
    // Answered false at once rather than queued; the hit and the dash below wait and go out in the
    // order asked.
    EXPECT_FALSE(finish(fight_->op("tick"))) << "a tick while another operation runs";
    auto hit = start(fight_->op("hit", "p1"));
    auto dash = start(fight_->op("dash", 1.571));
    for (int i = 0; i < 20; ++i) step(0.0);
    EXPECT_EQ(ops(fo_seen()), (std::vector<std::string>{"start", "tick"})) << "the others wait";
    gate.open();
    ASSERT_TRUE(until([&] { return dash->has_value(); }));
    EXPECT_TRUE(tick->value_or(false));
    EXPECT_TRUE(hit->value_or(false));
    EXPECT_TRUE(dash->value_or(false));
    EXPECT_EQ(ops(fo_seen()), (std::vector<std::string>{"start", "tick", "hit", "dash"}));
}

TEST_F(FightTest, AWaitingOperationFindingNoFightIsDroppedSilently) {
    link_up();
    begin_fight();
    Gate gate;
    answer_link([&gate](const json&) {
        gate.pass();
        return json{{"ok", true}, {"now", kStartUnixMs}};  // no view: the fight is gone
    });
    auto leave = start(fight_->op("leave"));
    // The hit is asked while leave waits for its reply, so it was queued with a fight on and must
    // be checked again when its turn comes.
    auto hit = start(fight_->op("hit", "p1"));
    gate.open();
    ASSERT_TRUE(until([&] { return hit->has_value(); }));
    EXPECT_TRUE(leave->value_or(false));
    EXPECT_FALSE(hit->value_or(true));
    EXPECT_EQ(ops(fo_seen()), (std::vector<std::string>{"start", "leave"}));
    EXPECT_TRUE(changed_.back().empty()) << "an answer without a view empties the view";
    EXPECT_TRUE(said_.empty());
}

TEST_F(FightTest, PushedViewsAreTakenForARunningFightOrANewDuelOnly) {
    link_up();
    // n 0 or no n marks a view that answers no operation. A field fight is not taken up this way,
    // but a duel is.
    push({{"t", "fv"}, {"n", 0}, {"view", fight_view("", "field")}});
    EXPECT_FALSE(fight_->on()) << "a field fight pushed while none is on";
    EXPECT_TRUE(changed_.empty());

    push({{"t", "fv"}, {"view", fight_view("", "duel", "city", 900)}, {"now", kStartUnixMs + 250}});
    EXPECT_TRUE(fight_->on());
    EXPECT_EQ(fight_->v.kind(), "duel");
    EXPECT_EQ(fight_->now(), kStartUnixMs + 250);

    json later = fight_view("", "duel", "city", 900);
    later["sec"] = 4;
    push({{"t", "fv"}, {"n", 0}, {"view", later}, {"toasts", {"Соперник пьёт зелье"}}});
    EXPECT_EQ(fight_->v.sec(), 4);
    EXPECT_EQ(said_, (std::vector<std::pair<std::string, bool>>{{"Соперник пьёт зелье", false}}));
    EXPECT_EQ(changed_.size(), 2u);
}

TEST_F(FightTest, APushIsDroppedWhileAnOperationWaitsAndALateReplyIsNeverUsed) {
    link_up();
    begin_fight();
    answer_link(nullptr);
    answer_rest([](const json&) { return answer_with(fight_view("")); });
    auto hit = start(fight_->op("hit", "p1"));
    json pushed = fight_view("");
    // The 99 is a marker: no other answer here carries it, so seeing it would mean that a pushed
    // or late view was used.
    pushed["sec"] = 99;
    push({{"t", "fv"}, {"n", 0}, {"view", pushed}});
    EXPECT_NE(fight_->v.sec(), 99) << "pushed while the operation waits";

    // The reply to "hit" (n 2) comes after the operation went by REST.
    for (int i = 0; i < 9; ++i) step(0.5);
    ASSERT_TRUE(until([&] { return hit->has_value(); }));
    const std::size_t changes = changed_.size();
    json late = answer_with(pushed);
    late["t"] = "fv";
    // Number 2 belongs to the hit, which REST has already settled.
    late["n"] = 2;
    push(late);
    EXPECT_EQ(changed_.size(), changes);
    EXPECT_NE(fight_->v.sec(), 99);
}

TEST_F(FightTest, TheClockOffsetIsTheServerTimeLessTheMidpointOfTheRequest) {
    Gate gate;
    answer_rest([&gate](const json&) {
        gate.pass();
        return json{{"ok", true}, {"now", 1'000'500}, {"view", fight_view("")}};
    });
    auto done = start(fight_->op("start", "x"));
    // The request leaves at 1000000 and its reply is held until 1000200, so the midpoint is
    // 1000100. The server's 1000500 gives an offset of 400, and now is 1000200 + 400 = 1000600.
    clock_.advance_ms(200);
    gate.open();
    ASSERT_TRUE(until([&] { return done->has_value(); }));
    EXPECT_EQ(fight_->now(), 1'000'600);
}

// closes tells whether the session must send "close" by itself once the result is in.
struct EndCase {
    const char* name;
    json view;
    bool closes;
};

TEST_F(FightTest, AResultBringsDoneOnceAndClosesFightsOffTheMapByItself) {
    const EndCase cases[] = {
        {"arena", fight_view("win", "arena", "", 10), true},
        {"duel on the map", fight_view("lose", "duel", "city", 20), true},
        {"monster fight on the map", fight_view("win", "field", "land1", 30), false},
    };
    link_up();
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        done_.clear();
        // The fight must first be seen running, with an empty res; a result without that brings no
        // done.
        json running = c.view;
        running["res"] = "";
        begin_fight(running);
        const json ended = c.view;
        answer_link([ended](const json& fo) {
            return fo["op"] == "close" ? json{{"ok", true}, {"now", kStartUnixMs}} : answer_with(ended);
        });
        const std::size_t before = fo_seen().size();
        EXPECT_TRUE(finish(fight_->op("hit", "p1")));
        for (int i = 0; i < 30; ++i) step(0.0);
        ASSERT_EQ(done_.size(), 1u);
        EXPECT_EQ(done_[0], c.view);
        std::vector<std::string> sent;
        for (std::size_t i = before; i < fo_seen().size(); ++i) sent.push_back(str(fo_seen()[i], "op"));
        EXPECT_EQ(sent, c.closes ? (std::vector<std::string>{"hit", "close"}) : std::vector<std::string>{"hit"});
        EXPECT_EQ(fight_->v.empty(), c.closes) << "the close answer carries no view";
    }
}

TEST_F(FightTest, AResultOfAFightNeverSeenRunningBringsNoDone) {
    link_up();
    answer_link([](const json& fo) {
        // The first view already has a result: it is closed all the same, but there was no running
        // fight to report as done.
        return fo["op"] == "close" ? json{{"ok", true}} : answer_with(fight_view("win", "arena", "", 77));
    });
    EXPECT_TRUE(finish(fight_->op("tick")));
    for (int i = 0; i < 30; ++i) step(0.0);
    EXPECT_TRUE(done_.empty());
    EXPECT_EQ(ops(fo_seen()), (std::vector<std::string>{"tick", "close"}));
}

TEST_F(FightTest, RefusalsSayTheMappedLineExceptForTicks) {
    link_up();
    begin_fight();
    // Some error codes have their own line, and cooldown falls to a general one. A reply with
    // neither ok nor error counts as no connection, and its view isn't taken.
    const std::pair<json, const char*> cases[] = {
        {json{{"ok", false}, {"error", "too_many"}}, "Слишком часто — подождите секунду"},
        {json{{"ok", false}, {"error", "cooldown"}}, "Сервер не принял действие"},
        {json{{"error", "duel"}}, "На вас напали — сначала бой"},
        {json{{"view", fight_view("")}}, "Нет связи с сервером"},
    };
    for (const auto& [reply, line] : cases) {
        SCOPED_TRACE(line);
        said_.clear();
        const json r = reply;
        answer_link([r](const json&) { return r; });
        const std::size_t changes = changed_.size();
        EXPECT_FALSE(finish(fight_->op("pr", "p2")));
        EXPECT_EQ(said_, (std::vector<std::pair<std::string, bool>>{{line, true}}));
        EXPECT_EQ(changed_.size(), changes) << "the view stays";
    }
    said_.clear();
    // The last refusal is still set as the answer, and a tick meets it silently.
    EXPECT_FALSE(finish(fight_->op("tick")));
    EXPECT_TRUE(said_.empty());
}

TEST_F(FightTest, WithoutTheLinkARunningFightPollsWhenDueOrAfterTheLongestGap) {
    answer_rest([](const json& body) {
        json view = fight_view("");
        // The start's view is due at +500 ms, so the poll must come after the second 0.25 s step
        // and not the first.
        if (body["op"] == "start") view["due"] = kStartUnixMs + 500;
        return json{{"ok", true}, {"view", view}};
    });
    EXPECT_TRUE(finish(fight_->op("start", "x")));
    EXPECT_EQ(fight_->now(), clock_.unix_ms()) << "without a \"now\" the clock stays the wall's";
    step(0.25);
    for (int i = 0; i < 20; ++i) step(0.0);
    EXPECT_EQ(rest_seen().size(), 1u) << "the view is not due yet";
    step(0.25);
    ASSERT_TRUE(until([this] { return rest_seen().size() == 2; }));
    EXPECT_EQ(rest_seen()[1]["op"], "tick");

    // That answer has no "due": the next poll comes once 200 ms have passed.
    for (int i = 0; i < 20; ++i) step(0.0);
    step(0.1);
    for (int i = 0; i < 20; ++i) step(0.0);
    EXPECT_EQ(rest_seen().size(), 2u);
    step(0.1);
    ASSERT_TRUE(until([this] { return rest_seen().size() == 3; }));
}

TEST_F(FightTest, AWallClockChangeNeitherMovesTheFightClockNorStopsThePolls) {
    answer_rest([](const json& body) {
        json a{{"ok", true}, {"view", fight_view("")}};
        // Sets an offset of 300 ms once; the polls carry no "now", so nothing later corrects the
        // clock.
        if (body["op"] == "start") a["now"] = kStartUnixMs + 300;
        return a;
    });
    ASSERT_TRUE(finish(fight_->op("start", "x")));
    const int64_t before = fight_->now();
    struct Case {
        const char* name;
        int64_t jump_ms;
    } cases[] = {{"an hour back", -3'600'000}, {"a day ahead", 86'400'000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t polls = rest_seen().size();
        const int64_t at = fight_->now();
        clock_.jump_wall_ms(c.jump_ms);
        EXPECT_EQ(fight_->now(), at) << "the clock change alone";
        // Without the link the longest gap between polls is 3 s, whatever the wall clock says.
        for (int i = 0; i < 7; ++i) step(0.5);
        ASSERT_TRUE(until([&] { return rest_seen().size() > polls; }));
    }
    // Two rounds of seven half-second steps make 7 s; the jumps of an hour and a day leave no
    // trace.
    EXPECT_EQ(fight_->now() - before, 7000) << "only the monotonic clock moved it";
}

TEST_F(FightTest, WithTheLinkARunningFightPollsOnlyAfterSixQuietSeconds) {
    link_up();
    begin_fight();
    // Twelve half-second steps reach 6 s exactly, which is not yet over the limit; the thirteenth
    // is.
    for (int i = 0; i < 12; ++i) step(0.5);
    for (int i = 0; i < 20; ++i) step(0.0);
    EXPECT_EQ(ops(fo_seen()), std::vector<std::string>{"start"});
    step(0.5);
    ASSERT_TRUE(until([this] { return fo_seen().size() == 2; }));
    EXPECT_EQ(fo_seen()[1]["op"], "tick");
}

TEST_F(FightTest, AFreedSessionSendsNothingMoreAndItsCallerGetsFalse) {
    link_up();
    begin_fight(fight_view("", "arena", ""));
    answer_link(nullptr);
    // If the fallback did run, this result would also bring a close, so either would show in the
    // recorded requests.
    answer_rest([](const json&) { return answer_with(fight_view("win", "arena", "")); });
    auto hit = start(fight_->op("hit", "p1"));
    // fight_ points to a freed node after the next step, so nothing below uses it.
    fight_->queue_free();
    step(0.0);
    ASSERT_TRUE(until([&] { return hit->has_value(); }));
    EXPECT_FALSE(**hit);
    // 20 s is well past both the 4 s fallback and the 6 s poll.
    for (int i = 0; i < 20; ++i) step(1.0);
    EXPECT_TRUE(rest_seen().empty()) << "no fallback, no close, no poll";
    EXPECT_EQ(ops(fo_seen()), (std::vector<std::string>{"start", "hit"}));
}

// The session against the stand-in server's own fight loop.
class FightStandinTest : public FightTest {
protected:
    void SetUp() override {
        setenv("XDG_DATA_HOME", dir_.path().c_str(), 1);
        if (!std::filesystem::exists(test::e2e_paths().server)) GTEST_SKIP() << "olgrima-standin is not built";
        ASSERT_TRUE(standin_.start_server());
        make_session(standin_.server_url(), "h1");
        Api* api = api_;
        const ApiResult login = finish([](Api* a) -> Task<ApiResult> {
            Task<ApiResult> call = a->call_api("POST", "/auth/login", {{"login", "tester"}, {"password", "tester1"}});
            co_return co_await call;
        }(api));
        ASSERT_TRUE(login.ok);
    }
    std::vector<std::string> seen_fight_ops() {
        const json seen = standin_.seen();
        std::vector<std::string> out;
        // Read from the server's record, so it shows what arrived and not what the session meant
        // to send.
        for (const json& m : arr(seen, "ws"))
            if (str(m, "t") == "fo") out.push_back(str(m, "op"));
        return out;
    }

    test::E2eHarness standin_{test::e2e_paths()};
};

TEST_F(FightStandinTest, AnArenaFightRunsOverTheLinkEndsOnceAndIsClosedByItself) {
    link_up();
    std::size_t rooms = 0;
    net_->message.connect([&rooms](const json& m) { rooms += str(m, "t") == "room" ? 1 : 0; });
    net_->send({{"t", "join"}, {"charId", "h1"}, {"scene", "city"}, {"x", 32}, {"y", 50}, {"r", 0}});
    ASSERT_TRUE(until([&] { return rooms > 0; }));

    EXPECT_TRUE(finish(fight_->start("arena")));
    EXPECT_TRUE(fight_->on());
    EXPECT_EQ(fight_->v.scene(), "");
    EXPECT_GT(fight_->v.foe_count(), 0u);
    EXPECT_TRUE(finish(fight_->op("leave")));
    EXPECT_EQ(fight_->v.res(), "retreat");
    ASSERT_TRUE(until([this] { return fight_->v.empty() && !fight_->busy; })) << "closed by itself";
    EXPECT_EQ(done_.size(), 1u);
    const auto ops = seen_fight_ops();
    // Polls may add ticks in between, so the test fixes just the ends and the minimum: start,
    // leave, close.
    ASSERT_GE(ops.size(), 3u);
    EXPECT_EQ(ops.front(), "start");
    EXPECT_EQ(ops.back(), "close");
    const json seen = standin_.seen();
    for (const json& r : arr(seen, "http")) EXPECT_NE(str(r, "path"), "/api/fight") << "all over the link";
}

}  // namespace
}  // namespace olg::game
