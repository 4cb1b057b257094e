/*
 * Checks what PCard, in its full and compact forms, and PTip make of the same item JSON. Each test
 * passes an entry to show_item() or show_tip() and reads the labels, the cell and the buttons. The
 * fixture's three widgets are reused within a test, so a later item must also clear what an
 * earlier one left behind. Further tests cover late pictures, the busy state and the placement and
 * size of the tip.
 */
#include "ui/premium/p_card.h"

#include "tests/unit/kit/item_art_fake.h"
#include "tests/unit/premium/premium_fixture.h"
#include "ui/premium/p.h"
#include "ui/premium/p_tip.h"
#include "ui/premium/pt.h"

namespace olg::ui {
namespace {

using nlohmann::json;

// Builds the "gz" part of an item. The field "tn" stays empty, yet the tests expect tier names in
// the cards, so those names must come from the tier number.
json power(int g, int t, int q, int r, const char* qn = "Добротное") {
    return {{"g", g}, {"t", t}, {"tn", ""}, {"q", q}, {"qn", qn}, {"r", r}};
}

class PCardTest : public test::PremiumTest {
protected:
    PCardTest() {
        PT::forget_warnings();
        // The constructor flag selects the form: false gives the full card, true the compact one.
        full = layer->make_child<PCard>(false);
        compact = layer->make_child<PCard>(true);
        tip = layer->make_child<PTip>();
        ui.layout();
    }
    PCard* full = nullptr;
    PCard* compact = nullptr;
    PTip* tip = nullptr;
};

TEST_F(PCardTest, TheDisplayTierDecidesTheCellAndTheTierLinesOfBothWidgets) {
    // Tiers outside the range, like 9, and missing ones count as 0 and hide the tier line. A "gz"
    // tier of 7 is out of range as well, so the item's own "t" of 2 is used instead. The count "k"
    // has no influence.
    const struct {
        json e;
        int tier;
        const char* line;
    } cases[] = {
        {{{"n", "Зелье"}, {"t", 0}}, 0, ""},
        {{{"n", "Битое"}, {"t", 9}}, 0, ""},
        {{{"n", "Без полей"}}, 0, ""},
        {{{"n", "Битое gz"}, {"t", 2}, {"gz", power(20, 7, 3, 0)}}, 2, "Тир II · Городское"},
        {{{"n", "Стопка"}, {"t", 3}, {"k", 12}}, 3, "Тир III · Мастерское"},
    };
    for (const auto& c : cases) {
        for (PCard* card : {full, compact}) {
            card->show_item(c.e);
            EXPECT_EQ(card->_cell()->tier, c.tier) << c.e.dump();
            EXPECT_EQ(card->_tier()->text(), c.line) << c.e.dump();
            EXPECT_EQ(card->_tier()->is_visible(), c.tier > 0) << c.e.dump();
            EXPECT_EQ(card->name_label()->theme_color("font_color"), PTip::name_ink(c.tier));
        }
        tip->show_tip(c.e);
        EXPECT_EQ(tip->_tier()->text(), c.line) << c.e.dump();
        EXPECT_EQ(tip->_tier()->is_visible(), c.tier > 0) << c.e.dump();
    }
    EXPECT_EQ(PTip::name_ink(0), P::INK);
    // A tiered name is written in its tier colour moved a fifth of the way to white; tier 0 uses
    // the plain ink.
    EXPECT_EQ(PTip::name_ink(4), P::tier_col(4).lerp(Color::white(), 0.2f));
}

TEST_F(PCardTest, QualityAndRunesNeverChangeTheTierAndRunesShowOnlyAboveNone) {
    for (int q = 1; q <= 5; ++q)
        for (int r = 0; r <= 3; ++r) {
            // The item says tier 2 and its "gz" says 3. The valid "gz" tier wins for each quality
            // and rune count, even as the power rises from 20 to 35.
            const json e = {{"n", "К"}, {"t", 2}, {"gz", power(20 + 5 * r, 3, q, r, "Q")}};
            full->show_item(e);
            tip->show_tip(e);
            EXPECT_EQ(full->_cell()->tier, 3);
            EXPECT_EQ(full->_cell()->quality, q);
            EXPECT_EQ(full->_tier()->text(), "Тир III · Мастерское");
            EXPECT_EQ(tip->_tier()->text(), "Тир III · Мастерское");
            // The rune part is appended only when there is at least one rune; with r = 0 the line
            // ends after the quality name.
            const std::string qual = r > 0 ? "Качество: Q · рун: " + std::to_string(r) : "Качество: Q";
            EXPECT_EQ(full->_qual()->text(), qual);
            EXPECT_EQ(tip->qual_label()->text(), qual);
        }
}

TEST_F(PCardTest, TheFullCardNamesTheSlotFirstAndWearsOnce) {
    const json a7 = {{"id", "a7"}, {"n", "Доспех Бездны"}, {"s", "armor"}, {"t", 3}, {"d", "70 / 100"},
                     {"gz", power(47, 4, 3, 1)}, {"on", {"equipGearItem", {"a7"}}}, {"off", nullptr}};
    std::vector<json> sent;
    // Collects the actions the card emits. Comparing the whole list later proves that one press
    // sends exactly one action.
    full->act.connect(full, [&](const json& a) { sent.push_back(a); });
    // The slot caption comes from the third argument; the "s" field of the item holds a key, not a
    // text to show.
    full->show_item(a7, {}, "Доспех");
    EXPECT_EQ(full->_tier()->text(), "Доспех · Тир IV · Королевское");
    EXPECT_EQ(full->_qual()->text(), "Качество: Добротное · рун: 1");
    EXPECT_EQ(full->_gz()->text(), "Мощь 47");
    EXPECT_EQ(full->dur_label()->text(), "Прочность 70 / 100");
    EXPECT_FALSE(full->off_button()->is_visible()) << "off is null";
    EXPECT_FALSE(full->more_button()->is_visible());
    full->_on()->pressed.emit();
    EXPECT_EQ(sent, (std::vector<json>{{"equipGearItem", {"a7"}}}));

    compact->show_item(a7, {}, "Доспех");
    EXPECT_EQ(compact->_tier()->text(), "Тир IV · Королевское") << "the compact card leaves the slot out";
    EXPECT_FALSE(compact->dur_label()->is_visible());
    EXPECT_FALSE(compact->props()->is_visible());

    // This item has no action, tier or power, so the button and the power row left from the
    // previous item have to disappear.
    full->show_item({{"n", "Плащ"}}, {}, "Плащ");
    EXPECT_EQ(full->_tier()->text(), "Плащ") << "an untiered item shows the slot alone";
    EXPECT_FALSE(full->_on()->is_visible());
    EXPECT_FALSE(full->power_row()->is_visible());
}

TEST_F(PCardTest, CaptionAndBetterMarkFollowTheFormUpAndTheOffhandSlot) {
    const json item = {{"n", "Кинжал"}, {"s", "offhand"}, {"up", true}, {"gz", power(18, 2, 3, 0)},
                       {"on", {"equipOffhand", {"w", "w4"}}}};
    // The item is both an upgrade and an offhand piece. The full card's button speaks of the
    // strength, while the compact one names the second hand and leaves the strength to its label.
    full->show_item(item);
    compact->show_item(item);
    EXPECT_EQ(full->_on()->text(), "Надеть — сильнее");
    EXPECT_EQ(full->better_label()->text(), "▲ сильнее надетого");
    EXPECT_EQ(compact->_on()->text(), "Во вторую руку");
    EXPECT_EQ(compact->better_label()->text(), "▲ лучше");
    // Assigning a json value copies it deeply, so these edits leave item as it was.
    json plain = item;
    plain["up"] = false;
    plain["s"] = "weapon";
    full->show_item(plain);
    EXPECT_EQ(full->_on()->text(), "Надеть");
    EXPECT_EQ(full->better_label()->text(), "");
}

TEST_F(PCardTest, AStackShowsItsEffectOnlyOnTheCompactCard) {
    const json stack = {{"n", "Зелье лечения"}, {"t", 0}, {"fx", "+120 здоровья"},
                        {"p", json::array({json::array({"Что даёт", "+120 здоровья"}), json::array({"Сколько", "5"})})}};
    // The compact card has no property grid on show, so it puts "fx" into the quality line. The
    // full card hides that line and gives the effect as a property row.
    compact->show_item(stack);
    full->show_item(stack);
    EXPECT_EQ(compact->_qual()->text(), "+120 здоровья");
    EXPECT_FALSE(full->_qual()->is_visible());
    EXPECT_FALSE(full->power_row()->is_visible());
    ui.layout();
    std::vector<std::string> cells;
    // Rows queued for deletion are still children, so they are left out here.
    for (const auto& c : full->props()->children())
        if (!c->is_queued_for_deletion()) cells.push_back(static_cast<Label*>(c.get())->text());
    EXPECT_EQ(cells, (std::vector<std::string>{"Что даёт", "+120 здоровья", "Сколько", "5"}));
}

TEST_F(PCardTest, ABusyCardRefusesWearingButStillOffersMore) {
    int mores = 0;
    compact->more.connect(compact, [&] { ++mores; });
    compact->show_item({{"n", "Меч"}, {"on", {"equipGearItem", {"w1"}}}, {"off", {"unequip", {"w1"}}}});
    compact->busy(true);
    EXPECT_TRUE(compact->_on()->is_disabled());
    EXPECT_TRUE(compact->off_button()->is_disabled());
    EXPECT_FALSE(compact->more_button()->is_disabled());
    ui.layout();
    // A real click goes through hit testing and the disabled check, which emitting the signal
    // would bypass. It needs the layout pass above for a valid rectangle.
    click(compact->more_button()->screen_rect().center());
    EXPECT_EQ(mores, 1);
    compact->busy(false);
    EXPECT_FALSE(compact->_on()->is_disabled());
}

TEST_F(PCardTest, ALatePictureForAnotherItemIsDropped) {
    // The fake keeps each request open until deliver() is called, so the test decides when and in
    // which order pictures arrive.
    test::FakeArt fake;
    const ItemArt art = fake.art();
    full->show_item({{"n", "Топор"}, {"img", "demo_axe"}}, art);
    full->show_item({{"n", "Лук"}, {"img", "demo_bow"}}, art);
    EXPECT_EQ(fake.asked(), (std::vector<std::string>{"demo_axe", "demo_bow"}));
    fake.deliver("demo_axe", test::picture(8, 8, 0, 0, 8, 8, "axe"));
    frame();
    EXPECT_EQ(full->_cell()->pic, nullptr) << "the axe arrived after the card moved on";
    const auto bow = test::picture(8, 8, 0, 0, 8, 8, "bow");
    fake.deliver("demo_bow", bow);
    frame();
    EXPECT_EQ(full->_cell()->pic, bow);
    // An item without "img" clears the bow at once and makes no request, which is why nothing is
    // left waiting.
    full->show_item({{"n", "Без картинки"}}, art);
    EXPECT_EQ(full->_cell()->pic, nullptr);
    EXPECT_EQ(fake.waiting(), 0u);
}

TEST_F(PCardTest, TheTipComparesWithTheWornPowerInItsOwnInks) {
    // A worn value of -1 and an equal power both leave the comparison empty. Otherwise it is the
    // signed difference: 48 - 43 gives +5, and 18 - 27 gives 9 behind U+2212, the real minus sign,
    // not a hyphen.
    const struct {
        int g, worn;
        const char* text;
    } cases[] = {{48, -1, ""}, {43, 43, ""}, {48, 43, "+5"}, {18, 27, "\u22129"}};
    for (const auto& c : cases) {
        tip->show_tip({{"n", "Меч"}, {"gz", power(c.g, 2, 3, 0)}}, c.worn);
        EXPECT_EQ(tip->power_label()->text(), "Мощь " + std::to_string(c.g));
        EXPECT_EQ(tip->cmp_label()->text(), c.text) << c.g << " " << c.worn;
        // An empty comparison shows no ink, so the colour is checked only where there is text.
        if (*c.text) {
            EXPECT_EQ(tip->cmp_label()->theme_color("font_color"), c.g > c.worn ? P::OK_HI : P::ERR);
        }
    }
    // A worn power is given, but the item has none of its own, so there is nothing to compare and
    // the power and quality lines hide.
    tip->show_tip({{"n", "Камень"}}, 10);
    EXPECT_EQ(tip->cmp_label()->text(), "");
    EXPECT_FALSE(tip->power_row()->is_visible());
    EXPECT_FALSE(tip->qual_label()->is_visible());
}

TEST_F(PCardTest, TheTipStaysOnScreenAtEveryEdge) {
    const glm::vec2 s{300, 200};
    // The tip sits 18 from the pointer on both axes. At x = 1800 it would end at 2118, past 1920,
    // so it flips to 1800 - 18 - 300 = 1482. At y = 1000 it is pushed up to 1080 - 200 - 8 = 872.
    // The margin of 8 at the top and left wins last: a 150 high view would give -58, and the
    // phone's flip -118, and both become 8.
    const struct {
        glm::vec2 p, v, at;
        const char* what;
    } cases[] = {
        {{100, 100}, {1920, 1080}, {118, 118}, "below right of the pointer"},
        {{1800, 100}, {1920, 1080}, {1482, 118}, "flipped left near the right edge"},
        {{100, 1000}, {1920, 1080}, {118, 872}, "pushed up, 8 from the bottom"},
        {{100, 50}, {1920, 150}, {118, 8}, "a viewport lower than the tip"},
        {{200, 300}, {390, 844}, {8, 318}, "flipped on a phone, kept 8 from the left edge"},
    };
    for (const auto& c : cases) EXPECT_EQ(PTip::place(c.p, s, c.v), c.at) << c.what;

    tip->show_tip({{"n", "Меч"}});
    ui.layout();
    tip->popup_at({10, 10});
    EXPECT_TRUE(tip->is_visible());
    EXPECT_EQ(tip->position(), glm::vec2(28, 28));
    EXPECT_GE(tip->size().x, P::TIP_W);
}

TEST_F(PCardTest, TheTipShrinksToAShorterTextWithinTwoFrames) {
    json longer = {{"n", "Меч"}, {"p", json::array()}};
    // Eight property rows make the tip tall, so that a size kept from the old text would show
    // after the switch to a bare name.
    for (int i = 0; i < 8; ++i) longer["p"].push_back(json::array({"Урон", std::to_string(i)}));
    tip->show_tip(longer);
    tip->popup_at({10, 10});
    for (int i = 0; i < 3; ++i) frame();
    const float tall = tip->size().y;
    tip->show_tip({{"n", "Меч"}});
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_LT(tip->size().y, tall - 50);
    EXPECT_EQ(tip->size().x, P::TIP_W);
}

}  // namespace
}  // namespace olg::ui
