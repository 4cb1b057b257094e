// The bag and the hero window drawn by the GL canvas in their window frames
// (test_output/win2_*.png): the frame and its title where the layout puts them, the texts read
// back by OCR at the places the layout gives, and the cells' tier colours.
#include <string>

#include <gtest/gtest.h>

#include "engine/ui/label.h"
#include "game/ui/bag.h"
#include "game/ui/equip_panel.h"
#include "game/ui/hero_win.h"
#include "tests/support/gl_test_context.h"
#include "tests/unit/kit/kit_shot.h"
#include "tests/unit/windows/win_fixture.h"
#include "ui/parts/card.h"
#include "ui/parts/cell.h"
#include "ui/parts/pill.h"
#include "ui/parts/tabs.h"
#include "ui/parts/tray.h"
#include "ui/parts/win_frame.h"

namespace olg::game {
namespace {

using nlohmann::json;
using olg::test::ocr_shows;
using ui::test::ocr_area;
using ui::test::window_rect;

// A hero view with seven items whose tiers run 1 to 5 and then 1 and 2. The first item has a name
// of its own for OCR to find, and "bagUsed" and "bagCap" give the "7 / 30" read back later.
json view() {
    json bag = json::array();
    for (int i = 0; i < 7; ++i)
        bag.push_back(json{{"id", i}, {"n", i == 0 ? "Секира лесоруба" : "Вещь"}, {"t", 1 + i % 5}, {"s", "weapon"},
                           {"gz", {{"g", 10 + i}, {"t", 1 + i % 5}}}, {"on", json::array({"equipGo", json::array({i})})}, {"up", i == 3}});
    return json{{"name", "Добрыня"}, {"kit", "Люди · Новобранец"}, {"gold", 250}, {"gz", 42}, {"pow", 410},
                {"hp", 90}, {"hpMax", 120}, {"bag", bag}, {"bagUsed", 7}, {"bagCap", 30},
                {"stackCats", json::array({json::array({"res", "Ресурсы"})})},
                {"worn", {{"offhand", {{"dup", "2h"}}}}},
                {"slots", json::array({json::array({"weapon", "Оружие"})})},
                {"stats", json::array({json::array({"Уровень", 4})})}};
}

// Puts real window content into its frame, so the shots show what the layout gives and not a bare
// widget.
class WinShotTest : public test::WinTest {
protected:
    template <typename W>
    std::pair<ui::WinFrame*, W*> framed(const std::string& title) {
        // The hero view is set before the content is built, so the window has data from its first
        // draw.
        hero.v = HeroView(view());
        auto content = std::make_unique<W>();
        // The plain pointer is taken before the content moves into the frame. Both returned
        // pointers are borrowed: the layer owns the frame, which holds the content.
        W* w = content.get();
        auto frame = std::make_unique<ui::WinFrame>();
        frame->setup(title, nullptr, std::move(content), true);
        ui::WinFrame* f = layer->add_child(std::move(frame));
        f->set_slot(0);
        f->set_bounds({-1, 0});
        // Test time passes before returning, so callers read positions after the layout has run.
        run(1.5);
        return {f, w};
    }
};

TEST_F(WinShotTest, DesktopBagShowsItsCountCellsAndCardInTheSheet) {
    const olg::test::GlLeakExemption exempt;
    auto window = olg::test::open_test_window(1280, 720);
    // Without a GL context the test is skipped, not failed, so machines with no display can still
    // run the suite.
    if (!window) GTEST_SKIP() << "no GL context";
    // Uses the real drawable size, which on dense screens can be larger than the size asked for.
    set_view(glm::vec2(window->drawable_size()));
    auto [frame, bag] = framed<Bag>("Котомка");
    // Asserted first because the card goes to the sheet when the bag is narrow, and the checks
    // below rely on that.
    ASSERT_TRUE(bag->narrow()) << "a side window is 470 wide";
    ui::Cell* first = bag->tray()->cells().at(0);
    // _pick expects the cell already in its new state, so it is pressed first.
    first->set_pressed(true);
    bag->_pick(first);
    run(0.8);
    const Image shot = ui::test::draw_and_save(ui, *window, "win2_bag_desktop.png");
    ui::test::expect_frame(shot, ui, *frame, "bag");
    // OCR looks just at the label's own rectangle, turned into window pixels and grown by 4 so
    // that letters at the edge are not cut. A text drawn in the wrong place therefore fails.
    EXPECT_TRUE(ocr_shows(shot, "Вещей 7 / 30", ocr_area(window_rect(ui, bag->count()->screen_rect()).grown(4))));
    EXPECT_TRUE(ocr_shows(shot, "Секира лесоруба", ocr_area(window_rect(ui, bag->card()->name_label()->screen_rect()).grown(4))));
    EXPECT_TRUE(ocr_shows(shot, "Надеть лучшее", ocr_area(window_rect(ui, bag->best()->screen_rect()))));
    // Each cell's frame in its tier's colour, along its top edge.
    const std::vector<ui::Cell*> cells = bag->tray()->cells();
    // Cells 1 and 2 have tiers 2 and 3. Cell 0 is left out because it is the pressed one.
    for (int i : {1, 2}) {
        const Rect2 r = window_rect(ui, cells[size_t(i)]->screen_rect());
        // A strip 3 pixels high, one pixel below the top, over the middle 40% of the width. For a
        // cell 60 wide it starts at 18 and is 24 long, so the corners stay out of it.
        const Rect2 edge(r.position.x + r.size.x * 0.3f, r.position.y + 1, r.size.x * 0.4f, 3);
        EXPECT_GT(ui::test::count_pixels(shot, edge, ui::test::shade_of(ui::T::tier(1 + i), 60)), 0) << "tier " << 1 + i;
    }
}

TEST_F(WinShotTest, PhoneBagCarriesThePanelWithPowerAndFill) {
    const olg::test::GlLeakExemption exempt;
    auto window = olg::test::open_test_window(390, 844);
    if (!window) GTEST_SKIP() << "no GL context";
    // Set before the window is built, since the bag gets its equipment panel in the phone layout.
    mobile = true;
    set_view(glm::vec2(window->drawable_size()));
    auto [frame, bag] = framed<Bag>("Котомка");
    // An assertion that stops the test, because the pointer is used below.
    ASSERT_NE(bag->panel(), nullptr);
    const Image shot = ui::test::draw_and_save(ui, *window, "win2_bag_phone.png");
    ui::test::expect_frame(shot, ui, *frame, "phone bag");
    EquipPanel* p = bag->panel();
    EXPECT_TRUE(ocr_shows(shot, "Котомка 7 / 30", ocr_area(window_rect(ui, p->count()->screen_rect()).grown(4))));
    EXPECT_TRUE(ocr_shows(shot, "250", ocr_area(window_rect(ui, p->gold()->number()->screen_rect()).grown(3))));
    // The off hand holds no item, just the mark "2h", which must show as "2Р" in the corner. The
    // text is checked on the label first, so if OCR alone fails the fault is in the drawing.
    EXPECT_EQ(p->cell("offhand")->corner_label()->text(), "2Р");
    EXPECT_TRUE(ocr_shows(shot, "2Р", ocr_area(window_rect(ui, p->cell("offhand")->screen_rect()))));
}

TEST_F(WinShotTest, HeroWindowShowsNameMedalAndRows) {
    const olg::test::GlLeakExemption exempt;
    auto window = olg::test::open_test_window(1280, 720);
    if (!window) GTEST_SKIP() << "no GL context";
    set_view(glm::vec2(window->drawable_size()));
    auto [frame, win] = framed<HeroWin>("Герой");
    const Image shot = ui::test::draw_and_save(ui, *window, "win2_hero_desktop.png");
    ui::test::expect_frame(shot, ui, *frame, "hero");
    EXPECT_TRUE(ocr_shows(shot, "Добрыня", ocr_area(window_rect(ui, win->name()->screen_rect()).grown(4))));
    // The number comes from "pow" in the hero view, and the medal's 42 below from "gz"; different
    // values make a mix-up of the two visible.
    EXPECT_TRUE(ocr_shows(shot, "Боевой рейтинг 410", ocr_area(window_rect(ui, win->pow()->screen_rect()).grown(4))));
    EXPECT_TRUE(ocr_shows(shot, "42", ocr_area(window_rect(ui, win->gz()->screen_rect()).grown(4))));
    EXPECT_TRUE(ocr_shows(shot, "Характеристики", ocr_area(window_rect(ui, win->tabs()->screen_rect()))));
}

}  // namespace
}  // namespace olg::game
