// TabContainer: pages with a TabBar above them; only the current page is shown. Every child
// control added to it is a page, titled by its node name until set_tab_title names it otherwise.
//
//   auto* tabs = window->make_child<TabContainer>();
//   tabs->make_child<VBoxContainer>("Общий");
//   tabs->make_child<VBoxContainer>("Клан");
//   tabs->tab_changed.connect(this, [this](int tab) { ... });
//
// The current page keeps being current when pages before it come or go; when it goes itself, its
// neighbour is shown. Theme "TabContainer": style "panel" behind the pages (its content margins
// inset them); the bar is a TabBar child ("Bar") themed as one.
#pragma once

#include <string>
#include <vector>

#include "engine/core/weak.h"
#include "engine/ui/container.h"

namespace olg {

class TabBar;

class TabContainer : public Container {
public:
    explicit TabContainer(std::string name = "TabContainer");

    std::string_view theme_type() const override { return "TabContainer"; }

    int tab_count() const { return int(pages_.size()); }
    // Out of range: logged, nothing changes.
    void set_current_tab(int tab);
    int current_tab() const;
    Control* current_page() const { return current_.get(); }
    Control* page(int tab) const;
    void set_tab_title(int tab, std::string title);
    const std::string& tab_title(int tab) const;

    TabBar* tab_bar() const { return bar_; }

    Signal<int> tab_changed;

    glm::vec2 minimum_size() const override;

protected:
    void draw(Canvas& canvas) override;
    void sort_children() override;
    void child_layout_changed() override;

private:
    struct Page {
        Weak<Control> control;
        std::string title;
        bool titled = false;  // set by set_tab_title, not the node name
    };
    // Pages from the children now; titles, the bar and which page shows follow.
    void sync_pages();
    void show_current();
    std::vector<Control*> page_controls() const;
    // Below the bar: where the "panel" box is drawn.
    Rect2 body_rect() const;

    TabBar* bar_ = nullptr;
    std::vector<Page> pages_;
    Weak<Control> current_;
    int shown_index_ = -1;  // where the current page was, for when it goes
    bool syncing_ = false;
};

}  // namespace olg
