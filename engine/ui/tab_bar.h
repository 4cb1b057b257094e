// TabBar: a row of tabs, one of them current. A click on a tab makes it current and emits
// tab_changed; a disabled tab is never made current by a click. With no tabs the current tab is -1.
//
//   auto* bar = top->make_child<TabBar>();
//   bar->add_tab("Общий");
//   bar->add_tab("Клан");
//   bar->tab_changed.connect(this, [this](int tab) { show_channel(tab); });
//
// Each tab is as wide as its title plus the content margins of its style box; the row starts at
// the left. Theme "TabBar": styles "tab_selected", "tab_unselected", "tab_hovered" (falls back to
// "tab_unselected"), "tab_disabled"; colours "font_selected_color", "font_unselected_color",
// "font_hovered_color", "font_disabled_color" (each falling back to "font_color"); constant
// "h_separation" (between tabs, 0).
#pragma once

#include <string>
#include <vector>

#include "engine/ui/control.h"

namespace olg {

class TabBar : public Control {
public:
    explicit TabBar(std::string name = "TabBar");

    std::string_view theme_type() const override { return "TabBar"; }

    // The new tab's index; the first tab added becomes current (without a signal).
    int add_tab(std::string title);
    // Out of range: logged, nothing happens. Removing the current tab makes its neighbour
    // current (with tab_changed); a tab before it keeps the same tab current under its new index.
    void remove_tab(int tab);
    // Replaces every tab; the current index is kept when still in range.
    void set_tabs(std::vector<std::string> titles);
    int tab_count() const { return int(tabs_.size()); }

    void set_tab_title(int tab, std::string title);
    const std::string& tab_title(int tab) const;
    void set_tab_disabled(int tab, bool disabled);
    bool is_tab_disabled(int tab) const;

    // Out of range: logged, nothing changes. tab_changed only when it really changes.
    void set_current_tab(int tab);
    int current_tab() const { return current_; }

    // Local coordinates; an empty rectangle for an index out of range.
    Rect2 tab_rect(int tab) const;
    // The tab under a local point, or -1.
    int tab_at(glm::vec2 local) const;

    Signal<int> tab_changed;

    glm::vec2 minimum_size() const override;

protected:
    void draw(Canvas& canvas) override;
    bool gui_input(const InputEvent& event) override;
    void mouse_exit() override;
    void theme_changed() override { changed(); }

private:
    struct Tab {
        std::string title;
        bool disabled = false;
    };
    bool valid(int tab) const { return tab >= 0 && tab < tab_count(); }
    glm::vec2 tab_size(int tab) const;
    void changed();

    std::vector<Tab> tabs_;
    int current_ = -1;
    int hovered_ = -1;
};

}  // namespace olg
