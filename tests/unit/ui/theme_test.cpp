/*
 * Loads a theme from JSON text and checks lookups by type and name, inheritance between types,
 * handling of bad entries, change signals, saving, and style box kinds added by the program. A
 * lookup tries the type's own entry first and then goes along its chain of bases. Theme::load gets
 * its text through an installed reader, here backed by an in-memory map, so the reader has to be
 * set before loading and removed afterwards.
 */
#include "engine/ui/theme.h"

#include <map>

#include <gtest/gtest.h>

#include "engine/ui/style_box_flat.h"
#include "engine/ui/style_box_registry.h"

namespace olg {
namespace {

// Good and faulty entries share one file, so loading it at all shows that a bad entry does not
// spoil the rest. BigGold, GoldButton and Button form a chain of three, Loop1 and Loop2 name each
// other as base, and Broken mixes usable and unusable values.
const char* kThemeFile = R"({
  "fonts": {"default": {"file": "fonts/PTS55F.ttf", "fallback": ["fonts/DejaVuSans.ttf"]},
            "bold": {"file": "fonts/PTS75F.ttf"}},
  "default_font_size": 16,
  "generator": "themegen 2",
  "types": {
    "Button": {"note": "plain", "styles": {"normal": {"kind": "flat", "bg": "#333", "margins": [10, 6, 10, 6]},
                          "hover": {"kind": "flat", "bg": "#444"},
                          "pressed": {"kind": "flat", "bg": "#222"}},
               "colors": {"font_color": "#f2e6c8", "font_hover_color": "#ffffffcc"},
               "constants": {"h_separation": 4, "icon_max_width": 24.5}, "font_size": 16},
    "GoldButton": {"base": "Button", "styles": {"normal": {"kind": "flat", "bg": "#c8962e",
                   "radius": [10, 10, 10, 10], "border": [1, 1, 2, 1], "border_color": "#7a5410",
                   "shadow_color": "#0008", "shadow_size": 4, "shadow_offset": [0, 2],
                   "margins": [16, 8, 16, 8]}},
                   "colors": {"font_color": "#3a2616"}, "font": "bold"},
    "BigGold": {"base": "GoldButton", "font_size": 24},
    "Loop1": {"base": "Loop2", "constants": {"a": 1}},
    "Loop2": {"base": "Loop1"},
    "Broken": {"styles": {"normal": {"kind": "sparkles"}, "ok": 5},
               "colors": {"bad": "#12345", "worse": 7, "good": "#abc"},
               "constants": {"nan": "x", "fine": 3}}
  }
})";

class ThemeTest : public ::testing::Test {
protected:
    // ASSERT_TRUE needs a function returning void, which a constructor is not. When it fails here
    // the test body is not run, so the tests may dereference theme_ without checking it.
    void SetUp() override {
        files_["ui/theme.json"] = kThemeFile;
        files_["ui/bad.json"] = "{ not json";
        Theme::set_text_reader([this](const std::string_view path) -> std::optional<std::string> {
            // The map compares std::string keys, so the view has to be turned into a string for
            // the lookup.
            const auto it = files_.find(std::string(path));
            if (it == files_.end()) return std::nullopt;
            return it->second;
        });
        theme_ = Theme::load("ui/theme.json");
        ASSERT_TRUE(theme_);
    }
    // The reader captured this fixture's address and must be gone before the fixture is destroyed.
    void TearDown() override { Theme::set_text_reader(nullptr); }

    std::map<std::string, std::string> files_;
    std::shared_ptr<Theme> theme_;
};

TEST_F(ThemeTest, VariationsInheritFromTheirBaseAndOverride) {
    const Theme& t = *theme_;
    // Own box wins; a state the variation lacks comes from the base.
    const auto* gold = dynamic_cast<const StyleBoxFlat*>(t.style_box("GoldButton", "normal"));
    // The cast gives null both when the box is absent and when it is of another kind.
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(gold->bg_color, Color::rgba8(0xc8, 0x96, 0x2e));
    // These compare pointers: an inherited box is the base's own object, not an equal copy.
    EXPECT_EQ(t.style_box("GoldButton", "hover"), t.style_box("Button", "hover"));
    EXPECT_EQ(t.style_box("BigGold", "normal"), gold);
    EXPECT_EQ(t.type_chain("BigGold"), (std::vector<std::string>{"BigGold", "GoldButton", "Button"}));

    EXPECT_EQ(t.color("GoldButton", "font_color"), Color::hex("#3a2616"));
    // Eight hex digits end with the alpha, here cc.
    EXPECT_EQ(t.color("GoldButton", "font_hover_color"), Color::rgba8(255, 255, 255, 0xcc));
    EXPECT_FALSE(t.color("GoldButton", "missing").has_value());
    EXPECT_EQ(t.constant_or("BigGold", "h_separation", 0), 4);
    EXPECT_FLOAT_EQ(t.constant_or("Button", "icon_max_width", 0.0f), 24.5f);
    EXPECT_EQ(t.constant_or("Button", "missing", -1), -1);

    EXPECT_FLOAT_EQ(t.font_size("BigGold"), 24.0f);
    // GoldButton sets no size and finds 16 in Button; Unknown has no entry at all and gets
    // default_font_size, which is also 16.
    EXPECT_FLOAT_EQ(t.font_size("GoldButton"), 16.0f);
    EXPECT_FLOAT_EQ(t.font_size("Unknown"), 16.0f);
    EXPECT_EQ(t.font("BigGold"), t.font_named("bold"));
    EXPECT_EQ(t.font("Button"), t.default_font());
    ASSERT_TRUE(t.default_font());
    EXPECT_TRUE(t.default_font()->valid());
}

TEST_F(ThemeTest, StyleBoxMarginsAreLookedUpThroughTheChain) {
    const Theme& t = *theme_;
    EXPECT_EQ(t.content_margins("GoldButton", "normal"), Margins(16, 8, 16, 8));
    EXPECT_EQ(t.content_margins("BigGold", "normal"), Margins(16, 8, 16, 8));
    EXPECT_EQ(t.content_margins("Button", "normal"), Margins(10, 6, 10, 6));
    // Without "margins" a flat box leaves room for its border only.
    EXPECT_EQ(t.content_margins("Button", "hover"), Margins());
    // A style name with no box gives zero margins, so the caller needs no check.
    EXPECT_EQ(t.content_margins("Button", "nothing"), Margins());
    // The least size is the sum of opposite margins: 16 + 16 = 32 wide and 8 + 8 = 16 high.
    EXPECT_EQ(t.style_box("GoldButton", "normal")->minimum_size(), glm::vec2(32, 16));
}

TEST_F(ThemeTest, StatesFallBackOnlyWhereDefined) {
    const Theme& t = *theme_;
    EXPECT_EQ(t.style_box("Button", "hover_pressed"), t.style_box("Button", "pressed"));
    EXPECT_EQ(t.style_box("Button", "disabled"), nullptr);
    // This lookup gives a box of kind "empty" where style_box gives null.
    EXPECT_EQ(t.style_box_or_empty("Button", "disabled").kind(), "empty");
}

TEST_F(ThemeTest, BadEntriesAreSkippedAndCyclesCut) {
    const Theme& t = *theme_;
    // The kind "sparkles" is not registered, and "ok" below is a number where a box description
    // belongs. Both entries are dropped.
    EXPECT_EQ(t.style_box("Broken", "normal"), nullptr);
    EXPECT_EQ(t.style_box("Broken", "ok"), nullptr);
    // Five hex digits are no color, and neither is the number 7 under "worse".
    EXPECT_FALSE(t.color("Broken", "bad").has_value());
    EXPECT_FALSE(t.color("Broken", "worse").has_value());
    // In the three-digit form each digit is doubled: a becomes aa.
    EXPECT_EQ(t.color("Broken", "good"), Color::hex("#aabbcc"));
    EXPECT_FALSE(t.constant("Broken", "nan").has_value());
    EXPECT_EQ(t.constant_or("Broken", "fine", 0), 3);
    // Loop2 has no "a" and finds it in its base Loop1. The chain holds each of the two types once,
    // so a lookup ends although they point at each other.
    EXPECT_EQ(t.constant_or("Loop2", "a", 0), 1);
    EXPECT_EQ(t.type_chain("Loop1").size(), 2u);

    // Text that does not parse and a file that is not there both give null, not the fallback
    // theme.
    EXPECT_EQ(Theme::load("ui/bad.json"), nullptr);
    EXPECT_EQ(Theme::load("ui/missing.json"), nullptr);
}

TEST_F(ThemeTest, EditsNotifyAndSurviveARoundTrip) {
    int notified = 0;
    // The handler refers to a local variable, so theme_ must not be edited after this test body
    // ends.
    theme_->changed.connect([&notified] { ++notified; });
    auto plain = std::make_shared<StyleBoxFlat>();
    plain->bg_color = Color::hex("#102030");
    plain->set_content_margins(Margins(1, 2, 3, 4));
    theme_->set_style_box("GoldButton", "disabled", plain);
    theme_->set_color("H3", "font_color", Color::hex("#c8962e"));
    theme_->set_base("H3", "Label");
    theme_->set_font_size("H3", 18);
    // One signal for each of the four setter calls, including those that create the new type H3.
    EXPECT_EQ(notified, 4);

    // Going through text, not just the JSON object, covers what a saved file would hold.
    const nlohmann::json saved = nlohmann::json::parse(theme_->to_json().dump());
    const auto copy = Theme::from_json(saved);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->content_margins("GoldButton", "disabled"), Margins(1, 2, 3, 4));
    EXPECT_EQ(copy->color("H3", "font_color"), Color::hex("#c8962e"));
    EXPECT_EQ(copy->base_of("H3"), "Label");
    EXPECT_FLOAT_EQ(copy->font_size("H3"), 18.0f);
    const auto* gold = dynamic_cast<const StyleBoxFlat*>(copy->style_box("GoldButton", "normal"));
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(gold->radius, glm::vec4(10));
    EXPECT_EQ(gold->border, glm::vec4(1, 1, 2, 1));
    // "#0008" is the short form with alpha: the last digit 8 becomes 0x88.
    EXPECT_EQ(gold->shadow_color, Color::rgba8(0, 0, 0, 0x88));
    EXPECT_EQ(gold->shadow_offset, glm::vec2(0, 2));
    EXPECT_EQ(copy->font("GoldButton"), copy->font_named("bold"));
    // What the theme does not read is written back untouched.
    EXPECT_EQ(saved["generator"], "themegen 2");
    EXPECT_EQ(saved["types"]["Button"]["note"], "plain");
}

// A kind the game adds: registered before the theme loads, read back from the file.
class StripeBox final : public StyleBox {
public:
    // Has to match the name given to StyleBoxRegistry::add and used as "kind" in the JSON.
    std::string_view kind() const override { return "stripe"; }
    void draw(Canvas& canvas, const Rect2& rect) const override { canvas.draw_rect(rect, color); }
    // The copy constructor takes the base class part along with the color, so the margins are
    // copied too.
    std::shared_ptr<StyleBox> clone() const override { return std::make_shared<StripeBox>(*this); }
    Color color;
};

TEST_F(ThemeTest, GameRegisteredKindsLoadFromTheFile) {
    // Must come before from_json, since an entry of an unknown kind is dropped. Nothing here takes
    // the kind out again, so it stays registered for later tests in the same process.
    StyleBoxRegistry::add("stripe", [](const nlohmann::json& j) {
        auto box = std::make_shared<StripeBox>();
        box->color = style_json::color(j, "color", Color::white());
        box->set_content_margins(Margins(20, 4, 20, 4));
        return box;
    });
    const auto t = Theme::from_json(nlohmann::json::parse(R"({"types": {"Tab": {"styles":
        {"thumb": {"kind": "stripe", "color": "#0f0"}}}}})"));
    ASSERT_TRUE(t);
    const StyleBox* box = t->style_box("Tab", "thumb");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->kind(), "stripe");
    EXPECT_EQ(dynamic_cast<const StripeBox*>(box)->color, Color(0, 1, 0, 1));
    // The margin comes from the factory above; the JSON entry names none.
    EXPECT_EQ(t->content_margins("Tab", "thumb").left, 20.0f);
    EXPECT_TRUE(StyleBoxRegistry::has("flat"));
}

TEST(ThemeFallbackTest, GivesDrawableDefaultsWithRealFonts) {
    const auto t = Theme::fallback();
    ASSERT_TRUE(t);
    EXPECT_NE(t->style_box("Button", "normal"), nullptr);
    ASSERT_TRUE(t->default_font());
    EXPECT_TRUE(t->default_font()->valid());
    EXPECT_GT(t->default_font()->width("Кнопка", 16), 0.0f);
    // Repeated calls hand out the same object, so an edit to the fallback theme is seen by all who
    // hold it.
    EXPECT_EQ(Theme::fallback(), t);
}

}  // namespace
}  // namespace olg
