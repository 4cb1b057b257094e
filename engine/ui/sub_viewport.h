// SubViewport: an interface of its own inside a control, such as an emulated phone screen on the
// desktop. It holds a nested scene tree with its own UiRoot (input routing, focus, pop-ups, hover
// texts, interface scale) at a screen size of its own, draws that screen into an offscreen
// texture each frame and shows the picture in its rectangle, scaled as a whole and centred.
//
//   auto* phone = layer->make_child<SubViewport>(glm::ivec2{390, 844});
//   phone->set_rect({40, 20, 195, 422});                 // shown at half size
//   phone->screen_ui().set_default_theme(theme);
//   auto* stage = phone->screen()->make_child<Panel>("Stage");   // laid out in 390 × 844
//   stage->set_anchors_and_offsets_preset(LayoutPreset::full_rect);
//   phone->push_input(motion_at_inner_point);            // synthetic pointer, screen's own pixels
//
// Everything under screen_root() lives in the nested tree: it gets process, timers, tweens and
// tasks (resumed by the outer tree's task phase) and its pop-ups open in the nested interface, so
// they are kept inside the emulated screen. The nested frame runs in this control's process step
// with the outer delta; the screen is drawn into its texture in a stage of the outer tree just
// before the interface is drawn (render_stage_order), and the control draws that texture.
// Pointer events on the control (press, release, motion, wheel, and touch through early input)
// are mapped into the screen and routed there; a press on it takes the outer focus, and while
// this control has it, keys and typed text go in to the screen's own focus.
// The control is laid out from its own rectangle: the picture keeps the screen's aspect inside it.
// Without GL (headless, a recording canvas) the screen still lays out and takes input; the control
// draws only its background rectangle where the picture would be.
#pragma once

#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/scene_tree.h"
#include "engine/gfx/render_target.h"
#include "engine/ui/control.h"
#include "engine/ui/ui_root.h"

namespace olg {

class CanvasLayer;
class CanvasRenderer;
class CanvasTexture;

class SubViewport : public Control {
public:
    // After the 3D view, before the interface's layers are drawn.
    static constexpr int render_stage_order = UiRoot::draw_stage_order - 10;

    explicit SubViewport(glm::ivec2 screen_size, std::string name = "SubViewport");
    ~SubViewport() override;

    // ---- the emulated screen ----
    // Logical pixels of the screen; each side at least 1 (logged when not).
    void set_screen_size(glm::ivec2 size);
    glm::ivec2 screen_size() const { return screen_size_; }
    // The screen's interface scale (1..4): its texture is screen size × scale pixels.
    void set_screen_scale(float scale);
    float screen_scale() const { return screen_ui_.interface_scale(); }
    // Drawn under the screen's layers; opaque unless told otherwise.
    void set_background(const Color& color);
    const Color& background() const { return background_; }

    SceneTree& screen_tree() { return screen_tree_; }
    Node* screen_root() const { return screen_tree_.root(); }
    UiRoot& screen_ui() { return screen_ui_; }
    // The screen's interface layer, made with the control: the place for its content. Without a
    // default theme of its own the screen takes the outer interface's when it enters the tree.
    CanvasLayer* screen() const { return screen_layer_; }

    // ---- where the screen is shown (local coordinates of this control) ----
    // The picture: the screen scaled to fit the rectangle, aspect kept, centred.
    Rect2 picture_rect() const;
    // Local pixels per screen pixel; 0 while the control has no size.
    float picture_scale() const;
    // A local point in the screen's logical pixels (outside the screen when outside the picture),
    // and back.
    glm::vec2 to_inner(glm::vec2 local) const;
    glm::vec2 from_inner(glm::vec2 inner) const;

    // ---- synthetic input ----
    // One event with positions in the screen's logical pixels, routed as the platform's would be
    // (observers, the screen's interface, then its world). True when something took it.
    bool push_input(InputEvent event);

protected:
    void draw(Canvas& canvas) override;
    void process(double dt) override;
    bool gui_input(const InputEvent& event) override;
    bool early_input(const InputEvent& event) override;
    void cancel_press() override;
    void mouse_exit() override;
    void enter_tree() override;
    void exit_tree() override;

private:
    // The event in the screen's window pixels: held buttons are kept to those pressed inside.
    bool deliver(InputEvent event);
    bool inside_screen(glm::vec2 inner) const;
    void update_screen_window();
    // Draws the screen into its texture (with GL, while the control is shown).
    void render_screen();

    glm::ivec2 screen_size_;
    Color background_ = Color::black();
    SceneTree screen_tree_{SceneTree::Kind::nested};
    UiRoot screen_ui_{screen_tree_};
    CanvasLayer* screen_layer_ = nullptr;

    uint32_t held_buttons_ = 0;       // buttons whose press went into the screen
    std::vector<int> touches_;        // fingers that went down on the screen
    uint64_t render_stage_ = 0;

    std::unique_ptr<CanvasRenderer> screen_canvas_;
    RenderTarget target_;
    std::shared_ptr<CanvasTexture> picture_;
};

}  // namespace olg
