// The room on the world's model: the dispatcher and its drop window, other heroes, monsters, tags,
// culling, bubbles, the party and the pickups, on a manual clock with a recording WorldOut.
#include <cmath>
#include <memory>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "engine/core/clock.h"
#include "game/world/world_model.h"
#include "tests/support/scratch_dir.h"
#include "ui/t.h"
#include "world_fixture.h"

namespace olg::game {
namespace {

using nlohmann::json;
using ui::T;

// One simulated frame, a whole 20 ms, so that the clock and the model advance by the same amount.
// Waits are made of whole frames: 0.18 s is 9 of them and 0.22 s is 11.
constexpr double kFrame = 0.02;

// A hero record as the messages carry it. `n` is the short number by which "ps" names a hero; it
// is json so that a test can give it as text too. `extra` is merged last and overrides a default
// such as the name.
json hero(const std::string& id, json n, float x, float y, json extra = json::object()) {
    json p = {{"id", id}, {"n", n}, {"name", "Герой " + id}, {"x", x}, {"y", y}, {"r", 0}};
    p.update(extra);
    return p;
}

// The server's "room" message. "me" is h1, the same id that make() gives the model, so records and
// messages about h1 concern the own hero.
json room(const std::string& scene, json who, json mon = json::array(), json extra = json::object()) {
    json m = {{"t", "room"}, {"scene", scene}, {"me", "h1"}, {"who", std::move(who)}, {"mon", std::move(mon)}};
    m.update(extra);
    return m;
}

// Compares red, green and blue exactly and leaves alpha out, so a difference in opacity alone does
// not fail a test.
bool same_colour(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// Wires a model to a recording output and a manual clock. Members are destroyed in reverse order,
// so `model` stands last: it works with `out` and with a file path inside `dir`, and both must
// outlive it. Tests read the results from the model's maps and from what `out` recorded.
class RoomTest : public ::testing::Test {
protected:
    void SetUp() override { make(); }
    // A test may call this again to start over with altered catalogue data. That has to come
    // before the scene is entered, since the new model replaces the old one together with its
    // heroes, monsters and party.
    void make(json data = test::catalogue()) {
        model = std::make_unique<WorldModel>(out, std::move(data), "h1",
                                             WorldModel::Options{.reports = true, .save_path = dir.file("at.json")});
    }
    // Enters a scene and answers its "join" with a "room" of these heroes and monsters.
    void enter(const std::string& scene, glm::vec2 at, json who = json::array(), json mon = json::array(),
               json extra = json::object()) {
        // enter_scene() must give a non-zero result here. A failed ASSERT in a helper leaves just
        // the helper: the test itself would go on without the "room", so the later checks would
        // fail as well.
        ASSERT_NE(model->enter_scene(scene, at, 0.0f), 0u);
        model->on_msg(room(scene, std::move(who), std::move(mon), std::move(extra)));
    }
    void frames(double seconds) {
        // The tolerance keeps the rounding error of the repeated additions from adding one frame
        // too many. The clock moves before the step, so that step already sees the new time.
        for (double t = 0; t < seconds - 1e-9; t += kFrame) {
            clock.advance_ms(int64_t(kFrame * 1000));
            model->step(kFrame, {0, 0});
        }
    }
    bool has(const std::string& id) const { return model->others.count(id) > 0; }
    glm::vec2 at(const std::string& id) const {
        // at() throws for an unknown id, so a test checks has() first where the hero may be
        // missing.
        const json& p = model->others.at(id).p;
        return {p["x"].get<float>(), p["y"].get<float>()};
    }
    std::vector<std::string> toasts() const {
        std::vector<std::string> t;
        for (const auto& x : out.toasts) t.push_back(x.text);
        return t;
    }
    // Answers the oldest hero action still waiting.
    void answer(bool ok) {
        ASSERT_FALSE(out.acts.empty());
        // The action leaves the list before its callback runs. The callback may make the model
        // record another action, and that could move the list's storage while a reference into it
        // was still in use.
        test::Acted a = std::move(out.acts.front());
        out.acts.erase(out.acts.begin());
        a.done(ok);
    }

    ManualClock clock;
    ClockScope scope{clock};
    test::RecordingOut out;
    olg::test::ScratchDir dir;
    std::unique_ptr<WorldModel> model;
};

// ---- the dispatcher and the drop window ----

TEST_F(RoomTest, FromAJoinToItsRoomTheOldScenesMessagesAreDroppedAndTheRestKept) {
    enter("land:les", {32, 32}, json::array({hero("h2", 2, 10, 10)}));
    ASSERT_TRUE(has("h2"));
    model->enter_scene("city", {32, 50}, 0);  // a new "join": its "room" has not come yet
    struct Case {
        const char* what;
        json m;
        bool dropped;
    };
    // These arrive between the "join" for the city and its "room". The first five describe what
    // stands in a scene or where the hero is, and would put the old scene's state into the new
    // one. The last four concern the own record, the announcer, the party and the chat, which do
    // not depend on the scene.
    const Case cases[] = {
        {"in", {{"t", "in"}, {"p", hero("h3", 3, 5, 5)}}, true},
        {"others' upd", {{"t", "upd"}, {"p", hero("h4", 4, 5, 5)}}, true},
        {"mon", {{"t", "mon"}, {"m", {{0, 5, 5, 0, 0}}}}, true},
        {"fix", {{"t", "fix"}, {"x", 1}, {"y", 1}}, true},
        {"loot", {{"t", "loot"}, {"b", {{"id", 4}, {"it", {{{"j", 0}, {"can", 1}}}}}}}, true},
        {"own upd", {{"t", "upd"}, {"p", {{"id", "h1"}, {"name", "Добрыня"}}}}, false},
        {"cm", {{"t", "cm"}, {"text", "Ярмарка"}}, false},
        {"party", {{"t", "party"}, {"m", {{{"id", "h1"}}, {{"id", "h9"}, {"name", "Ждан"}}}}, {"lead", "h9"}}, false},
        {"say", {{"t", "say"}, {"id", "h9"}, {"text", "привет"}}, false},
    };
    for (const auto& c : cases) model->on_msg(c.m);
    EXPECT_FALSE(has("h3"));
    EXPECT_FALSE(has("h4"));
    EXPECT_TRUE(model->mons.empty());
    // The position given to enter_scene(): the late "fix" to (1, 1) has not moved the hero.
    EXPECT_EQ(model->pos, glm::vec2(32, 50));
    EXPECT_TRUE(model->loot.bags().empty());
    EXPECT_EQ(model->me["name"], "Добрыня");
    // front(), not back(), since the party message handled after this one may add a toast of its
    // own.
    EXPECT_EQ(toasts().front(), "Глашатай: Ярмарка");
    EXPECT_TRUE(model->mate("h9"));
    // The speaker's name comes from the heroes in view. h9 is not among them, so the line falls
    // back to the general name although the party list knows h9 as Ждан.
    EXPECT_EQ(out.chat, std::vector<std::string>{"Герой: привет"});
    // The old scene's "room" is no answer; the new one's opens the window again.
    model->on_msg(room("land:les", json::array({hero("h2", 2, 10, 10)})));
    model->on_msg({{"t", "in"}, {"p", hero("h3", 3, 5, 5)}});
    EXPECT_FALSE(has("h3"));
    model->on_msg(room("city", json::array()));
    model->on_msg({{"t", "in"}, {"p", hero("h3", 3, 5, 5)}});
    EXPECT_TRUE(has("h3"));
    EXPECT_TRUE(out.logged("G0 in Герой h3"));
}

TEST_F(RoomTest, TheRoomAfterAReconnectFreesWhoLeftMeanwhileAndAPlainRoomRemovesNoOne) {
    enter("land:les", {32, 32}, json::array({hero("h2", 2, 10, 10), hero("h3", 3, 12, 12)}),
          json::array({json::array({0, 10, 10, 0, 0})}));
    // A "room" that answers no "join" adds and updates only.
    model->on_msg(room("land:les", json::array({hero("h2", 2, 10, 10)})));
    EXPECT_TRUE(has("h3"));
    model->link_state(false);
    model->link_state(true);  // the link replays the "join"
    model->on_msg({{"t", "pos"}, {"id", "h3"}, {"x", 1}, {"y", 1}, {"r", 0}});  // a late one: dropped
    EXPECT_EQ(at("h3"), glm::vec2(12, 12));
    // The same message as before the reconnect, with a different effect: it now answers the
    // replayed "join" and counts as the full list of heroes, so h3, who is not on it, is removed.
    model->on_msg(room("land:les", json::array({hero("h2", 2, 10, 10)})));
    EXPECT_TRUE(has("h2"));
    EXPECT_FALSE(has("h3"));
    EXPECT_EQ(model->mons.size(), 1u);  // monsters stay
}

TEST_F(RoomTest, OutOrPosForAnUnknownHeroChangesNothingAndALaterInMakesIt) {
    enter("city", {32, 50});
    model->on_msg({{"t", "out"}, {"id", "h7"}});
    model->on_msg({{"t", "pos"}, {"id", "h7"}, {"x", 3}, {"y", 3}, {"r", 0}});
    EXPECT_TRUE(model->others.empty());
    model->on_msg({{"t", "in"}, {"p", hero("h7", 7, 20, 21)}});
    ASSERT_TRUE(has("h7"));
    EXPECT_EQ(at("h7"), glm::vec2(20, 21));
    // Copied by value, because "out" removes the record. Comparing the numbers afterwards shows
    // that "in" built a new actor and did not bring back the old one.
    const uint64_t gen = model->others.at("h7").gen;
    model->on_msg({{"t", "out"}, {"id", "h7"}});
    model->on_msg({{"t", "in"}, {"p", hero("h7", 7, 20, 21)}});
    EXPECT_NE(model->others.at("h7").gen, gen);  // a new actor, with none of the old one's timers
}

TEST_F(RoomTest, PsMovesHeroesByShortNumberAndSkipsUnknownAndShortEntries) {
    enter("city", {32, 50}, json::array({hero("h2", 2, 10, 10), hero("h3", "3", 12, 12)}));
    // An entry is short number, x, y and turn. 99 belongs to no one and is skipped without an
    // error, and {3, 13} is too short and gives the one error. 3.0 still finds h3, whose number
    // came as the text "3", so both forms must lead to the same key. A bad entry does not stop the
    // ones after it.
    model->on_msg({{"t", "ps"}, {"p", {{2, 11, 10.5, 1.5}, {99, 1, 1, 0}, {3, 13}, {3.0, 14, 14.5, 0}}}});
    EXPECT_EQ(at("h2"), glm::vec2(11, 10.5));
    EXPECT_EQ(at("h3"), glm::vec2(14, 14.5));
    EXPECT_EQ(out.errors, std::vector<std::string>{"G0 bad \"ps\" message: an entry shorter than four"});
    // An update keeps the position "pos" and "ps" gave.
    model->on_msg({{"t", "upd"}, {"p", hero("h2", 2, 40, 40, {{"name", "Ждан"}})}});
    EXPECT_EQ(at("h2"), glm::vec2(11, 10.5));
    EXPECT_EQ(model->others.at("h2").p["name"], "Ждан");
}

TEST_F(RoomTest, BadRecordsLogTheirTypeAndChangeNothing) {
    enter("land:les", {32, 32}, json::array({hero("h2", 2, 10, 10)}));
    // Sets up a party first, so that the bad "party" message in the table has something it could
    // damage. The copy is compared at the end.
    model->on_msg({{"t", "party"}, {"m", {{{"id", "h1"}}, {{"id", "h2"}}}}, {"lead", "h1"}});
    const json party = model->party;
    struct Case {
        json m;
        const char* error;
    };
    // The messages fail in different ways: a missing id, a list that is too short, an index that
    // is negative or has a fraction, or a value of the wrong type. The index rule is about the
    // value and not the JSON type: 1.5 is refused here, while the fight test below sends 2.0 and
    // it is accepted as 2.
    const Case cases[] = {
        {{{"t", "in"}, {"p", {{"name", "Безымянный"}}}}, "G0 bad \"in\" message: no id"},
        {{{"t", "upd"}, {"p", {{"name", "Безымянный"}}}}, "G0 bad \"upd\" message: no id"},
        {{{"t", "mon"}, {"m", {{0, 1, 1, 0}}}}, "G0 bad \"mon\" message: a state shorter than five"},
        {{{"t", "mon"}, {"m", {{-1, 1, 1, 0, 0}}}}, "G0 bad \"mon\" message: an index that is not a whole number from 0"},
        {{{"t", "mon"}, {"m", {{1.5, 1, 1, 0, 0}}}}, "G0 bad \"mon\" message: an index that is not a whole number from 0"},
        {{{"t", "party"}, {"m", "h2"}}, "G0 bad \"party\" message: \"m\" is not a list"},
        {{{"t", "pinv"}, {"name", "Ждан"}}, "G0 bad \"pinv\" message: no \"from\""},
        {room("land:les", json::array({{{"name", "Безымянный"}}})), "G0 bad \"room\" message: a hero record without id"},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so the comparison shows that this message gave exactly one error
        // and no leftovers count.
        out.errors.clear();
        model->on_msg(c.m);
        EXPECT_EQ(out.errors, std::vector<std::string>{c.error}) << c.m.dump();
    }
    EXPECT_EQ(model->others.size(), 1u);
    EXPECT_TRUE(model->mons.empty());
    EXPECT_EQ(model->party, party);
    EXPECT_TRUE(out.invites.empty());
}

// ---- monsters ----

TEST_F(RoomTest, MonsterModelsComeFromTheEntryWithTheKitByGroupEvenForNegativeGroups) {
    // Lists a file for one monster key. The key "m3_unlisted" in the table has none, and its entry
    // must fall back to the kit model of its group.
    json data = test::catalogue();
    data["files"] = {{"m3_mon_leshiy", "m/leshiy.glb"}};
    make(data);
    struct Case {
        json entry;
        const char* key;
        float height;
        Color colour;
    };
    // The group is wrapped into 0 to 3: minion, warrior, rogue, mage. 5 wraps to 1, the warrior,
    // and -4 to 0. For -1 the C++ remainder by 4 is -1, so it has to be shifted to 3, the mage,
    // before it can serve as an index. An entry without a group counts as 0, and one without a
    // height gets 1.9.
    const Case cases[] = {
        {{{"dm", 1}, {"n", "Чучело"}}, "dummy", 1.9f, T::NAME_MON},
        {{{"k", "m3_mon_leshiy"}, {"h", 2.6}}, "m3_mon_leshiy", 2.6f, T::NAME_MON},
        {{{"k", "m3_unlisted"}, {"g", 2}}, "kk_skel_rogue", 1.9f, T::NAME_MON},
        {{{"g", -1}, {"b", 1}}, "kk_skel_mage", 1.9f, T::NAME_BOSS},
        {{{"g", -4}}, "kk_skel_minion", 1.9f, T::NAME_MON},
        {{{"g", 5}}, "kk_skel_warrior", 1.9f, T::NAME_MON},
        {json::object(), "kk_skel_minion", 1.9f, T::NAME_MON},
    };
    for (const auto& c : cases) {
        const WorldModel::Monster m = model->mon_look(c.entry);
        EXPECT_EQ(m.key, c.key) << c.entry.dump();
        EXPECT_FLOAT_EQ(m.height, c.height) << c.entry.dump();
        EXPECT_TRUE(same_colour(m.tag.colour, c.colour)) << c.entry.dump();
    }
}

TEST_F(RoomTest, AMonsterFirstSeenDeadHidesAtOnceAndOneDyingInViewHidesTwoSecondsLater) {
    // The fifth element of a monster entry is its state, and 5 means dead. Monster 0 arrives dead
    // and must not be seen falling; monster 1 arrives alive and dies later in view.
    enter("land:les", {32, 32}, json::array(), json::array({json::array({0, 10, 10, 0, 5}), json::array({1, 20, 20, 0, 0})}));
    const WorldModel::Monster& first = model->mons.at(0);
    EXPECT_FALSE(first.shown);
    EXPECT_EQ(first.clip, "");
    EXPECT_FALSE(first.bar);
    model->on_msg({{"t", "mon"}, {"m", {{1, 20, 20, 0, 5}}}});
    // Read again after later messages, so the test relies on "mon" changing the record in place
    // and not replacing it.
    const WorldModel::Monster& m = model->mons.at(1);
    EXPECT_TRUE(m.shown);
    EXPECT_EQ(m.clip, "death");
    EXPECT_TRUE(m.dead);
    frames(1.9);
    EXPECT_TRUE(m.shown);
    model->on_msg({{"t", "mon"}, {"m", {{1, 20, 20, 0, 5}}}});  // still dead: no second death
    // 2.1 s after the first death message, but 0.2 s after the repeated one. The monster is hidden
    // by now, so the repeat did not start the two seconds again.
    frames(0.2);
    EXPECT_FALSE(m.shown);
    model->on_msg({{"t", "mon"}, {"m", {{1, 20, 20, 0, 5}}}});
    EXPECT_FALSE(m.shown);  // a hidden monster plays no death
    model->on_msg({{"t", "mon"}, {"m", {{1, 20, 20, 0, 0}}}});
    EXPECT_TRUE(m.shown);
    EXPECT_EQ(m.clip, "");
    // Back before the hide: it stays.
    model->on_msg({{"t", "mon"}, {"m", {{1, 20, 20, 0, 5}}}});
    frames(1.0);
    model->on_msg({{"t", "mon"}, {"m", {{1, 21, 20, 0, 1}}}});
    // 2.5 s after the second death, past the moment of its hide. The return to state 1 after one
    // second must have cancelled that hide, or the living monster would vanish here.
    frames(1.5);
    EXPECT_TRUE(m.shown);
    EXPECT_FALSE(m.dead);
    EXPECT_EQ(m.clip, "");
}

TEST_F(RoomTest, AMonsterMadeAgainForTheSameIndexIsNotHiddenByTheOldDeath) {
    enter("land:les", {32, 32}, json::array(), json::array({json::array({0, 10, 10, 0, 0})}));
    model->on_msg({{"t", "mon"}, {"m", {{0, 10, 10, 0, 5}}}});
    // The new scene reuses index 0 before the two seconds of the old death are over. A hide that
    // was tied to the index alone would strike the new monster; the 3 s below go past that moment.
    enter("land:topi", {5, 32}, json::array(), json::array({json::array({0, 8, 8, 0, 0})}));
    frames(3.0);
    EXPECT_TRUE(model->mons.at(0).shown);
    EXPECT_EQ(model->mons.at(0).clip, "");
}

TEST_F(RoomTest, AMonsterFightingAnotherHeroAttacksWithItsBarAndOnlyTheOwnFightsShowTheThreat) {
    // After the state come the hero being fought and the health in percent: 40 becomes 0.4. Index
    // 2 comes twice, the second time as 2.0, and the later entry counts.
    enter("land:les", {32, 32}, json::array(),
          json::array({json::array({0, 10, 10, 0, 4, "h2", 40}), json::array({1, 20, 20, 0, 4, "h1", 55}),
                       json::array({2, 30, 30, 0, 2, "h1"}), json::array({2.0, 30, 30, 0, 4, "h1"})}));
    const auto& m0 = model->mons.at(0);
    EXPECT_EQ(m0.clip, "attack");
    // `dead` is set although this monster is fighting: the flag covers a monster taken up by
    // another hero as well as a killed one. The clip and the bar tell the two apart.
    EXPECT_TRUE(m0.dead);
    EXPECT_TRUE(m0.bar);
    EXPECT_FLOAT_EQ(m0.hpf, 0.4f);
    EXPECT_FALSE(m0.threat);
    EXPECT_EQ(m0.w, "h2");
    EXPECT_TRUE(model->mons.at(1).threat);
    EXPECT_TRUE(model->mons.at(2).threat);
    EXPECT_FLOAT_EQ(model->mons.at(2).hpf, 1.0f);  // state 4 without its seventh element
}

// ---- name tags and the hero-fight rule ----

TEST_F(RoomTest, TagColoursGoMateThenFoeThenRankThenWhite) {
    json data = test::catalogue();
    // pvp 1 asks for consent on both sides and pvp 2 for none. The city has neither here, so a
    // hero's pk does not matter there and the rank colour shows.
    data["scenes"]["land:les"]["land"] = {{"gz", 0}, {"pvp", 1}};
    data["scenes"]["land:topi"]["land"] = {{"gz", 0}, {"pvp", 2}};
    make(data);
    struct Case {
        const char* what;
        const char* scene;
        int my_pk;
        json p;
        Color colour;
    };
    // The order of the rules shows where two apply: h2 is a mate on a land where anyone may fight
    // and keeps the mate colour. When one side alone consents there is no foe, and the rank
    // decides. Ranks above 3 use colour 3, and a rank below 1 has no colour of its own.
    const Case cases[] = {
        {"a mate even where anyone may fight", "land:topi", 0, {{"id", "h2"}, {"nc", 3}}, T::NAME_PARTY},
        {"anyone on a free land", "land:topi", 0, {{"id", "h3"}, {"nc", 2}}, T::NAME_FOE},
        {"both consent", "land:les", 1, {{"id", "h3"}, {"pk", 1}}, T::NAME_FOE},
        {"only they consent", "land:les", 0, {{"id", "h3"}, {"pk", 1}, {"nc", 1}}, T::NAME_RIST[1]},
        {"rank in town", "city", 1, {{"id", "h3"}, {"pk", 1}, {"nc", 2}}, T::NAME_RIST[2]},
        {"rank clamped", "city", 0, {{"id", "h3"}, {"nc", 9}}, T::NAME_RIST[3]},
        {"no rank below zero", "city", 0, {{"id", "h3"}, {"nc", -2}}, T::NAME_OTH},
        {"plain", "city", 0, {{"id", "h3"}}, T::NAME_OTH},
    };
    for (const auto& c : cases) {
        model->enter_scene(c.scene, {32, 32}, 0);
        model->pk = c.my_pk;
        // Sent after entering each scene. The "join" is not answered in this test, and the party
        // message still works because it is not held back by the drop window.
        model->on_msg({{"t", "party"}, {"m", {{{"id", "h1"}}, {{"id", "h2"}}}}});
        EXPECT_TRUE(same_colour(model->tag_of(c.p).colour, c.colour)) << c.what;
    }
    const WorldModel::Tag t = model->tag_of({{"id", "h3"}, {"nk", "Чемпион"}});
    EXPECT_EQ(t.text, "Герой");
    EXPECT_EQ(t.sub, "Чемпион");
    // The last scene of the table is the city, so the zone read here is the town's.
    EXPECT_EQ(model->pvp_zone(), 0);
}

// ---- culling ----

TEST_F(RoomTest, CullingShowsTheLimitWithMatesFirstAndHiddenHeroesStillFollow) {
    out.limit = 15;
    json who = json::array();
    // The heroes stand in a row to the right of the own hero: o0 is 1 cell away and o19 is 20
    // cells away, so the number in the id is also the order by distance.
    for (int i = 0; i < 20; ++i) who.push_back(hero("o" + std::to_string(i), 100 + i, 32.0f + float(i + 1), 32.0f));
    enter("land:les", {32, 32}, who);
    // The three farthest are mates.
    model->on_msg({{"t", "party"}, {"m", {{{"id", "h1"}}, {{"id", "o17"}}, {{"id", "o18"}}, {{"id", "o19"}}}}});
    // Passes a whole culling interval in one call, so the choice is made again without stepping
    // through frames.
    model->life(WorldModel::CULL_S);
    int shown = 0;
    for (const auto& [id, o] : model->others) shown += o.shown ? 1 : 0;
    EXPECT_EQ(shown, 15);
    // Of the 15 places the three mates take the first, which leaves 12 for the nearest others: o0
    // to o11. That is why o11 is shown and o12 is not, though o19 stands farther away than both.
    for (const char* id : {"o17", "o18", "o19", "o0", "o11"}) EXPECT_TRUE(model->others.at(id).shown) << id;
    for (const char* id : {"o12", "o16"}) EXPECT_FALSE(model->others.at(id).shown) << id;
    EXPECT_TRUE(out.logged("3D30v4b cull 15/20"));
    // o16 is hidden at this point, and its position must be updated all the same. From (33, 33) it
    // is about 1.4 cells away, second after o0, and the next culling shows it.
    model->on_msg({{"t", "pos"}, {"id", "o16"}, {"x", 33}, {"y", 33}, {"r", 0}});
    EXPECT_EQ(at("o16"), glm::vec2(33, 33));
    model->life(WorldModel::CULL_S);
    EXPECT_TRUE(model->others.at("o16").shown);  // now among the nearest
}

TEST_F(RoomTest, HeroesBusyWithNearbyMonstersComeBeforeOthers) {
    out.limit = 1;
    // With one place to give, distance alone would choose "near", 1 cell away. "busy" is 18 cells
    // away but fights a monster that is 8 cells from the own hero, and this comes first.
    enter("land:les", {32, 32}, json::array({hero("near", 2, 33, 32), hero("busy", 3, 50, 32)}),
          json::array({json::array({0, 40, 32, 0, 4, "busy", 50})}));
    model->cull();
    EXPECT_TRUE(model->others.at("busy").shown);
    EXPECT_FALSE(model->others.at("near").shown);
}

// ---- chat ----

TEST_F(RoomTest, SayPutsABubbleForFiveSecondsAndAChatLineNamedByTheSpeaker) {
    enter("city", {32, 50}, json::array({hero("h2", 2, 10, 10, {{"name", "Ждан"}})}));
    model->on_msg({{"t", "say"}, {"id", "h2"}, {"text", "здравы\nбудьте"}});
    model->on_msg({{"t", "say"}, {"id", "h1"}, {"text", "и вам"}});
    model->on_msg({{"t", "say"}, {"id", "h8"}, {"text", "кто здесь"}});
    EXPECT_EQ(out.chat, (std::vector<std::string>{"Ждан: здравы\nбудьте", "Добрыня: и вам (me)", "Герой: кто здесь"}));
    EXPECT_TRUE(out.logged("G4 say здравы\\nбудьте"));
    // A reference into the hero's record, read again after the newer message and after its end, so
    // it follows the text as it changes.
    const WorldModel::Bubble& b = model->others.at("h2").bubble;
    EXPECT_EQ(b.text, "здравы\nбудьте");
    EXPECT_EQ(model->my_bubble().text, "и вам");
    frames(3.0);
    model->on_msg({{"t", "say"}, {"id", "h2"}, {"text", "ещё"}});  // a newer bubble starts its own 5 s
    // 6 s after the first messages and 3 s after the newer one. The own bubble is over, while the
    // one of h2 stays: the timer of its first text must not clear the second. The 2.1 s that
    // follow take the newer one past its 5 s.
    frames(3.0);
    EXPECT_EQ(b.text, "ещё");
    EXPECT_EQ(model->my_bubble().text, "");
    frames(2.1);
    EXPECT_EQ(b.text, "");
}

// ---- the party ----

TEST_F(RoomTest, PartyMessagesToastJoinsNewcomersAndReasons) {
    enter("city", {32, 50});
    // Builds a "party" message led by h1. Null members leave "m" out altogether, which is how the
    // end of the party is sent, with the reason in "why".
    const auto party = [&](json members, json extra = json::object()) {
        json m = {{"t", "party"}, {"lead", "h1"}};
        if (!members.is_null()) m["m"] = std::move(members);
        m.update(extra);
        model->on_msg(m);
    };
    const json a = {{"id", "h1"}, {"name", "Добрыня"}}, b = {{"id", "h2"}, {"name", "Ждан"}},
               c = {{"id", "h3"}, {"name", "Млада"}}, d = {{"id", "h4"}, {"name", "Сбыслав"}};
    party({a, b, c});
    EXPECT_EQ(toasts(), std::vector<std::string>{"Вы в группе: Ждан, Млада"});
    party({a, b, c, d});
    // h2 is left out of this list. Nobody is told: the number of toasts stays at 2, and just
    // mate() and the log line show the change.
    party({a, c, d});
    EXPECT_EQ(toasts().back(), "Сбыслав теперь в группе");
    EXPECT_EQ(toasts().size(), 2u);
    EXPECT_TRUE(model->is_lead());
    EXPECT_TRUE(model->mate("h3"));
    EXPECT_FALSE(model->mate("h2"));
    // The own hero is on the member list but does not count as a mate.
    EXPECT_FALSE(model->mate("h1"));
    EXPECT_TRUE(out.logged("G4 party 3"));
    party(nullptr, {{"why", "kick"}});
    EXPECT_EQ(toasts().back(), "Вас исключили из группы");
    // The message still carries "lead", and the party becomes empty all the same, so is_lead()
    // turns false too.
    EXPECT_EQ(model->party, json::object());
    EXPECT_FALSE(model->is_lead());
    EXPECT_TRUE(out.logged("G4 party 0"));
    model->on_msg({{"t", "pinv"}, {"from", "h5"}, {"name", "Ратмир"}, {"gz", 40}});
    model->on_msg({{"t", "pinvd"}, {"name", "Ратмир"}});
    model->on_msg({{"t", "pno"}});
    EXPECT_TRUE(out.logged("G4 pinv Ратмир"));
    ASSERT_EQ(out.invites.size(), 1u);
    EXPECT_EQ(out.invites[0]["from"], "h5");
    // The received invitation goes to out.invites and not to the toasts, so the last two toasts
    // belong to "pinvd" and "pno".
    EXPECT_EQ(toasts()[toasts().size() - 2], "Позвали Ратмир в группу — ждём ответа");
    // "pno" came without a name here, so the text starts with the space that would follow it.
    EXPECT_EQ(toasts().back(), " не пошёл в группу");
}

TEST_F(RoomTest, APartyRequestWithTheLinkDownToastsAndSendsNothing) {
    enter("city", {32, 50});
    model->party_send("pinv", "h2");
    EXPECT_EQ(out.of("pinv").back(), json({{"t", "pinv"}, {"id", "h2"}}));
    // The link is checked at the time of the request: nothing is kept for later, and the player
    // gets an error toast in its place.
    out.link_up = false;
    model->party_send("pleave");
    EXPECT_TRUE(out.of("pleave").empty());
    ASSERT_FALSE(out.toasts.empty());
    EXPECT_EQ(out.toasts.back().text, "Нет связи с миром");
    EXPECT_TRUE(out.toasts.back().err);
}

// ---- loot ----

TEST_F(RoomTest, RollResultsToastTheWinnerOrNobody) {
    enter("city", {32, 50});
    // "wv" picks the words in brackets, 2 for need and 1 for would not mind, followed by the
    // rolled number. "joke" is optional and goes at the end of the line.
    model->on_msg({{"t", "lwin"}, {"id", "h1"}, {"name", "Добрыня"}, {"nm", "Меч"}, {"wv", 2}, {"r", 87}, {"joke", "Повезло!"}});
    model->on_msg({{"t", "lwin"}, {"id", "h2"}, {"name", "Ждан"}, {"nm", "Щит"}, {"wv", 1}, {"r", 12}});
    model->on_msg({{"t", "lwin"}, {"id", ""}, {"nm", "Шлем"}});
    EXPECT_EQ(toasts(), (std::vector<std::string>{"Вы забираете «Меч» (нужно, 87) Повезло!",
                                                  "Ждан забирает «Щит» (не откажусь, 12)",
                                                  "«Шлем» — никто не захотел: заберёт любой из бивших"}));
    EXPECT_TRUE(out.logged("3D30v4b win h2 Щит"));
}

// A bag as the "loot" message carries it under "b". `extra` is merged last and is used for marks
// such as "gone".
json bag(int64_t id, float x, float y, json items, json extra = json::object()) {
    json b = {{"id", id}, {"x", x}, {"y", y}, {"who", 1}, {"it", std::move(items)}};
    b.update(extra);
    return b;
}

TEST_F(RoomTest, BagsVanishWhenGoneOrEmptiedAndGlowInTheBestUntakenTier) {
    Loot l;
    struct Case {
        const char* what;
        json b;
        bool kept;
        int tier;
    };
    // The tier is the highest "tr" among items not yet taken: in bag 4 the item of tier 5 is
    // taken, so 2 remains. A bag that was not kept reports tier 1, the same as an item without
    // "tr", so has() is the way to tell whether a bag exists.
    const Case cases[] = {
        {"gone", bag(1, 1, 1, {{{"j", 0}}}, {{"gone", 1}}), false, 1},
        {"all taken", bag(2, 1, 1, {{{"j", 0}, {"got", 1}}, {{"j", 1}, {"got", 1}}}), false, 1},
        {"empty", bag(3, 1, 1, json::array()), false, 1},
        {"taken tier 5 leaves tier 2", bag(4, 1, 1, {{{"j", 0}, {"tr", 2}}, {{"j", 1}, {"tr", 5}, {"got", 1}}}), true, 2},
        {"tier missing counts 1", bag(5, 1, 1, {{{"j", 0}}}), true, 1},
    };
    for (const auto& c : cases) {
        l.set_bag(c.b);
        EXPECT_EQ(l.has(Loot::id_of(c.b)), c.kept) << c.what;
        EXPECT_EQ(l.glow_tier(Loot::id_of(c.b)), c.tier) << c.what;
    }
    // Replaces bag 4 under the same id. mine() gives the "j" of an item the hero may take, here 1
    // because item 0 has "can" 0, and -1 when there is none or the bag is unknown.
    l.set_bag(bag(4, 1, 1, {{{"j", 0}, {"tr", 2}, {"can", 0}}, {{"j", 1}, {"tr", 5}, {"can", 1}}}));
    EXPECT_EQ(l.mine(4), 1);
    EXPECT_EQ(l.label(4), "Ваше!");
    EXPECT_EQ(l.label(5), "");
    EXPECT_EQ(l.mine(77), -1);
    // "gone" removes the bag even though an item in it is still untaken.
    l.set_bag(bag(4, 1, 1, {{{"j", 0}, {"tr", 2}}}, {{"gone", 1}}));
    EXPECT_FALSE(l.has(4));
}

// Plays the server for one bag with the id 9. taken_ remembers how many items the last update
// showed as taken, so take_all() can carry on from the state a test has already reached.
class TakeTest : public RoomTest {
protected:
    // A bag of n items the player may take, as the server sends it after `taken` were taken.
    static json items(int n, int taken) {
        json it = json::array();
        for (int j = 0; j < n; ++j) it.push_back({{"j", j}, {"nm", "Вещь"}, {"got", j < taken ? 1 : 0}, {"can", j < taken ? 0 : 1}});
        return it;
    }
    void give(int n, int taken) {
        taken_ = taken;
        model->on_msg({{"t", "loot"}, {"b", bag(9, 33, 32, items(n, taken))}});
    }
    // Answers each request (with the bag's update at once when it succeeds) until the taking ends.
    int take_all(int n, bool ok = true) {
        int served = 0;
        // The 400 rounds keep a taking that does not end from hanging the test. Time moves just
        // while no request is waiting, so the pauses between requests pass here, and a request is
        // answered in the same round in which it appears.
        for (int step = 0; step < 400 && model->busy; ++step) {
            if (out.acts.empty()) frames(kFrame);
            if (!out.acts.empty()) {
                ++served;
                answer(ok);
                // A refusal sends no update: the bag keeps its items, and `busy` has to end by the
                // refusal alone.
                if (ok) give(n, taken_ + 1);
            }
        }
        return served;
    }
    int taken_ = 0;
};

TEST_F(TakeTest, ThreeItemsAreThreeRequestsAPauseApartAndTheBagGoes) {
    enter("land:les", {32, 32});
    give(3, 0);
    model->bag_go(9);
    EXPECT_TRUE(model->busy);
    EXPECT_EQ(out.clips, std::vector<std::string>{"PickUp"});
    // The hero turns to the bag before taking. The bag is one cell away along x and yaw 0 faces
    // growing y, so the turn is a quarter circle, 1.57 after rounding.
    EXPECT_EQ(out.of("pos").back(), json({{"t", "pos"}, {"x", 32.0}, {"y", 32.0}, {"r", 1.57}}));
    frames(0.18);
    EXPECT_TRUE(out.acts.empty());  // the 0.2 s before the first request
    frames(0.04);
    ASSERT_EQ(out.acts.size(), 1u);
    // The request names the bag and the item's "j". The next one must ask for item 1, which
    // depends on the update given in between.
    EXPECT_EQ(out.acts[0].a, json::parse(R"(["lootTakeGo", [9, 0]])"));
    answer(true);
    give(3, 1);
    // The pause between items is shorter than the wait at the start: nothing has been sent after
    // 0.12 s, and the request is there after 0.16 s.
    frames(0.12);
    EXPECT_TRUE(out.acts.empty());
    frames(0.04);
    ASSERT_EQ(out.acts.size(), 1u);
    EXPECT_EQ(out.acts[0].a, json::parse(R"(["lootTakeGo", [9, 1]])"));
    // One request is already waiting and one more follows, so two are served. The last update
    // shows every item as taken, and that removes the bag.
    EXPECT_EQ(take_all(3), 2);
    EXPECT_FALSE(model->busy);
    EXPECT_FALSE(model->loot.has(9));
    EXPECT_EQ(out.starting("3D30v4b take").size(), 3u);
}

TEST_F(TakeTest, FifteenItemsStopAfterTwelveAndARefusalStopsAtOnce) {
    enter("land:les", {32, 32});
    give(15, 0);
    model->bag_go(9);
    EXPECT_EQ(take_all(15), 12);
    EXPECT_FALSE(model->busy);
    // One run takes at most 12 items. Items 0 to 11 are gone, so 12 is the next one, and a second
    // bag_go() has to ask for the rest.
    EXPECT_EQ(model->loot.mine(9), 12);
    out.lines.clear();
    model->bag_go(9);
    EXPECT_EQ(take_all(15, false), 1);
    EXPECT_FALSE(model->busy);
    EXPECT_EQ(out.starting("3D30v4b take"), std::vector<std::string>{"3D30v4b take 9 12"});
}

TEST_F(TakeTest, ABagReportsItsScreenPointWhenTheHeroMayTakeAndGoneWhenItWent) {
    enter("land:les", {32, 32});
    give(1, 0);
    EXPECT_EQ(out.rolled.size(), 1u);
    // The single item is already taken, so the bag is dropped on arrival and reported as gone.
    model->on_msg({{"t", "loot"}, {"b", bag(5, 10, 10, items(1, 1))}});
    frames(0.5);
    // The recording output projects a cell to ten pixels, so the bag at (33, 32) is reported at
    // 330 320.
    EXPECT_TRUE(out.logged("3D30v4b bag 9 330 320"));
    EXPECT_TRUE(out.logged("3D30v4b bag gone 5"));
    EXPECT_EQ(model->bag_screen(5), glm::vec2(-1, -1));
    model->bag_go(5);
    EXPECT_EQ(out.toasts.back().text, "Это не ваше — разыгрывают те, кто бил монстра");
}

// ---- bushes ----

TEST_F(RoomTest, BushShapesAreTheSameOnEveryBuildAndGrowAndShrinkAtTheirRates) {
    // Two lists built from the same points must match in turn, scale and berries, so the random
    // shapes have to come from a fixed seed. Otherwise the bushes would look different on each
    // visit.
    const json points = {{10, 10}, {20, 20}};
    Plants a, b;
    a.build(points);
    b.build(points);
    ASSERT_EQ(a.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        for (size_t k = 0; k < 3; ++k) {
            EXPECT_EQ(a.bush(i).clumps[k].rot, b.bush(i).clumps[k].rot);
            EXPECT_EQ(a.bush(i).clumps[k].scale, b.bush(i).clumps[k].scale);
            EXPECT_GE(a.bush(i).clumps[k].scale, 0.8f);
            EXPECT_LE(a.bush(i).clumps[k].scale, 1.2f);
        }
        for (size_t k = 0; k < 4; ++k) EXPECT_EQ(a.bush(i).berries[k], b.bush(i).berries[k]);
    }
    EXPECT_NE(a.bush(0).clumps[0].rot, a.bush(1).clumps[0].rot);  // one generator for the whole list
    EXPECT_EQ(a.bush(0).clumps[1].at, glm::vec3(0.0f, 0.3f, 0.18f));
    a.set_up(json::array({0, 1, 1}), false);  // longer than the list: the rest is ignored
    // Shrinking runs at 3 per second: 16 frames take 16 / 60 * 3 = 0.8 and leave 0.2. With 5 more
    // the sum is 1.05, past the whole size, and the bush is no longer shown.
    for (int f = 0; f < 16; ++f) a.step(1.0 / 60.0);
    EXPECT_TRUE(a.shown(0));
    EXPECT_NEAR(a.scale(0), 1.0f - 16.0f / 60.0f * 3.0f, 1e-4f);
    for (int f = 0; f < 5; ++f) a.step(1.0 / 60.0);
    EXPECT_FALSE(a.shown(0));  // down in a third of a second
    a.set_up(json::array({1}), false);
    // Growing takes 0.625 s in all, so this is half the time. The size is 1 - 0.5 cubed = 0.875.
    a.step(0.3125);
    EXPECT_NEAR(a.scale(0), 1.0f - 0.125f, 1e-4f);  // decelerating: halfway in time, 7/8 in size
    a.step(0.3125);
    EXPECT_FLOAT_EQ(a.scale(0), 1.0f);
    // With `true` the change happens at once, without a step.
    a.set_up(json::array({0}), true);
    EXPECT_FALSE(a.shown(0));
    EXPECT_TRUE(a.up(1));  // a shorter list leaves the rest
}

TEST_F(RoomTest, TheBushPickTakesTheNearestShownBushWithinItsReach) {
    Plants p;
    p.build(json::array({{10, 10}, {13, 10}, {30, 30}}));
    // Stands in for the camera: ten pixels a cell, with the height ignored. The bushes then lie at
    // (100, 100), (130, 100) and (300, 300) on the screen.
    const Project top = [](glm::vec3 v) { return std::optional<glm::vec2>(glm::vec2(v.x * 10.0f, v.z * 10.0f)); };
    EXPECT_EQ(p.pick({100, 100}, top), 0);
    EXPECT_EQ(p.pick({120, 100}, top), 1);   // 20 px from the first, 10 from the second
    EXPECT_EQ(p.pick({115, 100}, top), 0);   // equal distances: the earlier
    EXPECT_EQ(p.pick({200, 200}, top), -1);
    // A point that cannot be projected gives no value, and such a bush must be passed over and not
    // measured.
    const Project behind = [](glm::vec3) { return std::optional<glm::vec2>(); };
    EXPECT_EQ(p.pick({100, 100}, behind), -1);
    p.set_up(json::array({0, 0}), true);
    EXPECT_EQ(p.pick({100, 100}, top), -1);  // shrunk away
}

TEST_F(RoomTest, ABushNearbyIsGatheredAtOnceAndAFartherOneWalkedTo) {
    enter("land:les", {32, 30.5f});  // the bush stands at (30.5, 30.5)
    EXPECT_EQ(model->plant_near(T::ACT_R), 0);
    // The limit for gathering on the spot lies between 1.4 and 1.5 cells: here the hero starts at
    // once, while from 1.5 below it first gets a path and pick_i() remembers the bush.
    model->pos = {30.5f, 31.9f};  // 1.4 away
    model->plant_go(0);
    EXPECT_TRUE(model->busy);
    EXPECT_TRUE(model->path.empty());
    frames(0.22);
    ASSERT_EQ(out.acts.size(), 1u);
    EXPECT_EQ(out.acts[0].a, json::parse(R"(["plantGatherGo", ["land:les", 0]])"));
    EXPECT_TRUE(out.logged("G4 plant 0"));
    answer(true);
    EXPECT_FALSE(model->busy);
    model->pos = {30.5f, 32.0f};  // 1.5 away
    model->plant_go(0);
    EXPECT_FALSE(model->busy);
    EXPECT_EQ(model->pick_i(), 0);
    EXPECT_FALSE(model->path.empty());
    // Walks until the gathering starts, at most 100 frames or 2 s. Once it starts, pick_i() goes
    // back to -1, so arriving does not set it off a second time.
    for (int f = 0; f < 100 && !model->busy; ++f) frames(kFrame);
    EXPECT_TRUE(model->busy);
    EXPECT_EQ(model->pick_i(), -1);
    // Gone meanwhile: the toast.
    frames(0.3);
    answer(true);
    // The "plant" list holds one state for each bush in order, and 0 means gathered.
    model->on_msg({{"t", "plant"}, {"p", {0}}});
    model->plant_go(0);
    EXPECT_EQ(out.toasts.back().text, "Куст уже собран — отрастёт");
}

TEST_F(RoomTest, NoBushIsNearInTownAndATeleportDuringTheWaitGathersNothing) {
    json data = test::catalogue();
    data["scenes"]["city"]["plant"] = {{32, 50.5}};
    make(data);
    enter("city", {32, 50});
    // The bush is half a cell away and still not offered, because the scene is the town.
    // plant_go() with the index given does start the wait, which the next lines need.
    EXPECT_EQ(model->plant_near(T::ACT_R), -1);
    model->plant_go(0);
    EXPECT_TRUE(model->busy);
    // Arrives half a cell from bush 0 of the other scene while the 0.2 s wait is running. A wait
    // that survived the change would find a bush with the same index and gather it there.
    model->enter_scene("land:les", {30.5f, 31}, 0);
    frames(0.3);
    EXPECT_TRUE(out.acts.empty());
    EXPECT_FALSE(model->busy);
}

TEST_F(RoomTest, ATapPicksABagBeforeABushAndTheGroundOtherwise) {
    enter("land:les", {32, 32});
    // The bag lies on the same spot as the bush, so the tap at (305, 305) hits both, and the order
    // of the checks decides.
    model->on_msg({{"t", "loot"}, {"b", bag(3, 30.5f, 30.5f, {{{"j", 0}, {"can", 1}}})}});
    EXPECT_TRUE(model->tap_pickup({305, 305}));
    EXPECT_EQ(model->bag_i(), 3);
    EXPECT_EQ(model->pick_i(), -1);
    out.fight = true;
    EXPECT_FALSE(model->tap_pickup({305, 305}));
    out.fight = false;
    // Nothing lies near this point. False tells the caller that the tap was not used here, so it
    // can go to the ground; during a fight the result is false even on top of a bag.
    EXPECT_FALSE(model->tap_pickup({100, 600}));
}

}  // namespace
}  // namespace olg::game
