/*
 * Checks a centred modal in a live control tree: how wide its panel becomes in windows of
 * different widths, and that its shade keeps clicks from the controls behind it without closing
 * the modal.
 */
#include "ui/parts/modal.h"

#include "engine/ui/button.h"
#include "tests/unit/kit/kit_fixture.h"

namespace olg::ui {
namespace {

class ModalTest : public test::KitTest {};

TEST_F(ModalTest, ThePanelTakesItsWidthNarrowedToTheScreen) {
    // The panel keeps 20 px free in all: 380 leaves 360, and 440 is just enough for the full 420.
    const struct {
        float view_w;
        float width;
    } cases[] = {{380, 360}, {1280, 420}, {440, 420}};
    for (const auto& c : cases) {
        set_view({c.view_w, 700});
        Modal* m = layer->add_child(Modal::center(420));
        ui.layout();
        EXPECT_EQ(m->panel()->size().x, c.width) << c.view_w;
        EXPECT_EQ(m->z_index(), Modal::DRAW_ORDER);
        EXPECT_EQ(m->shade()->theme_type_variation(), "Shade");
        m->queue_free();
        // queue_free only marks the modal; this frame removes it before the next case adds its
        // own.
        frame();
    }
}

TEST_F(ModalTest, TheShadeBlocksWhatLiesBehindAndClosesNothing) {
    set_view({800, 600});
    auto* behind = layer->make_child<Button>("Позади");
    behind->set_rect({10, 10, 100, 40});
    int pressed = 0;
    behind->pressed.connect([&pressed] { ++pressed; });
    Modal* m = layer->add_child(Modal::center(420));
    m->box()->add_child(std::make_unique<Button>("Да"));
    ui.layout();
    // Inside the button behind (10 to 110 across, 10 to 50 down) but left of the panel, which
    // starts at 190, so the click lands on the shade.
    click({50, 30});
    EXPECT_EQ(pressed, 0);
    EXPECT_TRUE(m->is_inside_tree());
    EXPECT_FALSE(m->is_queued_for_deletion());
    EXPECT_EQ(m->panel()->size().x, 420);
    EXPECT_EQ(m->panel()->rect().center().x, 400);
}

}  // namespace
}  // namespace olg::ui
