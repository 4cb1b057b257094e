// A recorded list of canvas drawing: what a control's draw() did, kept in the control's local
// coordinates and replayed every frame under the transform, clip and modulate of that frame, so
// a control that did not change is not drawn again. CanvasRecorder fills a list; any canvas
// replays it (Canvas::draw_list), and the GL canvas also keeps the triangles a list made.
//
//   CanvasRecorder recorder;
//   recorder.record(list, ui_scale, [&](Canvas& c) { control.draw(c); });
//   canvas.push_translate(control_position);
//   canvas.draw_list(list);                      // as if draw() had drawn here
//
// A list holds on to the pictures, fonts and effects it draws with (when they are shared), so a
// replay never reaches a freed one. Style boxes are kept as the primitives they drew plus a note
// of the box (the recording canvas reports it). A list is made for one interface scale.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>

#include "engine/ui/canvas.h"

namespace olg {

class CanvasRecorder;

// What a canvas keeps with a list it drew (the GL canvas: the list's triangles); dropped with
// the list's contents.
struct CanvasListCache {
    virtual ~CanvasListCache() = default;
};

class CanvasList {
public:
    CanvasList() = default;
    CanvasList(const CanvasList&) = delete;
    CanvasList& operator=(const CanvasList&) = delete;

    // Recorded and not invalidated since.
    bool valid() const { return valid_; }
    // Valid and made at this interface scale.
    bool valid_at(float scale) const { return valid_ && scale_ == scale; }
    // The next draw records again; the contents stay until then.
    void invalidate() { valid_ = false; }
    // Forgets everything (and any canvas's cache of it).
    void clear();

    float scale() const { return scale_; }
    size_t size() const { return ops_.size(); }
    bool empty() const { return ops_.empty(); }
    // Every push is popped again, never below where it started: a canvas may then stand in
    // what the list made for the list itself.
    bool balanced() const { return balanced_; }
    // It pushes clips of its own (they move with it).
    bool clips() const { return clips_; }
    // How many times the list was recorded (tests, statistics).
    uint64_t recordings() const { return recordings_; }
    // The effects it pushes, in order (their parameters are read when it is replayed).
    const std::vector<std::shared_ptr<const CanvasEffect>>& effects() const { return effects_; }
    // The pictures it draws (not those inside effects).
    const std::vector<const CanvasTexture*>& textures() const { return textures_; }

    // The operations again, into `canvas`.
    void replay(Canvas& canvas) const;

    // A canvas's cache of this list, kept while the list's contents are: one owner at a time.
    CanvasListCache* cache(uint64_t owner) const { return cache_owner_ == owner ? cache_.get() : nullptr; }
    void set_cache(uint64_t owner, std::unique_ptr<CanvasListCache> cache) const {
        cache_owner_ = owner;
        cache_ = std::move(cache);
    }

private:
    friend class CanvasRecorder;

    struct Span {
        uint32_t at = 0;
        uint32_t count = 0;
    };
    struct Rect { Rect2 rect; Color color; };
    struct RectOutline { Rect2 rect; Color color; float width; };
    struct Gradient { Rect2 rect; Color colors[4]; };
    struct BoxNote { const StyleBox* box; Span kind; Rect2 rect; };
    struct Texture { const CanvasTexture* texture; Rect2 rect; Color tint; std::optional<Rect2> source; };
    struct TexturedPolygon { const CanvasTexture* texture; Span points; Span uvs; Color tint; };
    struct Circle { glm::vec2 center; float radius; Color color; bool antialiased; };
    struct Arc { glm::vec2 center; float radius, start, end; Color color; float width; bool antialiased; int segments; };
    struct Wedge { glm::vec2 center; float radius, start, end; Color color; bool antialiased; int segments; };
    struct Line { glm::vec2 from, to; Color color; float width; bool antialiased; };
    struct Polyline { Span points; Color color; float width; bool antialiased, closed; };
    struct DashedLine { glm::vec2 from, to; Color color; float width, dash, gap; bool antialiased; };
    struct Polygon { Span points; Color color; bool antialiased; };
    struct ColoredPolygon { Span points; Span colors; };
    struct Triangles { Span points; Span colors; Span indices; Span uvs; const CanvasTexture* texture; };
    struct Text { const Font* font; glm::vec2 baseline; Span text; float size; Color color; TextOutline outline; };
    struct PushTransform { glm::mat3 local; };
    struct PopTransform {};
    struct PushClip { Rect2 local; };
    struct PopClip {};
    struct PushModulate { Color color; };
    struct PopModulate {};
    struct PushEffect { uint32_t effect; };
    struct PopEffect {};
    using Op = std::variant<Rect, RectOutline, Gradient, BoxNote, Texture, TexturedPolygon, Circle, Arc, Wedge, Line,
                            Polyline, DashedLine, Polygon, ColoredPolygon, Triangles, Text, PushTransform, PopTransform,
                            PushClip, PopClip, PushModulate, PopModulate, PushEffect, PopEffect>;

    std::span<const glm::vec2> points(Span s) const { return {points_.data() + s.at, s.count}; }
    std::span<const Color> colors(Span s) const { return {colors_.data() + s.at, s.count}; }
    std::span<const uint32_t> indices(Span s) const { return {indices_.data() + s.at, s.count}; }
    std::string_view text(Span s) const { return {chars_.data() + s.at, s.count}; }

    std::vector<Op> ops_;
    std::vector<glm::vec2> points_;  // points and UVs
    std::vector<Color> colors_;
    std::vector<uint32_t> indices_;
    std::string chars_;
    std::vector<std::shared_ptr<const CanvasEffect>> effects_;
    std::vector<const CanvasTexture*> textures_;
    std::vector<std::shared_ptr<const void>> keep_;
    float scale_ = 1.0f;
    bool valid_ = false;
    bool balanced_ = true;
    bool clips_ = false;
    uint64_t recordings_ = 0;
    mutable uint64_t cache_owner_ = 0;
    mutable std::unique_ptr<CanvasListCache> cache_;
};

}  // namespace olg
