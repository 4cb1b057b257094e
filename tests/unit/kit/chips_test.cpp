/*
 * Checks that a row of Chips keeps one choice in step across its buttons, its current key and its
 * changed signal. The fixture listens before any fill, so an emission caused by filling would show
 * up in seen; only a click on another chip may add to it.
 */
#include "ui/parts/chips.h"

#include <vector>

#include "engine/ui/button.h"
#include "tests/unit/kit/kit_fixture.h"

namespace olg::ui {
namespace {

class ChipsTest : public test::KitTest {
protected:
    ChipsTest() {
        chips = layer->make_child<Chips>();
        chips->set_rect({10, 10, 500, 100});
        chips->changed.connect([this](const std::string& k) { seen.push_back(k); });
    }
    void fill(const std::string& cur) {
        chips->set_items({{"all", "Все"}, {"weapon", "Оружие"}, {"armor", "Доспехи"}}, cur);
        ui.layout();
    }
    std::vector<bool> downs() const {
        std::vector<bool> d;
        for (Button* b : chips->chips()) d.push_back(b->is_pressed());
        return d;
    }
    Chips* chips = nullptr;
    std::vector<std::string> seen;
};

TEST_F(ChipsTest, FillingMarksTheCurrentChipAndSaysNothing) {
    fill("weapon");
    EXPECT_EQ(downs(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(chips->current, "weapon");
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(chips->chips()[0]->size().y, T::CHIP_H);
}

TEST_F(ChipsTest, ACurrentKeyWithoutAChipLeavesNoneDown) {
    // The key is kept although no chip carries it.
    fill("rings");
    EXPECT_EQ(downs(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(chips->current, "rings");
}

TEST_F(ChipsTest, ChoosingAnotherChipEmitsOnceAndTheChosenOneAgainNothing) {
    fill("all");
    click(chips->chips()[2]->screen_rect().center());
    EXPECT_EQ(seen, std::vector<std::string>{"armor"});
    EXPECT_EQ(chips->current, "armor");
    EXPECT_EQ(downs(), (std::vector<bool>{false, false, true}));
    // Clicking the chip that is already down must neither release it nor emit again.
    click(chips->chips()[2]->screen_rect().center());
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_TRUE(chips->chips()[2]->is_pressed());
}

TEST_F(ChipsTest, ARefillFromInsideAChangeIsSafeAndReplacesTheChips) {
    fill("all");
    chips->changed.connect([this](const std::string& k) {
        // This runs while the clicked chip is still emitting, so the old chips must survive until
        // the signal returns. The refill itself must stay silent, or the handler would call itself
        // again.
        chips->set_items({{"x", "Икс"}, {k, "Снова"}}, k);
    });
    click(chips->chips()[1]->screen_rect().center());
    frame();
    ASSERT_EQ(chips->chips().size(), 2u);
    EXPECT_EQ(downs(), (std::vector<bool>{false, true}));
}

TEST(ChipsItems, ServerPairsAreReadAsTexts) {
    // The number 2 becomes the text "2". A bare string, a null key and a list with one element are
    // skipped.
    const auto items = Chips::items_from_json(nlohmann::json::parse(R"([["a", "А"], [2, "Два"], "bad", [null, "x"], [3]])"));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0], (Chips::Item{"a", "А"}));
    EXPECT_EQ(items[1], (Chips::Item{"2", "Два"}));
}

}  // namespace
}  // namespace olg::ui
