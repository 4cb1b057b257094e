/*
 * Turns a text into a panel line that runs its own course: fade in, wait, fade out, then hide and
 * free itself. `push` cleans the text, makes room by dropping the oldest lines, builds the new one
 * and starts its tween. An error line also goes into `to_shake_`, which is emptied at the next
 * sort of the stack, when the line has its place.
 */
#include "ui/parts/toast.h"

#include <algorithm>

#include "engine/core/text.h"
#include "engine/core/tween.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/texture_rect.h"
#include "ui/parts/fx.h"
#include "ui/screen.h"

namespace olg::ui {
namespace {

constexpr double kFadeIn = 0.15;
constexpr double kFadeOut = 0.4;

std::string replace_all(const std::string_view s, const std::string_view what, const std::string_view with) {
    std::string out;
    out.reserve(s.size());
    size_t from = 0;
    for (size_t at = s.find(what); at != std::string_view::npos; at = s.find(what, from)) {
        out.append(s.substr(from, at - from));
        out.append(with);
        from = at + what.size();
    }
    out.append(s.substr(from));
    return out;
}

}  // namespace

Toast::Toast(std::string name) : VBoxContainer(std::move(name)) {
    set_theme_type_variation("Gap4");
    set_mouse_filter(MouseFilter::ignore);
    set_z_index(DRAW_ORDER);
    set_anchors_preset(LayoutPreset::center_top);
    set_h_grow_direction(GrowDirection::both);
}

void Toast::enter_tree() {
    VBoxContainer::enter_tree();
    place();
}

void Toast::ready() {
    sorted.connect(this, [this] {
        std::vector<Weak<Control>> now;
        // Taking the list out first shakes each line once, even if a shake were to bring on
        // another sort.
        now.swap(to_shake_);
        for (const auto& w : now) Fx::shake(w.get());
    });
}

void Toast::place() {
    const float top = T::TOAST_TOP + T::SAFE.top;
    set_offset(Side::left, 0.0f);
    set_offset(Side::right, 0.0f);
    // Top and bottom share one offset, so the stack sets no height of its own and takes that of
    // its lines.
    set_offset(Side::top, top);
    set_offset(Side::bottom, top);
}

std::string Toast::clean(const std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '<') {
            const size_t end = text.find('>', i + 1);
            // A "<" with no ">" after it is kept: "2 < 3" stays whole, while "<b>Hi</b>" becomes
            // "Hi".
            if (end != std::string_view::npos) {
                i = end;
                continue;
            }
        }
        out += text[i];
    }
    const std::string spaced = replace_all(out, "&nbsp;", " ");
    // Decoded last, so "&amp;nbsp;" ends as the literal text "&nbsp;" and not as a space.
    const std::string plain = replace_all(spaced, "&amp;", "&");
    return std::string(trim(plain));
}

float Toast::label_width(const float viewport_width, const bool with_picture) {
    return std::min(T::TOAST_W, viewport_width - 4.0f * T::GAP) - (with_picture ? T::TOAST_IMG : 0.0f) - 4.0f * T::GAP;
}

std::vector<PanelContainer*> Toast::toasts() const {
    std::vector<PanelContainer*> out;
    for (const auto& child : children())
        if (auto* p = dynamic_cast<PanelContainer*>(child.get()); p && !p->is_queued_for_deletion()) out.push_back(p);
    return out;
}

void Toast::push(const std::string_view text, std::shared_ptr<CanvasTexture> picture, const bool error,
                 const double seconds) {
    const std::string line = clean(text);
    // Markup alone, such as "<br>", leaves nothing and makes no toast.
    if (line.empty()) return;
    // The list is read again after each removal. A line that is fading out still counts until it
    // is queued for deletion.
    for (auto shown = toasts(); int(shown.size()) >= T::TOAST_MAX; shown = toasts()) remove_child(shown.front());

    auto* toast = make_child<PanelContainer>("Line");
    toast->set_theme_type_variation("Toast");
    toast->set_mouse_filter(MouseFilter::ignore);
    auto* row = toast->make_child<HBoxContainer>("Row");
    row->set_mouse_filter(MouseFilter::ignore);
    // Read before `picture` is moved from, since a moved shared_ptr is null.
    const bool with_picture = picture != nullptr;
    if (with_picture) {
        auto* pic = row->make_child<TextureRect>(std::move(picture), "Pic");
        pic->set_custom_minimum_size({T::TOAST_IMG, T::TOAST_IMG});
        pic->set_ignore_texture_size(true);
        pic->set_stretch_mode(TextureRect::Stretch::keep_aspect_centered);
        pic->set_v_size_flags(SizeFlags::shrink_center);
        pic->set_mouse_filter(MouseFilter::ignore);
    }
    auto* label = row->make_child<Label>(line, "Text");
    label->set_theme_type_variation("ToastText");
    label->set_autowrap(true);
    label->set_vertical_alignment(VAlign::center);
    label->set_v_size_flags(SizeFlags::shrink_center);
    label->set_h_size_flags(SizeFlags::expand_fill);
    // A wrapping label needs a width to wrap at. `label_width` can fall below 0 on a very narrow
    // viewport, hence the lower limit.
    label->set_custom_minimum_size({std::max(label_width(Screen::size(this).x, with_picture), 0.0f), 0.0f});
    label->set_font_color(error ? T::TOAST_ERR : T::INK_L);

    // Clear from the start, or the line could show at full strength before the tween's first step.
    toast->set_modulate(Color::white().with_alpha(0.0f));
    const Weak<PanelContainer> w(toast);
    const auto alpha = Fx::opacity(toast);
    auto tw = create_tween(toast);
    tw->tween_method<float>(alpha, 0.0f, 1.0f, kFadeIn);
    // A negative time counts as 0. With 3 seconds the line lasts 0.15 + 3 + 0.4 = 3.55 s in all.
    tw->tween_interval(std::max(seconds, 0.0));
    tw->tween_method<float>(alpha, 1.0f, 0.0f, kFadeOut);
    tw->tween_callback([w] {
        if (PanelContainer* t = w.get()) {
            t->hide();
            t->queue_free();
        }
    });
    if (error) to_shake_.emplace_back(toast);
}

}  // namespace olg::ui
