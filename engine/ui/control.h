// Control: the base of every interface element, a Node with a rectangle.
//
// A control lives in a CanvasLayer. Its rectangle (logical pixels, in its parent control's space;
// a control whose parent is not a control takes the layer's viewport as its parent) follows from
// anchors and offsets: each edge sits at anchor × parent size + offset. Setting the position or
// size rewrites the offsets, so the rectangle stays where it was put until the anchors move it.
//
//   auto* panel = layer->make_child<Panel>();
//   panel->set_anchors_and_offsets_preset(LayoutPreset::center);   // centred at its least size
//   panel->set_custom_minimum_size({400, 0});
//   auto* box = panel->make_child<VBoxContainer>();
//   box->set_anchors_and_offsets_preset(LayoutPreset::full_rect);
//   box->make_child<Label>("Имя")->set_h_size_flags(SizeFlags::expand_fill);
//
// Least sizes: the custom one set by hand, combined with what the content needs (minimum_size(),
// from text, style boxes or children). A control whose content changes calls
// update_minimum_size(); the layout stage (UiRoot) checks once per frame whether the least size
// really changed and only then lays out the containers above it again. Containers place their
// children from least sizes and size flags; a child moved by hand stays put until its container
// lays out again.
//
// Drawing is retained: what draw() drew is recorded once (CanvasList, local coordinates) and
// replayed every frame under the control's transform, clip and modulate, so moving, scaling or
// fading a control never draws it again. It is recorded again after queue_redraw(), a size or
// theme change, or at another interface scale: a control whose look follows its own state
// calls queue_redraw() when that state changes.
//
// Scale and pivot change drawing and hit-testing, never layout. Modulate is inherited by the
// children, self-modulate is not. z is relative to the parent; within a layer higher z draws later
// and is hit first, ties in tree order.
//
// Input: the interface's router (InputRouter) hands pointer events to the topmost control under
// the pointer and then up the parents according to their mouse filters; gui_input() and the
// gui_event signal see them in local coordinates. Controls that want every pointer event before
// that (gesture frames) switch on early input. Keyboard focus is only for text fields.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "engine/core/input_event.h"
#include "engine/core/node.h"
#include "engine/core/signal.h"
#include "engine/ui/canvas.h"
#include "engine/ui/style_box.h"

namespace olg {

class CanvasList;
class Container;
class Font;
class Theme;
class UiRoot;

// Who takes a pointer event: stop (this control takes it; it goes no further), pass (this control
// sees it and, unless it accepts it, so do the parents), ignore (never hit; children still are).
enum class MouseFilter : uint8_t { stop, pass, ignore };

// none: a press here takes the keyboard focus away from the focused field; click: a press here
// takes the focus (text fields); keep: never takes the focus and leaves it where it is (buttons,
// so a send button does not take the focus from the field it sends).
enum class FocusMode : uint8_t { none, click, keep };

// Where a control grows when its least size is above the size its anchors and offsets give.
enum class GrowDirection : uint8_t { begin, end, both };

enum class LayoutPreset : uint8_t {
    top_left, top_right, bottom_left, bottom_right,
    center_left, center_top, center_right, center_bottom, center,
    left_wide, top_wide, right_wide, bottom_wide, vcenter_wide, hcenter_wide,
    full_rect,
};
// How set_offsets_preset sizes the control: its least size, or keeping its width, height or both.
enum class PresetMode : uint8_t { minsize, keep_width, keep_height, keep_size };

// Size flags, per axis: how a container fits the child into the room it gives it. Without fill
// the child keeps its least size and sits at the start (shrink_begin), centre or end.
struct SizeFlags {
    static constexpr uint8_t shrink_begin = 0;
    static constexpr uint8_t fill = 1;
    static constexpr uint8_t expand = 2;       // takes a share of the spare room (stretch ratio)
    static constexpr uint8_t shrink_center = 4;
    static constexpr uint8_t shrink_end = 8;
    static constexpr uint8_t expand_fill = fill | expand;
};

class Control : public Node {
public:
    explicit Control(std::string name = "Control");
    ~Control() override;

    // The node as a control, or null. The layout, drawing and input walks ask this of every node;
    // it is a look-up among the live controls, much cheaper than dynamic_cast across our libraries.
    static Control* cast(Node* node);
    static const Control* cast(const Node* node);

    // The theme type the control looks itself up as ("Button"); a variation set on the control
    // ("GoldButton", whose base is Button) is looked up first.
    virtual std::string_view theme_type() const { return "Control"; }

    // ---- rectangle (logical pixels, parent space) ----
    glm::vec2 position() const { return position_; }
    glm::vec2 size() const { return size_; }
    Rect2 rect() const { return {position_, size_}; }
    void set_position(glm::vec2 position);
    void set_size(glm::vec2 size);
    void set_rect(const Rect2& rect);
    // The size the anchors refer to: the parent control's, or the layer viewport's.
    glm::vec2 parent_size() const;

    // Screen space: logical pixels of the layer, after every scale on the way.
    glm::vec2 to_screen(glm::vec2 local) const;
    glm::vec2 to_local(glm::vec2 screen) const;
    Rect2 screen_rect() const;
    // Whether a local point belongs to the control (hit-testing); round controls override it.
    virtual bool has_point(glm::vec2 local) const;

    // ---- anchors and offsets ----
    float anchor(Side side) const { return anchors_[int(side)]; }
    float offset(Side side) const { return offsets_[int(side)]; }
    // Moves one anchor and keeps the rectangle where it is (the offset follows).
    void set_anchor(Side side, float value);
    void set_offset(Side side, float value);
    // The preset's anchors; the offsets keep their numbers, so the rectangle moves.
    void set_anchors_preset(LayoutPreset preset);
    // Offsets that put the control at the preset's place within the parent, `margin` from the
    // edges it is anchored to; sets the grow directions that keep it there when it grows.
    void set_offsets_preset(LayoutPreset preset, PresetMode mode = PresetMode::minsize, float margin = 0.0f);
    void set_anchors_and_offsets_preset(LayoutPreset preset, PresetMode mode = PresetMode::minsize,
                                        float margin = 0.0f);
    void set_h_grow_direction(GrowDirection d);
    void set_v_grow_direction(GrowDirection d);
    GrowDirection h_grow_direction() const { return grow_[0]; }
    GrowDirection v_grow_direction() const { return grow_[1]; }

    // ---- least size ----
    void set_custom_minimum_size(glm::vec2 size);
    glm::vec2 custom_minimum_size() const { return custom_min_; }
    // What the content needs (text, style boxes, children); the base needs nothing.
    virtual glm::vec2 minimum_size() const { return {0.0f, 0.0f}; }
    // The custom least size combined with minimum_size(); cached until update_minimum_size().
    glm::vec2 combined_minimum_size() const;
    // Call when what minimum_size() depends on has changed.
    void update_minimum_size();
    // The least height of this subtree laid out at `width`: what a wrapped text or a flow needs
    // there, without laying anything out.
    float least_height(float width) const;

    // ---- size flags ----
    void set_h_size_flags(uint8_t flags);
    void set_v_size_flags(uint8_t flags);
    uint8_t h_size_flags() const { return size_flags_[0]; }
    uint8_t v_size_flags() const { return size_flags_[1]; }
    void set_stretch_ratio(float ratio);
    float stretch_ratio() const { return stretch_ratio_; }

    // ---- drawing and hit-testing only ----
    void set_scale(glm::vec2 scale);
    glm::vec2 scale() const { return scale_; }
    // The point the scale is taken about, local.
    void set_pivot_offset(glm::vec2 pivot);
    glm::vec2 pivot_offset() const { return pivot_; }

    void set_visible(bool visible);
    bool is_visible() const { return visible_; }
    void show() { set_visible(true); }
    void hide() { set_visible(false); }
    // Visible itself, and every control and layer above it.
    bool is_visible_in_tree() const { return visible_in_tree(this); }
    // No control or canvas layer from `node` up is hidden (a layer asks this too).
    static bool visible_in_tree(const Node* node);

    void set_modulate(const Color& color);
    const Color& modulate() const { return modulate_; }
    void set_self_modulate(const Color& color);
    const Color& self_modulate() const { return self_modulate_; }

    // Clips the control's own drawing and its children to its rectangle; clipped-away parts of
    // the children are not hit either.
    void set_clip_contents(bool clip);
    bool clips_contents() const { return clip_contents_; }

    void set_z_index(int z);
    int z_index() const { return z_index_; }

    // The look changed: the control's drawing is recorded again for the next frame (state that
    // changes the look calls it).
    void queue_redraw();
    // Hides every child control at once, so the layout goes on without them this frame, and
    // frees every child at the end of the frame: what a control does before filling itself anew.
    void free_children();

    // ---- input ----
    void set_mouse_filter(MouseFilter filter) { mouse_filter_ = filter; }
    MouseFilter mouse_filter() const { return mouse_filter_; }
    // The filter for this control and every control below it now (tips and badges that must
    // never catch the pointer).
    void set_mouse_filter_recursive(MouseFilter filter);

    void set_focus_mode(FocusMode mode);
    FocusMode focus_mode() const { return focus_mode_; }
    void grab_focus();
    void release_focus();
    bool has_focus() const;

    bool is_hovered() const { return hovered_; }

    // Shown by the interface's Tooltips after the pointer rests on the control (desktop only);
    // empty: none.
    void set_tooltip(std::string text) { tooltip_ = std::move(text); }
    const std::string& tooltip() const { return tooltip_; }
    // The pointer's look while it is over the control (or the control holds it).
    void set_default_cursor_shape(CursorShape shape) { cursor_ = shape; }
    CursorShape default_cursor_shape() const { return cursor_; }

    // Early input: every event before the control under the pointer (positions in screen space);
    // early_input() returning true consumes it.
    void set_early_input(bool on) { early_input_ = on; }
    bool wants_early_input() const { return early_input_; }

    // Marks the pointer event being delivered as taken (for gui_event slots).
    void accept_event() { event_accepted_ = true; }

    // Tells the control that a drag it sits in became a scroll: a pending press is cancelled.
    void notify_scroll_began() { cancel_press(); }

    // ---- theme ----
    void set_theme(std::shared_ptr<Theme> theme);
    const std::shared_ptr<Theme>& theme() const { return theme_; }
    // The theme this control draws with: its own, the nearest ancestor's (controls and canvas
    // layers), the interface root's default, or Theme::fallback().
    const Theme& resolved_theme() const;
    void set_theme_type_variation(std::string variation);
    const std::string& theme_type_variation() const { return variation_; }

    // Per-control overrides come before any theme.
    void add_theme_color_override(const std::string& name, const Color& color);
    void add_theme_constant_override(const std::string& name, float value);
    void add_theme_style_box_override(const std::string& name, std::shared_ptr<const StyleBox> box);
    void add_theme_font_override(std::shared_ptr<Font> font);
    void add_theme_font_size_override(float size);
    void remove_theme_color_override(const std::string& name);
    void remove_theme_constant_override(const std::string& name);
    void remove_theme_style_box_override(const std::string& name);
    void remove_theme_font_override();
    void remove_theme_font_size_override();

    // Lookups: override, then the variation's chain, then theme_type()'s chain.
    Color theme_color(std::string_view name, const Color& fallback = Color::white()) const;
    float theme_constant(std::string_view name, float fallback = 0.0f) const;
    // Null only when no theme has any font.
    std::shared_ptr<Font> theme_font() const;
    float theme_font_size() const;
    // A box for the state, or the shared empty box: always drawable. "hover_pressed" falls back to
    // "pressed".
    const StyleBox& theme_style_box(std::string_view name) const;
    bool has_theme_style_box(std::string_view name) const;

    // ---- signals ----
    Signal<> resized;
    Signal<> minimum_size_changed;  // the least size really changed (checked by the layout stage)
    Signal<> visibility_changed;
    Signal<> mouse_entered;
    Signal<> mouse_exited;
    Signal<> focus_entered;
    Signal<> focus_exited;
    Signal<> theme_changed_signal;
    // Every pointer event the control receives, local coordinates (after gui_input()).
    Signal<const InputEvent&> gui_event;

    // The interface this control is shown in, null outside one.
    UiRoot* ui_root() const { return ui_; }

protected:
    // Self drawing, local coordinates; the canvas is already transformed, clipped and modulated.
    virtual void draw(Canvas& /*canvas*/) {}
    // Drawing over the children (a scroll bar), when draws_over_children() says so.
    virtual void draw_over(Canvas& /*canvas*/) {}
    virtual bool draws_over_children() const { return false; }
    // A pointer event in local coordinates (or a key or text event when focused); true accepts it.
    virtual bool gui_input(const InputEvent& /*event*/) { return false; }
    // Early input in screen space; true consumes the event.
    virtual bool early_input(const InputEvent& /*event*/) { return false; }
    // A pending press ends without a click: a drag through it became a scroll, or the pointer was
    // taken from it (hidden, removed).
    virtual void cancel_press() {}
    virtual void mouse_enter() {}
    virtual void mouse_exit() {}
    virtual void focus_enter() {}
    virtual void focus_exit() {}
    // The look may have changed (theme, variation, overrides, or a move under another theme).
    virtual void theme_changed() {}
    virtual void size_changed() {}
    // Containers: the least size reads the children and the container places them (anchors of
    // the children do not apply).
    virtual bool lays_out_children() const { return false; }
    // A child control's least size really changed, or it was shown, hidden or removed.
    virtual void child_layout_changed() {}
    // Height needed at a width; the default is the least height. Wrapping text and flows override.
    virtual float height_for_width(float /*width*/) const { return combined_minimum_size().y; }

    void enter_tree() override;
    void exit_tree() override;

    // The parent when it is a control.
    Control* parent_control() const { return cast(parent()); }
    // For a part drawn from its parent's state (an overlay that draws the parent's marks): it is
    // recorded again whenever the parent is.
    void set_drawn_with_parent(bool on) { drawn_with_parent_ = on; }
    // This control as a container, or null.
    virtual Container* as_container() { return nullptr; }

private:
    friend class UiRoot;
    friend class InputRouter;
    friend class Container;
    friend class CanvasLayer;

    // Rectangle from anchors, offsets and the least size, for the given parent size.
    void update_rect();
    void apply_rect(glm::vec2 position, glm::vec2 size);
    void set_offsets_for(glm::vec2 position, glm::vec2 size);
    // Re-applies the anchors of the child controls after this one changed size.
    void resize_children();
    void notify_theme_changed();
    void mark_layout_dirty();
    // A new frame without recording anything again (moved, faded, reordered).
    void request_frame();
    void theme_changed_here();
    void connect_theme();
    // The layout stage's check: true when the least size changed since it was last reported.
    bool take_minimum_size_change();

    glm::vec2 position_{0.0f};
    glm::vec2 size_{0.0f};
    glm::vec2 parent_size_{0.0f};
    float anchors_[4] = {0, 0, 0, 0};
    float offsets_[4] = {0, 0, 0, 0};
    GrowDirection grow_[2] = {GrowDirection::end, GrowDirection::end};

    glm::vec2 custom_min_{0.0f};
    mutable glm::vec2 min_cache_{0.0f};
    mutable bool min_valid_ = false;
    glm::vec2 reported_min_{-1.0f};
    bool min_check_pending_ = true;
    bool rect_dirty_ = true;

    uint8_t size_flags_[2] = {SizeFlags::fill, SizeFlags::fill};
    float stretch_ratio_ = 1.0f;

    glm::vec2 scale_{1.0f};
    glm::vec2 pivot_{0.0f};
    bool visible_ = true;
    Color modulate_ = Color::white();
    Color self_modulate_ = Color::white();
    bool clip_contents_ = false;
    int z_index_ = 0;

    MouseFilter mouse_filter_ = MouseFilter::stop;
    FocusMode focus_mode_ = FocusMode::none;
    bool hovered_ = false;
    bool early_input_ = false;
    bool event_accepted_ = false;

    std::string tooltip_;
    CursorShape cursor_ = CursorShape::arrow;

    std::shared_ptr<Theme> theme_;
    ConnectionId theme_connection_ = 0;
    std::string variation_;
    std::map<std::string, Color, std::less<>> color_overrides_;
    std::map<std::string, float, std::less<>> constant_overrides_;
    std::map<std::string, std::shared_ptr<const StyleBox>, std::less<>> style_overrides_;
    std::shared_ptr<Font> font_override_;
    std::optional<float> font_size_override_;

    UiRoot* ui_ = nullptr;

    // Recorded drawing: [0] draw(), [1] draw_over(); made by UiRoot::draw.
    std::unique_ptr<CanvasList> drawn_[2];
    bool redraw_queued_ = true;
    bool drawn_with_parent_ = false;
};

}  // namespace olg
