/*
 * Checks the tutorial from the step's JSON up to the visible windows. FtueCard::face turns a step
 * and a scene into what the card shows, and FtueDriver compares each view with the one before and
 * reports what to close, open or send. The HUD tests feed hero views through both and look at the
 * requests, windows, toasts and log. The driver remembers its last step between calls, so the
 * order of the views matters and most cases begin with a fresh one.
 */
#include <string>

#include <algorithm>

#include "engine/ui/button.h"
#include "game/world/ftue_card.h"
#include "game/world/ftue_driver.h"
#include "tests/unit/hud/hud_fixture.h"
#include "ui/parts/modal.h"

namespace olg::game {
namespace {

using nlohmann::json;

// Builds a complete step with a text and a working button. The keys of extra replace whole
// top-level values, so passing "b" swaps the entire button and leaves the other fields as they
// are.
json step(const int s, json extra = json::object()) {
    json v{{"s", s}, {"n", 2}, {"of", 6}, {"k", "Глава 1"}, {"t", "Первый шаг"}, {"d", "Свой текст"},
           {"b", json::array({"Дальше", json::array({"ftueGo", json::array({"next"})})})}};
    v.update(extra);
    return v;
}

TEST(FtueCardFace, ThePlaceVariantTheButtonAndTheStarFollowTheStepAndScene) {
    // The city entry brings its own text and button, the land entry a text alone. A place entry
    // stands for both: on the land the card has no button and does not borrow the step's "Дальше".
    const json at{{"at", {{"city", {{"d", "В городе"}, {"b", json::array({"Идти", json::array({"@walk"})})}}},
                          {"land", {{"d", "В лесу"}}}}}};
    struct Case {
        const char* what;
        json v;
        const char* scene;
        bool land;
        bool shown;
        const char* text;
        const char* button;  // "" for none
    };
    // The land flag picks the "land" entry, as "land:les" is not a key itself. A cave matches
    // neither entry and gets the step's own text. A button needs a list with both a label and an
    // action; a step number of 0 or none at all hides the card even if there is text.
    const Case cases[] = {
        {"the scene's own entry", step(3, at), "city", false, true, "В городе", "Идти"},
        {"a wild land without its own entry", step(3, at), "land:les", true, true, "В лесу", ""},
        {"another place: the step's own", step(3, at), "cave:kost_1", false, true, "Свой текст", "Дальше"},
        {"no variants", step(3), "city", false, true, "Свой текст", "Дальше"},
        {"a button of one element", step(3, {{"b", json::array({"Дальше"})}}), "city", false, true, "Свой текст", ""},
        {"a button that is not a list", step(3, {{"b", "Дальше"}}), "city", false, true, "Свой текст", ""},
        {"step 0 with text", step(0), "city", false, false, "", ""},
        {"no step number", json{{"t", "Пусто"}}, "city", false, false, "", ""},
        {"null", json(), "city", false, false, "", ""},
        {"not a record", json::array({1, 2}), "city", false, false, "", ""},
    };
    for (const Case& c : cases) {
        const FtueCard::Face f = FtueCard::face(c.v, c.scene, c.land);
        EXPECT_EQ(f.shown, c.shown) << c.what;
        EXPECT_EQ(f.text, c.text) << c.what;
        // A face without a button holds no array there, so it is compared as "".
        EXPECT_EQ(f.button.is_array() ? f.button[0].get<std::string>() : std::string(), c.button) << c.what;
    }
    EXPECT_TRUE(FtueCard::face(step(12, {{"fin", 1}}), "city", false).fin);
    EXPECT_FALSE(FtueCard::face(step(11), "city", false).fin);
    EXPECT_FALSE(FtueCard::face(step(3), "city", false).skip);
    EXPECT_TRUE(FtueCard::face(step(3, {{"skip", json::array({"ftueSkipGo"})}}), "city", false).skip);
}

// The bag is closed when step 9 or step 11 is left with it as the primary window; another primary
// stays. The journal opens on 9 -> 10 whether or not something had to close, and the welcome comes
// when step 12 gives way to no step.
TEST(FtueDriverSteps, AStepChangeClosesOpensAndWelcomesByWhatCameBefore) {
    struct Case {
        int from, to;
        const char* primary;
        bool close_all, journal, welcome;
    };
    const Case cases[] = {
        {9, 10, "bag", true, true, false},    {9, 10, "", false, true, false},   {9, 11, "bag", true, false, false},
        {9, 11, "hero", false, false, false}, {11, 12, "bag", true, false, false}, {12, 0, "", false, false, true},
        {8, 9, "bag", false, false, false},   {10, 11, "bag", false, false, false},
    };
    for (const Case& c : cases) {
        FtueDriver d;
        // Puts the driver on the starting step. The result is ignored, since a first view counts
        // as a change but triggers nothing.
        d.view(step(c.from), "");
        // A null view stands for step 0, which is how the end of the tutorial arrives.
        const FtueDriver::Change ch = d.view(c.to == 0 ? json() : step(c.to), c.primary);
        EXPECT_TRUE(ch.changed);
        EXPECT_EQ(ch.close_all, c.close_all) << c.from << " -> " << c.to << " " << c.primary;
        EXPECT_EQ(ch.open_journal, c.journal) << c.from << " -> " << c.to;
        EXPECT_EQ(ch.welcome, c.welcome) << c.from << " -> " << c.to;
    }
    FtueDriver first;
    const FtueDriver::Change start = first.view(step(10), "bag");
    EXPECT_TRUE(start.changed) << "the first view counts as a change from 0";
    EXPECT_FALSE(start.close_all || start.open_journal || start.welcome) << "and fires nothing";
    EXPECT_FALSE(first.view(step(10), "bag").changed);
}

TEST(FtueDriverSteps, LiveGoesOutOnceAndOnlyWhenSent) {
    FtueDriver d;
    const json live = step(9, {{"live", 1}});
    EXPECT_TRUE(d.view(live, "").send_live);
    EXPECT_TRUE(d.view(live, "").send_live) << "not sent yet (the hero was busy): asked again";
    // view() just asks for the request; the caller confirms here that it went out. Without this
    // call every further view of the step asks again, which is what makes a retry possible.
    d.live_sent();
    EXPECT_FALSE(d.view(live, "").send_live);
    EXPECT_FALSE(FtueDriver().view(step(9), "").send_live) << "without \"live\"";
    EXPECT_FALSE(FtueDriver().view(step(8, {{"live", 1}}), "").send_live) << "only at step 9";
    EXPECT_FALSE(FtueDriver().view(step(9, {{"live", "1"}}), "").send_live) << "a text is not 1";
}

// The limit itself is already too late: 300999 - 1000 = 299999 ms goes on, 301000 - 1000 = 300000
// ms does not. Asking uses the walk up whatever the answer, so the second call gives false.
TEST(FtueDriverSteps, AWalkGoesOnAfterOneSceneChangeWithin300SecondsOutsideFights) {
    struct Case {
        uint64_t began, now;
        bool fighting;
        bool on;
    };
    const Case cases[] = {
        {1000, 1500, false, true},     {1000, 300999, false, true}, {1000, 301000, false, false},
        {1000, 2000, true, false},
    };
    for (const Case& c : cases) {
        FtueDriver d;
        d.walk_began(c.began);
        EXPECT_EQ(d.walk_on(c.now, c.fighting), c.on) << c.now - c.began << " ms, fight " << c.fighting;
        EXPECT_FALSE(d.walk_on(c.now + 100, false)) << "not a scene further";
    }
    FtueDriver d;
    d.walk_began(5000);
    d.view(step(4), "");
    EXPECT_FALSE(d.walking()) << "a step change ends it";
}

// Sections are compared under their window name, so "journal" is already open when the primary is
// "venue:journal". Unknown and empty names lead nowhere.
TEST(FtueDriverSteps, UiLeadsToAScreenOrASectionUnlessItIsAlreadyThePrimary) {
    using Ui = FtueDriver::Ui;
    struct Case {
        const char* k;
        const char* primary;
        Ui to;
    };
    const Case cases[] = {
        {"bag", "", Ui::screen},          {"bag", "bag", Ui::none},        {"bag", "hero", Ui::screen},
        {"journal", "", Ui::section},     {"journal", "venue:journal", Ui::none}, {"zzz", "", Ui::none},
        {"", "", Ui::none},               {"menu", "", Ui::screen},
    };
    for (const Case& c : cases) EXPECT_EQ(FtueDriver::ui_target(c.k, c.primary), c.to) << c.k << " over " << c.primary;
}

class TutorialTest : public test::HudTest {
protected:
    // Counts the recorded action requests that hold the name in quotes, so a longer name beginning
    // the same way is not counted. The record grows over the whole test unless it is cleared.
    int sent(const std::string& action) {
        int n = 0;
        for (const std::string& r : seen()) n += r.starts_with("POST /api/act") && r.find("\"" + action + "\"") != std::string::npos;
        return n;
    }
};

TEST_F(TutorialTest, StepNineSendsLiveOnceAcrossViewsAndRetriesAfterABusyHero) {
    view_ = test::hero_view();
    start({1280, 720});
    json v = test::hero_view();
    v["ftue"] = step(9, {{"live", 1}});
    // A busy hero refuses the action before any request leaves, so the driver must not be told
    // that live was sent. The same view, given again after busy ends, then sends it.
    hero->busy = true;
    hero_changed(v);
    run(0.2);
    EXPECT_EQ(sent("ftueGo"), 0) << "refused at once: not counted as sent";
    hero->busy = false;
    hero_changed(v);
    EXPECT_TRUE(until([&] { return sent("ftueGo") == 1; }));
    // Two more identical views and half a second would be enough for a repeated request to appear
    // in the record.
    hero_changed(v);
    hero_changed(v);
    run(0.5);
    EXPECT_EQ(sent("ftueGo"), 1);
    EXPECT_TRUE(log.has("G5v step 0 -> 9"));
}

TEST_F(TutorialTest, FromNineToTenWithTheBagOpenTheWindowsCloseAndTheJournalOpens) {
    give("venue:journal");
    json v = test::hero_view();
    v["ftue"] = step(9);
    view_ = v;
    start({1280, 720});
    // Step 9 has to be the driver's last step before the change. Going straight to 10 as a first
    // view would close and open nothing.
    hud->ft_hero(v["ftue"]);
    hud->open("bag");
    run(0.2);
    ASSERT_EQ(wins()->win_kind(), "bag");
    v["ftue"] = step(10);
    hero_changed(v);
    run(0.3);
    EXPECT_EQ(kinds(), "venue:journal|");
    v["ftue"] = json();
    hero_changed(v);
    EXPECT_TRUE(log.has("G5v step 10 -> 0"));
    EXPECT_TRUE(toasts().empty()) << "the welcome is only for the end of step 12";
}

TEST_F(TutorialTest, TheCardButtonsUiStepOpensItsScreenAndAnUnknownNameNothing) {
    start({1280, 720});
    hud->ft_act(json::array({"@ui", json::array({"bag"})}));
    run(0.2);
    EXPECT_EQ(wins()->win_kind(), "bag");
    // A plain open("bag") on an open bag would close it. The step goes through the target check
    // first, so repeating it leaves the window open.
    hud->ft_act(json::array({"@ui", json::array({"bag"})}));
    run(0.2);
    EXPECT_EQ(wins()->win_kind(), "bag") << "already the primary: not toggled shut";
    hud->ft_act(json::array({"@ui", json::array({"zzz"})}));
    run(0.2);
    EXPECT_EQ(wins()->win_kind(), "bag");
    hud->ft_act(json::array({"@walk"}));
    EXPECT_EQ(toasts(), std::vector<std::string>{"Цель — на мини-карте"}) << "no world, no goal point";
    EXPECT_FALSE(hud->ftue().walking());
}

TEST_F(TutorialTest, TheCompactCardNamesItsSkipButtonAsACross) {
    start({390, 844});
    FtueCard* card = hud->ftue_card();
    ASSERT_NE(card, nullptr);
    card->compact(true);
    EXPECT_EQ(card->get_node_as<Button>("Col/Head/Skip")->text(), "×");
    card->compact(false);
    EXPECT_EQ(card->get_node_as<Button>("Col/Head/Skip")->text(), "Пропустить");
}

// The request goes out in both passes and only the reply differs, so the toast has to wait for the
// reply and cannot follow the click.
TEST_F(TutorialTest, SkippingAsksAndToastsOnlyWhenTheServerTookIt) {
    for (const bool taken : {true, false}) {
        json v = test::hero_view();
        v["ftue"] = step(1, {{"skip", json::array({"ftueSkipGo", json::array()})}, {"ask", "Его не вернуть."}});
        view_ = v;
        act_ok_ = taken;
        start({1280, 720});
        hud->ft_skip();
        run(0.6);  // the question's buttons wait half a second
        ui::Modal* m = nullptr;
        // Picks a modal that is not already waiting for deletion, since a closed one can still be
        // among the children.
        for (const auto& c : hud->children())
            if (auto* mm = dynamic_cast<ui::Modal*>(c.get()); mm && !mm->is_queued_for_deletion()) m = mm;
        ASSERT_TRUE(m) << taken;
        click(m->box()->get_node_as<Control>("Buttons/Ok")->screen_rect().center());
        ASSERT_TRUE(until([&] { return sent("ftueSkipGo") == 1; })) << taken;
        run(0.3);
        const std::vector<std::string> t = toasts();
        const bool toasted = std::find(t.begin(), t.end(), "Обучение пропущено. Стартовые награды сохранены.") != t.end();
        EXPECT_EQ(toasted, taken) << "the skip toast only for a skip the server took";
        tree.free_now(hud);
        // Without clearing, the request of the first pass would satisfy the wait in the second one
        // before its own click had any effect.
        seen_.clear();
    }
}

TEST_F(TutorialTest, WithoutASkipListSkippingAsksNothing) {
    json v = test::hero_view();
    v["ftue"] = step(1);
    view_ = v;
    start({1280, 720});
    hud->ft_skip();
    // Waits as long as the test with a question does, so a late one would be found as well.
    run(0.6);
    for (const auto& c : hud->children()) EXPECT_EQ(dynamic_cast<ui::Modal*>(c.get()), nullptr);
}

}  // namespace
}  // namespace olg::game
