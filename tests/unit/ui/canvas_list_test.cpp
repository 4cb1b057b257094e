/*
 * Checks that a drawing recorded once into a CanvasList and replayed gives the same operations as
 * drawing directly, and that controls record again just when their look changes. The first half
 * runs one draw function on a RecordingCanvas and through CanvasRecorder, then compares the noted
 * operations. The second half builds a small interface whose controls count their draw() calls: a
 * changed count means a new recording, while the operations on the canvas show what the replay
 * produced. Changes are followed by a layout where sizes or places may have moved, and then by a
 * draw.
 */
#include "engine/ui/canvas_list.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/clock.h"
#include "engine/core/scene_tree.h"
#include "engine/ui/canvas_effect.h"
#include "engine/ui/canvas_layer.h"
#include "engine/ui/control.h"
#include "engine/ui/canvas_recorder.h"
#include "engine/ui/canvas_texture.h"
#include "engine/ui/recording_canvas.h"
#include "engine/ui/style_box_flat.h"
#include "tests/unit/ui/ui_root_fixture.h"

namespace olg {
namespace {

std::shared_ptr<CanvasTexture> small_picture(const std::string& name) {
    Image image;
    image.width = 2;
    image.height = 2;
    // 2 * 2 pixels of 4 bytes make 16; the alpha byte is 200 as well, so the picture is slightly
    // transparent.
    image.rgba.assign(16, 200);
    return CanvasTexture::from_image(std::move(image), name);
}

// Something of every kind a control draws, with its own pushes and pops.
void draw_everything(Canvas& c, const CanvasTexture& picture, const StyleBox& box,
                     const std::shared_ptr<const CanvasEffect>& effect) {
    const glm::vec2 tri[3] = {{0, 0}, {10, 0}, {5, 8}};
    const glm::vec2 uvs[3] = {{0, 0}, {1, 0}, {0.5f, 1}};
    const Color colours[3] = {Color::white(), Color::black(), Color::hex("#c8962e")};
    const uint32_t order[3] = {0, 1, 2};
    c.draw_rect({1, 2, 30, 10}, Color::hex("#336699"));
    c.draw_rect_outline({0, 0, 40, 20}, Color::white(), 2.0f);
    c.draw_gradient_rect({0, 0, 8, 8}, Color::white(), Color::black(), Color::white(), Color::black());
    c.draw_style_box(box, {4, 4, 50, 30});
    // The clip is pushed under the translation, so a replay has to place it by both this offset
    // and whatever the list is drawn under. Pops mirror the pushes in reverse order, which keeps
    // the recorded list balanced.
    c.push_translate({5, 6});
    c.push_clip({0, 0, 20, 20});
    c.push_modulate(Color(1, 1, 1, 0.5f));
    c.draw_texture(picture, {0, 0, 16, 16}, Color(2, 1, 1, 1), Rect2(0, 0, 1, 1));
    c.draw_textured_polygon(picture, tri, uvs);
    c.pop_modulate();
    c.pop_clip();
    c.pop_transform();
    c.draw_circle({10, 10}, 4, Color::white());
    c.draw_arc({10, 10}, 6, 0.0f, 1.5f, Color::white(), 2.0f, true, 6);
    c.draw_wedge({10, 10}, 6, 0.0f, 2.0f, Color::black(), false, 5);
    c.draw_line({0, 0}, {9, 9}, Color::white(), 1.5f);
    c.draw_polyline(tri, Color::white(), 1.0f, true, true);
    c.draw_dashed_line({0, 0}, {30, 0}, Color::white(), 1.0f, 3.0f, 2.0f);
    c.draw_polygon(tri, Color::hex("#ff0000"), true);
    c.draw_colored_polygon(tri, colours);
    c.draw_triangles(tri, colours, order, &picture, uvs);
    c.push_effect(effect);
    c.draw_text(*test::test_font(), {2, 14}, "Войти", 13.0f, Color::white(), {2.0f, Color::black()});
    c.pop_effect();
}

// Everything the recording canvas notes of an operation.
void expect_same_ops(const RecordingCanvas& a, const RecordingCanvas& b) {
    // ASSERT leaves just this helper, which is enough to keep the loop from indexing past the end
    // of the shorter list; the calling test goes on.
    ASSERT_EQ(a.ops().size(), b.ops().size());
    for (size_t i = 0; i < a.ops().size(); ++i) {
        const CanvasOp& x = a.ops()[i];
        const CanvasOp& y = b.ops()[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(x.kind, y.kind);
        EXPECT_EQ(x.rect, y.rect);
        // The screen rectangle, transform and clip carry the state around the list, so these
        // comparisons fail if a replay ignores what it is drawn under.
        EXPECT_EQ(x.screen_rect, y.screen_rect);
        EXPECT_EQ(x.color, y.color);
        EXPECT_EQ(x.colors, y.colors);
        EXPECT_EQ(x.points, y.points);
        EXPECT_EQ(x.uvs, y.uvs);
        EXPECT_EQ(x.indices, y.indices);
        EXPECT_EQ(x.width, y.width);
        EXPECT_EQ(x.radius, y.radius);
        EXPECT_EQ(x.text, y.text);
        EXPECT_EQ(x.font, y.font);
        EXPECT_EQ(x.outline.color, y.outline.color);
        EXPECT_EQ(x.texture, y.texture);
        EXPECT_EQ(x.source, y.source);
        EXPECT_EQ(x.style_box, y.style_box);
        EXPECT_EQ(x.style_kind, y.style_kind);
        EXPECT_EQ(x.transform, y.transform);
        EXPECT_EQ(x.clip, y.clip);
        EXPECT_EQ(x.effect, y.effect);
        EXPECT_EQ(x.scale, y.scale);
    }
}

TEST(CanvasList, ReplayDrawsExactlyWhatDrawingDirectlyDrawsUnderAnyState) {
    const auto picture = small_picture("pic");
    StyleBoxFlat box;
    box.set_radius_all(6);
    box.shadow_size = 3;
    box.set_border_all(1);
    const auto effect = std::make_shared<CanvasEffect>(std::make_shared<CanvasEffectShader>("fx", "void main() {}"));
    // State set on the canvas before the content is drawn. The recorder sees none of it but the
    // interface scale, so the rest has to be applied during replay.
    struct Outer {
        const char* name;
        glm::vec2 offset;
        glm::vec2 scale;
        std::optional<Rect2> clip;
        Color modulate;
        float ui_scale;
    };
    const Outer cases[] = {
        {"plain", {0, 0}, {1, 1}, std::nullopt, Color::white(), 1.0f},
        {"moved half a pixel", {10.5f, 3.25f}, {1, 1}, std::nullopt, Color::white(), 1.0f},
        {"scaled about a pivot", {7, 7}, {1.5f, 0.5f}, std::nullopt, Color::white(), 1.0f},
        {"clipped and faded", {20, 20}, {1, 1}, Rect2(25, 25, 10, 10), Color(1, 0.5f, 0.5f, 0.3f), 1.0f},
        {"at interface scale 2", {3, 4}, {1, 1}, Rect2(0, 0, 100, 100), Color::white(), 2.0f},
    };
    for (const Outer& o : cases) {
        SCOPED_TRACE(o.name);
        // Sets up the same surroundings on both canvases. The clip comes before the translation
        // and is therefore in untranslated coordinates. Nothing is popped, since each canvas is
        // dropped at the end of its case.
        const auto under = [&](RecordingCanvas& c) {
            c.set_scale(o.ui_scale);
            if (o.clip) c.push_clip(*o.clip);
            c.push_translate(o.offset);
            c.push_scale(o.scale, {4, 4});
            c.push_modulate(o.modulate);
        };
        RecordingCanvas direct;
        under(direct);
        draw_everything(direct, *picture, box, effect);

        CanvasList list;
        CanvasRecorder recorder;
        // The list is made for the scale it will be replayed at; the offset, zoom, clip and
        // modulate of the case are unknown here.
        recorder.record(list, o.ui_scale, [&](Canvas& c) { draw_everything(c, *picture, box, effect); });
        EXPECT_TRUE(list.valid_at(o.ui_scale));
        EXPECT_TRUE(list.balanced());
        RecordingCanvas replayed;
        under(replayed);
        replayed.draw_list(list);
        expect_same_ops(direct, replayed);
    }
}

TEST(CanvasList, PushesLeftOpenOrPopsBelowTheStartUnbalanceTheList) {
    struct Case {
        const char* name;
        std::function<void(Canvas&)> draw;
        bool balanced;
    };
    // Balance is judged separately for transforms, clips, modulates and effects, and in both
    // directions: a push left open and a pop of something the list did not push both break it. A
    // null effect still counts as a push.
    const Case cases[] = {
        {"nothing", [](Canvas&) {}, true},
        {"matched pushes", [](Canvas& c) { c.push_translate({1, 1}); c.push_clip({0, 0, 4, 4}); c.pop_clip(); c.pop_transform(); }, true},
        {"transform left pushed", [](Canvas& c) { c.push_translate({1, 1}); }, false},
        {"clip popped below the start", [](Canvas& c) { c.pop_clip(); }, false},
        {"modulate left pushed", [](Canvas& c) { c.push_modulate(Color::black()); }, false},
        {"effect left pushed", [](Canvas& c) { c.push_effect(nullptr); }, false},
        {"effect popped below the start", [](Canvas& c) { c.pop_effect(); }, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CanvasList list;
        // The recorder is a temporary and is gone after this statement, so the list must hold its
        // result by itself.
        CanvasRecorder().record(list, 1.0f, k.draw);
        EXPECT_EQ(list.balanced(), k.balanced);
    }
}

// The recorded pop has nothing of its own to undo and takes the caller's inner translation. Of 50
// + 5 just the 50 remains, so the rectangle lands at (50, 50) and not at (55, 55).
TEST(CanvasList, AnUnbalancedListPopsWhatItIsDrawnUnderAsDirectDrawingWould) {
    const auto draw = [](Canvas& c) {
        c.pop_transform();
        c.draw_rect({0, 0, 4, 4}, Color::white());
    };
    RecordingCanvas direct;
    direct.push_translate({50, 50});
    direct.push_translate({5, 5});
    draw(direct);
    CanvasList list;
    CanvasRecorder().record(list, 1.0f, draw);
    RecordingCanvas replayed;
    replayed.push_translate({50, 50});
    replayed.push_translate({5, 5});
    replayed.draw_list(list);
    expect_same_ops(direct, replayed);
    EXPECT_EQ(replayed.ops().front().screen_rect.position, glm::vec2(50, 50));
}

TEST(CanvasList, KeepsASharedPictureAliveUntilRecordedAgain) {
    auto picture = small_picture("kept");
    const std::weak_ptr<CanvasTexture> watch = picture;
    CanvasList list;
    CanvasRecorder recorder;
    // The picture is passed by reference, yet the list has to share its ownership, or the replay
    // below would read a destroyed texture.
    recorder.record(list, 1.0f, [&](Canvas& c) { c.draw_texture(*picture, {0, 0, 4, 4}); });
    // Drops the test's own strong reference. The weak pointer then tells whether the list still
    // holds one.
    picture.reset();
    ASSERT_FALSE(watch.expired());
    RecordingCanvas canvas;
    canvas.draw_list(list);
    EXPECT_EQ(canvas.ops().at(0).texture_name, "kept");
    // Recording an empty drawing replaces the old contents and with them the last reference to the
    // picture.
    recorder.record(list, 1.0f, [](Canvas&) {});
    EXPECT_TRUE(watch.expired());
}

TEST(CanvasList, IsMadeForOneInterfaceScaleAndInvalidatedOnRequest) {
    CanvasList list;
    EXPECT_FALSE(list.valid());
    CanvasRecorder().record(list, 2.0f, [](Canvas& c) { c.draw_rect({0, 0, 1, 1}, Color::white()); });
    EXPECT_TRUE(list.valid_at(2.0f));
    EXPECT_FALSE(list.valid_at(1.0f));
    // Invalidating marks the list as out of date without emptying it: one operation and one
    // recording are still counted afterwards.
    list.invalidate();
    EXPECT_FALSE(list.valid_at(2.0f));
    // The contents stay until recorded again.
    EXPECT_EQ(list.size(), 1u);
    EXPECT_EQ(list.recordings(), 1u);
}

TEST(CanvasList, EffectParametersCountTheirChanges) {
    CanvasEffect effect(std::make_shared<CanvasEffectShader>("fx", ""));
    const uint64_t before = effect.revision();
    effect.set("amount", 0.5f);
    effect.set("amount", 0.7f);
    // One step for each set(). The revision lets whoever keeps results made with an effect notice
    // that its parameters have changed since.
    EXPECT_EQ(effect.revision(), before + 2);
}

// ---- retained drawing in the interface ----

// A control that counts how often it draws and draws its colour over its rectangle.
class Swatch : public Control {
public:
    explicit Swatch(std::string name = "Swatch") : Control(std::move(name)) {}
    // Counts recordings, not frames: a frame that replays the kept list leaves it unchanged.
    int draws = 0;
    // A plain field, so assigning it does not cause a redraw; tests call queue_redraw() after
    // changing it. It shows as long as neither a theme nor an override sets "tint".
    Color colour = Color::hex("#808080");

protected:
    void draw(Canvas& canvas) override {
        ++draws;
        canvas.draw_rect({{0, 0}, size()}, theme_color("tint", colour));
    }
};

// Draws its parent's colour: a part drawn from its parent's state.
class SwatchMark : public Control {
public:
    // The flag ties this control's recording to its parent's. Without it a change of the owner's
    // colour would leave the mark replaying the old one, since nothing about the mark itself
    // changed.
    explicit SwatchMark(const Swatch* owner) : Control("Mark"), owner_(owner) { set_drawn_with_parent(true); }
    int draws = 0;

protected:
    void draw(Canvas& canvas) override {
        ++draws;
        canvas.draw_rect({0, 0, 2, 2}, owner_->colour);
    }

private:
    // Not owned. The test passes the swatch that is also the mark's parent.
    const Swatch* owner_;
};

// One swatch in a frame in an interface, drawn once.
struct Shown {
    // Members are built in this order and destroyed in reverse: the scope refers to the clock and
    // the interface to the tree, so each must come after what it uses.
    ManualClock clock;
    ClockScope scope{clock};
    SceneTree tree;
    UiRoot ui{tree};
    // The three pointers do not own their nodes, which are made as children below the tree's root.
    CanvasLayer* layer = nullptr;
    Control* frame = nullptr;
    Swatch* swatch = nullptr;
    RecordingCanvas canvas;

    Shown() {
        ui.set_window_size({800, 600});
        ui.set_default_theme(test::plain_theme());
        layer = tree.root()->make_child<CanvasLayer>("Ui");
        frame = layer->make_child<Control>("Frame");
        frame->set_rect({0, 0, 800, 600});
        swatch = frame->make_child<Swatch>();
        swatch->set_rect({100, 100, 40, 20});
        ui.layout();
        // The first draw happens here, so a test starts with the swatch recorded once and can
        // count from 1.
        draw();
    }
    // Draws one frame and returns its first operation, which is the swatch's because the frame
    // control draws nothing. The reference points into the canvas and goes stale at the next draw.
    // at(0) throws if nothing was drawn, so a hidden swatch needs another way.
    const CanvasOp& draw() {
        canvas.clear();
        ui.draw(canvas);
        return canvas.ops().at(0);
    }
};

TEST(RetainedDrawing, WhatChangesTheLookRecordsAgainAndWhatPlacesItOnlyReplays) {
    struct Case {
        const char* name;
        std::function<void(Shown&)> change;
        int recordings;  // how many times it records again
        Rect2 screen_rect;
        Color colour;
    };
    // The same colour as the swatch's default, expected wherever a case leaves the tint alone.
    const Color grey = Color::hex("#808080");
    // Each case starts from a fresh interface. Size, theme and interface scale feed into what
    // draw() emits and cost a recording; position, scale, modulate and clip are applied at replay
    // and cost none. The moved parent shows it: 100 - 30 and 100 + 5 give (70, 105) from the old
    // recording.
    const Case cases[] = {
        {"nothing", [](Shown&) {}, 0, {100, 100, 40, 20}, grey},
        {"queue_redraw", [](Shown& s) { s.swatch->colour = Color::white(); s.swatch->queue_redraw(); }, 1,
         {100, 100, 40, 20}, Color::white()},
        {"a new size", [](Shown& s) { s.swatch->set_size({60, 20}); }, 1, {100, 100, 60, 20}, grey},
        {"a theme override", [](Shown& s) { s.swatch->add_theme_color_override("tint", Color::black()); }, 1,
         {100, 100, 40, 20}, Color::black()},
        {"a new layer theme", [](Shown& s) { s.layer->set_theme(test::plain_theme()); }, 1, {100, 100, 40, 20},
         grey},
        {"a new default theme", [](Shown& s) { s.ui.set_default_theme(test::plain_theme()); }, 1,
         {100, 100, 40, 20}, grey},
        {"an edit of the default theme",
         [](Shown& s) { s.ui.default_theme()->set_color("Control", "tint", Color::hex("#102030")); }, 1,
         {100, 100, 40, 20}, Color::hex("#102030")},
        {"an edit of the layer's theme",
         [](Shown& s) {
             // Two recordings are expected: the frame drawn in between takes up the new theme, and
             // the edit of that theme then causes the second.
             s.layer->set_theme(test::plain_theme());
             s.draw();
             s.layer->theme()->set_color("Control", "tint", Color::hex("#302010"));
         },
         2, {100, 100, 40, 20}, Color::hex("#302010")},
        {"another interface scale", [](Shown& s) { s.ui.set_interface_scale(2.0f); }, 1, {100, 100, 40, 20},
         grey},
        {"moved", [](Shown& s) { s.swatch->set_position({10.5f, 20}); }, 0, {10.5f, 20, 40, 20}, grey},
        {"its parent moved", [](Shown& s) { s.frame->set_position({-30, 5}); }, 0, {70, 105, 40, 20}, grey},
        {"faded", [](Shown& s) { s.swatch->set_modulate(Color(1, 1, 1, 0.25f)); }, 0, {100, 100, 40, 20},
         grey * Color(1, 1, 1, 0.25f)},
        {"its parent faded", [](Shown& s) { s.frame->set_modulate(Color(0.5f, 1, 1, 1)); }, 0,
         {100, 100, 40, 20}, grey * Color(0.5f, 1, 1, 1)},
        {"self-modulated", [](Shown& s) { s.swatch->set_self_modulate(Color(1, 0, 0, 1)); }, 0,
         {100, 100, 40, 20}, grey * Color(1, 0, 0, 1)},
        {"scaled about its pivot",
         [](Shown& s) {
             // The pivot stays put at 100 + 20 and 100 + 10. Doubling the distances from it moves
             // the corner to 120 - 40 = 80 and 110 - 20 = 90, with a size of 80 by 40.
             s.swatch->set_pivot_offset({20, 10});
             s.swatch->set_scale({2, 2});
         },
         0, {80, 90, 80, 40}, grey},
        {"clipped by its parent", [](Shown& s) { s.frame->set_clip_contents(true); }, 0, {100, 100, 40, 20},
         grey},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Shown s;
        ASSERT_EQ(s.swatch->draws, 1);
        k.change(s);
        s.ui.layout();
        // Copied, because the second draw below clears the canvas the reference points into.
        const CanvasOp op = s.draw();
        EXPECT_EQ(s.swatch->draws, 1 + k.recordings);
        EXPECT_EQ(op.screen_rect, k.screen_rect);
        EXPECT_EQ(op.color, k.colour);
        EXPECT_EQ(op.scale, s.ui.interface_scale());
        // Drawn again unchanged: nothing records.
        s.draw();
        EXPECT_EQ(s.swatch->draws, 1 + k.recordings);
    }
}

TEST(RetainedDrawing, AClipFromAboveAppliesToTheReplay) {
    Shown s;
    // The swatch spans x 100 to 140, so a frame 110 wide cuts it. The clip shows up on the
    // replayed operation while the swatch keeps its first recording.
    s.frame->set_size({110, 600});
    s.frame->set_clip_contents(true);
    s.ui.layout();
    const CanvasOp op = s.draw();
    ASSERT_TRUE(op.clip.has_value());
    EXPECT_EQ(*op.clip, Rect2(0, 0, 110, 600));
    EXPECT_EQ(s.swatch->draws, 1);
}

TEST(RetainedDrawing, APartDrawnFromItsParentRecordsWithTheParent) {
    Shown s;
    auto* mark = s.swatch->make_child<SwatchMark>(s.swatch);
    auto* plain = s.swatch->make_child<Swatch>("Plain");
    plain->set_rect({0, 0, 4, 4});
    s.ui.layout();
    s.draw();
    ASSERT_EQ(mark->draws, 1);
    ASSERT_EQ(plain->draws, 1);
    s.swatch->colour = Color::white();
    s.swatch->queue_redraw();
    s.draw();
    // The mark follows its parent's new recording, while the ordinary child replays its own.
    EXPECT_EQ(mark->draws, 2);
    EXPECT_EQ(plain->draws, 1);
    // A parent draws before its children and these in the order they were added: swatch, mark,
    // plain. Index 1 is thus the mark, now in the swatch's new colour.
    const auto rects = s.canvas.of_kind(CanvasOp::Kind::rect);
    ASSERT_EQ(rects.size(), 3u);
    EXPECT_EQ(rects[1]->color, Color::white());
    // The part alone records alone.
    mark->queue_redraw();
    s.draw();
    EXPECT_EQ(mark->draws, 3);
    EXPECT_EQ(s.swatch->draws, 2);
}

TEST(RetainedDrawing, AHiddenControlKeepsItsQueuedRedrawUntilShown) {
    Shown s;
    s.swatch->hide();
    s.swatch->colour = Color::black();
    s.swatch->queue_redraw();
    s.ui.layout();
    s.canvas.clear();
    // Drawn directly because Shown::draw() reads the first operation, and a hidden swatch leaves
    // none.
    s.ui.draw(s.canvas);
    EXPECT_TRUE(s.canvas.ops().empty());
    s.swatch->show();
    s.ui.layout();
    EXPECT_EQ(s.draw().color, Color::black());
    // One recording from the constructor and one for the request queued while hidden. Had hiding
    // dropped that request, the old grey would be replayed.
    EXPECT_EQ(s.swatch->draws, 2);
}

class RetainedDrawingInputTest : public test::UiTest {};

TEST_F(RetainedDrawingInputTest, ThePointerEnteringOrLeavingRecordsTheControlAgain) {
    auto* swatch = layer->make_child<Swatch>();
    swatch->set_rect({100, 100, 40, 20});
    ui.layout();
    RecordingCanvas canvas;
    ui.draw(canvas);
    ASSERT_EQ(swatch->draws, 1);
    // Entering the rectangle records again without the test asking for it. The move to (120, 110)
    // stays inside and records nothing; (500, 500) is outside and costs one more recording.
    move({110, 110});
    ui.draw(canvas);
    EXPECT_EQ(swatch->draws, 2);
    move({120, 110});
    ui.draw(canvas);
    EXPECT_EQ(swatch->draws, 2);
    move({500, 500});
    ui.draw(canvas);
    EXPECT_EQ(swatch->draws, 3);
}

}  // namespace
}  // namespace olg
