/*
 * Checks that a MarginContainer lays its children over one another in the area its margins leave,
 * and that margins count in both its least size and its least height for a given width.
 */
#include "engine/ui/margin_container.h"

#include "engine/ui/label.h"
#include "tests/unit/ui/ui_root_fixture.h"

namespace olg {
namespace {

using test::UiTest;

TEST_F(UiTest, MarginContainerKeepsItsMarginsAroundEveryChild) {
    auto* body = layer->make_child<MarginContainer>();
    body->set_margins({16, 8, 12, 4});
    auto* a = body->make_child<Control>();
    a->set_custom_minimum_size({50, 20});
    auto* b = body->make_child<Control>();
    b->set_custom_minimum_size({30, 40});
    // Keeps b at its least width on the right: 200 - 12 - 30 = 158. Child a fills the whole 200 -
    // 16 - 12 = 172.
    b->set_h_size_flags(SizeFlags::shrink_end);
    EXPECT_EQ(body->combined_minimum_size(), glm::vec2(16 + 50 + 12, 8 + 40 + 4));
    body->set_size({200, 100});
    ui.layout();
    EXPECT_EQ(a->rect(), Rect2(16, 8, 172, 88));
    EXPECT_EQ(b->rect(), Rect2(158, 8, 30, 88));
}

TEST_F(UiTest, MarginContainerLeastHeightWrapsInsideTheMargins) {
    auto* body = layer->make_child<MarginContainer>();
    body->set_margins({10, 5, 10, 5});
    auto* text = body->make_child<Label>("Ёжик Ёжик");
    text->set_autowrap(true);
    const Font& font = *test::test_font();
    const float line = std::ceil(font.line_height(16));
    const float both = font.width("Ёжик Ёжик", 16);
    // The side margins take 20 off the width before wrapping, and top and bottom add 10 to the
    // height.
    EXPECT_EQ(body->least_height(20 + both + 1), 10 + line);
    EXPECT_EQ(body->least_height(20 + both - 1), 10 + std::ceil(2 * font.line_height(16)));
}

}  // namespace
}  // namespace olg
