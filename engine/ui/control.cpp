/*
 * Keeps a control's rectangle, least size, theme lookups and links to its UiRoot in step. Anchors
 * and offsets are the source of the rectangle: setters write them, update_rect() works out the
 * edges and apply_rect() stores the result and tells children and listeners. Changes of least size
 * are only marked and climb through the containers above, to be checked in the layout stage. Theme
 * values are looked up at each call, from overrides through the nearest theme to the built-in one.
 * Outside an interface ui_ is null, and requests for frames or layout do nothing.
 */
#include "engine/ui/control.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/ui/canvas_layer.h"
#include "engine/ui/canvas_list.h"
#include "engine/ui/theme.h"
#include "engine/ui/input_router.h"
#include "engine/ui/ui_root.h"

namespace olg {
namespace {

// Places the two edges of one axis so the length is at least `least`, growing as asked.
void grow_axis(float& begin, float& end, float least, GrowDirection grow) {
    // An axis that is already long enough is left alone. For edges 10 and 30 with a least length
    // of 50, 30 is missing: `begin` gives -20 to 30, `end` 10 to 60, and `both` -5 to 45.
    const float missing = least - (end - begin);
    if (missing <= 0.0f) return;
    switch (grow) {
        case GrowDirection::begin: begin -= missing; break;
        case GrowDirection::end: end += missing; break;
        case GrowDirection::both:
            begin -= missing * 0.5f;
            end += missing * 0.5f;
            break;
    }
}

struct PresetAnchors {
    float left, top, right, bottom;
};

PresetAnchors anchors_of(LayoutPreset p) {
    switch (p) {
        case LayoutPreset::top_left: return {0, 0, 0, 0};
        case LayoutPreset::top_right: return {1, 0, 1, 0};
        case LayoutPreset::bottom_left: return {0, 1, 0, 1};
        case LayoutPreset::bottom_right: return {1, 1, 1, 1};
        case LayoutPreset::center_left: return {0, 0.5f, 0, 0.5f};
        case LayoutPreset::center_top: return {0.5f, 0, 0.5f, 0};
        case LayoutPreset::center_right: return {1, 0.5f, 1, 0.5f};
        case LayoutPreset::center_bottom: return {0.5f, 1, 0.5f, 1};
        case LayoutPreset::center: return {0.5f, 0.5f, 0.5f, 0.5f};
        case LayoutPreset::left_wide: return {0, 0, 0, 1};
        case LayoutPreset::top_wide: return {0, 0, 1, 0};
        case LayoutPreset::right_wide: return {1, 0, 1, 1};
        case LayoutPreset::bottom_wide: return {0, 1, 1, 1};
        case LayoutPreset::vcenter_wide: return {0, 0.5f, 1, 0.5f};
        case LayoutPreset::hcenter_wide: return {0.5f, 0, 0.5f, 1};
        case LayoutPreset::full_rect: return {0, 0, 1, 1};
    }
    return {0, 0, 0, 0};
}

// Where a preset puts one axis: 0 at the start, 0.5 centred, 1 at the end, or spanning (wide).
enum class AxisPlace { begin, center, end, wide };

// The wide case must be tested first, because it shares its start anchor of 0 with `begin`. The
// exact comparisons hold because the anchors come from the literals in anchors_of().
AxisPlace axis_place(float a0, float a1) {
    if (a0 == 0.0f && a1 == 1.0f) return AxisPlace::wide;
    if (a0 == 0.5f) return AxisPlace::center;
    if (a0 == 1.0f) return AxisPlace::end;
    return AxisPlace::begin;
}

// Growth goes away from the edge the control is attached to, so one in the bottom right corner
// grows up and to the left.
GrowDirection grow_for(AxisPlace place) {
    switch (place) {
        case AxisPlace::center: return GrowDirection::both;
        case AxisPlace::end: return GrowDirection::begin;
        default: return GrowDirection::end;
    }
}

// Addresses of the controls now alive. cast() uses it to tell whether a Node is a Control before
// the static_cast.
std::unordered_set<const Node*>& live_controls() {
    static std::unordered_set<const Node*> controls;
    return controls;
}

// The first thing `find(theme, type)` gives for the variation (when set) and then the control's
// own type, in the control's theme and, where it has nothing, the built-in one.
template <typename Find>
auto find_in_themes(const Theme& resolved, const std::string& variation, const std::string_view type, const Find& find)
    -> decltype(find(resolved, type)) {
    // The resolved theme is tried for both names before the built-in one, so its entry for the
    // plain type beats a built-in entry for the variation. `find` must return something that tests
    // false when nothing is there, such as an empty optional or a null pointer.
    const Theme* themes[2] = {&resolved, Theme::fallback().get()};
    for (const Theme* th : themes) {
        if (!variation.empty())
            if (auto found = find(*th, std::string_view(variation))) return found;
        if (auto found = find(*th, type)) return found;
    }
    return {};
}

}  // namespace

Control::Control(std::string name) : Node(std::move(name)) { live_controls().insert(this); }

Control::~Control() {
    // Removed before the Node base is destroyed, so cast() gives null for what is left of the
    // object.
    live_controls().erase(this);
    // The theme is shared and may outlive this control, while its connection calls back into
    // `this`.
    if (theme_ && theme_connection_) theme_->changed.disconnect(theme_connection_);
}

Control* Control::cast(Node* node) {
    return node && live_controls().count(node) ? static_cast<Control*>(node) : nullptr;
}

const Control* Control::cast(const Node* node) {
    return node && live_controls().count(node) ? static_cast<const Control*>(node) : nullptr;
}

// ---- rectangle ----

glm::vec2 Control::parent_size() const {
    // The parent control comes first, then the viewport; outside an interface the size last used
    // by update_rect() stands in.
    if (const Control* p = parent_control()) return p->size_;
    if (ui_) return ui_->viewport_size();
    return parent_size_;
}

// Inverse of the edge sums in update_rect(). In a parent 200 wide with both horizontal anchors at
// 1, x = 150 and width 40 give offsets -50 and -10; if the parent widens to 300, the control moves
// to x = 250.
void Control::set_offsets_for(glm::vec2 position, glm::vec2 size) {
    const glm::vec2 ps = parent_size();
    offsets_[0] = position.x - anchors_[0] * ps.x;
    offsets_[1] = position.y - anchors_[1] * ps.y;
    offsets_[2] = position.x + size.x - anchors_[2] * ps.x;
    offsets_[3] = position.y + size.y - anchors_[3] * ps.y;
}

void Control::set_position(glm::vec2 position) {
    set_offsets_for(position, size_);
    update_rect();
}

void Control::set_size(glm::vec2 size) {
    set_offsets_for(position_, glm::max(size, glm::vec2(0.0f)));
    update_rect();
}

void Control::set_rect(const Rect2& rect) {
    set_offsets_for(rect.position, glm::max(rect.size, glm::vec2(0.0f)));
    update_rect();
}

// The single way from anchors to rectangle. The least size is enforced here and not written back
// to the offsets, so a control that was grown returns to its asked size when its least size falls.
void Control::update_rect() {
    const glm::vec2 ps = parent_size();
    parent_size_ = ps;
    rect_dirty_ = false;
    float l = anchors_[0] * ps.x + offsets_[0];
    float t = anchors_[1] * ps.y + offsets_[1];
    float r = anchors_[2] * ps.x + offsets_[2];
    float b = anchors_[3] * ps.y + offsets_[3];
    const glm::vec2 least = combined_minimum_size();
    grow_axis(l, r, least.x, grow_[0]);
    grow_axis(t, b, least.y, grow_[1]);
    // Offsets that cross over give a length of 0, never a negative one.
    apply_rect({l, t}, {std::max(r - l, 0.0f), std::max(b - t, 0.0f)});
}

void Control::apply_rect(glm::vec2 position, glm::vec2 size) {
    const bool moved = position != position_;
    const bool resized_now = size != size_;
    // Stored before anything is notified, because the children and the handlers below read the new
    // size.
    position_ = position;
    size_ = size;
    if (!moved && !resized_now) return;
    // A move alone does not change what the control draws in its own space, so a new frame is
    // enough.
    if (!resized_now) {
        request_frame();
        return;
    }
    queue_redraw();
    mark_layout_dirty();
    // Anchored children are updated before the hook and the signal, so handlers of `resized` see
    // them in place. A container's children wait for its next sort.
    resize_children();
    size_changed();
    resized.emit();
}

void Control::resize_children() {
    // Containers place their own children, so anchors must not override that.
    if (lays_out_children()) return;
    for (const auto& child : children())
        if (auto* c = cast(child.get())) c->update_rect();
}

glm::vec2 Control::to_screen(glm::vec2 local) const {
    glm::vec2 p = local;
    // From this control upwards, each step scales about the pivot and then adds the position.
    // Position 100, pivot 10 and scale 2 take local 30 to 100 + 10 + 20 * 2 = 150.
    for (const Control* c = this; c; c = c->parent_control())
        p = c->position_ + c->pivot_ + (p - c->pivot_) * c->scale_;
    return p;
}

glm::vec2 Control::to_local(glm::vec2 screen) const {
    // The steps of to_screen() have to be undone from the outermost control inwards, so the chain
    // is collected first and walked backwards.
    std::vector<const Control*> chain;
    for (const Control* c = this; c; c = c->parent_control()) chain.push_back(c);
    glm::vec2 p = screen;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const Control* c = *it;
        // A scale of 0 is replaced by a tiny one to avoid dividing by zero.
        const glm::vec2 s(c->scale_.x == 0.0f ? 1e-6f : c->scale_.x, c->scale_.y == 0.0f ? 1e-6f : c->scale_.y);
        p = (p - c->position_ - c->pivot_) / s + c->pivot_;
    }
    return p;
}

Rect2 Control::screen_rect() const {
    const glm::vec2 a = to_screen({0.0f, 0.0f});
    const glm::vec2 b = to_screen(size_);
    // A negative scale swaps the corners; the minimum and the absolute difference still give a
    // proper rectangle.
    return {glm::min(a, b), glm::abs(b - a)};
}

bool Control::has_point(glm::vec2 local) const { return Rect2({0.0f, 0.0f}, size_).has_point(local); }

// ---- anchors and offsets ----

void Control::set_anchor(Side side, float value) {
    const glm::vec2 ps = parent_size();
    const int i = int(side);
    // Relies on the sides being numbered left, top, right, bottom, so even ones are horizontal.
    const float extent = (i % 2 == 0) ? ps.x : ps.y;
    const float edge = anchors_[i] * extent + offsets_[i];
    anchors_[i] = value;
    // The offset is changed to hold the edge where it was: at 150 in a parent 200 wide, moving the
    // anchor from 0 to 1 turns the offset from 150 into -50.
    offsets_[i] = edge - value * extent;
    update_rect();
}

void Control::set_offset(Side side, float value) {
    offsets_[int(side)] = value;
    update_rect();
}

// The offsets are kept, so the rectangle usually moves or changes size.
void Control::set_anchors_preset(LayoutPreset preset) {
    const PresetAnchors a = anchors_of(preset);
    anchors_[0] = a.left;
    anchors_[1] = a.top;
    anchors_[2] = a.right;
    anchors_[3] = a.bottom;
    update_rect();
}

// Offsets are measured from the preset's anchors, not from anchors_, so the placement is right
// when anchors_ already hold the same preset.
void Control::set_offsets_preset(LayoutPreset preset, PresetMode mode, float margin) {
    const PresetAnchors a = anchors_of(preset);
    const glm::vec2 ps = parent_size();
    const glm::vec2 least = combined_minimum_size();
    glm::vec2 size = least;
    // The current size is kept only in the axes the mode names, and never below the least size.
    if (mode == PresetMode::keep_width || mode == PresetMode::keep_size) size.x = std::max(size_.x, least.x);
    if (mode == PresetMode::keep_height || mode == PresetMode::keep_size) size.y = std::max(size_.y, least.y);

    const AxisPlace places[2] = {axis_place(a.left, a.right), axis_place(a.top, a.bottom)};
    float begin[2], end[2];
    for (int axis = 0; axis < 2; ++axis) {
        const float extent = axis == 0 ? ps.x : ps.y;
        const float length = axis == 0 ? size.x : size.y;
        switch (places[axis]) {
            case AxisPlace::begin: begin[axis] = margin; break;
            case AxisPlace::center: begin[axis] = (extent - length) * 0.5f; break;
            // For `end` in a parent 800 wide, length 100 and margin 10 give edges 690 and 790,
            // hence offsets -110 and -10. Centred axes ignore the margin.
            case AxisPlace::end: begin[axis] = extent - length - margin; break;
            case AxisPlace::wide: begin[axis] = margin; break;
        }
        end[axis] = places[axis] == AxisPlace::wide ? extent - margin : begin[axis] + length;
        // Set with the offsets, so that a later rise of the least size keeps the control attached
        // to the same edge or centre.
        grow_[axis] = grow_for(places[axis]);
    }
    offsets_[0] = begin[0] - a.left * ps.x;
    offsets_[1] = begin[1] - a.top * ps.y;
    offsets_[2] = end[0] - a.right * ps.x;
    offsets_[3] = end[1] - a.bottom * ps.y;
    update_rect();
}

void Control::set_anchors_and_offsets_preset(LayoutPreset preset, PresetMode mode, float margin) {
    const PresetAnchors a = anchors_of(preset);
    // Written without update_rect(), so size_ is still the old size when the keep modes read it,
    // and listeners get one change instead of two.
    anchors_[0] = a.left;
    anchors_[1] = a.top;
    anchors_[2] = a.right;
    anchors_[3] = a.bottom;
    set_offsets_preset(preset, mode, margin);
}

void Control::set_h_grow_direction(GrowDirection d) {
    grow_[0] = d;
    update_rect();
}

void Control::set_v_grow_direction(GrowDirection d) {
    grow_[1] = d;
    update_rect();
}

// ---- least size ----

void Control::set_custom_minimum_size(glm::vec2 size) {
    size = glm::max(size, glm::vec2(0.0f));
    if (size == custom_min_) return;
    custom_min_ = size;
    update_minimum_size();
}

// Cached until update_minimum_size() clears it. A subclass must call that whenever something its
// minimum_size() reads has changed, or the old value stays in use.
glm::vec2 Control::combined_minimum_size() const {
    if (!min_valid_) {
        min_cache_ = glm::max(custom_min_, minimum_size());
        min_valid_ = true;
    }
    return min_cache_;
}

void Control::update_minimum_size() {
    min_valid_ = false;
    min_check_pending_ = true;
    // The containers above read this least size: their caches go too, so a query before the
    // layout stage already sees the change. Whether it really changed is checked in the stage.
    for (Control* c = parent_control(); c && c->lays_out_children(); c = c->parent_control()) c->min_valid_ = false;
    mark_layout_dirty();
}

// Compares with the value last reported, not with the last cached one. Text that changes the width
// from 40 to 50 and back before the check therefore reports nothing.
bool Control::take_minimum_size_change() {
    min_check_pending_ = false;
    const glm::vec2 least = combined_minimum_size();
    if (least == reported_min_) return false;
    reported_min_ = least;
    return true;
}

// Worked out at each call, since the cache holds no value per width.
float Control::least_height(float width) const { return std::max(custom_min_.y, height_for_width(width)); }

// ---- size flags ----

void Control::set_h_size_flags(uint8_t flags) {
    if (flags == size_flags_[0]) return;
    size_flags_[0] = flags;
    // Size flags leave the least size as it is, so the parent only has to place its children
    // again. The same holds for the stretch ratio.
    if (Control* p = parent_control()) p->child_layout_changed();
}

void Control::set_v_size_flags(uint8_t flags) {
    if (flags == size_flags_[1]) return;
    size_flags_[1] = flags;
    if (Control* p = parent_control()) p->child_layout_changed();
}

void Control::set_stretch_ratio(float ratio) {
    ratio = std::max(ratio, 0.0f);
    if (ratio == stretch_ratio_) return;
    stretch_ratio_ = ratio;
    if (Control* p = parent_control()) p->child_layout_changed();
}

// ---- drawing ----

void Control::set_scale(glm::vec2 scale) {
    // Scale and pivot act in to_screen() and to_local() and take no part in the layout, so a frame
    // is all they need.
    if (scale == scale_) return;
    scale_ = scale;
    request_frame();
}

void Control::set_pivot_offset(glm::vec2 pivot) {
    if (pivot == pivot_) return;
    pivot_ = pivot;
    request_frame();
}

void Control::set_visible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    // The router drops a control as it is hidden, so input state does not stay with something out
    // of sight.
    if (!visible && ui_) ui_->router().forget(this, true);
    if (Control* p = parent_control(); p && p->lays_out_children()) {
        // Containers count only visible children, so the parent's least size may change as well as
        // its arrangement.
        p->update_minimum_size();
        p->child_layout_changed();
    }
    rect_dirty_ = true;
    mark_layout_dirty();
    // Emitted last, when the new state and the layout marks are already set.
    visibility_changed.emit();
}

// One hidden control or canvas layer on the way up is enough to hide the node. Plain nodes do not
// affect the result, and null counts as visible.
bool Control::visible_in_tree(const Node* node) {
    for (const Node* n = node; n; n = n->parent()) {
        if (const auto* c = cast(n); c && !c->visible_) return false;
        if (const auto* l = CanvasLayer::cast(n); l && !l->is_visible()) return false;
    }
    return true;
}

void Control::set_modulate(const Color& color) {
    if (color == modulate_) return;
    modulate_ = color;
    request_frame();
}

void Control::set_self_modulate(const Color& color) {
    if (color == self_modulate_) return;
    self_modulate_ = color;
    request_frame();
}

void Control::set_clip_contents(bool clip) {
    if (clip == clip_contents_) return;
    clip_contents_ = clip;
    request_frame();
}

void Control::set_z_index(int z) {
    if (z == z_index_) return;
    z_index_ = z;
    request_frame();
}

void Control::free_children() {
    for (const auto& child : children()) {
        // Hidden before it is queued, so containers leave the child out of any layout that runs
        // before it is gone.
        if (Control* c = cast(child.get())) c->hide();
        child->queue_free();
    }
}

void Control::queue_redraw() {
    // The flag is set even without an interface, so the request is not lost before the control
    // enters one.
    redraw_queued_ = true;
    if (ui_) ui_->request_redraw();
}

// Unlike queue_redraw(), leaves redraw_queued_ alone: for changes to how the control is placed or
// tinted, not to what draw() produces.
void Control::request_frame() {
    if (ui_) ui_->request_redraw();
}

void Control::mark_layout_dirty() {
    if (ui_) ui_->mark_layout_dirty();
}

// ---- input ----

void Control::set_mouse_filter_recursive(MouseFilter filter) {
    mouse_filter_ = filter;
    for (const auto& child : children())
        if (auto* c = cast(child.get())) c->set_mouse_filter_recursive(filter);
}

void Control::set_focus_mode(FocusMode mode) {
    focus_mode_ = mode;
    // has_focus() does not look at the mode, so the focus can still be released after the mode has
    // changed.
    if (mode != FocusMode::click && has_focus()) release_focus();
}

void Control::grab_focus() {
    if (focus_mode_ != FocusMode::click) {
        log_error("grab_focus: " + name() + " does not take the keyboard focus");
        return;
    }
    if (!ui_) {
        log_error("grab_focus: " + name() + " is not in an interface");
        return;
    }
    ui_->router().set_focus(this);
}

void Control::release_focus() {
    // has_focus() is true only with a non-null ui_, which makes the call through it valid.
    if (has_focus()) ui_->router().release_focus();
}

bool Control::has_focus() const { return ui_ && ui_->router().focused() == this; }

// ---- theme ----

void Control::set_theme(std::shared_ptr<Theme> theme) {
    if (theme == theme_) return;
    // Disconnected while theme_ still points at the old theme; afterwards its changes would keep
    // arriving here.
    if (theme_ && theme_connection_) theme_->changed.disconnect(theme_connection_);
    theme_connection_ = 0;
    theme_ = std::move(theme);
    // Called after the id is reset to 0, which means no connection and stays so when the new theme
    // is null.
    connect_theme();
    notify_theme_changed();
}

void Control::connect_theme() {
    if (!theme_) return;
    theme_connection_ = theme_->changed.connect(this, [this] { notify_theme_changed(); });
}

// The nearest theme wins, on this control, an ancestor or a canvas layer, then the interface's
// default, then the built-in one. The reference belongs to whoever holds that theme, so use it at
// once and do not store it.
const Theme& Control::resolved_theme() const {
    for (const Node* n = this; n; n = n->parent()) {
        if (const auto* c = cast(n); c && c->theme_) return *c->theme_;
        if (const auto* l = CanvasLayer::cast(n); l && l->theme()) return *l->theme();
    }
    if (ui_ && ui_->default_theme()) return *ui_->default_theme();
    return *Theme::fallback();
}

void Control::set_theme_type_variation(std::string variation) {
    if (variation == variation_) return;
    variation_ = std::move(variation);
    // The variation is read only by this control's lookups, so descendants need no notice.
    theme_changed_here();
}

// The hook runs first so a subclass can refresh what it derived from the theme before the least
// size is asked for again; the signal comes last.
void Control::theme_changed_here() {
    theme_changed();
    update_minimum_size();
    queue_redraw();
    theme_changed_signal.emit();
}

void Control::notify_theme_changed() {
    theme_changed_here();
    // Descendants with their own theme do not read this one.
    std::vector<Node*> stack;
    for (const auto& child : children()) stack.push_back(child.get());
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        if (CanvasLayer::cast(n)) continue;
        if (auto* c = cast(n)) {
            // Skipping the control also skips everything below it, since its children are not
            // pushed. Plain nodes pass through, so controls beneath them are still reached.
            if (c->theme_) continue;
            c->theme_changed_here();
        }
        for (const auto& child : n->children()) stack.push_back(child.get());
    }
}

// Overrides come before every theme and apply to this control alone, so only it is refreshed.
void Control::add_theme_color_override(const std::string& name, const Color& color) {
    color_overrides_[name] = color;
    theme_changed_here();
}

void Control::add_theme_constant_override(const std::string& name, float value) {
    constant_overrides_[name] = value;
    theme_changed_here();
}

void Control::add_theme_style_box_override(const std::string& name, std::shared_ptr<const StyleBox> box) {
    // A null box means removal, so style_overrides_ holds no null for theme_style_box() to
    // dereference.
    if (!box) {
        remove_theme_style_box_override(name);
        return;
    }
    style_overrides_[name] = std::move(box);
    theme_changed_here();
}

void Control::add_theme_font_override(std::shared_ptr<Font> font) {
    font_override_ = std::move(font);
    theme_changed_here();
}

void Control::add_theme_font_size_override(float size) {
    // A refused size leaves an earlier override in force.
    if (size <= 0.0f) {
        log_error("font size override must be above 0: " + name());
        return;
    }
    font_size_override_ = size;
    theme_changed_here();
}

void Control::remove_theme_color_override(const std::string& name) {
    // erase() returns how many entries went, so removing a name that was not set causes no
    // refresh.
    if (color_overrides_.erase(name)) theme_changed_here();
}

void Control::remove_theme_constant_override(const std::string& name) {
    if (constant_overrides_.erase(name)) theme_changed_here();
}

void Control::remove_theme_style_box_override(const std::string& name) {
    if (style_overrides_.erase(name)) theme_changed_here();
}

void Control::remove_theme_font_override() {
    if (!font_override_) return;
    font_override_.reset();
    theme_changed_here();
}

void Control::remove_theme_font_size_override() {
    if (!font_size_override_) return;
    font_size_override_.reset();
    theme_changed_here();
}

Color Control::theme_color(std::string_view name, const Color& fallback) const {
    if (const auto it = color_overrides_.find(name); it != color_overrides_.end()) return it->second;
    const auto found = find_in_themes(resolved_theme(), variation_, theme_type(),
                                      [name](const Theme& th, const std::string_view type) { return th.color(type, name); });
    // `fallback` is used only when neither theme has the colour under the variation or the plain
    // type.
    return found.value_or(fallback);
}

float Control::theme_constant(std::string_view name, float fallback) const {
    if (const auto it = constant_overrides_.find(name); it != constant_overrides_.end()) return it->second;
    const auto found = find_in_themes(resolved_theme(), variation_, theme_type(),
                                      [name](const Theme& th, const std::string_view type) { return th.constant(type, name); });
    return found.value_or(fallback);
}

std::shared_ptr<Font> Control::theme_font() const {
    if (font_override_) return font_override_;
    const Theme* themes[2] = {&resolved_theme(), Theme::fallback().get()};
    for (const Theme* th : themes) {
        // The type is chosen once for each theme by whether it knows the variation, not by whether
        // the variation has a font.
        const std::string_view type = !variation_.empty() && th->has_type(variation_) ? std::string_view(variation_)
                                                                                       : theme_type();
        if (auto f = th->font(type)) return f;
    }
    return nullptr;
}

float Control::theme_font_size() const {
    if (font_size_override_) return *font_size_override_;
    // Only the resolved theme is asked here, unlike theme_font(), which goes on to the built-in
    // one.
    const Theme& th = resolved_theme();
    const std::string_view type = !variation_.empty() && th.has_type(variation_) ? std::string_view(variation_)
                                                                                  : theme_type();
    return th.font_size(type);
}

const StyleBox& Control::theme_style_box(std::string_view name) const {
    // Each state is looked up in the overrides and both themes before the next fallback state is
    // tried. A built-in style for the exact state therefore comes before an override set for its
    // fallback state.
    for (std::string_view state = name; !state.empty(); state = Theme::state_fallback(state)) {
        if (const auto it = style_overrides_.find(state); it != style_overrides_.end()) return *it->second;
        const StyleBox* box = find_in_themes(
            resolved_theme(), variation_, theme_type(),
            [state](const Theme& th, const std::string_view type) { return th.style_box(type, state); });
        if (box) return *box;
    }
    // Callers get a usable reference even when no state in the chain has a style.
    return Theme::fallback()->style_box_or_empty("", "");
}

// Stricter than theme_style_box(): the exact name in the overrides or the resolved theme, with no
// fallback state and no built-in theme. Callers can thus choose their own drawing when the theme
// offers none.
bool Control::has_theme_style_box(std::string_view name) const {
    if (style_overrides_.count(name)) return true;
    const Theme& th = resolved_theme();
    return (!variation_.empty() && th.style_box(variation_, name)) || th.style_box(theme_type(), name);
}

// ---- tree ----

void Control::enter_tree() {
    // Looked up first, because the calls below reach the interface through ui_. It may be null,
    // and its users test for that.
    ui_ = UiRoot::of(tree());
    rect_dirty_ = true;
    // The new ancestors may supply another theme, so values derived from the old one are
    // refreshed. This also marks the least size and the layout.
    theme_changed_here();
    if (Control* p = parent_control(); p && p->lays_out_children()) p->child_layout_changed();
}

void Control::exit_tree() {
    if (ui_) ui_->router().forget(this, false);
    // A parent that is itself outside the tree needs no new layout. These calls only set marks, so
    // the least size is worked out later, when next asked for.
    if (Control* p = parent_control(); p && p->lays_out_children() && p->is_inside_tree()) {
        p->update_minimum_size();
        p->child_layout_changed();
    }
    // Cleared last, since the router is reached through it above.
    ui_ = nullptr;
}

}  // namespace olg
