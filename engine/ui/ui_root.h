// UiRoot: the interface of one scene tree: its canvas layers, the window size and the interface
// scale, the layout stage, drawing, and the road of input events into the controls.
//
//   UiRoot ui(tree);                        // registers the layout stage and the input handler
//   ui.set_window_size({1280, 720});        // window pixels
//   ui.set_interface_scale(2);              // logical pixels × 2 = window pixels
//   ...
//   renderer.begin_frame(drawable, ui.interface_scale());  ui.draw(renderer);  renderer.end_frame();
//   UiRoot::Hit hit = ui.control_at({400, 300});           // window pixels: "/root/Ui/Hud/Bag"
//
// Units: the controls' API is in logical pixels; input events and control_at() take window pixels
// (logical × scale). The layout stage runs once per frame before drawing (stage order
// layout_stage_order); layout() runs it at once (tests, or code that must measure now).
// Input goes through SceneTree::add_input_handler: observers first (SceneTree), then the early
// pass, then the control under the pointer (InputRouter); what no control takes returns false and
// goes on to the world. Make the UiRoot after its scene tree and let it go before the tree.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/input_event.h"
#include "engine/core/signal.h"
#include "engine/core/weak.h"
#include "engine/ui/canvas.h"

namespace olg {

class CanvasLayer;
class CanvasRecorder;
class Control;
class InputRouter;
class Node;
class SceneTree;
class Theme;
class Tooltips;

class UiRoot {
public:
    // Stage orders in the frame: layout before the 3D view, drawing of the layers after it.
    static constexpr int layout_stage_order = 100;
    static constexpr int draw_stage_order = 300;

    explicit UiRoot(SceneTree& tree);
    ~UiRoot();
    UiRoot(const UiRoot&) = delete;
    UiRoot& operator=(const UiRoot&) = delete;

    // The interface of a tree; null when it has none.
    static UiRoot* of(const SceneTree* tree);

    SceneTree& tree() const { return tree_; }

    // ---- units ----
    void set_window_size(glm::vec2 window_pixels);
    glm::vec2 window_size() const { return window_size_; }
    // Clamped to 1..4 (logged when outside).
    void set_interface_scale(float scale);
    float interface_scale() const { return scale_; }
    // The window in logical pixels: the rectangle of the layers' top controls.
    glm::vec2 viewport_size() const { return window_size_ / scale_; }
    glm::vec2 to_logical(glm::vec2 window_point) const { return window_point / scale_; }
    glm::vec2 to_window(glm::vec2 logical_point) const { return logical_point * scale_; }
    Signal<> viewport_changed;

    // The theme of controls without one above them (before Theme::fallback()).
    void set_default_theme(std::shared_ptr<Theme> theme);
    const std::shared_ptr<Theme>& default_theme() const { return default_theme_; }

    // ---- frame ----
    // The layout stage: least sizes that really changed, anchors, containers; repeated until
    // nothing moves (a wrapped text's height follows the width it was given).
    void layout();
    // Every visible layer by level, each control by z then tree order. Each control's drawing
    // is replayed from what it recorded; controls whose look changed record again first.
    void draw(Canvas& canvas);
    // Something changed since the last draw (a frame loop may skip drawing otherwise).
    bool needs_redraw() const { return redraw_; }
    void request_redraw() { redraw_ = true; }
    void mark_layout_dirty() { layout_dirty_ = redraw_ = true; }

    // ---- input ----
    // One event in window pixels; true when the interface took it.
    bool handle_input(const InputEvent& event);
    InputRouter& router() { return *router_; }
    const InputRouter& router() const { return *router_; }
    // The pointer's look: that of the control holding the pointer, else of the innermost hovered one.
    CursorShape cursor_shape() const;
    // Hover texts (Control::set_tooltip), updated after pointer events and in the layout stage.
    Tooltips& tooltips() { return *tooltips_; }

    // ---- queries ----
    struct Hit {
        Control* control = nullptr;
        std::string path;  // Node::path(), "" when nothing is there
    };
    // The control a pointer event at this window point would go to (mouse filters honoured).
    Hit control_at(glm::vec2 window_point) const;
    // The same in logical screen pixels.
    Control* control_at_logical(glm::vec2 point) const;

    // One drawn control with what it is drawn under, in screen space (logical pixels).
    struct Item {
        Control* control = nullptr;
        glm::vec2 origin{0.0f};  // screen position of the control's local (0, 0)
        glm::vec2 scale{1.0f};   // local → screen
        std::optional<Rect2> clip;
        Color modulate;          // inherited modulate × self-modulate
        int z = 0;
        bool over = false;       // the control's drawing over its children (never hit)
    };
    // Every visible control in drawing order (the last is the topmost).
    std::vector<Item> drawing_order() const;
    // The control a pointer event at a logical point goes to, among items of drawing_order().
    static Control* pick(const std::vector<Item>& items, glm::vec2 point);

private:
    friend class CanvasLayer;
    friend class Control;
    void add_layer(CanvasLayer* layer);
    void remove_layer(CanvasLayer* layer);
    void adopt(Node* node);
    void release(Node* node);
    std::vector<CanvasLayer*> sorted_layers() const;
    // `parent_redrawn`: the parent control records again this frame.
    void collect(Node* node, glm::vec2 origin, glm::vec2 scale, const std::optional<Rect2>& clip,
                 const Color& modulate, int z, bool parent_redrawn, std::vector<Item>& out) const;
    bool check_minimum_sizes(Node* node);
    bool place(Node* node, glm::vec2 parent_size);
    void viewport_resized();

    SceneTree& tree_;
    std::shared_ptr<bool> alive_;
    std::vector<Weak<CanvasLayer>> layers_;
    uint64_t next_layer_order_ = 0;
    glm::vec2 window_size_{0.0f};
    float scale_ = 1.0f;
    std::shared_ptr<Theme> default_theme_;
    ConnectionId default_theme_connection_ = 0;
    std::unique_ptr<InputRouter> router_;
    std::unique_ptr<Tooltips> tooltips_;
    std::unique_ptr<CanvasRecorder> recorder_;
    bool layout_dirty_ = true;
    bool redraw_ = true;
};

}  // namespace olg
