/*
 * Checks that the game theme and content supply what the kit looks up by name: type variations,
 * gloss boxes, the bold font and pictures. Such names are plain strings, so a missing one is not
 * caught at build time.
 */
#include "ui/game_theme.h"

#include "engine/io/content_fs.h"
#include "engine/ui/font.h"
#include "engine/ui/theme.h"
#include "tests/unit/kit/kit_fixture.h"
#include "ui/style_box_gloss.h"

namespace olg::ui {
namespace {

TEST(GameThemeTest, HoldsEveryVariationTheKitNames) {
    const auto theme = test::game_theme();
    ASSERT_NE(theme, nullptr);
    for (const char* name :
         {"GoldButton", "Chip", "Tab", "TabThumb", "Ring", "Groove", "TabGrid", "Dock", "DockBtn", "DockMid", "Win",
          "WinBox", "WinHead", "WinBody", "WinTitle", "WinGold", "WinBtn", "WinClose", "Grip", "Toast", "ToastText",
          "Gap4", "Modal", "Shade", "Badge", "BadgeNum", "HudSmall", "HpBar", "PillBig", "PillNum", "Row4", "Plus",
          "H3", "Dim", "Small", "Big", "Num"})
        EXPECT_TRUE(theme->has_type(name)) << name;
}

TEST(GameThemeTest, PlatesAreGlossBoxesAndBoldTypesHaveTheBoldFace) {
    const auto theme = test::game_theme();
    ASSERT_NE(theme, nullptr);
    // The cast gives null for a missing box as well as for one of another class, so both cases
    // fail here.
    for (const auto& [type, state] : {std::pair{"GoldButton", "normal"}, {"Win", "panel"}, {"Toast", "panel"},
                                      {"DockMid", "pressed"}, {"Badge", "panel"}})
        EXPECT_NE(dynamic_cast<const StyleBoxGloss*>(theme->style_box(type, state)), nullptr) << type << " " << state;
    ASSERT_NE(theme->font("H3"), nullptr);
    // Compares font objects, not names: headings must use the very object registered as "bold".
    EXPECT_NE(theme->font("H3"), theme->font("Small"));
    EXPECT_EQ(theme->font("H3"), theme->font_named("bold"));
}

TEST(GameThemeTest, ThePicturesTheKitLoadsAreInTheContent) {
    // The result is dropped; the call is here for what it sets up before the paths are looked up.
    test::game_theme();
    for (const char* path : {"ui/win/medal.png", "ui/win/line.png", "ui/win/help.png", "ui/win/close.png",
                             "ui/icons/coin.png", "ui/icons/bag.png", "ui/icons/swords.png", "ui/icons/potion.png"})
        EXPECT_TRUE(ContentFs::exists(path)) << path;
}

}  // namespace
}  // namespace olg::ui
