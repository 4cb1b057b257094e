#include "ui/parts/item_art.h"

#include <gtest/gtest.h>

#include "engine/ui/texture_rect.h"
#include "tests/unit/kit/item_art_fake.h"
#include "tests/unit/kit/kit_fixture.h"

namespace olg::ui {
namespace {

class ItemArtTest : public test::KitTest {
protected:
    TextureRect* make_icon() { return layer->make_child<TextureRect>(nullptr, "Ic"); }
    test::FakeArt fake;
};

TEST_F(ItemArtTest, ShowInPutsABuiltInPictureAtOnceWithoutAskingTheCache) {
    TextureRect* icon = make_icon();
    fake.art().show_in(icon, "res://ui/skin/fist.png");
    ASSERT_NE(icon->texture(), nullptr);
    EXPECT_EQ(icon->texture()->content_path(), "ui/skin/fist.png");
    EXPECT_EQ(fake.waiting(), 0u);
}

TEST_F(ItemArtTest, ShowInPutsAServerPictureWhenItArrivesAndKeepsTheIconOnFailure) {
    const ItemArt art = fake.art();
    TextureRect* icon = make_icon();
    art.show_in(icon, "items/ore.png");
    EXPECT_EQ(icon->texture(), nullptr);
    const auto ore = test::picture(8, 8, 0, 0, 8, 8, "ore");
    ASSERT_TRUE(fake.deliver("items/ore.png", ore));
    run(0.05);
    EXPECT_EQ(icon->texture(), ore);

    // The icon already shows ore here, so a null delivery that cleared it would be noticed.
    art.show_in(icon, "items/gone.png");
    ASSERT_TRUE(fake.deliver("items/gone.png", nullptr));
    run(0.05);
    EXPECT_EQ(icon->texture(), ore);
}

TEST_F(ItemArtTest, ShowInAsksNothingForAnEmptyPathOrWithoutACache) {
    TextureRect* icon = make_icon();
    fake.art().show_in(icon, "");
    // A default-built ItemArt has no loader behind it, so the request must end quietly.
    ItemArt().show_in(icon, "items/ore.png");
    run(0.05);
    EXPECT_EQ(fake.waiting(), 0u);
    EXPECT_EQ(icon->texture(), nullptr);
}

TEST_F(ItemArtTest, FetchHandsOverOnlyWhileItsOwnerLives) {
    const ItemArt art = fake.art();
    Control* kept = layer->make_child<Control>("Kept");
    Control* freed = layer->make_child<Control>("Freed");
    int kept_calls = 0, freed_calls = 0;
    std::shared_ptr<CanvasTexture> got;
    art.fetch(kept, "items/a.png", [&](std::shared_ptr<CanvasTexture> tex) {
        ++kept_calls;
        got = std::move(tex);
    });
    art.fetch(freed, "items/b.png", [&](std::shared_ptr<CanvasTexture>) { ++freed_calls; });
    // queue_free only marks the control; the frame after it carries out the deletion, so the owner
    // is gone before its picture arrives.
    freed->queue_free();
    frame();
    const auto a = test::picture(4, 4, 0, 0, 4, 4, "a");
    EXPECT_TRUE(fake.deliver("items/a.png", a));
    // The fake still holds this request and answers it, so deliver returns true; what must not
    // happen is the callback.
    EXPECT_TRUE(fake.deliver("items/b.png", test::picture(4, 4, 0, 0, 4, 4, "b")));
    run(0.05);
    EXPECT_EQ(kept_calls, 1);
    EXPECT_EQ(got, a);
    EXPECT_EQ(freed_calls, 0);
}

}  // namespace
}  // namespace olg::ui
