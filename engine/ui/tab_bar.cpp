/*
 * Lays out, draws and hit-tests a horizontal row of tabs, and reports a change of the current one
 * through tab_changed. No positions are stored: tab_size measures a tab from its theme box and
 * title, and tab_rect, tab_at, minimum_size and draw build on that measure, so they agree on where
 * a tab lies. A click runs from gui_input through tab_at to set_current_tab. Edits to tabs_ must
 * leave current_ a valid index, or -1 when the row is empty.
 */
#include "engine/ui/tab_bar.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/ui/font.h"

namespace olg {
namespace {

// tab_title returns a reference, so a bad index needs a string that outlives the call.
const std::string empty_title;

}  // namespace

TabBar::TabBar(std::string name) : Control(std::move(name)) {}

void TabBar::changed() {
    update_minimum_size();
    queue_redraw();
}

int TabBar::add_tab(std::string title) {
    tabs_.push_back({std::move(title), false});
    if (current_ < 0) current_ = 0;
    changed();
    return tab_count() - 1;
}

void TabBar::remove_tab(int tab) {
    if (!valid(tab)) {
        logf_error("TabBar {}: no tab {} to remove", name(), tab);
        return;
    }
    tabs_.erase(tabs_.begin() + tab);
    // Indices after the removed tab have shifted, so the old hover could name another tab; the
    // next mouse motion finds it again.
    hovered_ = -1;
    changed();
    if (tab < current_) {
        --current_;
    } else if (tab == current_) {
        // The index often stays and names the next tab: with three tabs and 1 removed, min(1, 1)
        // is 1, the former tab 2. Removing the last of three gives min(2, 1) = 1, and removing the
        // only tab gives -1. The signal goes out even when the number is unchanged, because the
        // tab behind it is another.
        current_ = std::min(current_, tab_count() - 1);
        tab_changed.emit(current_);
    }
}

// Emits no signal, even if the current index moves: index 5 with three new titles becomes 2, and
// -1 becomes 0. The new tabs all start enabled.
void TabBar::set_tabs(std::vector<std::string> titles) {
    tabs_.clear();
    for (std::string& t : titles) tabs_.push_back({std::move(t), false});
    if (tabs_.empty())
        current_ = -1;
    else
        current_ = std::clamp(current_, 0, tab_count() - 1);
    hovered_ = -1;
    changed();
}

void TabBar::set_tab_title(int tab, std::string title) {
    if (!valid(tab)) {
        logf_error("TabBar {}: no tab {} to name", name(), tab);
        return;
    }
    tabs_[size_t(tab)].title = std::move(title);
    changed();
}

const std::string& TabBar::tab_title(int tab) const { return valid(tab) ? tabs_[size_t(tab)].title : empty_title; }

void TabBar::set_tab_disabled(int tab, bool disabled) {
    if (!valid(tab)) {
        logf_error("TabBar {}: no tab {} to disable", name(), tab);
        return;
    }
    tabs_[size_t(tab)].disabled = disabled;
    // The disabled state plays no part in tab_size, so a redraw is enough.
    queue_redraw();
}

bool TabBar::is_tab_disabled(int tab) const { return valid(tab) && tabs_[size_t(tab)].disabled; }

// Disabled tabs are accepted here; only gui_input refuses them. current_ is stored before the
// signal, so a handler that asks for current_tab gets the new index.
void TabBar::set_current_tab(int tab) {
    if (!valid(tab)) {
        logf_error("TabBar {}: no tab {} to show", name(), tab);
        return;
    }
    if (tab == current_) return;
    current_ = tab;
    queue_redraw();
    tab_changed.emit(current_);
}

// ---- geometry ----

glm::vec2 TabBar::tab_size(int tab) const {
    const char* box = tab == current_ ? "tab_selected" : "tab_unselected";
    glm::vec2 s = theme_style_box(box).minimum_size();
    if (const std::shared_ptr<Font> font = theme_font()) {
        const float fs = theme_font_size();
        // Rounded up to whole units so the box is never narrower than its title: a width of 40.2
        // adds 41.
        s += glm::vec2(std::ceil(font->width(tabs_[size_t(tab)].title, fs)), std::ceil(font->line_height(fs)));
    }
    return s;
}

Rect2 TabBar::tab_rect(int tab) const {
    if (!valid(tab)) return {};
    const float gap = theme_constant("h_separation", 0.0f);
    float x = 0.0f;
    // With widths 50 and 60 and a gap of 4, tab 2 starts at 54 + 64 = 118.
    for (int i = 0; i < tab; ++i) x += tab_size(i).x + gap;
    return {x, 0.0f, tab_size(tab).x, size().y};
}

int TabBar::tab_at(glm::vec2 local) const {
    for (int i = 0; i < tab_count(); ++i)
        if (tab_rect(i).has_point(local)) return i;
    return -1;
}

glm::vec2 TabBar::minimum_size() const {
    const float gap = theme_constant("h_separation", 0.0f);
    glm::vec2 least(0.0f);
    for (int i = 0; i < tab_count(); ++i) {
        const glm::vec2 s = tab_size(i);
        // One gap fewer than tabs, to match tab_rect: widths 50 and 60 with a gap of 4 need 114.
        least.x += s.x + (i > 0 ? gap : 0.0f);
        least.y = std::max(least.y, s.y);
    }
    return least;
}

// ---- input ----

bool TabBar::gui_input(const InputEvent& event) {
    if (event.kind == InputEvent::Kind::mouse_motion) {
        const int over = tab_at(event.position);
        if (over != hovered_) {
            hovered_ = over;
            queue_redraw();
        }
        return false;
    }
    if (event.kind != InputEvent::Kind::mouse_button || event.button != MouseButton::left) return false;
    const int tab = tab_at(event.position);
    if (tab < 0) return false;
    // A release, or a press on a disabled tab, switches nothing but still returns true, unlike a
    // click beside the tabs.
    if (event.pressed && !tabs_[size_t(tab)].disabled) set_current_tab(tab);
    return true;
}

void TabBar::mouse_exit() {
    hovered_ = -1;
    queue_redraw();
}

// ---- drawing ----

void TabBar::draw(Canvas& canvas) {
    const std::shared_ptr<Font> font = theme_font();
    const float fs = theme_font_size();
    const Color ink = theme_color("font_color");
    for (int i = 0; i < tab_count(); ++i) {
        const Tab& tab = tabs_[size_t(i)];
        std::string_view box = "tab_unselected", colour = "font_unselected_color";
        // Disabled wins over current, and current over hovered, so a current tab that gets
        // disabled is drawn as disabled.
        if (tab.disabled) {
            box = "tab_disabled";
            colour = "font_disabled_color";
        } else if (i == current_) {
            box = "tab_selected";
            colour = "font_selected_color";
        } else if (i == hovered_) {
            box = has_theme_style_box("tab_hovered") ? "tab_hovered" : "tab_unselected";
            colour = "font_hovered_color";
        }
        const Rect2 r = tab_rect(i);
        const StyleBox& style = theme_style_box(box);
        canvas.draw_style_box(style, r);
        if (!font) continue;
        const Rect2 inner = style.content_rect(r);
        const FontMetrics m = font->metrics(fs);
        const float baseline = m.centred_baseline(inner.position.y, inner.size.y);
        canvas.draw_text(*font, {inner.position.x, baseline}, tab.title, fs, theme_color(colour, ink));
    }
}

}  // namespace olg
