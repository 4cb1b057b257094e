/*
 * Drives a Hero in a scene tree against a loopback HTTP server and checks the requests it sends,
 * the lines it says and the view it ends up with. The fixture routes each request by path prefix
 * to a replaceable handler and records the hero's signals in said_ and shown_. Calls are begun
 * with start() or run to their end with finish(), while step() advances the tree's time and
 * until() waits for a condition. A Gate inside a handler holds the reply back, so a test can act
 * while a request is in flight; handlers therefore run off the test's thread and their table is
 * guarded by a mutex.
 */
#include "game/hero.h"

#include <algorithm>
#include <cstdlib>
#include <future>
#include <map>
#include <mutex>

#include <gtest/gtest.h>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/io/json_read.h"
#include "game/net/api.h"
#include "tests/support/loopback_server.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/gate.h"
#include "tests/support/log_lines.h"
#include "tests/unit/game/session_test.h"

namespace olg::game {
namespace {

using nlohmann::json;
using test::Reply;
using test::SeenRequest;
using test::Gate;

Reply json_reply(const json& body, const int status = 200) { return Reply{.status = status, .body = body.dump()}; }

// The two bag entries let a test see that a patch of other keys leaves the bag alone.
json view_with_gz(const int gz) { return json{{"ok", true}, {"hero", {{"gz", gz}, {"bag", json::array({1, 2})}}}}; }

class HeroTest : public test::SessionTest {
protected:
    using Handler = std::function<Reply(const SeenRequest&)>;

    void SetUp() override {
        // Set before the Api and Hero are made, so that user data they might write lands in the
        // scratch directory.
        setenv("XDG_DATA_HOME", dir_.path().c_str(), 1);
        on("/api/hero/view", [](const SeenRequest&) { return json_reply(view_with_gz(7)); });
        on("/api/act", [](const SeenRequest&) { return json_reply({{"ok", true}}); });
        on("/api/guild/", [](const SeenRequest&) { return json_reply({{"ok", true}}); });
        server_.set_http_handler([this](const SeenRequest& r) {
            // The handler is copied out under the lock and called after it is released. A handler
            // may block on a Gate, and holding the mutex meanwhile would stall the other requests
            // and on(): the test with two overlapping reads would never finish.
            Handler handler;
            {
                const std::lock_guard lock(mutex_);
                for (const auto& [prefix, h] : handlers_)
                    if (r.target.starts_with(prefix)) handler = h;
            }
            return handler ? handler(r) : Reply{.status = 404};
        });
        Api* api = tree_.root()->make_child<Api>(server_.http_url(""));
        // The id holds a space and a slash on purpose: it must be escaped in a query, as
        // h%201%2Fx, but go unchanged into a JSON body.
        hero_ = tree_.root()->make_child<Hero>(api, "h 1/x");
        hero_->said.connect([this](const std::string& t, bool err) { said_.emplace_back(t, err); });
        hero_->changed.connect([this](const HeroView& v) { shown_.push_back(v.gz()); });
    }

    // The longest matching prefix wins, since handlers_ is ordered.
    void on(const std::string& prefix, Handler h) {
        const std::lock_guard lock(mutex_);
        handlers_[prefix] = std::move(h);
    }



    std::vector<SeenRequest> requests(const std::string& prefix) const {
        std::vector<SeenRequest> out;
        for (const SeenRequest& r : server_.requests())
            if (r.target.starts_with(prefix)) out.push_back(r);
        return out;
    }

    test::ScratchDir dir_;
    // Owned by the scene tree, so it must not be used once a queued free has been carried out.
    Hero* hero_ = nullptr;
    std::vector<std::pair<std::string, bool>> said_;
    // One gz per changed signal, which shows both how often the view changed and which view was
    // shown.
    std::vector<int> shown_;
    std::mutex mutex_;
    std::map<std::string, Handler> handlers_;
    // Declared last so that it is destroyed first, while the mutex and handler table its handler
    // uses still exist.
    test::LoopbackServer server_;
};

TEST_F(HeroTest, ActSendsTheActionThenReadsTheViewAndRefusesWhileBusy) {
    Gate gate;
    // The held reply keeps the first action in flight while the next two are tried.
    on("/api/act", [&gate](const SeenRequest&) {
        gate.pass();
        return json_reply({{"ok", true}});
    });
    auto first = start(hero_->act(json::array({"equipGo", json::array({5})})));
    EXPECT_TRUE(hero_->busy);
    EXPECT_FALSE(finish(hero_->act(json::array({"dropGo"})))) << "a second action while one runs";
    EXPECT_FALSE(finish(hero_->act(json::array()))) << "an empty action";
    gate.open();
    ASSERT_TRUE(until([&] { return first->has_value(); }));
    // first points to an optional that stays empty until the call ends; the first star reaches the
    // optional, the second its bool.
    EXPECT_TRUE(**first);
    EXPECT_FALSE(hero_->busy);
    EXPECT_TRUE(said_.empty());

    const auto acts = requests("/api/act");
    // One request in all: the two refused actions never reached the server.
    ASSERT_EQ(acts.size(), 1u);
    EXPECT_EQ(json::parse(acts[0].body), (json{{"charId", "h 1/x"}, {"action", "equipGo"}, {"args", {5}}}));
    const auto views = requests("/api/hero/view");
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(views[0].target, "/api/hero/view?charId=h%201%2Fx");
    EXPECT_EQ(hero_->v.gz(), 7);
    EXPECT_EQ(shown_, std::vector<int>{7});
}

TEST_F(HeroTest, ActArgumentsDefaultToAnEmptyList) {
    EXPECT_TRUE(finish(hero_->act(json::array({"ftueGo"}))));
    EXPECT_EQ(json::parse(requests("/api/act").at(0).body)["args"], json::array());
}

// One answer to an action and the line the hero must say for it.
struct Refusal {
    const char* name;
    Reply reply;
    const char* said;
};

TEST_F(HeroTest, RefusedActionsSayTheMappedLineAndReadNothing) {
    // An answer without a code and a dropped connection give the same line, while an unknown code
    // is shown as it came. A 200 answer with ok false counts as a refusal too.
    const Refusal cases[] = {
        {"known code", json_reply({{"error", "too_many"}}, 429), "Слишком часто — подождите"},
        {"ok false with a code", json_reply({{"ok", false}, {"error", "in_fight"}}),
         "В бою нельзя — подождите несколько секунд без ударов"},
        {"no code", json_reply(json::object(), 500), "Нет связи с сервером"},
        {"no answer", Reply{.close_at_once = true}, "Нет связи с сервером"},
        {"unknown code", json_reply({{"error", "moon_phase"}}, 400), "Не вышло: moon_phase"},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one hero, so lines from the case before must go first.
        said_.clear();
        const Reply reply = c.reply;
        on("/api/act", [reply](const SeenRequest&) { return reply; });
        EXPECT_FALSE(finish(hero_->act(json::array({"sellGo", json::array({1})}))));
        ASSERT_EQ(said_.size(), 1u);
        EXPECT_EQ(said_[0], (std::pair<std::string, bool>{c.said, true}));
    }
    EXPECT_TRUE(requests("/api/hero/view").empty());
}

TEST_F(HeroTest, ServerTextInItsLogLinesIsEscaped) {
    const test::LogCapture capture;
    // Both the action name and the error code carry control characters. Written raw, the newline
    // would split the log line and leave a second one starting with Pr1.
    on("/api/act", [](const SeenRequest&) { return json_reply({{"error", "no\t\nPr1 ok 99"}}, 409); });
    EXPECT_FALSE(finish(hero_->act(json::array({"sellGo\t\rG1 act x", json::array({1})}))));
    EXPECT_TRUE(capture.has("G1 act sellGo\\t\\rG1 act x false no\\t\\nPr1 ok 99"));
    EXPECT_EQ(capture.lines().count("Pr1"), 0);
}

TEST_F(HeroTest, ToastsOfAnAnswerAreSaidInOrderWithWarningsAsErrors) {
    on("/api/act", [](const SeenRequest&) {
        // The 5 is not a text and is passed over. The toasts carry no error flag of their own, yet
        // the first and last are expected as errors and "Надето" is not.
        return json_reply({{"ok", true}, {"toasts", {"В сумке нет места", "Надето", 5, "Не хватает золота"}}});
    });
    EXPECT_TRUE(finish(hero_->act(json::array({"buyGo"}))));
    EXPECT_EQ(said_, (std::vector<std::pair<std::string, bool>>{
                         {"В сумке нет места", true}, {"Надето", false}, {"Не хватает золота", true}}));
}

TEST_F(HeroTest, AFailedReadAfterAnActionIsTriedOnceMoreASecondLater) {
    int reads = 0;
    on("/api/hero/view", [&reads](const SeenRequest&) {
        return ++reads == 1 ? json_reply({{"error", "busy"}}, 503) : json_reply(view_with_gz(9));
    });
    const auto log = std::make_shared<test::LogLines>();
    add_log_receiver(log);
    auto done = start(hero_->act(json::array({"useGo"})));
    // Waiting for the log line, not just for the request, makes sure the hero has handled the
    // failure, so the retry delay is already running when time is stepped below.
    ASSERT_TRUE(until([&] { return log->has("G1 view fail busy"); }));
    remove_log_receiver(log);
    // Three quarters of a second pass here, and the zero-length steps then let pending work run
    // without moving the clock. The quarter step further down completes the second; 0.25 is exact
    // in binary, so four of them add up to exactly 1.
    for (int i = 0; i < 3; ++i) step(0.25);
    for (int i = 0; i < 20; ++i) step(0.0);
    EXPECT_EQ(requests("/api/hero/view").size(), 1u) << "not before a second has passed";
    EXPECT_FALSE(done->has_value()) << "the action ends after its reads";
    step(0.25);
    ASSERT_TRUE(until([&] { return done->has_value(); }));
    EXPECT_TRUE(**done);
    EXPECT_EQ(requests("/api/hero/view").size(), 2u);
    EXPECT_EQ(hero_->v.gz(), 9);
}

TEST_F(HeroTest, AnOlderReadAnsweringAfterANewerOneIsDropped) {
    Gate gate;
    int reads = 0;
    on("/api/hero/view", [&](const SeenRequest&) {
        // The number is kept in a local because the second read raises the counter while the first
        // waits at the gate; the first must still answer with 1.
        const int read = ++reads;
        if (read == 1) gate.pass();
        return json_reply(view_with_gz(read == 1 ? 1 : 2));
    });
    auto older = start(hero_->refresh());
    // The first request must have reached the server before the second is sent, or the two could
    // swap numbers and the wrong one would be held.
    ASSERT_TRUE(until([this] { return requests("/api/hero/view").size() == 1; }));
    EXPECT_TRUE(finish(hero_->refresh()));
    EXPECT_EQ(hero_->v.gz(), 2);
    gate.open();
    ASSERT_TRUE(until([&] { return older->has_value(); }));
    // A read whose view is dropped as outdated still reports success, but sends no changed signal,
    // as the single entry in shown_ confirms.
    EXPECT_TRUE(**older);
    EXPECT_EQ(hero_->v.gz(), 2) << "the view from before stays out";
    EXPECT_EQ(shown_, std::vector<int>{2});
}

TEST_F(HeroTest, AReadBegunBeforeAPatchDoesNotUndoIt) {
    // A patch needs a view to work on, so one is read first: gz 7 and a bag of two.
    EXPECT_TRUE(finish(hero_->refresh()));
    Gate gate;
    on("/api/hero/view", [&gate](const SeenRequest&) {
        gate.pass();
        return json_reply(view_with_gz(1));
    });
    auto stale = start(hero_->refresh());
    // The count includes the finished read above, so 2 means the gated one has arrived.
    ASSERT_TRUE(until([this] { return requests("/api/hero/view").size() == 2; }));
    // Applied while the older read is in flight. Its answer, with gz 1, must then be discarded, or
    // it would overwrite the 30.
    hero_->patch({{"gz", 30}, {"gold", 12}});
    gate.open();
    ASSERT_TRUE(until([&] { return stale->has_value(); }));
    EXPECT_EQ(hero_->v.gz(), 30);
    EXPECT_EQ(hero_->v.gold(), 12);
    EXPECT_EQ(hero_->v.bag().size(), 2u) << "a patch replaces only its own keys";
}

TEST_F(HeroTest, PatchNeedsADictionaryAndAView) {
    hero_->patch({{"gz", 3}});
    EXPECT_TRUE(hero_->v.empty()) << "no view read yet";
    EXPECT_TRUE(finish(hero_->refresh()));
    hero_->patch(nullptr);
    hero_->patch(json::array({1}));
    // Only the read signalled a change; none of the three ignored patches did.
    EXPECT_EQ(shown_, std::vector<int>{7});
}

TEST_F(HeroTest, TheViewIsReadAgainThirtySecondsAfterTheLastReset) {
    // The threshold is strict: 30 steps of one second trigger nothing and the 31st does. The
    // zero-length steps give a request sent too early the chance to show up.
    for (int i = 0; i < 30; ++i) step(1.0);
    for (int i = 0; i < 10; ++i) step(0.0);
    EXPECT_TRUE(requests("/api/hero/view").empty()) << "not at exactly 30 s";
    step(1.0);
    ASSERT_TRUE(until([this] { return requests("/api/hero/view").size() == 1; }));

    for (int i = 0; i < 20; ++i) step(1.0);
    EXPECT_TRUE(finish(hero_->act(json::array({"useGo"})))) << "an action resets the clock";
    // Counted after the action because the action reads the view itself. Had it not reset the
    // clock, the 20 seconds before it would make the next read fall due around the eleventh step
    // below.
    const std::size_t after_act = requests("/api/hero/view").size();
    for (int i = 0; i < 30; ++i) step(1.0);
    for (int i = 0; i < 10; ++i) step(0.0);
    EXPECT_EQ(requests("/api/hero/view").size(), after_act);
    step(1.0);
    ASSERT_TRUE(until([&] { return requests("/api/hero/view").size() == after_act + 1; }));
}

TEST_F(HeroTest, AFreedSessionSendsNothingMoreAndItsCallerGetsFalse) {
    Gate gate;
    on("/api/act", [&gate](const SeenRequest&) {
        gate.pass();
        return json_reply({{"ok", true}});
    });
    auto pending = start(hero_->act(json::array({"equipGo"})));
    ASSERT_TRUE(until([this] { return requests("/api/act").size() == 1; }));
    // The free is only queued; the empty step carries it out while the reply is still held. From
    // here on hero_ must not be touched.
    hero_->queue_free();
    step(0.0);
    gate.open();
    ASSERT_TRUE(until([&] { return pending->has_value(); }));
    EXPECT_FALSE(**pending);
    // Forty seconds is past the 30 second re-read, so a timer that outlived the hero would show up
    // as a view request.
    for (int i = 0; i < 40; ++i) step(1.0);
    EXPECT_TRUE(requests("/api/hero/view").empty()) << "no read for the old hero after it was freed";
    EXPECT_EQ(requests("/api/act").size(), 1u);
}

// One guild route with its answer, the lines expected with their error flags, and the result the
// caller gets.
struct GuildCase {
    const char* route;
    Reply reply;
    std::vector<std::pair<std::string, bool>> said;
    bool ok;
};

TEST_F(HeroTest, GuildRequestsSayTheirRouteLineOrTheMappedRefusal) {
    // On success the line depends on the route: create has its own, chat stays silent and rank/up
    // says the plain "Готово". Toasts in a guild answer are not said.
    const GuildCase cases[] = {
        {"create", json_reply({{"ok", true}, {"toasts", {"ignored"}}}), {{"Гильдия основана!", false}}, true},
        {"chat", json_reply({{"ok", true}}), {}, true},
        {"rank/up", json_reply({{"ok", true}}), {{"Готово", false}}, true},
        {"join", json_reply({{"error", "rights"}}, 403), {{"Недостаточно прав", true}}, false},
        {"donate", json_reply({{"error", "in_fight"}}, 409), {{"В бою нельзя — подождите несколько секунд без ударов", true}}, false},
        {"leave", json_reply({{"error", "odd"}}, 400), {{"Не вышло: odd", true}}, false},
    };
    for (const GuildCase& c : cases) {
        SCOPED_TRACE(c.route);
        said_.clear();
        const Reply reply = c.reply;
        on("/api/guild/", [reply](const SeenRequest&) { return reply; });
        EXPECT_EQ(finish(hero_->guild(c.route, {{"name", "Вепри"}})), c.ok);
        EXPECT_EQ(said_, c.said);
        const SeenRequest last = requests("/api/guild/").back();
        EXPECT_EQ(last.target, std::string("/api/guild/") + c.route);
        // The hero adds its charId to the fields the caller passed.
        EXPECT_EQ(json::parse(last.body), (json{{"name", "Вепри"}, {"charId", "h 1/x"}}));
    }
}

TEST_F(HeroTest, AGuildRouteThatIsNotPlainSegmentsIsNotSent) {
    // In turn: a step up out of the guild path, an empty route, an empty inner segment, a query
    // and a leading slash. Each is refused with one line and no request.
    for (const char* route : {"../auth/logout", "", "a//b", "chat?x=1", "/join"}) {
        SCOPED_TRACE(route);
        said_.clear();
        EXPECT_FALSE(finish(hero_->guild(route, json::object())));
        EXPECT_EQ(said_.size(), 1u);
    }
    EXPECT_TRUE(requests("/api/guild/").empty());
    EXPECT_TRUE(requests("/api/auth").empty());
}

TEST_F(HeroTest, ThePulseReportsOnlyFocusedActiveTime) {
    bool focused = false;
    // The variable is captured by reference, so changing it later changes what the hero sees.
    hero_->set_focus_query([&focused] { return focused; });
    const auto pulses = [this] {
        std::vector<json> out;
        for (const SeenRequest& r : requests("/api/act"))
            if (const json b = json::parse(r.body); b["action"] == "onlinePulseGo") out.push_back(b["args"]);
        return out;
    };
    InputEvent key;
    key.kind = InputEvent::Kind::key;
    key.pressed = true;

    // A minute without focus gathers nothing, so the first pulse below holds exactly the 60
    // seconds that follow.
    for (int i = 0; i < 60; ++i) step(1.0);
    focused = true;
    for (int i = 0; i < 60; ++i) {
        // Keys arrive at seconds 0, 20 and 40, which keeps idleness far below the limit of 120 s.
        if (i % 20 == 0) tree_.dispatch_input(key);
        step(1.0);
    }
    ASSERT_TRUE(until([&] { return pulses().size() == 1; }));
    EXPECT_EQ(pulses()[0], json::array({60000}));

    // No input from now on: active until 120 s of idleness, then nothing is gathered.
    for (int i = 0; i < 180; ++i) step(1.0);
    for (int i = 0; i < 20; ++i) step(0.0);
    EXPECT_EQ(pulses(), (std::vector<json>{json::array({60000}), json::array({60000}), json::array({39000})}));
}

}  // namespace
}  // namespace olg::game
