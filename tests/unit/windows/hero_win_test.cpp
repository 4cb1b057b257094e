/*
 * Checks the hero window from its opening through the redraws that hero.show sends while it stays
 * open. Pressing a cell with an item opens a card in the sheet, and the card's act signal passes
 * the item's own call to the hero, which records it in acts. The result then closes the sheet or
 * shakes the card. The screen size decides whether the slot columns or the six boxes are visible,
 * and animated changes are checked after stepping time with run().
 */
#include "game/ui/hero_win.h"

#include <algorithm>

#include "engine/ui/box_container.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/label.h"
#include "engine/ui/texture_rect.h"
#include "tests/unit/windows/win_fixture.h"
#include "ui/parts/bar.h"
#include "ui/parts/card.h"
#include "ui/parts/cell.h"
#include "ui/parts/sheet.h"
#include "ui/parts/tabs.h"

namespace olg::game {
namespace {

using nlohmann::json;

// The off entry is the complete call that takes the item off, a name followed by its arguments.
// Tests send it from the card and compare it with what the hero recorded.
json sword(const std::string& name = "Ратный меч") {
    return json{{"id", 1}, {"n", name}, {"s", "weapon"}, {"t", 2}, {"img", ""},
                {"off", json::array({"unequipGo", json::array({"weapon"})})}};
}

// The slots differ on purpose: weapon holds an item, offhand only a mark, helmet is null but has a
// label and a server picture, and cloak has no label at all. Tests change one field and show the
// result again.
json view() {
    return json{
        {"name", "Добрыня"},
        {"kit", "Люди · Новобранец"},
        {"hp", 80},
        {"hpMax", 120},
        {"gz", 37},
        {"pow", 410},
        {"worn", {{"weapon", sword()}, {"offhand", {{"dup", "2h"}}}, {"helmet", nullptr}}},
        {"slots", json::array({json::array({"weapon", "Оружие"}), json::array({"helmet", "Шлем"}),
                               json::array({"boots", "Сапоги"})})},
        {"slotImg", {{"helmet", "a/s/helmet.png"}}},
        {"stats", json::array({json::array({"Уровень", 3}), json::array({"Опыт", "340 / 500"})})},
        {"st6", json::array({json::array({"Уровень", 3}), json::array({"Здоровье", 120}), json::array({"Урон", 14}),
                             json::array({"Мощь", 37}), json::array({"Золото", 250}), json::array({"В игре", "2 ч"})})},
        {"gzParts", json::array({json::array({"Ратный меч", 12, "оружие", 1}), json::array({"Руна", 5, "руны", 3})})},
    };
}

class HeroWinTest : public test::WinTest {
protected:
    HeroWin* open_win(const json& v = view()) { return win = open<HeroWin>(v, {470, 640}); }
    // Labels already queued for deletion are skipped. A redraw may leave the old ones among the
    // children until they are freed, and their texts would then mix with the new ones.
    std::vector<std::string> grid_texts() const {
        std::vector<std::string> out;
        for (const auto& n : win->grid()->children())
            if (const auto* l = dynamic_cast<const Label*>(n.get()); l && !l->is_queued_for_deletion())
                out.push_back(l->text());
        return out;
    }
    std::vector<std::string> said;
    HeroWin* win = nullptr;
};

TEST_F(HeroWinTest, DesktopShowsTheHeadMedalSlotsAndRatingButNoBoxes) {
    open_win();
    EXPECT_EQ(win->name()->text(), "Добрыня");
    EXPECT_EQ(win->kit()->text(), "Люди · Новобранец");
    EXPECT_EQ(win->hp()->shown(), 80);
    EXPECT_DOUBLE_EQ(win->hp()->max_value(), 120.0);
    EXPECT_EQ(win->gz()->text(), "37") << "the first redraw sets the power at once";
    EXPECT_EQ(win->pow()->text(), "Боевой рейтинг 410");
    EXPECT_TRUE(win->left()->is_visible());
    EXPECT_FALSE(win->st6()->is_visible());
    EXPECT_EQ(win->left()->child(0), win->cell("helmet"));
    EXPECT_EQ(win->right()->child(2), win->cell("cloak"));
    EXPECT_EQ(win->medal()->self_modulate(), ui::T::SKIN);
    EXPECT_EQ(win->fist()->self_modulate(), ui::T::GOLD);
}

TEST_F(HeroWinTest, PhoneShowsTheSixBoxesAndNoSlots) {
    phone();
    open_win();
    EXPECT_FALSE(win->left()->is_visible());
    EXPECT_FALSE(win->right()->is_visible());
    EXPECT_TRUE(win->doll()->is_visible());
    EXPECT_TRUE(win->st6()->is_visible());
    // Boxes waiting for deletion are left out here too, so a redraw during opening cannot raise
    // the count above six.
    EXPECT_EQ(std::count_if(win->st6()->children().begin(), win->st6()->children().end(),
                            [](const auto& n) { return !n->is_queued_for_deletion(); }),
              6);
    // The window stays open while the screen grows, so the switch of form has to happen without
    // opening it again.
    set_view({1280, 720});
    run(0.05);
    EXPECT_TRUE(win->left()->is_visible()) << "the form follows the screen";
    EXPECT_FALSE(win->st6()->is_visible());
}

TEST_F(HeroWinTest, SlotsShowMarksServerPicturesAndSayWhyTheyOpenNothing) {
    // Errors get a "! " prefix in the record. The texts expected below have none, so these hints
    // must be said as plain notices.
    hero.said.connect(services, [this](const std::string& t, const bool err) { said.push_back((err ? "! " : "") + t); });
    open_win();
    EXPECT_EQ(win->cell("offhand")->corner_label()->text(), "2Р");
    EXPECT_EQ(win->cell("offhand")->tooltip(), "Двуручное оружие — вторая рука занята");
    EXPECT_EQ(win->cell("helmet")->tooltip(), "Шлем");
    EXPECT_EQ(win->cell("cloak")->tooltip(), "") << "no slot label";
    EXPECT_NE(std::find(services->fetched.begin(), services->fetched.end(), "a/s/helmet.png"), services->fetched.end())
        << "an empty slot asks for the server's picture";
    // Neither slot holds an item: one has only a mark, the other is null. Each press must say its
    // reason and leave the sheet shut, which the last line of the test checks.
    win->cell("offhand")->pressed.emit();
    win->cell("helmet")->pressed.emit();
    json paired = view();
    paired["worn"]["offhand"] = {{"dup", "pair"}};
    hero.show(paired);
    EXPECT_EQ(win->cell("offhand")->corner_label()->text(), "×2");
    EXPECT_EQ(win->cell("offhand")->tooltip(), "Парное оружие — вторая рука занята");
    win->cell("offhand")->pressed.emit();
    EXPECT_EQ(said, (std::vector<std::string>{"Двуручное оружие — вторая рука занята",
                                              "Место пусто — наденьте вещь из Котомки",
                                              "Парное оружие — вторая рука занята"}));
    EXPECT_FALSE(win->sheet()->shown());
}

TEST_F(HeroWinTest, TabsShowStatsOrThePowersPartsWithCounts) {
    open_win();
    // Each stats row of label and value becomes two neighbouring labels, so two rows give four
    // texts. Numbers and ready-made strings are both accepted as values.
    EXPECT_EQ(grid_texts(), (std::vector<std::string>{"Уровень", "3", "Опыт", "340 / 500"}));
    win->tabs()->_pick(1);
    EXPECT_EQ(win->tab, 1);
    // A part holds name, points, kind and count. The count is added to the name only above one:
    // the rune with 5 points and count 3 reads "Руна ×3" and "5 · руны", while the sword with
    // count 1 keeps its bare name.
    EXPECT_EQ(grid_texts(), (std::vector<std::string>{"Ратный меч", "12 · оружие", "Руна ×3", "5 · руны"}));
    json bare = view();
    bare["gzParts"] = json::array();
    // The redraw must keep the picked tab and fill it with a placeholder row, as there are no
    // parts to list.
    hero.show(bare);
    EXPECT_EQ(grid_texts(), (std::vector<std::string>{"Ничего не надето", "—"}));
}

TEST_F(HeroWinTest, MedalRollsFromTheLastPower) {
    open_win();
    json stronger = view();
    stronger["gz"] = 137;
    hero.show(stronger);
    run(0.2);
    // The roll starts from 37, the number set at opening, so 0.2 s in it has to lie strictly
    // between the old and the new power.
    const int mid = std::stoi(win->gz()->text());
    EXPECT_GT(mid, 37);
    EXPECT_LT(mid, 137);
    run(1.0);
    EXPECT_EQ(win->gz()->text(), "137");
}

TEST_F(HeroWinTest, TheCardFollowsItsSlotAndClosesWhenItEmpties) {
    open_win();
    win->cell("weapon")->pressed.emit();
    run(0.4);
    ASSERT_TRUE(win->sheet()->shown());
    EXPECT_EQ(win->card_slot(), "weapon");
    EXPECT_EQ(win->card()->item().value("n", std::string()), "Ратный меч");
    json other = view();
    other["worn"]["weapon"] = sword("Златой меч");
    // Nothing presses the cell again. The redraw alone must give the open card the new item of the
    // same slot.
    hero.show(other);
    EXPECT_EQ(win->card()->item().value("n", std::string()), "Златой меч") << "changed elsewhere, e.g. in the bag";
    json bare = view();
    bare["worn"]["weapon"] = nullptr;
    // With the slot empty the card has nothing left to show, so the sheet closes, and the run
    // gives it time to do so.
    hero.show(bare);
    run(0.5);
    EXPECT_FALSE(win->sheet()->shown());
}

TEST_F(HeroWinTest, CardActionsCloseOnSuccessAndShakeOnRefusal) {
    open_win();
    win->cell("weapon")->pressed.emit();
    run(0.4);
    // The answers are used in order: the first act is refused, the second accepted.
    hero.answers = {false, true};
    // The resting place is noted before the act, so that any shift during the shake can be seen.
    const glm::vec2 rest = win->card()->position();
    win->card()->act.emit(sword()["off"]);
    run(0.1);
    EXPECT_NE(win->card()->position(), rest) << "shaking";
    run(0.5);
    EXPECT_TRUE(win->sheet()->shown());
    // After a refusal the button must be usable again, or the player could not retry from the same
    // card.
    EXPECT_FALSE(win->card()->off_button()->is_disabled());
    win->card()->act.emit(sword()["off"]);
    run(0.5);
    EXPECT_FALSE(win->sheet()->shown());
    EXPECT_EQ(hero.acts.size(), 2u);
}

TEST_F(HeroWinTest, ARightPressTakesTheItemOff) {
    open_win();
    // The pointer events below go to real screen positions, so the opening gets time to settle
    // before a cell's rectangle is read.
    run(0.5);
    const glm::vec2 at = win->cell("weapon")->screen_rect().center();
    button(at, MouseButton::right, true);
    button(at, MouseButton::right, false);
    run(0.05);
    EXPECT_EQ(hero.acts, std::vector<json>{sword()["off"]});
    EXPECT_TRUE(log.has("L11v off weapon"));
    EXPECT_GE(host->tip_hides, 1);
    EXPECT_FALSE(win->sheet()->shown()) << "the right press opens nothing";
    const glm::vec2 empty = win->cell("helmet")->screen_rect().center();
    button(empty, MouseButton::right, true);
    button(empty, MouseButton::right, false);
    run(0.05);
    EXPECT_EQ(hero.acts.size(), 1u) << "an empty slot has nothing to take off";
}

TEST_F(HeroWinTest, HoverShowsWornItemsWithoutComparison) {
    open_win();
    run(0.5);
    move(win->cell("weapon")->screen_rect().center());
    // The off-hand has a mark but no item, so moving there hides the sword's tip and adds none of
    // its own.
    move(win->cell("offhand")->screen_rect().center());
    EXPECT_EQ(host->tips, std::vector<std::string>{"Ратный меч"});
    EXPECT_GE(host->tip_hides, 1);
}

}  // namespace
}  // namespace olg::game
