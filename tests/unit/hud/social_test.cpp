/*
 * Exercises the social side of the HUD on two levels. The rules behind the loot queue, chat lines,
 * hero menu, party lines and invitations are called directly with JSON and explicit millisecond
 * times, so a deadline can be hit exactly. The panels are then driven through a running HUD by
 * emitting button signals, and the results are read from labels, toasts, emitted votes and the
 * log. In those tests start() has to come before the first use of hud, and run() lets ticks,
 * timers and deletions happen before the checks.
 */
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/world/chat_box.h"
#include "game/world/hero_menu.h"
#include "game/world/watch_row.h"
#include "ui/parts/modal.h"
#include "game/world/loot_queue.h"
#include "game/world/loot_roll.h"
#include "game/world/party_panel.h"
#include "tests/unit/hud/hud_fixture.h"
#include "ui/parts/bar.h"
#include "ui/parts/toast.h"

namespace olg::game {
namespace {

using nlohmann::json;
using ui::T;

// Builds one item of a bag. A my of -1 means the player still owes a vote, while 0 counts as a
// vote already cast. The tier is fixed at 2, which later checks of the queue and of the name's
// colour rely on.
json item(const int j, const char* nm, const int64_t left, const int my = -1) {
    return {{"j", j}, {"nm", nm}, {"tr", 2}, {"left", left}, {"my", my}};
}
// Builds a bag message. With who at 0 the player may not vote on it, and gone at 1 withdraws the
// bag together with the votes queued from it.
json bag(const int id, const std::vector<json>& items, const int who = 1, const int gone = 0) {
    return {{"id", id}, {"who", who}, {"gone", gone}, {"it", json(items)}};
}
// Writes the queue as bag/item pairs in queue order, such as "1/0 1/1 2/0", so one string
// comparison checks both the content and the order. An empty queue gives "".
std::string keys(const LootQueue& q) {
    std::string out;
    for (const auto& v : q.queued()) out += (out.empty() ? "" : " ") + std::to_string(v.b) + "/" + std::to_string(v.j);
    return out;
}

// Each case sends its bags in turn and compares the queue left at the end. A later bag with a
// known id acts as an update: in the second case item 0 of bag 1 returns with my at 0, so 1/0
// leaves the queue and 1/1 is what remains.
TEST(LootQueue, BagsQueueTheVotesOwedInOrderAndWithdrawWhatNoLongerQualifies) {
    const struct {
        const char* why;
        std::vector<json> bags;
        const char* queued;
    } cases[] = {
        {"two bags: the first bag's items first, in its order",
         {bag(1, {item(0, "a", 9000), item(1, "b", 9000)}), bag(2, {item(0, "c", 9000)})}, "1/0 1/1 2/0"},
        {"an own vote recorded elsewhere moves on to the next", {bag(1, {item(0, "a", 9000), item(1, "b", 9000)}),
                                                                 bag(1, {item(0, "a", 9000, 0), item(1, "b", 9000)})},
         "1/1"},
        {"a gone bag takes all its votes, the current one too",
         {bag(1, {item(0, "a", 9000)}), bag(2, {item(0, "c", 9000)}), bag(1, {item(0, "a", 9000)}, 1, 1)}, "2/0"},
        {"a bag the player may not vote on", {bag(1, {item(0, "a", 9000)}, 0)}, ""},
        {"no time left or a missing left", {bag(1, {item(0, "a", 0), json{{"j", 1}, {"nm", "b"}}})}, ""},
        {"a repeated bag queues nothing twice", {bag(1, {item(0, "a", 9000)}), bag(1, {item(0, "a", 9000)})}, "1/0"},
        {"a bag without a numeric id is skipped", {json{{"id", "7"}, {"who", 1}, {"it", json::array({item(0, "a", 9000)})}}}, ""},
        {"an item without a numeric j is skipped", {bag(1, {json{{"nm", "a"}, {"left", 9000}}, item(2, "b", 9000)})},
         "1/2"},
        {"not a record at all", {json::array({1, 2}), json("x")}, ""},
    };
    for (const auto& c : cases) {
        LootQueue q;
        // The bags of a case share one arrival time, so no vote can run out between them and the
        // result depends on their content and order alone.
        for (const json& b : c.bags) q.bag(b, 1000);
        EXPECT_EQ(keys(q), c.queued) << c.why;
    }
}

// A deadline is the arrival time plus left, fixed when the vote is first seen. The bag at 0 gives
// item 0 the deadline 15000; the repeat at 5000 would give 5000 + 60000 = 65000, but until stays
// 15000.
TEST(LootQueue, CountsDownWholeSecondsAndKeepsTheFirstDeadline) {
    LootQueue q;
    q.bag(bag(1, {item(0, "a", 15000), json{{"j", 1}, {"nm", "b"}, {"left", 400}, {"my", -1}}}), 0);
    const LootQueue::Vote* v = q.current();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->tr, 2);
    // The pair is the seconds left and the seconds in total. At 14000 there are 1000 ms left of
    // 15000, which gives 1 of 15.
    EXPECT_EQ(LootQueue::seconds(*v, 0), glm::ivec2(15, 15));
    EXPECT_EQ(LootQueue::seconds(*v, 14000), glm::ivec2(1, 15));
    q.bag(bag(1, {item(0, "a", 60000), item(1, "b", 400)}), 5000);
    EXPECT_EQ(q.current()->until, 15000) << "a larger left extends nothing";
    // One millisecond before the deadline the current vote stands, although the vote behind it has
    // already run out. The deadline itself counts as expired, so 15000 removes both in one call.
    EXPECT_FALSE(q.expire(14999));
    EXPECT_TRUE(q.expire(15000));
    EXPECT_TRUE(q.empty()) << "the 0.4 s vote ran out behind it and goes unshown";

    // This item has neither tr nor my. It is still queued, so a missing my counts as a vote owed.
    // Its 400 ms round up to 1 second, both for the time left and for the total.
    q.bag(bag(3, {json{{"j", 0}, {"nm", "c"}, {"left", 400}}}), 20000);
    ASSERT_NE(q.current(), nullptr);
    EXPECT_EQ(q.current()->tr, 1) << "a missing tier is 1";
    EXPECT_EQ(LootQueue::seconds(*q.current(), 20000), glm::ivec2(1, 1));
}

// Trimming takes spaces, tabs and line breaks off both ends and leaves inner spaces alone; a line
// of nothing but spaces becomes empty. Building the shown line is a separate step, checked by the
// second table.
TEST(ChatRules, LinesAreTrimmedAndShownOnOneLine) {
    const struct {
        const char* in;
        const char* trimmed;
    } trims[] = {{"  привет  ", "привет"}, {"   ", ""}, {"", ""}, {"\tда\n", "да"}, {"a b", "a b"}};
    for (const auto& c : trims) EXPECT_EQ(Hud::chat_trim(c.in), c.trimmed) << c.in;

    // Line breaks and control characters in the name or the text each become one space, so
    // "Стража: стой" after a break stays inside Вася's line and does not look like a message of
    // its own. Markup in square brackets is shown as typed.
    const struct {
        ChatLine line;
        const char* shown;
    } shown[] = {
        {{"Вася", "привет\nСтража: стой", false}, "Вася: привет Стража: стой"},
        {{"Вася", "[b]жирно[/b] [color=#f00]", true}, "Вася: [b]жирно[/b] [color=#f00]"},
        {{"Вася\r", "a\u2028b\u0085c\x7f", false}, "Вася : a b c "},
    };
    for (const auto& c : shown) EXPECT_EQ(ChatBox::line_text(c.line), c.shown) << c.shown;
}

// A list of exactly two numbers is clamped to a width of 240 to 640 and a height of 96 to 520, so
// {1000, 10} gives 640 by 96. A wrong type, a wrong count or a number held as text gives the
// default 360 by 200 as a whole, not just for the bad half.
TEST(ChatRules, TheStoredSizeIsATwoNumberListClamped) {
    const struct {
        json pref;
        glm::vec2 size;
    } cases[] = {
        {json::array({500, 300}), {500, 300}},   {json::array({1000, 10}), {640, 96}},
        {json("x"), {360, 200}},                 {json::array({1}), {360, 200}},
        {json::array({1, 2, 3}), {360, 200}},    {json::array({"500", 300}), {360, 200}},
        {json(nullptr), {360, 200}},             {json::array({100.5, 600}), {240, 520}},
    };
    for (const auto& c : cases) EXPECT_EQ(ChatBox::read_wh(c.pref), c.size) << c.pref.dump();
}

// Joins the button texts in menu order and marks disabled ones with "(off)", so a case checks
// order, wording and state in one string.
std::string rows(const std::vector<HeroMenu::Button>& bs) {
    std::string out;
    for (const auto& b : bs) out += (out.empty() ? "" : " | ") + b.text + (b.enabled ? "" : " (off)");
    return out;
}

// The scene and pvp decide the fight row for a stranger: a challenge in the city, an attack on a
// land with pvp 1, and no such row on a land without it. A mate gets neither an invitation nor a
// fight row, even with pvp 2. A full party of five turns the invitation into a disabled row that
// gives the reason.
TEST(HeroMenuButtons, FollowMateLeadPartySceneAndLand) {
    const struct {
        const char* who;
        HeroMenu::Facts facts;
        const char* rows;
    } cases[] = {
        {"a stranger in town", {.scene = "city"}, "Позвать в группу | Вызвать на бой | Отмена"},
        {"a stranger on a consent land", {.scene = "land:les", .pvp = 1}, "Позвать в группу | Напасть | Отмена"},
        {"a stranger on a peaceful land", {.scene = "land:les"}, "Позвать в группу | Отмена"},
        {"a mate seen by the leader", {.mate = true, .lead = true, .party = 3, .scene = "city", .pvp = 2},
         "Исключить из группы | Отмена"},
        {"a mate seen by a member", {.mate = true, .party = 3, .scene = "city"}, "Отмена"},
        {"a stranger beside a party of five", {.lead = true, .party = 5, .scene = "land:les"},
         "В группе уже 5 героев (off) | Отмена"},
    };
    for (const auto& c : cases) EXPECT_EQ(rows(HeroMenu::buttons(c.facts)), c.rows) << c.who;
    EXPECT_EQ(HeroMenu::text(42, true), "Напарник по группе · Мощь 42. Вместе — в пещеру подземелья: стражи там общие.");
}

class MenuTest : public ui::test::KitTest {};

TEST_F(MenuTest, EveryStakeSendsItsBetAndCancelSendsNothing) {
    const char* names[] = {"Stake0", "Stake50", "Stake100", "Stake500", "Cancel"};
    std::vector<std::string> sent;
    for (const char* name : names) {
        ui::Modal* m = layer->add_child(HeroMenu::make(HeroMenu::CHAL_TITLE, HeroMenu::CHAL_TEXT, HeroMenu::stakes(),
                                                       [&sent](HeroMenu::Act a, const int bet) {
                                                           // The callback keeps bets from the stake act alone.
                                                           // A bet of 0 is a real choice and must arrive as
                                                           // "0", so cancelling cannot be recognised by a zero
                                                           // bet.
                                                           if (a == HeroMenu::Act::stake)
                                                               sent.push_back(std::to_string(bet));
                                                       }));
        // The weak pointer turns null once the modal is deleted, which lets the test see that the
        // menu is gone without touching freed memory. Deletion needs the short run() after the
        // press.
        Weak<ui::Modal> alive = m;
        auto* b = m->box()->get_node_as<Button>(name);
        ASSERT_NE(b, nullptr) << name;
        b->pressed.emit();
        run(0.05);
        EXPECT_EQ(alive.get(), nullptr) << name << " closes the menu";
    }
    EXPECT_EQ(sent, (std::vector<std::string>{"0", "50", "100", "500"}));
}

TEST_F(MenuTest, EachTomatoPressThrowsOnceAtItsFighter) {
    set_view({1280, 720});
    // The second fighter has no name, so its button falls back to the word "боец", while its id is
    // still what a throw reports.
    auto* row = layer->add_child(std::make_unique<WatchRow>(json{{"id", "h1"}, {"name", "Вася"}}, json{{"id", "h2"}}));
    std::vector<std::string> thrown;
    int left = 0;
    row->tomato.connect(row, [&thrown](const std::string& id) { thrown.push_back(id); });
    row->leave.connect(row, [&left] { ++left; });
    EXPECT_EQ(row->get_node_as<Button>("Tom0")->text(), "Помидор: Вася");
    EXPECT_EQ(row->get_node_as<Button>("Tom1")->text(), "Помидор: боец");
    // Three presses in a row with no time between them must give three throws, so the row neither
    // merges nor delays them.
    for (int i = 0; i < 3; ++i) row->get_node_as<Button>("Tom1")->pressed.emit();
    row->get_node_as<Button>("Leave")->pressed.emit();
    EXPECT_EQ(thrown, (std::vector<std::string>{"h2", "h2", "h2"}));
    EXPECT_EQ(left, 1);
    // The row sits 64 below the top margin, so a margin of 20 gives 84. On the 390 wide screen x
    // is the left margin, 44.
    EXPECT_EQ(WatchRow::place(1280, Margins(0, 20, 0, 0)), glm::vec2(430, 84));
    EXPECT_EQ(WatchRow::place(390, Margins(44, 0, 0, 0)), glm::vec2(44, 64));
}

class SocialTest : public test::HudTest {};

TEST_F(SocialTest, TheChatKeepsTheLast40LinesAndSaysEachChange) {
    start({1280, 720});
    int changes = 0;
    hud->chat_changed.connect(hud, [&changes] { ++changes; });
    // With a limit of 40, the 41st line pushes out the line "1" and leaves "2" in front. The
    // signal has to fire for that line too, although the size stays at 40, so a listener cannot go
    // by the size to notice news.
    for (int i = 1; i <= 41; ++i) hud->chat_add("Вася", std::to_string(i), i == 41);
    EXPECT_EQ(changes, 41);
    ASSERT_EQ(hud->chat().size(), 40u);
    EXPECT_EQ(hud->chat().front().t, "2");
    EXPECT_EQ(hud->chat().back().t, "41");
    EXPECT_TRUE(hud->chat().back().me);
}

TEST_F(SocialTest, AnInvitationIsToastedShownAndRunsOutWithinATick) {
    start({1280, 720});
    hud->party_invite({{"from", "h7"}, {"name", "Добрыня"}, {"gz", 120}});
    EXPECT_EQ(toasts(), std::vector<std::string>{"Добрыня зовёт вас в группу — ответ в панели слева"});
    PartyPanel* p = hud->party_panel();
    EXPECT_TRUE(p->is_visible());
    EXPECT_EQ(p->get_node_as<Label>("Col/Inv/Text")->text(), "Добрыня (Мощь 120) зовёт вас в группу");
    EXPECT_FALSE(p->leave_button()->is_visible()) << "no party, no leave";
    // Several ticks pass in this time, and the log line must still be there once and not once for
    // each tick.
    run(0.6);
    EXPECT_EQ(log.lines().count("G4 inv yes "), 1);

}

// The second invitation replaces the first completely: its missing name and power become "Герой"
// and 0 and are not carried over from Вася. Its minute runs from 40000 to 100000, so it is still
// there at 99750, long after the first one's end at 60000, and gone at exactly 100000.
TEST(PartyInvite, ASecondInvitationRestartsTheMinuteAndALeftOneVanishesUnanswered) {
    PartyPanel p;
    const json none = json::object();
    p.invite({{"from", "h7"}, {"name", "Вася"}}, 0);
    p.invite({{"from", "h8"}}, 40000);
    EXPECT_EQ(p.inv()->name, "Герой");
    EXPECT_EQ(p.inv()->gz, 0);
    p.draw(none, "city", "h1", {}, 99750);
    EXPECT_TRUE(p.inv().has_value()) << "the second invitation restarted the 60 s";
    EXPECT_TRUE(p.is_visible());
    p.draw(none, "city", "h1", {}, 100000);
    EXPECT_FALSE(p.inv().has_value());
    EXPECT_FALSE(p.is_visible());
    EXPECT_FALSE(p.answer(true).has_value()) << "nothing left to answer";
}

TEST_F(SocialTest, AnInvitationWithoutAnInviterIsLoggedAndKeptNowhere) {
    start({1280, 720});
    // Without from there is nobody to address an answer to, so the invitation is dropped. The name
    // holds a line break followed by the wording of a real log line; written unescaped, it would
    // read as a second entry.
    hud->party_invite({{"name", "Вася\nG4 inv yes 1 1"}});
    EXPECT_FALSE(hud->party_panel()->inv().has_value());
    EXPECT_TRUE(toasts().empty());
    EXPECT_EQ(log.lines().count("G4 inv yes"), 0) << "the name is escaped";
    EXPECT_EQ(log.lines().count("G4 pinv without from"), 1);
}

// Answering hands out the message and removes the invitation in one step, so a second press finds
// nothing to send. A numeric from of 17 becomes the text "17".
TEST_F(SocialTest, AnAnswerNamesTheInviterOnceAndClearsTheInvitation) {
    for (const bool yes : {true, false}) {
        PartyPanel p;
        EXPECT_FALSE(p.answer(yes).has_value());
        p.invite({{"from", 17}, {"name", "Вася"}}, 0);
        const auto a = p.answer(yes);
        ASSERT_TRUE(a.has_value());
        EXPECT_EQ(a->t, yes ? "pyes" : "pno");
        EXPECT_EQ(a->id, "17");
        EXPECT_FALSE(p.answer(yes).has_value());
    }
}

// The checks run in a fixed order: being offline wins over the scene, so "Без связи" does not
// count as near although it is in the player's city. An empty scene means outside the world, and
// the player's own line gives neither place nor leadership.
TEST(PartyLines, EachMemberSaysWhereItIsButThePlayer) {
    const json party{{"lead", "h2"},
                     {"m",
                      {{{"id", "h1"}, {"name", "Я"}, {"gz", 10}, {"on", 1}, {"s", "city"}},
                       {{"id", "h2"}, {"name", "Вожак"}, {"gz", 20}, {"on", 1}, {"s", "city"}},
                       {{"id", "h3"}, {"name", "Без связи"}, {"gz", 30}, {"on", 0}, {"s", "city"}},
                       {{"id", "h4"}, {"name", "Вне мира"}, {"gz", 40}, {"on", 1}, {"s", ""}},
                       {{"id", "h5"}, {"name", "В лесу"}, {"gz", 50}, {"on", 1}, {"s", "forest"}},
                       {{"id", "h6"}, {"name", "Где-то"}, {"gz", 60}, {"on", 1}, {"s", "swamp"}}}}};
    // Returns an empty text for an unknown scene, which makes the line fall back to the raw id,
    // here "swamp".
    const auto names = [](const std::string& id) { return id == "forest" ? std::string("Лес") : std::string(); };
    const auto lines = PartyPanel::lines(party, "h1", "city", names);
    const std::vector<std::string> want{"Я · Мощь 10",
                                        "Вожак · Мощь 20 · вожак · рядом",
                                        "Без связи · Мощь 30 · нет связи",
                                        "Вне мира · Мощь 40 · не в мире",
                                        "В лесу · Мощь 50 · Лес",
                                        "Где-то · Мощь 60 · swamp"};
    // Stops the test on a wrong count, because the loop below indexes lines by the length of want.
    ASSERT_EQ(lines.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(lines[i].text, want[i]);
        EXPECT_EQ(lines[i].color, i == 0 ? T::NAME_ME : T::NAME_PARTY) << want[i];
    }
}

// draw() returns true when it rebuilt the list. The same party in the same scene gives false
// although the time moved on; a new scene or a new party gives true. An empty party hides the
// whole panel.
TEST_F(SocialTest, AnUnchangedTickRebuildsNothing) {
    start({1280, 720});
    PartyPanel* p = hud->party_panel();
    const json party{{"lead", "h1"}, {"m", {{{"id", "h1"}, {"name", "Я"}, {"gz", 1}, {"on", 1}, {"s", "city"}}}}};
    EXPECT_TRUE(p->draw(party, "city", "h1", {}, 0));
    EXPECT_FALSE(p->draw(party, "city", "h1", {}, 250));
    EXPECT_TRUE(p->draw(party, "forest", "h1", {}, 500)) << "a new scene redraws";
    EXPECT_TRUE(p->is_visible());
    EXPECT_TRUE(p->leave_button()->is_visible());
    EXPECT_EQ(p->list()->child_count(), 1u);
    EXPECT_TRUE(p->draw(json::object(), "forest", "h1", {}, 750));
    EXPECT_FALSE(p->is_visible());
}

TEST_F(SocialTest, LeavingThePartyAsksFirst) {
    start({1280, 720});
    // The signal is emitted directly, so no party has to be set up first to make the button
    // visible.
    hud->party_panel()->leave_button()->pressed.emit();
    run(0.05);
    EXPECT_TRUE(log.has("G4 ask Выйти из группы?"));
}

TEST_F(SocialTest, ASpectatorRowReplacesTheLastAndGoesWhenCleared) {
    start({1280, 720});
    hud->watch_set({{"id", "h1"}, {"name", "Вася"}}, {{"id", "h2"}, {"name", "Петя"}});
    hud->watch_set({{"id", "h3"}, {"name", "Оля"}}, {{"id", "h4"}, {"name", "Аня"}});
    // Gives the replaced row time to be deleted; the count then goes over the HUD's children, so a
    // row left behind would show even if watch_row() already points to the new one.
    run(0.05);
    int rows = 0;
    for (const auto& c : hud->children()) rows += dynamic_cast<WatchRow*>(c.get()) != nullptr;
    EXPECT_EQ(rows, 1);
    ASSERT_NE(hud->watch_row(), nullptr);
    EXPECT_EQ(hud->watch_row()->get_node_as<Button>("Tom0")->text(), "Помидор: Оля");
    EXPECT_EQ(hud->watch_row()->position(), glm::vec2(430, 64));
    hud->watch_clear();
    run(0.05);
    EXPECT_EQ(hud->watch_row(), nullptr);
    // Clearing again with no row left has to be allowed.
    hud->watch_clear();
}

TEST_F(SocialTest, TheLootPanelShowsOneVoteAtATimeAndDropsItWhenTimeRunsOut) {
    start({1280, 720});
    LootRoll* roll = hud->loot_roll();
    std::vector<std::string> votes;
    roll->vote.connect(hud, [&votes](const int64_t b, const int j, const int v) {
        votes.push_back(fmt::format("{}/{}={}", b, j, v));
    });
    EXPECT_FALSE(roll->is_visible());
    // The line break in the name stays in the label but is escaped in the log, so one vote remains
    // one log line.
    hud->roll_bag(bag(4, {item(0, "Меч\nG4 inv yes", 15000), item(1, "Щит", 3000)}));
    EXPECT_TRUE(roll->is_visible());
    EXPECT_EQ(roll->get_node_as<Label>("Col/Name")->text(), "Меч\nG4 inv yes");
    EXPECT_TRUE(log.has("3D30v4b roll 4 0 Меч\\nG4 inv yes"));
    EXPECT_EQ(roll->get_node_as<ui::Bar>("Col/Prog")->shown(), 15);
    run(0.4);
    EXPECT_EQ(log.lines().count("3D30v4b need "), 1);
    // An answer emits bag, item and choice, where need is 2, and brings up the next vote at once.
    roll->button(LootRoll::NEED)->pressed.emit();
    EXPECT_EQ(votes, std::vector<std::string>{"4/0=2"});
    EXPECT_EQ(roll->get_node_as<Label>("Col/Name")->text(), "Щит");
    EXPECT_EQ(roll->get_node_as<Label>("Col/Name")->theme_color("font_color"), T::tier(2));
    // The shield's 3 seconds count from the bag's arrival and not from the moment it is shown.
    // After 0.4 + 3.1 = 3.5 seconds it has run out.
    run(3.1);
    EXPECT_FALSE(roll->is_visible());
    EXPECT_EQ(votes.size(), 1u) << "a vote that ran out sends nothing";
    // With no vote left, an answer has nothing to refer to and must not emit.
    roll->answer(LootRoll::PASS);
    EXPECT_EQ(votes.size(), 1u);
}

}  // namespace
}  // namespace olg::game
