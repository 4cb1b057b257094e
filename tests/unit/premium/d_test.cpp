/*
 * Checks how demo pictures are found by key: known keys give a texture 128 pixels wide, malformed
 * or unknown ones give null, and fetch() delivers the same shared texture as the direct lookup.
 */
#include "ui/premium/d.h"

#include "tests/unit/premium/premium_fixture.h"

namespace olg::ui {
namespace {

class DTest : public test::PremiumTest {};

TEST_F(DTest, EveryDemoKeyHasAPictureAndNoKeyReachesOutsideTheFolder) {
    for (const char* key : {"demo_axe", "demo_bow", "demo_staff", "demo_dagger", "demo_armor", "demo_helmet",
                            "demo_boots", "demo_shield", "demo_ore", "demo_wood", "demo_hide", "demo_potion",
                            "demo_rune", "demo_scroll"}) {
        const auto tex = D::tex(key);
        ASSERT_NE(tex, nullptr) << key;
        EXPECT_EQ(tex->image().width, 128) << key;
    }
    // Each key is malformed in its own way: empty, a parent path, a file extension, a slash, a
    // space, non-Latin letters.
    for (const char* bad : {"", "../theme_premium", "demo_axe.webp", "a/b", "demo axe", "Колун"})
        EXPECT_EQ(D::tex(bad), nullptr) << bad;
    // A well-formed key without a picture also gives null.
    EXPECT_EQ(D::tex("demo_missing"), nullptr);
}

TEST_F(DTest, ThePictureSourceAnswersAtOnce) {
    std::shared_ptr<CanvasTexture> got;
    auto* owner = layer->make_child<Control>();
    D::art().fetch(owner, "demo_axe", [&](std::shared_ptr<CanvasTexture> t) { got = std::move(t); });
    frame();
    EXPECT_EQ(got, D::tex("demo_axe"));
}

}  // namespace
}  // namespace olg::ui
