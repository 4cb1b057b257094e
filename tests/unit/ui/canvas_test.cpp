/*
 * Checks the colour and rectangle types the UI draws with, then the transform, clip and modulate
 * stacks of a canvas. RecordingCanvas stores draw calls as CanvasOp records, which carry the
 * screen rectangle, multiplied colour, clip and effect in force at the moment of the call. State
 * therefore has to be pushed before the draw it should affect, and popping it later leaves the
 * record as it was. The tests read the records back through ops(), of_kind() or find_text().
 */
#include "engine/ui/canvas.h"

#include <gtest/gtest.h>

#include "engine/ui/canvas_effect.h"
#include "engine/ui/font.h"
#include "engine/ui/recording_canvas.h"
#include "engine/ui/style_box_flat.h"

namespace olg {
namespace {

TEST(ColorTest, ParsesTheFourHexForms) {
    const struct {
        const char* text;
        // No value marks text that parse() must refuse. A short form doubles its digits, so the
        // last 8 in #0008 becomes alpha 0x88.
        std::optional<glm::u8vec4> rgba;
    } cases[] = {
        {"#c8962e", glm::u8vec4(0xc8, 0x96, 0x2e, 255)},
        {"#0008", glm::u8vec4(0, 0, 0, 0x88)},
        {"#abc", glm::u8vec4(0xaa, 0xbb, 0xcc, 255)},
        {"#7a541080", glm::u8vec4(0x7a, 0x54, 0x10, 0x80)},
        {"FFF", glm::u8vec4(255, 255, 255, 255)},
        {"#12345", std::nullopt},
        {"#ggg", std::nullopt},
        {"", std::nullopt},
        {"#", std::nullopt},
        {"#c8962e00ff", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = Color::parse(c.text);
        // Must agree before *c.rgba is read below, since reading an empty optional is undefined.
        ASSERT_EQ(parsed.has_value(), c.rgba.has_value());
        if (parsed) {
            EXPECT_EQ(parsed->to_rgba8(), *c.rgba);
        }
    }
    EXPECT_EQ(Color::hex("nonsense", Color::black()), Color::black());
    EXPECT_EQ(Color::hex("#c8962e").to_hex(), "#c8962e");
    // Alpha is written out once it is below full: four digits come back as eight, while the opaque
    // gold above keeps six.
    EXPECT_EQ(Color::hex("#0008").to_hex(), "#00000088");
}

TEST(ColorTest, MixesAndModulates) {
    const Color gold = Color::hex("#c8962e");
    EXPECT_EQ((gold * Color(1, 1, 1, 0.5f)).a, 0.5f);
    EXPECT_EQ(gold.lightened(1.0f).to_rgba8(), glm::u8vec4(255, 255, 255, 255));
    EXPECT_EQ(gold.darkened(1.0f).to_rgba8(), glm::u8vec4(0, 0, 0, 255));
    EXPECT_EQ(Color(0, 0, 0, 0).lerp(Color(1, 1, 1, 1), 0.5f), Color(0.5f, 0.5f, 0.5f, 0.5f));
    // Channels above 1 (a brightening tint) clamp only when turned into bytes.
    EXPECT_EQ(Color(1.12f, 1.12f, 1.1f).to_rgba8(), glm::u8vec4(255, 255, 255, 255));
}

TEST(Rect2Test, IntersectsMergesAndGrows) {
    const Rect2 a(0, 0, 100, 50), b(80, 40, 50, 50);
    EXPECT_EQ(a.intersection(b), Rect2(80, 40, 20, 10));
    EXPECT_TRUE(a.intersection(Rect2(200, 0, 5, 5)).empty());
    EXPECT_EQ(a.merged(b), Rect2(0, 0, 130, 90));
    // The arguments go left, top, right, bottom: the width becomes 100 + 1 + 3 = 104 and the
    // height 50 + 2 + 4 = 56.
    EXPECT_EQ(a.grown(1, 2, 3, 4), Rect2(-1, -2, 104, 56));
    // 100 - 120 and 50 - 120 would both be negative, so the size stops at zero.
    EXPECT_EQ(a.grown(-60).size, glm::vec2(0, 0));
    EXPECT_TRUE(a.has_point({0, 0}));
    // The left and top edges belong to the rectangle, the right edge does not, so two rectangles
    // side by side never both claim a point on their shared edge.
    EXPECT_FALSE(a.has_point({100, 10}));
}

TEST(CanvasStackTest, TransformsClipsAndModulatesNest) {
    RecordingCanvas canvas;
    canvas.push_translate({100, 50});
    // Scales about the pivot (10, 10), so x on screen is 100 + 10 + (x - 10) * 2: 10 gives 110 and
    // 20 gives 130.
    canvas.push_scale({2, 2}, {10, 10});
    EXPECT_EQ(canvas.to_screen({10, 10}), glm::vec2(110, 60));
    EXPECT_EQ(canvas.to_screen({20, 10}), glm::vec2(130, 60));
    // The clip is given in local units but kept in screen ones: its corner (0, 0) lands on (90,
    // 40) and 20 units become 40 pixels.
    canvas.push_clip(Rect2(0, 0, 20, 20));
    ASSERT_TRUE(canvas.clip().has_value());
    EXPECT_EQ(*canvas.clip(), Rect2(90, 40, 40, 40));
    canvas.push_modulate(Color(1, 1, 1, 0.5f));
    canvas.push_modulate(Color(1, 0, 1, 0.5f));
    canvas.draw_rect(Rect2(10, 10, 5, 5), Color(1, 1, 1, 1));
    const CanvasOp& op = canvas.ops().back();
    EXPECT_EQ(op.screen_rect, Rect2(110, 60, 10, 10));
    // Nested tints multiply, alpha included: 0.5 * 0.5 = 0.25.
    EXPECT_EQ(op.color, Color(1, 0, 1, 0.25f));
    EXPECT_EQ(*op.clip, Rect2(90, 40, 40, 40));

    // A nested clip only narrows.
    canvas.pop_transform();
    // With the scale popped, this spans x from 0 to 110 on screen; the outer clip's 90 to 130 cuts
    // that to 90 to 110.
    canvas.push_clip(Rect2(-100, -100, 110, 1000));
    EXPECT_EQ(*canvas.clip(), Rect2(90, 40, 20, 40));
    canvas.pop_clip();
    canvas.pop_clip();
    EXPECT_FALSE(canvas.clip().has_value());
    canvas.pop_modulate();
    canvas.pop_modulate();
    canvas.pop_transform();
    EXPECT_EQ(canvas.transform_depth(), 0u);
    // Popping past the root is refused, not a crash.
    canvas.pop_transform();
    canvas.pop_clip();
    canvas.pop_modulate();
    EXPECT_EQ(canvas.modulate(), Color::white());
}

TEST(CanvasStackTest, InterfaceScaleIsClampedToOneToFour) {
    RecordingCanvas canvas;
    const struct {
        float asked, kept;
    } cases[] = {{0.5f, 1.0f}, {1.0f, 1.0f}, {2.5f, 2.5f}, {4.0f, 4.0f}, {9.0f, 4.0f}};
    for (const auto& c : cases) {
        canvas.set_scale(c.asked);
        EXPECT_EQ(canvas.scale(), c.kept) << c.asked;
    }
    // The last row of the table left the scale at 4, and NaN must not take its place.
    canvas.set_scale(std::nanf(""));
    EXPECT_EQ(canvas.scale(), 4.0f);
}

TEST(RecordingCanvasTest, RecordsTextStyleBoxesAndEffects) {
    const auto font = Font::from_files("/usr/share/fonts/truetype/paratype/PTS55F.ttf");
    RecordingCanvas canvas;
    StyleBoxFlat box;
    canvas.push_translate({5, 5});
    canvas.draw_style_box(box, Rect2(0, 0, 80, 30));
    auto shader = std::make_shared<CanvasEffectShader>("glow", "vec4 fragment(vec4 c, vec2 uv) { return c; }");
    auto fx = std::make_shared<CanvasEffect>(shader);
    fx->set("amount", 0.8f);
    // Setting a name again replaces its value instead of adding a second parameter.
    fx->set("amount", 0.5f);
    ASSERT_EQ(fx->parameters().size(), 1u);
    EXPECT_EQ(std::get<float>(*fx->get("amount")), 0.5f);
    canvas.push_effect(fx);
    canvas.draw_text(*font, {8, 20}, "Войти", 16, Color::hex("#f2e6c8"), {.size = 2, .color = Color::black()});
    canvas.pop_effect();
    canvas.draw_circle({0, 0}, 3, Color::white());

    EXPECT_EQ(canvas.count(CanvasOp::Kind::style_box), 1u);
    EXPECT_EQ(canvas.of_kind(CanvasOp::Kind::style_box)[0]->style_kind, "flat");
    const CanvasOp* text = canvas.find_text("Войти");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->effect, "glow");
    EXPECT_EQ(text->outline.size, 2.0f);
    EXPECT_EQ(text->font, font.get());
    EXPECT_NEAR(text->screen_rect.position.x, 13.0f, 1e-4f);
    // The y given to draw_text is the baseline: 20 + 5 = 25, and the recorded rectangle starts one
    // ascent above it.
    EXPECT_NEAR(text->screen_rect.position.y, 25.0f - font->ascent(16), 1e-4f);
    EXPECT_NEAR(text->screen_rect.size.x, font->width("Войти", 16), 1e-4f);
    EXPECT_EQ(canvas.ops().back().effect, "");
    EXPECT_EQ(canvas.texts(), std::vector<std::string>{"Войти"});
    // Drops the op that text points at, so text must not be read after this. It also resets the
    // transform stack, though the translate was never popped.
    canvas.clear();
    EXPECT_TRUE(canvas.ops().empty());
    EXPECT_EQ(canvas.transform_depth(), 0u);
}

}  // namespace
}  // namespace olg
