#include "engine/ui/sub_viewport.h"

#include <epoxy/gl.h>

#include <algorithm>

#include <glm/common.hpp>

#include "engine/core/log.h"
#include "engine/gfx/gl_caps.h"
#include "engine/gfx/gl_state.h"
#include "engine/ui/canvas_layer.h"
#include "engine/ui/canvas_renderer.h"
#include "engine/ui/canvas_texture.h"
#include "engine/ui/input_router.h"

namespace olg {
namespace {

// Where the pointer goes when it leaves the screen: above and left of everything on it.
constexpr glm::vec2 off_screen{-1.0f, -1.0f};

constexpr MouseButton held_kinds[] = {MouseButton::left, MouseButton::middle, MouseButton::right};

bool is_touch(const InputEvent& e) {
    return e.kind == InputEvent::Kind::touch || e.kind == InputEvent::Kind::touch_drag;
}

}  // namespace

SubViewport::SubViewport(const glm::ivec2 screen_size, std::string name)
    : Control(std::move(name)), screen_size_(glm::max(screen_size, glm::ivec2(1))) {
    if (screen_size.x < 1 || screen_size.y < 1)
        logf_error("SubViewport {}: screen size {}x{} raised to at least 1x1", this->name(), screen_size.x, screen_size.y);
    screen_tree_.set_host(this);
    screen_layer_ = screen_tree_.root()->make_child<CanvasLayer>("Screen");
    set_focus_mode(FocusMode::click);
    // Touches are no pointer events for the router: they are caught in the early pass.
    set_early_input(true);
    update_screen_window();
}

SubViewport::~SubViewport() = default;

// ---- the emulated screen ----

void SubViewport::set_screen_size(const glm::ivec2 size) {
    if (size.x < 1 || size.y < 1) logf_error("SubViewport {}: screen size {}x{} raised to at least 1x1", name(), size.x, size.y);
    screen_size_ = glm::max(size, glm::ivec2(1));
    update_screen_window();
    queue_redraw();
}

void SubViewport::set_screen_scale(const float scale) {
    screen_ui_.set_interface_scale(scale);
    update_screen_window();
    queue_redraw();
}

void SubViewport::set_background(const Color& color) {
    background_ = color;
    queue_redraw();
}

void SubViewport::update_screen_window() {
    screen_ui_.set_window_size(glm::vec2(screen_size_) * screen_ui_.interface_scale());
}

// ---- geometry ----

float SubViewport::picture_scale() const {
    const glm::vec2 room = size();
    if (room.x <= 0.0f || room.y <= 0.0f) return 0.0f;
    return std::min(room.x / float(screen_size_.x), room.y / float(screen_size_.y));
}

Rect2 SubViewport::picture_rect() const {
    const glm::vec2 shown = glm::vec2(screen_size_) * picture_scale();
    return {(size() - shown) * 0.5f, shown};
}

glm::vec2 SubViewport::to_inner(const glm::vec2 local) const {
    const float k = picture_scale();
    if (k <= 0.0f) return off_screen;
    return (local - picture_rect().position) / k;
}

glm::vec2 SubViewport::from_inner(const glm::vec2 inner) const {
    return picture_rect().position + inner * picture_scale();
}

bool SubViewport::inside_screen(const glm::vec2 inner) const {
    return inner.x >= 0.0f && inner.y >= 0.0f && inner.x < float(screen_size_.x) && inner.y < float(screen_size_.y);
}

// ---- frame ----

void SubViewport::enter_tree() {
    Control::enter_tree();
    if (!screen_ui_.default_theme() && ui_root() && ui_root()->default_theme())
        screen_ui_.set_default_theme(ui_root()->default_theme());
    render_stage_ = tree()->add_stage(render_stage_order, [this] { render_screen(); });
}

void SubViewport::exit_tree() {
    tree()->remove_stage(render_stage_);
    render_stage_ = 0;
    Control::exit_tree();
}

void SubViewport::process(const double dt) {
    // What the screen's tasks freed in the last task phase goes before its nodes process again.
    screen_tree_.flush_frees();
    screen_tree_.frame(dt);
    if (screen_ui_.needs_redraw()) queue_redraw();
}

void SubViewport::draw(Canvas& canvas) {
    const Rect2 picture = picture_rect();
    if (picture.empty()) return;
    if (picture_)
        canvas.draw_texture(*picture_, picture);
    else
        canvas.draw_rect(picture, background_);
}

void SubViewport::render_screen() {
    if (!gl_ready() || !is_visible_in_tree()) return;
    const glm::ivec2 pixels = glm::max(glm::ivec2(glm::round(glm::vec2(screen_size_) * screen_scale())), glm::ivec2(1));
    if (!target_.valid() || target_.size() != pixels) {
        // The control's drawing names the texture: it is drawn anew with the new one.
        picture_.reset();
        queue_redraw();
        target_ = RenderTarget::create(pixels.x, pixels.y, {.depth = false});
        if (!target_.valid()) return;
        picture_ = CanvasTexture::from_gl(&target_.colour(), name(), true);
    }
    if (!screen_canvas_) screen_canvas_ = std::make_unique<CanvasRenderer>();
    if (!screen_canvas_->valid() || !picture_) return;

    // The frame's own target (the screen, or where the 3D view drew) is bound again afterwards.
    GLint outer_target = 0;
    GLint outer_viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &outer_target);
    glGetIntegerv(GL_VIEWPORT, outer_viewport);

    target_.bind();
    const Color& bg = background_;
    clear_colour({bg.r * bg.a, bg.g * bg.a, bg.b * bg.a, bg.a});  // the picture is premultiplied
    screen_ui_.layout();
    screen_canvas_->begin_frame(pixels, screen_scale());
    screen_ui_.draw(*screen_canvas_);
    screen_canvas_->end_frame();

    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(outer_target));
    glViewport(outer_viewport[0], outer_viewport[1], outer_viewport[2], outer_viewport[3]);
}

// ---- input ----

bool SubViewport::push_input(InputEvent event) {
    const float s = screen_scale();
    event.position *= s;
    event.relative *= s;
    return deliver(std::move(event));
}

bool SubViewport::deliver(InputEvent event) {
    if (event.kind == InputEvent::Kind::mouse_button && !event.is_wheel()) {
        const uint32_t bit = button_mask(event.button);
        held_buttons_ = event.pressed ? held_buttons_ | bit : held_buttons_ & ~bit;
    }
    // The screen hears only of the buttons it saw go down.
    if (event.is_pointer()) event.button_mask = held_buttons_;
    event.handled = false;
    screen_tree_.dispatch_input(event);
    return event.handled;
}

bool SubViewport::gui_input(const InputEvent& event) {
    if (event.kind == InputEvent::Kind::key || event.kind == InputEvent::Kind::text) return deliver(event);
    if (!event.is_pointer()) return false;
    const glm::vec2 inner = to_inner(event.position);
    const bool inside = inside_screen(inner);
    const bool wheel = event.is_wheel();
    if (wheel && !inside) return false;
    if (event.kind == InputEvent::Kind::mouse_button && !wheel) {
        // A press on the margin around the picture, or the release of one, stays out.
        const bool went_in = (held_buttons_ & button_mask(event.button)) != 0;
        if (event.pressed ? !inside : !went_in) return false;
    }
    const float s = screen_scale();
    const float k = picture_scale();
    InputEvent e = event;
    // Without a button held inside, a pointer outside the picture has left the screen.
    e.position = inside || held_buttons_ != 0 ? inner * s : off_screen;
    e.relative = k > 0.0f ? event.relative / k * s : glm::vec2(0.0f);
    const bool taken = deliver(std::move(e));
    // The screen is opaque to the pointer; only wheel steps it leaves go on to what is around it.
    return wheel ? taken : true;
}

bool SubViewport::early_input(const InputEvent& event) {
    if (!is_touch(event)) return false;
    const auto finger = std::find(touches_.begin(), touches_.end(), event.touch_index);
    const glm::vec2 local = to_local(event.position);
    const glm::vec2 inner = to_inner(local);
    if (finger == touches_.end()) {
        // Only a finger that goes down on the visible picture belongs to the screen.
        if (event.kind != InputEvent::Kind::touch || !event.pressed) return false;
        if (!ui_root() || ui_root()->control_at_logical(event.position) != this || !inside_screen(inner)) return false;
        touches_.push_back(event.touch_index);
    } else if (event.kind == InputEvent::Kind::touch && !event.pressed) {
        touches_.erase(finger);
    }
    const float s = screen_scale();
    const float k = picture_scale();
    const glm::vec2 unit = to_local(event.position + glm::vec2(1.0f)) - local;
    InputEvent e = event;
    e.position = inner * s;
    e.relative = k > 0.0f ? event.relative * unit / k * s : glm::vec2(0.0f);
    deliver(std::move(e));
    return true;
}

void SubViewport::mouse_exit() {
    if (held_buttons_ != 0) return;
    InputEvent leave;
    leave.kind = InputEvent::Kind::mouse_motion;
    leave.position = off_screen;
    deliver(std::move(leave));
}

void SubViewport::cancel_press() {
    if (held_buttons_ == 0) return;
    // Nothing inside may click now; the releases end whatever drag the screen was in.
    screen_ui_.router().begin_scroll(nullptr);
    for (const MouseButton b : held_kinds) {
        if ((held_buttons_ & button_mask(b)) == 0) continue;
        InputEvent release;
        release.kind = InputEvent::Kind::mouse_button;
        release.button = b;
        release.pressed = false;
        release.position = off_screen;
        deliver(std::move(release));
    }
}

}  // namespace olg
