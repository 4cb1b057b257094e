// The item and technique widgets drawn by the GL canvas and saved as pictures under the build
// folder (test_output/items_*.png): a bag tray of every tier, an open card with a quantity form,
// a tip with the power comparison, a shop row, a row of orbs with running cool-downs and the
// target frame; on the upright phone the item dialog over them. The pictures come from the
// stand-in server through the texture cache, as in the game.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "engine/gfx/gl_state.h"
#include "engine/gfx/pixels.h"
#include "engine/gfx/render_target.h"
#include "engine/ui/canvas_renderer.h"
#include "engine/ui/color_rect.h"
#include "game/net/api.h"
#include "game/net/art.h"
#include "tests/support/e2e_harness.h"
#include "tests/support/gl_test_context.h"
#include "tests/unit/kit/kit_fixture.h"
#include "tests/unit/kit/kit_shot.h"
#include "ui/parts/card.h"
#include "ui/parts/item_dialog.h"
#include "ui/parts/item_tip.h"
#include "ui/parts/orb.h"
#include "ui/parts/shop_row.h"
#include "ui/parts/target.h"
#include "ui/parts/tray.h"

namespace olg::ui {
namespace {

using nlohmann::json;

// fetch_pictures loads just these, so a picture used by a widget below belongs in this list;
// otherwise the shot could be taken before it arrives.
const char* const PICS[] = {"a/i/mech.png",  "a/i/zelye.png", "a/i/t_vikhr.png",
                            "a/i/shlem.png", "a/i/shchit.png", "a/i/kolchuga.png"};

// The remainders run out of step so that tiers, pictures, power and marks mix. Item 7, for
// example, has tier 3, the second picture and a gz of g 61, q 3, r 3. Every third item has no gz
// at all.
json bag() {
    json list = json::array();
    for (int i = 0; i < 18; ++i) {
        json e = {{"id", std::to_string(i)}, {"n", "Вещь"}, {"t", 1 + i % 5}, {"img", PICS[i % 6]}};
        if (i % 3 != 2) e["gz"] = {{"g", 12 + 7 * i}, {"q", 1 + i % 5}, {"r", i % 4}};
        if (i == 4) e["eq"] = true;
        if (i % 4 == 1) e["up"] = true;
        list.push_back(e);
    }
    return list;
}

// One item serves the card, the tip and the dialog. Its rows offer techniques 7, 9 and 5, which
// the dialog's table in shoot() has to name.
json sword() {
    return {{"id", "s1"}, {"n", "Меч воеводы"}, {"t", 4}, {"img", PICS[0]}, {"s", "weapon"},
            {"gz", {{"g", 48}, {"tn", "Эпический"}, {"qn", "Отменный"}, {"q", 4}, {"r", 2}}}, {"wt", 6}, {"wk", "фунтов"},
            {"p", json::array({json::array({"Урон", "32–40"}), json::array({"Скорость", "1,2"})})},
            {"d", "38 / 40"}, {"txt", "Клинок, выкованный в Ясноречье."},
            {"on", json::array({"onGo", json::array({"s1"})})},
            {"pr", {{"sc", 2}, {"sg", json::array({"Гнев", "Большой удар"})},
                    {"rows", json::array({{{"sl", "p1"}, {"cur", "7"}, {"opts", json::array({"7", "9"})}},
                                          {{"sl", "p2"}, {"cur", "9"}, {"opts", json::array({"9", "5"})}}})}}}};
}

class ItemWidgetsScreenshotTest : public test::KitTest {
protected:
    // The server must run before its address is handed to Api. The data folder is redirected
    // before Api and Art are made, and the variable stays set for the rest of the process.
    void SetUp() override {
        if (!std::filesystem::exists(olg::test::e2e_paths().server)) GTEST_SKIP() << "no stand-in server built";
        ASSERT_TRUE(server_.start_server());
        setenv("XDG_DATA_HOME", server_.data_home().c_str(), 1);
        api_ = tree.root()->make_child<game::Api>(server_.server_url());
        art_ = tree.root()->make_child<game::Art>(api_);
    }

    // Every picture downloaded and decoded before the widgets ask for them, so the shots do not
    // depend on how many frames a download takes.
    void fetch_pictures() {
        int loaded = 0;
        // The lambda captures nothing and takes all it needs as arguments: those are copied into
        // the coroutine's frame, while captures would die with the temporary lambda before the
        // download resumes.
        for (const char* pic : PICS)
            spawn(art_, [](game::Art* art, std::string path, int* done) -> Task<void> {
                // A failed download yields null and is not counted, so the loop below then waits
                // for its deadline and the assertion reports the shortfall.
                if (co_await art->tex(path)) ++*done;
            }(art_, pic, &loaded));
        // The deadline is in real time because the server is a real process; run() moves only the
        // tree's time on, and the short sleep leaves the download room to proceed.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (loaded < int(std::size(PICS)) && std::chrono::steady_clock::now() < end) {
            run(1.0 / 60.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_EQ(loaded, int(std::size(PICS)));
    }

    // Lays out all widgets in one window, draws it and checks pixels at the places where the
    // layout says the widgets are. The width decides between the desktop and the phone
    // arrangement, and on the phone a second shot is taken with the dialog open.
    void shoot(const glm::ivec2 px, const std::string& tag) {
        const olg::test::GlLeakExemption exempt;
        auto window = olg::test::open_test_window(px.x, px.y);
        if (!window) GTEST_SKIP() << "no GL context";
        fetch_pictures();
        const ItemArt art = ItemArt::of(art_);
        set_view(glm::vec2(window->drawable_size()));
        // Layout uses this logical size; it may differ from the window's pixels, so rectangles go
        // through window_rect before pixels are counted.
        const glm::vec2 view = ui.viewport_size();
        const bool phone = T::is_phone(view);
        // Added first so that it lies under everything else. The last check of the dialog shot
        // looks for this same colour.
        auto* back = layer->make_child<ColorRect>(Color::hex("#efe0c0"));
        back->set_anchors_and_offsets_preset(LayoutPreset::full_rect);

        auto* tray = layer->make_child<Tray>();
        tray->set_rect({10, 10, phone ? view.x - 20 : 420, 260});
        if (phone) tray->set_cols(5);
        tray->fill(bag(), [&art](Cell* c, const json& e) { c->set_item(e, art); });

        auto* card = layer->make_child<Card>();
        card->set_rect({phone ? 10.0f : 440.0f, phone ? 280.0f : 10.0f, 400, 0});
        json offer = sword();
        // Quantity from 1 to 10 starting at 3, at 250 each: a sum of 750, for which
        // ItemForm::received gives 712 at this fee.
        offer["in"] = {{"q", {1, 10, 3}}, {"p", 250}, {"fee", 0.05}};
        offer["btns"] = json::array({{{"n", "Выставить"}, {"k", "gold"}, {"a", json::array({"lotGo", {"$q", "$p"}})}}});
        card->show_item(offer, art, "Оружие", Card::MODE_TILE);

        auto* tip = layer->make_child<ItemTip>();
        // The sword has power 48 against a worn 53, so the comparison shows −5 in the error
        // colour.
        tip->show_tip(sword(), 53);
        tip->popup_at({phone ? 20.0f : 860.0f, phone ? 600.0f : 10.0f});

        auto* row = layer->make_child<ShopRow>();
        row->set_rect({phone ? 10.0f : 860.0f, phone ? 520.0f : 330.0f, phone ? view.x - 20 : 400, 0});
        row->set_row({{"n", "Зелье здоровья"}, {"sub", "Лечит 120"}, {"price", 40}, {"t", 2}, {"img", PICS[1]}, {"k", 5}}, art);

        auto* orbs = layer->make_child<HBoxContainer>("Orbs");
        orbs->add_theme_constant_override("separation", 10);
        orbs->set_position({10, view.y - 90});
        // The orbs read this frozen time, so the one second run before the shot does not use up
        // the cool-downs and the picture stays the same from run to run.
        const int64_t now = 50'000;
        const json buttons[] = {{{"ok", 1}}, {{"cd", {now + 2500, 5000}}}, {{"cd", {now + 700, 3000}}, {"q", 1}},
                                {{"crown", 1}, {"c", 50}}, {{"n", 3}, {"ok", 1}}};
        // Index 3 is the crown entry of buttons, so its place in that list and the tests for 3 in
        // this loop must change together.
        for (size_t i = 0; i < std::size(buttons); ++i) {
            auto* o = orbs->make_child<Orb>();
            o->clock = [now] { return now; };
            o->set_size_d(i == 3 ? T::SKILL_CROWN : T::SKILL_ORB);
            o->put(buttons[i], i == 3 ? 50.0 : -1.0);
            // Odd orbs get a picture; the others pass an empty path, for which ItemArt requests
            // nothing.
            o->show_icon(i % 2 ? PICS[2] : "", art);
        }
        auto* target = layer->make_child<Target>();
        target->set_position({phone ? 10.0f : 440.0f, phone ? view.y - 260 : view.y - 200});
        target->set_target({{"n", "Волк-одиночка"}, {"gz", 40}, {"hp", 140}, {"mx", 200},
                            {"marks", json::array({json::array({"frost", 2}), json::array({"wind", 1}),
                                                   json::array({"fire", 3})})},
                            {"hint", "Бейте со спины"}});
        // Gives layout and the picture requests time to settle; the files themselves were fetched
        // earlier.
        run(1.0);
        const std::string name = "items_" + tag + ".png";
        const Image shot = test::draw_and_save(ui, *window, name);
        test::expect_framed_panel(shot, ui, card->screen_rect(), name + " card");
        // On the phone the tip and the target frame stand under the later widgets.
        if (!phone) {
            test::expect_framed_panel(shot, ui, tip->screen_rect(), name + " tip");
            test::expect_framed_panel(shot, ui, target->screen_rect(), name + " target");
        }
        // Every cell of the tray drawn at its place: its frame, in its tier's colour, down the
        // middle of its left edge.
        for (const Cell* c : tray->cells()) {
            const Rect2 r = test::window_rect(ui, c->screen_rect());
            // A strip one pixel wide and eight high, one pixel inside the cell's left edge. All
            // eight pixels must have the tier's shade, so a cell shifted sideways or drawn in
            // another tier's colour fails.
            const Rect2 edge(r.position.x + 1.0f, r.center().y - 4.0f, 1.0f, 8.0f);
            EXPECT_EQ(test::count_pixels(shot, edge, test::shade_of(T::tier(c->tier()), 14)), 8)
                << name << " cell at " << r.position.x << "," << r.position.y;
        }
        if (!phone) return;
        // Made last, so it is drawn over the widgets already in the layer.
        auto* dlg = layer->make_child<ItemDialog>();
        dlg->set_techniques({{"7", {"Рывок", "Вперёд", "8 с", ""}}, {"9", {"Щит", "Блок", "", ""}},
                             {"5", {"Вихрь", "Круговой", "", ""}}});
        dlg->open(sword(), art, "Оружие");
        // Lets the dialog finish opening, so that the panel's rectangle and the drawn panel agree.
        run(1.0);
        const std::string over = "items_" + tag + "_dialog.png";
        const Image dialog = test::draw_and_save(ui, *window, over);
        // The dialog's parchment panel where it is laid out, the shade over the tray beside it.
        const Rect2 panel = test::window_rect(ui, dlg->panel()->screen_rect());
        // A patch of 4 × 20 = 80 pixels just inside the panel's left edge; at least 76 must be
        // parchment, which leaves four for stray shades.
        const Rect2 margin(panel.position.x + 8, panel.center().y, 4, 20);
        EXPECT_GE(test::count_pixels(dialog, margin, test::parchment), 76) << over;
        // This corner lies outside the tray, which starts at 10, so bare background shows there.
        // With the shade drawn over it, not one pixel may keep the page colour.
        const Rect2 page(2, 2, 6, 6);
        EXPECT_LT(test::count_pixels(dialog, page, test::near({0xef, 0xe0, 0xc0, 255}, 12)), 1) << over << ": shaded";
    }

    olg::test::E2eHarness server_{olg::test::e2e_paths()};
    // Both nodes belong to the tree, which made them as children of its root; these are plain
    // pointers for use during the test.
    game::Api* api_ = nullptr;
    game::Art* art_ = nullptr;
};

// The wide window takes the desktop branch, which also checks the tip and the target frame; the
// upright one skips those and goes on to the dialog.
TEST_F(ItemWidgetsScreenshotTest, Desktop1280x720) { shoot({1280, 720}, "1280x720"); }
TEST_F(ItemWidgetsScreenshotTest, PhoneUpright390x844) { shoot({390, 844}, "390x844"); }

}  // namespace
}  // namespace olg::ui
