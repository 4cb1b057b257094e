// The premium chrome drawn by the GL canvas (test_output/premium_*.png): wooden and flat windows
// on a desktop stage and a wooden phone window, each with a section, the felt inset with cells of
// every tier, bars, the medal, orbs and gold buttons; judged by known pixels and the title's text.
#include <string>

#include <gtest/gtest.h>

#include "engine/ui/color_rect.h"
#include "tests/support/gl_test_context.h"
#include "tests/unit/kit/kit_shot.h"
#include "tests/unit/premium/premium_fixture.h"
#include "ui/premium/p.h"
#include "ui/premium/p_bar.h"
#include "ui/premium/p_cell.h"
#include "ui/premium/parts.h"

namespace olg::ui {
namespace {

using nlohmann::json;

// The tray: felt under a row of cells.
class Felt : public HBoxContainer {
public:
    Felt() : HBoxContainer("Felt") { set_theme_type_variation("Row8"); }

protected:
    void draw(Canvas& canvas) override { Parts::inset(*this, canvas); }
};

class PremiumShotTest : public test::PremiumTest {
protected:
    // Plain pointers to the controls whose pixels are checked later. The control tree owns them,
    // so a Scene is good only while its window stays in the layer.
    struct Scene {
        Parts::Window* win = nullptr;
        PCell* selected = nullptr;
        PBar* low = nullptr;
        PBar* ok = nullptr;
        Button* narrow = nullptr;
        Button* wide = nullptr;
    };

    // Fills the layer with the same kinds of content for the three stages. The page goes in before
    // the window, so that the window is drawn over it.
    Scene build(const Rect2& at, const bool phone, const bool wood) {
        Scene s;
        auto* page = layer->make_child<ColorRect>(Color(0.12f, 0.14f, 0.12f));
        page->set_anchors_and_offsets_preset(LayoutPreset::full_rect);
        s.win = layer->add_child(Parts::window("Котомка", nullptr, phone, wood));
        s.win->set_rect(at);
        VBoxContainer* body = s.win->body();

        auto section = Parts::section("Свойства");
        // Content goes into the section's inner box, and this has to happen before the section is
        // moved into the body, after which the local pointer is empty.
        section->get_node("box")->add_child(std::make_unique<Label>("Мощь 120, прочность 40 / 40"));
        body->add_child(std::move(section));

        const float side = phone ? P::CELL_PHONE : P::CELL;
        auto* felt = body->make_child<Felt>();
        // The extra 16 leaves 8 above and 8 below the cells, which are centred and keep their own
        // height.
        felt->set_custom_minimum_size({0, side + 16});
        felt->set_alignment(ContainerAlignment::center);
        // With i % 6 eight cells run through tiers 0 to 5 and then 0 and 1, while the phone's four
        // stop at 3. The selected cell is number 3 because it exists in both cases; a number above
        // 3 would leave the pointer null on the phone. The disabled cell and the two with counts
        // appear only on the desktop.
        const int cells = phone ? 4 : 8;
        for (int i = 0; i < cells; ++i) {
            auto* cell = felt->make_child<PCell>();
            cell->size_to(side);
            cell->set_v_size_flags(SizeFlags::shrink_center);
            cell->set_item(nullptr, i % 6, i == 6 ? 12 : i == 4 ? 1250 : 0);
            if (i == 3) s.selected = cell;
            if (i == 6) cell->set_disabled(true);
        }
        s.selected->set_pressed(true);

        auto* bars = body->make_child<HBoxContainer>();
        bars->set_theme_type_variation("Row12");
        const auto bar = [&](const std::string& kind, const double v) {
            auto* b = bars->make_child<PBar>();
            b->kind = kind;
            b->set_val(v, 100, false);
            return b;
        };
        // 29 and 30 of 100 lie on either side of the low-health limit, so the two bars must come
        // out in different colours.
        s.low = bar("hp", 29);
        s.ok = bar("hp", 30);
        if (!phone) bar("zd", 100);

        auto* row = body->make_child<HBoxContainer>();
        row->set_theme_type_variation("Row12");
        row->add_child(Parts::power(1234));
        row->add_child(Parts::orb({{"n", "1"}, {"key", "1"}}, 0, true));
        row->add_child(Parts::orb({{"n", "Удар"}, {"cd", 0.62}, {"main", true}}, 0, false));
        row->add_child(Parts::orb({{"n", "Рывок"}, {"zd", true}, {"key", "Q"}}, 0.64, true));

        // Stacked on the phone, where the two do not fit side by side.
        BoxContainer* buttons = phone ? static_cast<BoxContainer*>(body->make_child<VBoxContainer>())
                                      : body->make_child<HBoxContainer>();
        buttons->set_theme_type_variation(phone ? "Gap12" : "Row12");
        const auto gold = [&](const float w) {
            auto* b = buttons->make_child<Button>("Надеть");
            b->set_theme_type_variation("GoldButton");
            b->set_custom_minimum_size({w, P::BTN_H});
            // Keeps the button at its minimum width. If the container stretched the two, they
            // could end up equally wide and the cap comparison would prove nothing.
            b->set_h_size_flags(SizeFlags::shrink_begin);
            return b;
        };
        s.narrow = gold(120);
        s.wide = gold(300);
        // Layout must come before the pointer is moved, since the target is worked out from the
        // first cell's rectangle.
        ui.layout();
        // The pointer over the first cell: a hovered one.
        move(ui.to_window(static_cast<Control*>(felt->child(0))->screen_rect().center()));
        frame();
        return s;
    }

    // Turns a control's rectangle into window pixels, the units in which the shot is read.
    Rect2 px(const Control* c) const { return test::window_rect(ui, c->screen_rect()); }

    void expect_common(const Image& shot, const Scene& s, const std::string& name) {
        const Rect2 low = px(s.low), ok = px(s.ok);
        const auto fill_at = [&](const Rect2& r) {
            // Twelve pixels from the left is inside the filled part even at 29 of 100, provided
            // the bar is at least 42 pixels wide.
            return pixel_at(shot, int(r.position.x + 12), int(r.position.y + r.size.y * 0.75f));
        };
        EXPECT_TRUE(test::near(test::rgb8(P::HP_LOW), 8)(fill_at(low))) << name << ": low health";
        EXPECT_TRUE(test::near(test::rgb8(P::HP), 8)(fill_at(ok))) << name << ": health at 30";

        const Rect2 cell = px(s.selected);
        // The middle of the light ring: inside the dark one, which lies inside the frame picture.
        const float in = P::BW + std::round(0.05f * cell.size.x) + 2.0f + 1.0f;
        const glm::u8vec4 ring = pixel_at(shot, int(cell.position.x + in), int(cell.center().y));
        EXPECT_TRUE(test::near(test::rgb8(P::INK), 24)(ring)) << name << ": the selected cell's light ring";

        // The plate's end caps keep their look whatever the width.
        const Rect2 a = px(s.narrow), b = px(s.wide);
        // Compares the 11 leftmost columns on every third row, each point taken from its own
        // button's corner. For buttons 48 px high that is 14 rows and 154 points, of which 138
        // must agree; the slack allows for small differences in sampling.
        int same = 0, total = 0;
        for (int y = 4; y < int(a.size.y) - 4; y += 3)
            for (int x = 1; x < 12; ++x, ++total) {
                const glm::u8vec4 pa = pixel_at(shot, int(a.position.x) + x, int(a.position.y) + y);
                const glm::u8vec4 pb = pixel_at(shot, int(b.position.x) + x, int(b.position.y) + y);
                if (test::near(pa, 3)(pb)) ++same;
            }
        EXPECT_GE(same, total * 9 / 10) << name << ": plate caps at 120 and 300 px";

        const Rect2 title = px(s.win->title());
        // The area is grown by 4 so that the edges of the letters are not cut off before the text
        // is read.
        EXPECT_TRUE(olg::test::ocr_shows(shot, "Котомка", test::ocr_area(title.grown(4)))) << name;
    }

    // Opens the GL window first and gives its drawable size to the ui, because the layout, the
    // pixel rectangles and the shot must agree on one size. Without a context the skip returns
    // from here, and as each test consists of this call alone, nothing else runs.
    void shoot(const glm::ivec2 size, const Rect2& at, const bool phone, const bool wood, const std::string& name,
               const bool flat_rim_check) {
        // Declared before the window, so it is destroyed after it and still holds while the window
        // is torn down.
        const olg::test::GlLeakExemption exempt;
        auto window = olg::test::open_test_window(size.x, size.y);
        if (!window) GTEST_SKIP() << "no GL context";
        ui.set_window_size(glm::vec2(window->drawable_size()));
        const Scene s = build(at, phone, wood);
        const Image shot = test::draw_and_save(ui, *window, name);
        expect_common(shot, s, name);
        if (flat_rim_check) {
            const Rect2 w = px(s.win);
            // Four pixels in from the left edge lies on the rim only when the window is flat. A
            // wooden frame is 14 units wide on the desktop and 9 on the phone, so the same point
            // would show the plank.
            const glm::u8vec4 rim = pixel_at(shot, int(w.position.x + 4), int(w.center().y));
            EXPECT_TRUE(test::near(test::rgb8(P::RIM), 4)(rim)) << name << ": the flat rim";
        }
    }
};

TEST_F(PremiumShotTest, WoodenDesktopWindow) {
    shoot({1280, 720}, {90, 40, 1100, 640}, false, true, "premium_wood.png", false);
}

TEST_F(PremiumShotTest, FlatDesktopWindow) {
    shoot({1280, 720}, {90, 40, 1100, 640}, false, false, "premium_flat.png", true);
}

TEST_F(PremiumShotTest, WoodenPhoneWindow) {
    // 378 wide from x 6 ends at 384, which leaves the same 6 px on both sides of the 390 px stage.
    shoot({390, 844}, {6, 20, 378, 800}, true, true, "premium_phone.png", false);
}

}  // namespace
}  // namespace olg::ui
