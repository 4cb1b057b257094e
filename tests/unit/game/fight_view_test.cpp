/*
 * Feeds hand-written JSON to FightView and checks what its readers give back, with no server or
 * scene tree involved. The first test covers the defaults that stand in for missing or wrongly
 * typed keys, the second the entries of the foe list, and the third the log and the outcome.
 * Throughout, a malformed entry is dropped or defaulted while the rest of the view is still read.
 */
#include "game/fight_view.h"

#include <gtest/gtest.h>

namespace olg::game {
namespace {

using nlohmann::json;

TEST(FightViewTest, MissingOrMistypedKeysReadAsTheirDefaults) {
    // A nested list of pairs that begin with a text becomes a JSON object, so foes is an object
    // here, while cast needs json::array() to be an empty list.
    const FightView v(json{{"res", 3}, {"me", "full"}, {"foes", {{"i", 1}}}, {"cast", json::array()}, {"ai", "yes"}});
    EXPECT_FALSE(v.empty());
    EXPECT_TRUE(v.running()) << "a result that is not a text reads as none";
    EXPECT_EQ(v.hp(), 0);
    EXPECT_EQ(v.hp_max(), 1);
    EXPECT_DOUBLE_EQ(v.reach(), 2.2);
    EXPECT_FALSE(v.ai_off());
    EXPECT_EQ(v.foe_count(), 0u) << "an object where a list belongs";
    EXPECT_TRUE(v.foes().empty());
    for (const json* j : {&v.cast(), &v.pair(), &v.zone(), &v.flash(), &v.dummy()}) EXPECT_TRUE(j->is_null());
    EXPECT_TRUE(v.chase().is_object());
    EXPECT_FALSE(v.out());
    // A root that is not an object leaves the view empty. An empty view is not running, unlike the
    // filled one above whose result could not be read.
    EXPECT_TRUE(FightView(json::array({1})).empty());
    EXPECT_FALSE(FightView().running());
}

TEST(FightViewTest, FoesReadTheirMarksPlacesAndFlags) {
    const json foe{{"i", 2.0},
                   {"n", "Волк"},
                   {"mk", json::array({json::array({"bleed", "Кровь", 3, 1}), json::array({"x", "y"}), "z",
                                       json::array({"slow", "Вязь", 2.9, 0})})},
                   {"hp", 40},
                   {"heavy", 1},
                   {"x", 1.5},
                   {"y", -2},
                   {"hx", 3},
                   {"tgt", true},
                   {"off", 0},
                   {"sg", {{"t", "Р-р-р"}}},
                   {"hd", json::array({0.5, "up"})}};
    const FightView v(json{{"foes", json::array({foe, "not a foe"})}});
    ASSERT_EQ(v.foes().size(), 1u);
    EXPECT_EQ(v.foe_count(), 2u) << "the count is of the list as sent";
    const FightFoe f = v.foes()[0];
    EXPECT_EQ(f.i, 2);
    EXPECT_EQ(f.name, "Волк");
    ASSERT_EQ(f.marks.size(), 2u) << "marks shorter than four are skipped";
    EXPECT_EQ(f.marks[0].id, "bleed");
    EXPECT_TRUE(f.marks[0].flag);
    // Index 1 is "slow", since the two malformed entries before it were skipped. Its 2.9 is cut to
    // 2, not rounded to 3.
    EXPECT_EQ(f.marks[1].sec, 2);
    EXPECT_FALSE(f.marks[1].flag);
    EXPECT_EQ(f.hp, 40);
    // The missing maximum reads as 1 even beside hp 40; it is not raised to match.
    EXPECT_EQ(f.hp_max, 1);
    EXPECT_TRUE(f.heavy);
    ASSERT_TRUE(f.pos);
    EXPECT_EQ(*f.pos, glm::vec2(1.5f, -2.0f));
    // hx is given without hy.
    EXPECT_FALSE(f.home) << "a place needs both numbers";
    EXPECT_TRUE(f.tgt);
    EXPECT_FALSE(f.off);
    EXPECT_EQ(f.sign, "Р-р-р");
    // No shape was sent, so it reads as "ring". The text in the direction's second place reads as
    // 0 without spoiling the first.
    EXPECT_EQ(f.heavy_shape, "ring");
    EXPECT_EQ(f.heavy_dir, glm::vec2(0.5f, 0.0f));
}

TEST(FightViewTest, LogLinesNeedFourFieldsAndTheOutcomeIsReadWhole) {
    const FightView v(json{
        {"res", "win"},
        {"log", json::array({json::array({7, 3, "crit", "Крит!"}), json::array({8, 4, "bad"}), "x"})},
        {"out",
         {{"exp", 12},
          {"gold", 5.0},
          {"lines", json::array({"Победа", 3, "Добыча"})},
          {"sum", {{"t", "Итог"}, {"dd", 90}, {"dt", 14}, {"hl", 2}, {"k", 1}, {"u", 123456}}},
          {"kl", json::array({json::array({0, 10, 4}), json::array({1})})},
          {"got", json::array({"Шкура"})},
          {"hv", {{"gold", 105}}}}}});
    EXPECT_FALSE(v.running());
    const auto log = v.log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].seq, 7);
    EXPECT_EQ(log[0].cls, "crit");
    EXPECT_EQ(log[0].text, "Крит!");

    const auto out = v.out();
    ASSERT_TRUE(out);
    EXPECT_EQ(out->exp, 12);
    EXPECT_EQ(out->gold, 5);
    EXPECT_EQ(out->lines, (std::vector<std::string>{"Победа", "Добыча"}));
    ASSERT_TRUE(out->sum);
    EXPECT_EQ(out->sum->title, "Итог");
    EXPECT_EQ(out->sum->dealt, 90);
    EXPECT_EQ(out->sum->say_at, 123456);
    ASSERT_EQ(out->kills.size(), 1u);
    // The kill entry is [0, 10, 4], its last number being the gold; the one-number entry is
    // dropped.
    EXPECT_EQ(out->kills[0].gold, 4);
    EXPECT_EQ(out->got, std::vector<std::string>{"Шкура"});
    EXPECT_EQ(out->hv, (json{{"gold", 105}}));

    // An empty object still counts as an outcome, only without its parts.
    const auto bare = FightView(json{{"out", json::object()}}).out();
    ASSERT_TRUE(bare);
    EXPECT_FALSE(bare->sum);
    EXPECT_TRUE(bare->hv.is_null());
}

}  // namespace
}  // namespace olg::game
