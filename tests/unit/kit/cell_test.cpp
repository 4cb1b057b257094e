/*
 * Checks how a Cell turns a JSON record into drawing and state: notches, gems, badges, corner
 * text, and the picture with its lean. A typical test takes a cell from the fixture, fills it
 * through set_item, set_tile, set_stack or set_empty, then reads getters or records a draw on a
 * RecordingCanvas. Server pictures come from a fake source that holds requests until the test
 * delivers them, so the test controls the order of arrival. The interface runs briefly after a
 * delivery before the picture is examined.
 */
#include "ui/parts/cell.h"

#include <algorithm>

#include "engine/ui/recording_canvas.h"
#include "tests/unit/kit/item_art_fake.h"
#include "tests/unit/kit/kit_fixture.h"

namespace olg::ui {
namespace {

using nlohmann::json;

class CellTest : public test::KitTest {
protected:
    // The layer owns the cell. Cells made in one test share the corner (100, 100) and stay there
    // until freed.
    Cell* make(const float side = T::CELL) {
        auto* c = layer->make_child<Cell>();
        c->set_rect({100, 100, side, side});
        ui.layout();
        return c;
    }
    std::vector<std::string> drawn_texts() {
        RecordingCanvas canvas;
        ui.draw(canvas);
        return canvas.texts();
    }
    static bool has(const std::vector<std::string>& v, const std::string& s) {
        return std::find(v.begin(), v.end(), s) != v.end();
    }
    test::FakeArt fake;
};

// One cell takes all cases in turn, so a fill must also overwrite the counts of the one before.
// Without explicit numbers the tier decides: 3 gives 2 notches and 1 gem, 4 gives 3 and 2, 5 gives
// 3 and 3. Explicit numbers win but are clamped, 9 notches to 3 and -4 gems to 0. A tile needs a
// slot or a forge upgrade id as well as a tier; the shop entry has neither and gets no marks.
TEST_F(CellTest, NotchesAndGemsFollowTierQualityAndExplicitCounts) {
    const struct {
        const char* what;
        json e;
        bool tile;
        int temper, runes;
    } cases[] = {
        {"tier 5 by default", {{"t", 5}, {"gz", {{"g", 10}}}}, false, 3, 3},
        {"tier 5 told none", {{"t", 5}, {"temper", 0}, {"runes", 0}}, false, 0, 0},
        {"tier 1 quality 3", {{"t", 1}, {"gz", {{"q", 3}}}}, false, 2, 0},
        {"explicit counts clamp", {{"t", 2}, {"temper", 9}, {"runes", -4}}, false, 3, 0},
        {"hero item without t counts as tier 1", {{"gz", {{"r", 2}}}}, false, 0, 2},
        {"venue entry that is no equipment", {{"t", 5}, {"id", "shop:7"}}, true, 0, 0},
        {"venue entry with a slot", {{"t", 4}, {"s", "helmet"}}, true, 3, 2},
        {"forge upgrade entry", {{"t", 3}, {"id", "forge:u:12"}}, true, 2, 1},
        {"venue entry without t", {{"s", "boots"}}, true, 0, 0},
    };
    Cell* c = make();
    for (const auto& k : cases) {
        if (k.tile)
            c->set_tile(k.e);
        else
            c->set_item(k.e);
        EXPECT_EQ(c->temper(), k.temper) << k.what;
        EXPECT_EQ(c->runes(), k.runes) << k.what;
    }
}

// Tier 5 has 3 notches, the full count, so the glow adds a fourth stroke: 3 * 4 = 12 lines. Tier 3
// has 2 without glow: 2 * 3 = 6. Any other line drawn in the interface would upset the count.
TEST_F(CellTest, EveryNotchStrokeIsAntialiasedAndFullNotchesGlow) {
    const struct {
        int tier;
        size_t strokes;  // per notch: glow (full only), shadow, blade, highlight
    } cases[] = {{5, 3 * 4}, {3, 2 * 3}};
    Cell* c = make();
    for (const auto& k : cases) {
        c->set_item({{"t", k.tier}, {"runes", 0}});
        RecordingCanvas canvas;
        ui.draw(canvas);
        const auto lines = canvas.of_kind(CanvasOp::Kind::line);
        EXPECT_EQ(lines.size(), k.strokes) << "tier " << k.tier;
        for (const CanvasOp* op : lines) EXPECT_TRUE(op->antialiased) << "tier " << k.tier;
    }
}

TEST_F(CellTest, ThePictureCarriesTheIconShaderWithTheDesignConstants) {
    Cell* c = make();
    const auto& fx = c->picture()->effect();
    ASSERT_NE(fx, nullptr);
    ASSERT_NE(fx->shader(), nullptr);
    for (const char* uniform : {"vec2 sh_off;", "float sh_a;", "float sh_blur;", "float gloss;"})
        EXPECT_NE(fx->shader()->source().find(std::string("uniform ") + uniform), std::string::npos) << uniform;
    EXPECT_EQ(std::get<glm::vec2>(*fx->get("sh_off")), T::ICON_SH_OFF);
    EXPECT_EQ(std::get<float>(*fx->get("sh_a")), T::ICON_SH_A);
    EXPECT_EQ(std::get<float>(*fx->get("sh_blur")), T::ICON_SH_BLUR);
    EXPECT_EQ(std::get<float>(*fx->get("gloss")), T::ICON_GLOSS);
}

TEST_F(CellTest, AWornItemShowsTheWornBadgeAndNeverItsPower) {
    Cell* c = make();
    // The "off" action makes the item count as worn; erasing it is the one difference between this
    // record and the next.
    const json worn = {{"t", 2}, {"gz", {{"g", 40}}}, {"up", true}, {"off", json::array({"offGo", {1}})}};
    c->set_item(worn);
    auto texts = drawn_texts();
    EXPECT_TRUE(has(texts, "НАДЕТО"));
    EXPECT_FALSE(has(texts, "40"));
    EXPECT_FALSE(has(texts, "▲"));

    json bag = worn;
    bag.erase("off");
    c->set_item(bag);
    texts = drawn_texts();
    EXPECT_FALSE(has(texts, "НАДЕТО"));
    EXPECT_TRUE(has(texts, "40"));
    EXPECT_TRUE(has(texts, "▲"));

    c->set_item({{"t", 2}, {"gz", {{"g", 0}}}, {"up", true}});
    texts = drawn_texts();
    EXPECT_FALSE(has(texts, "0"));
    EXPECT_TRUE(has(texts, "▲"));
}

// The sides probe the limits: 61 and 62 straddle the change of plate height from 15 to 17, 23
// draws the body without marks, and 7 draws neither.
TEST_F(CellTest, SizeDecidesBetweenSmallMarksNormalMarksBodyOnlyAndNothing) {
    const json e = {{"t", 3}, {"gz", {{"g", 12}}}};
    const struct {
        float side;
        bool body, marks;
        float plate_h;
    } cases[] = {{61, true, true, 15}, {62, true, true, 17}, {23, true, false, 0}, {7, false, false, 0}};
    for (const auto& k : cases) {
        Cell* c = make(k.side);
        c->set_item(e);
        RecordingCanvas canvas;
        ui.draw(canvas);
        bool floor = false;
        for (const CanvasOp* op : canvas.of_kind(CanvasOp::Kind::style_box))
            floor = floor || op->rect == Rect2(0, 0, k.side, k.side);
        EXPECT_EQ(floor, k.body) << k.side;
        EXPECT_EQ(canvas.find_text("III") != nullptr, k.marks) << k.side;
        if (k.marks) {
            // The tier plate is the first box drawn after the numeral's owner: find it by its place.
            bool found = false;
            for (const CanvasOp* op : canvas.of_kind(CanvasOp::Kind::style_box))
                if (op->rect.position == glm::vec2(4, 4)) {
                    EXPECT_EQ(op->rect.size.y, k.plate_h) << k.side;
                    found = true;
                }
            EXPECT_TRUE(found) << k.side;
        }
        // The cell must be gone before the next size is drawn, or its body and numeral would be
        // recorded too.
        c->queue_free();
        frame();
    }
}

TEST_F(CellTest, GemsThatMeetTheWornBadgeArePackedBesideItOrLiftedAboveIt) {
    // 74 px: the row has room right of the badge for steps of at least 7 px, so it packs there.
    Cell* big = make(74);
    big->set_item({{"t", 5}, {"eq", true}});
    ASSERT_EQ(big->runes(), 3);
    auto badge = big->badge_rect();
    ASSERT_TRUE(badge);
    float reach = 3.0f + T::CELL_RUNE_HALO;
    Rect2 zone = badge->grown(T::CELL_RUNE_GAP);
    // The rightmost centre is at 74 - 8.5 = 65.5, and the leftmost must stay one reach (radius
    // plus halo) clear of the badge zone. Three gems make two steps, so the step is span / 2 but
    // at most 10: a span of 16 gives 8, a span of 24 gives 10.
    const float span = (74 - 8.5f) - (zone.end().x + reach);
    // Guards the setup: if the badge's size changes so that packing no longer applies, the test
    // stops here.
    ASSERT_GE(span, 2 * 7.0f);
    auto gems = big->rune_centres();
    ASSERT_EQ(gems.size(), 3u);
    for (size_t i = 0; i < gems.size(); ++i) {
        EXPECT_FLOAT_EQ(gems[i].x, 74 - 8.5f - float(i) * std::min(10.0f, span / 2));
        EXPECT_FLOAT_EQ(gems[i].y, 74 - 8.5f);
        EXPECT_GE(gems[i].x - reach, zone.end().x - 1e-3f);
    }
    // 61 px: no room for steps of 6 px, so the whole row goes above the badge, keeping its x.
    Cell* small = make(61);
    small->set_item({{"t", 5}, {"eq", true}});
    badge = small->badge_rect();
    ASSERT_TRUE(badge);
    reach = 2.5f + T::CELL_RUNE_HALO;
    zone = badge->grown(T::CELL_RUNE_GAP);
    ASSERT_LT((61 - 8.5f) - (zone.end().x + reach), 2 * 6.0f);
    gems = small->rune_centres();
    ASSERT_EQ(gems.size(), 3u);
    // The centres keep the unpacked step, 52.5, 44 and 35.5, and rise until their reach ends at
    // the zone's top edge.
    for (size_t i = 0; i < gems.size(); ++i) {
        EXPECT_FLOAT_EQ(gems[i].x, 61 - 8.5f - float(i) * 8.5f);
        EXPECT_FLOAT_EQ(gems[i].y, zone.position.y - reach);
    }
    // Not worn: the row stays on its line.
    big->set_item({{"t", 5}});
    for (const auto g : big->rune_centres()) EXPECT_FLOAT_EQ(g.y, 74 - 8.5f);
}

// A note that spells the worn word, even in mixed case, becomes the badge and leaves the corner
// empty, without falling back to the count of 3. Otherwise a note wins over the count, and a count
// of 1 is not shown.
TEST_F(CellTest, VenueCornerTextsAreFittedOrHidden) {
    Cell* c = make(74);
    const struct {
        json e;
        bool worn;
        const char* corner;
    } cases[] = {{{{"cn", "НаДеТо"}, {"k", 3}}, true, ""},
                 {{{"k", 1}}, false, ""},
                 {{{"k", 12}}, false, "12"},
                 {{{"cn", "x2"}, {"k", 12}}, false, "x2"}};
    for (const auto& k : cases) {
        c->set_tile(k.e);
        EXPECT_EQ(c->worn(), k.worn) << k.e.dump();
        EXPECT_EQ(c->corner_text(), k.corner) << k.e.dump();
        EXPECT_EQ(c->corner_label()->text(), k.corner) << k.e.dump();
    }
    c->set_tile({{"cn", "Очень длинная заметка"}});
    const std::string fitted = c->corner_label()->text();
    ASSERT_FALSE(fitted.empty());
    EXPECT_TRUE(fitted.ends_with("…")) << fitted;
    EXPECT_TRUE(c->corner_label()->is_visible());

    // A corner with no room at all hides; the card still reads the note.
    Cell* narrow = make(24);
    narrow->set_tile({{"cn", "Очень длинная заметка"}, {"gz", {{"g", 999}}}});
    EXPECT_EQ(narrow->corner_text(), "Очень длинная заметка");
    EXPECT_FALSE(narrow->corner_label()->is_visible());
    // With the corner off the note is computed but not drawn.
    c->set_tile({{"k", 12}}, {}, false);
    EXPECT_EQ(c->corner_text(), "12");
    EXPECT_EQ(c->corner_label()->text(), "");
}

// The corner text is cut by the font's own fitting.
TEST_F(CellTest, FittingCutsAtCharactersDropsTrailingBlanksAndGivesUp) {
    const auto font = theme->font("Label");
    ASSERT_TRUE(font);
    const float full = font->width("Меч огня", 13);
    EXPECT_EQ(font->ellipsize("Меч огня", 13, full), "Меч огня");
    // There is room for "Меч …", but the blank before the ellipsis is dropped. The next limit fits
    // the ellipsis alone, and 0.5 fits nothing, which gives an empty string.
    const std::string cut = font->ellipsize("Меч огня", 13, font->width("Меч …", 13) + 0.5f);
    EXPECT_EQ(cut, "Меч…");
    EXPECT_EQ(font->ellipsize("Меч огня", 13, font->width("…", 13)), "…");
    EXPECT_EQ(font->ellipsize("Меч огня", 13, 0.5f), "");
}

// The y axis points down, so {-1, 1} means left and low; {0, -1} is the answer for even or
// unmeasurable pictures. Weight is judged inside the rectangle that the visible pixels span, so a
// solid corner quarter counts as even.
TEST_F(CellTest, LeanFollowsTheVisualWeight) {
    const struct {
        const char* what;
        std::shared_ptr<CanvasTexture> pic;
        glm::ivec2 lean;
    } cases[] = {
        {"weight lower left", test::l_shape(), {-1, 1}},
        {"a solid quarter: even in its used rectangle", test::picture(64, 64, 0, 32, 32, 64), {0, -1}},
        {"fully transparent", test::picture(64, 64, 0, 0, 0, 0), {0, -1}},
        {"one column wide", test::picture(32, 32, 5, 0, 6, 32), {0, -1}},
        {"even", test::picture(64, 64, 8, 8, 56, 56), {0, -1}},
    };
    for (const auto& k : cases) {
        ASSERT_TRUE(k.pic) << k.what;
        EXPECT_EQ(Cell::lean_of(k.pic->image()), k.lean) << k.what;
    }
    Image lower_left = test::picture(64, 64, 0, 0, 48, 64)->image();
    // Clears the alpha byte (+ 3) of columns 16 to 47 in the upper 32 rows. That leaves 16x32
    // above 48x32, whose centre of weight is (20, 40) against (24, 32) for the used rectangle,
    // hence left and down.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 48; ++x) lower_left.rgba[size_t(y * 64 + x) * 4 + 3] = x < 16 ? 255 : 0;
    EXPECT_EQ(Cell::lean_of(lower_left), glm::ivec2(-1, 1));
}

TEST_F(CellTest, ThePictureBoxPopsOutTowardTheLean) {
    const glm::vec2 s{74, 74};
    // 68 is the side 74 less 3 at both edges, and the growth is 13 percent of it, 8.84. Leaning up
    // keeps the bottom at 71: y goes from 3 to -5.84 and the height to 76.84, while x moves by
    // half the growth to stay centred.
    const float g = 68.0f * 0.13f;
    EXPECT_EQ(Cell::picture_box(s, {0, 0}), Rect2(9, 9, 56, 56));
    const Rect2 up = Cell::picture_box(s, {0, -1});
    EXPECT_NEAR(up.position.x, 3 - g / 2, 1e-4);
    EXPECT_NEAR(up.position.y, 3 - g, 1e-4);
    EXPECT_NEAR(up.size.y, 68 + g, 1e-4);
    const Rect2 ld = Cell::picture_box(s, {-1, 1});
    EXPECT_NEAR(ld.position.x, 3 - g, 1e-4);
    EXPECT_NEAR(ld.position.y, 3, 1e-4);
    EXPECT_NEAR(g, 8.84f, 1e-4);
}

TEST_F(CellTest, ServerPicturesArriveThroughTheCacheAndOnlyTheNewestCounts) {
    Cell* c = make();
    const ItemArt art = fake.art();
    c->set_item({{"img", "items/old.png"}}, art);
    c->set_item({{"img", "items/new.png"}}, art);
    // A newer item does not withdraw the older request, so both are open. The old picture arrives
    // last and has to be ignored, or the cell would show a picture that no longer belongs to its
    // item.
    ASSERT_EQ(fake.waiting(), 2u);
    fake.deliver("items/new.png", test::l_shape("new"));
    run(0.05);
    fake.deliver("items/old.png", test::picture(64, 64, 0, 0, 64, 64, "old"));
    run(0.05);
    ASSERT_TRUE(c->picture()->texture());
    EXPECT_EQ(c->picture()->texture()->name(), "new");
    EXPECT_EQ(c->lean(), glm::ivec2(-1, 1));
}

TEST_F(CellTest, TwoCellsOfOnePathComputeItsLeanOnce) {
    Cell* a = make();
    Cell* b = make();
    const ItemArt art = fake.art();
    // The counter is static and earlier tests raise it too, so only the difference counts. The
    // path is used by no other test here, as a lean already remembered for it could make the
    // difference 0.
    const int before = Cell::lean_computations();
    a->set_item({{"img", "items/shared_once.png"}}, art);
    b->set_item({{"img", "items/shared_once.png"}}, art);
    const auto pic = test::picture(64, 64, 0, 0, 64, 64);
    fake.deliver("items/shared_once.png", pic);
    fake.deliver("items/shared_once.png", pic);
    run(0.05);
    EXPECT_EQ(Cell::lean_computations() - before, 1);
    EXPECT_EQ(a->lean(), b->lean());
}

TEST_F(CellTest, AFailedOrLatePictureLeavesThePlainInsetBox) {
    Cell* c = make();
    const ItemArt art = fake.art();
    c->set_item({{"img", "items/missing.png"}}, art);
    fake.deliver("items/missing.png", nullptr);
    run(0.05);
    EXPECT_EQ(c->picture()->texture(), nullptr);
    EXPECT_EQ(c->picture()->rect(), Rect2(9, 9, 56, 56));
    c->set_item({{"img", "items/late.png"}}, art);
    c->queue_free();
    frame();
    // The request outlives its cell: the delivery still finds it and returns true, but must not
    // touch the freed cell.
    EXPECT_TRUE(fake.deliver("items/late.png", test::picture(8, 8, 0, 0, 8, 8)));
    run(0.05);
}

TEST_F(CellTest, EmptySlotsDimTheirPlaceholderByWhereItComesFrom) {
    Cell* c = make();
    const ItemArt art = fake.art();
    c->set_empty("res://ui/skin/fist.png", art, "+");
    EXPECT_FLOAT_EQ(c->picture()->modulate().a, 0.9f);
    EXPECT_TRUE(c->picture()->texture());
    EXPECT_EQ(c->picture()->rect(), Rect2(9, 9, 56, 56));
    EXPECT_EQ(c->corner_label()->text(), "+");
    EXPECT_TRUE(c->data().is_null());
    c->set_empty("slots/helmet.png", art);
    EXPECT_FLOAT_EQ(c->picture()->modulate().a, 0.35f);
    fake.deliver("slots/helmet.png", test::l_shape());
    run(0.05);
    EXPECT_TRUE(c->picture()->texture());
    // The L shape would give an item a lean, but a placeholder stays in its plain inset box.
    EXPECT_EQ(c->lean(), glm::ivec2(0, 0));
    EXPECT_EQ(c->picture()->rect(), Rect2(9, 9, 56, 56));
}

TEST_F(CellTest, BuiltInPathsAreNormalisedAndEscapesRefused) {
    EXPECT_EQ(ItemArt::builtin("res://ui//skin/./fist.png"), "ui/skin/fist.png");
    EXPECT_EQ(ItemArt::builtin("res://../secret.png"), std::nullopt);
    EXPECT_EQ(ItemArt::builtin("res:///etc/passwd"), std::nullopt);
    EXPECT_EQ(ItemArt::builtin("items/sword.png"), std::nullopt);
    Cell* c = make();
    c->set_item({{"img", "res://ui/../../x.png"}}, fake.art());
    EXPECT_EQ(c->picture()->texture(), nullptr);
    EXPECT_EQ(fake.waiting(), 0u);
}

TEST_F(CellTest, StacksShowTheirCountAndTierDirectly) {
    Cell* c = make();
    // A stack's tier is capped, so 9 reads as 5, yet it brings no notches. A missing tier stays 0
    // here, unlike an item's, which counts as 1.
    c->set_stack({{"n", "Хлеб"}, {"k", 7}, {"t", 9}});
    EXPECT_EQ(c->tier(), 5);
    EXPECT_EQ(c->corner_label()->text(), "7");
    EXPECT_EQ(c->temper(), 0);
    c->set_stack({{"k", 0}});
    EXPECT_EQ(c->corner_label()->text(), "");
    EXPECT_EQ(c->tier(), 0);
}

TEST_F(CellTest, PressingTogglesTheSelection) {
    Cell* c = make();
    c->set_item({{"t", 1}});
    click({120, 120});
    EXPECT_TRUE(c->is_pressed());
    click({120, 120});
    EXPECT_FALSE(c->is_pressed());
}

}  // namespace
}  // namespace olg::ui
