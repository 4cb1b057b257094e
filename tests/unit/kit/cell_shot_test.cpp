// Item cells drawn by the GL canvas at interface scale 1 and 2 (test_output/cell_*.png): the
// picture's shader casts its drop shadow where the picture pops out over the page and glosses the
// picture's upper part, and the temper notches stand at their places in the blade's colours.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/ui/color_rect.h"
#include "tests/support/gl_test_context.h"
#include "tests/unit/kit/item_art_fake.h"
#include "tests/unit/kit/kit_fixture.h"
#include "tests/unit/kit/kit_shot.h"
#include "ui/parts/cell.h"

namespace olg::ui {
namespace {

using nlohmann::json;

constexpr float SIDE = 96.0f;
const glm::u8vec4 PAGE{0xef, 0xe0, 0xc0, 255};

float brightness(const glm::u8vec4 p) { return float(p.r) + float(p.g) + float(p.b); }

class CellShotTest : public test::KitTest {
protected:
    Cell* cell_at(const float x, const json& item, const std::string& img = "") {
        auto* c = layer->make_child<Cell>();
        c->set_position({x, 30});
        c->size_to(SIDE);
        json e = item;
        if (!img.empty()) e["img"] = img;
        c->set_item(e, fake.art());
        return c;
    }
    // A point of a cell's picture, by its fraction of the picture, in window pixels.
    glm::ivec2 at_picture(const Cell* c, const glm::vec2 uv) const {
        const Rect2 r = test::window_rect(ui, c->picture()->screen_rect());
        return glm::ivec2(glm::floor(r.position + r.size * uv));
    }

    void shoot(const float scale) {
        const olg::test::GlLeakExemption exempt;
        const glm::ivec2 px(int(480 * scale), int(150 * scale));
        auto window = olg::test::open_test_window(px.x, px.y);
        if (!window) GTEST_SKIP() << "no GL context";
        ui.set_interface_scale(scale);
        set_view(glm::vec2(window->drawable_size()));
        auto* page = layer->make_child<ColorRect>(Color::rgba8(PAGE.r, PAGE.g, PAGE.b));
        page->set_anchors_and_offsets_preset(LayoutPreset::full_rect);

        // A bar along the top of its picture: the picture pops up out of the cell, so the bar's
        // shadow falls on the page above it.
        Cell* bar = cell_at(20, {{"n", "Планка"}}, "a/bar.png");
        // One colour all over: only the gloss makes its top lighter than its foot.
        Cell* plain = cell_at(130, {{"n", "Слиток"}}, "a/plain.png");
        Cell* full = cell_at(240, {{"n", "Меч"}, {"t", 5}, {"runes", 0}});
        Cell* two = cell_at(350, {{"n", "Нож"}, {"t", 3}, {"runes", 0}});
        ASSERT_TRUE(fake.deliver("a/bar.png", test::picture(64, 64, 8, 0, 40, 14, "bar")));
        ASSERT_TRUE(fake.deliver("a/plain.png", test::picture(64, 64, 0, 0, 64, 64, "plain")));
        run(0.3);
        ASSERT_NE(bar->picture()->effect(), nullptr) << "the cell's picture shader is in the content";
        ASSERT_EQ(bar->lean(), glm::ivec2(0, -1));
        const std::string name = "cell_x" + std::to_string(int(scale)) + ".png";
        const Image shot = test::draw_and_save(ui, *window, name);

        // Above the cell, level with the bar: the page beside its left end, the shadow beside its
        // right end (moved right and down by ICON_SH_OFF, so nothing darkens the left).
        const Rect2 pic = test::window_rect(ui, bar->picture()->screen_rect());
        const int y = int(std::floor(ui.to_window(bar->screen_rect().position).y - 3.5f * scale));
        ASSERT_LT(pic.position.y, float(y)) << name << ": the picture pops out above the cell";
        const glm::ivec2 left(int(pic.position.x + pic.size.x * 8 / 64 - 1.5f * scale), y);
        const glm::ivec2 right(int(pic.position.x + pic.size.x * 40 / 64 + 1.5f * scale), y);
        EXPECT_TRUE(test::near(PAGE, 10)(pixel_at(shot, left.x, left.y))) << name << ": page left of the bar";
        EXPECT_LT(brightness(pixel_at(shot, right.x, right.y)), brightness(PAGE) - 90) << name << ": the bar's shadow";

        const glm::u8vec4 top = pixel_at(shot, at_picture(plain, {0.5f, 0.1f}).x, at_picture(plain, {0.5f, 0.1f}).y);
        const glm::u8vec4 foot = pixel_at(shot, at_picture(plain, {0.5f, 0.9f}).x, at_picture(plain, {0.5f, 0.9f}).y);
        EXPECT_TRUE(test::near({200, 150, 90, 255}, 6)(foot)) << name << ": the picture's own colour at its foot";
        EXPECT_GE(int(top.b) - int(foot.b), 15) << name << ": the gloss lights the top";

        // The notches run leftward from the right edge: golden blades when full, pale otherwise,
        // and nothing beyond the last one.
        const struct {
            const Cell* cell;
            int notches;
            glm::u8vec4 blade;
        } rows[] = {{full, 3, {0xff, 0xd3, 0x6a, 255}}, {two, 2, {219, 204, 178, 255}}};
        const float nw = 4.0f, nh = 9.0f, gap = 3.0f;
        for (const auto& row : rows) {
            ASSERT_EQ(row.cell->temper(), row.notches);
            for (int i = 0; i <= row.notches; ++i) {
                // The top of notch i's slanted stroke: clear of its neighbours, which cross
                // that column only lower down.
                const float x = SIDE - Cell::NOTCH_RIGHT - nw - float(i) * (nw + gap);
                const Rect2 box = test::window_rect(
                    ui, Rect2(row.cell->screen_rect().position + glm::vec2(x + 2.0f, Cell::NOTCH_TOP), {5.0f, nh / 3}));
                const int blade = test::count_pixels(shot, box, test::near(row.blade, 36));
                if (i < row.notches)
                    EXPECT_GE(blade, int(scale * scale)) << name << ": notch " << i;
                else
                    EXPECT_EQ(blade, 0) << name << ": no notch " << i;
            }
        }
    }

    test::FakeArt fake;
};

TEST_F(CellShotTest, ShadowGlossAndNotchesAtScaleOne) { shoot(1.0f); }
TEST_F(CellShotTest, ShadowGlossAndNotchesAtScaleTwo) { shoot(2.0f); }

}  // namespace
}  // namespace olg::ui
