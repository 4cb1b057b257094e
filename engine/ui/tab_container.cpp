/*
 * Keeps a list of pages in step with the child controls and shows one of them below a tab bar.
 * When the children change, sync_pages rebuilds pages_ and the bar's tabs in the same order, so an
 * index means the same page in both. A choice of tab, by click or by set_current_tab, goes through
 * the bar, whose signal makes the page visible. syncing_ marks changes the container makes itself,
 * so they are not taken for such a choice.
 */
#include "engine/ui/tab_container.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/ui/tab_bar.h"

namespace olg {
namespace {

const std::string empty_title;

}  // namespace

TabContainer::TabContainer(std::string name) : Container(std::move(name)) {
    bar_ = make_child<TabBar>("Bar");
    bar_->tab_changed.connect([this](int tab) {
        // Drops the bar's echo while sync_pages sets it up, and the -1 a bar emits when its last
        // tab is removed.
        if (syncing_ || tab < 0 || tab >= tab_count()) return;
        current_ = pages_[size_t(tab)].control;
        show_current();
        tab_changed.emit(tab);
    });
}

std::vector<Control*> TabContainer::page_controls() const {
    std::vector<Control*> out;
    for (const auto& child : children())
        if (Control* c = Control::cast(child.get()); c && c != bar_) out.push_back(c);
    return out;
}

void TabContainer::child_layout_changed() {
    sync_pages();
    queue_sort();
}

void TabContainer::sync_pages() {
    if (syncing_) return;
    std::vector<Page> pages;
    for (Control* c : page_controls()) {
        const auto known = std::find_if(pages_.begin(), pages_.end(), [c](const Page& p) { return p.control.get() == c; });
        const bool titled = known != pages_.end() && known->titled;
        // A page without a title of its own takes its node name afresh, so a renamed node shows
        // its new name after the next sync.
        pages.push_back({c, titled ? known->title : c->name(), titled});
    }
    Control* const before = current_.get();
    const bool kept = std::any_of(pages.begin(), pages.end(), [before](const Page& p) { return p.control.get() == before; });
    // With no pages kept is false, so the rebuild runs on and empties the bar too.
    const bool same = kept && pages.size() == pages_.size() &&
                      std::equal(pages.begin(), pages.end(), pages_.begin(), [](const Page& a, const Page& b) {
                          return a.control.get() == b.control.get() && a.title == b.title;
                      });
    if (same) return;
    // A current page that went leaves its place to its neighbour.
    const int old_index = std::max(shown_index_, 0);
    const bool had_pages = !pages_.empty();
    pages_ = std::move(pages);
    // With pages A, B, C and B current, removing B gives min(1, 1) = 1, so C is shown; removing a
    // current C gives min(2, 1) = 1, so B is.
    if (!kept) current_ = pages_.empty() ? Weak<Control>() : pages_[size_t(std::min(old_index, tab_count() - 1))].control;

    syncing_ = true;
    std::vector<std::string> titles;
    for (const Page& p : pages_) titles.push_back(p.title);
    bar_->set_tabs(std::move(titles));
    if (current_tab() >= 0) bar_->set_current_tab(current_tab());
    show_current();
    syncing_ = false;
    // Emitted after syncing_ is cleared, so a handler may change pages again. The first pages to
    // arrive cause no signal, nor does a current page that only moved to another index.
    if (had_pages && current_.get() && current_.get() != before) tab_changed.emit(current_tab());
}

void TabContainer::show_current() {
    // sync_pages calls this with the flag already set, the bar's handler with it clear; restoring
    // the old value suits both.
    const bool was = syncing_;
    syncing_ = true;
    for (const Page& p : pages_)
        if (Control* c = p.control.get()) c->set_visible(c == current_.get());
    syncing_ = was;
    shown_index_ = current_tab();
    queue_sort();
}

// Looked up from the page rather than stored, so the index follows a page that moves. The null
// test keeps an expired page from matching an empty current_.
int TabContainer::current_tab() const {
    for (size_t i = 0; i < pages_.size(); ++i)
        if (pages_[i].control.get() && pages_[i].control.get() == current_.get()) return int(i);
    return -1;
}

Control* TabContainer::page(int tab) const {
    return tab >= 0 && tab < tab_count() ? pages_[size_t(tab)].control.get() : nullptr;
}

void TabContainer::set_current_tab(int tab) {
    if (tab < 0 || tab >= tab_count()) {
        logf_error("TabContainer {}: no tab {} to show", name(), tab);
        return;
    }
    // The bar's signal does the switching, through the handler from the constructor. For the tab
    // already current the bar emits nothing.
    bar_->set_current_tab(tab);
}

void TabContainer::set_tab_title(int tab, std::string title) {
    if (tab < 0 || tab >= tab_count()) {
        logf_error("TabContainer {}: no tab {} to name", name(), tab);
        return;
    }
    pages_[size_t(tab)].title = title;
    pages_[size_t(tab)].titled = true;
    bar_->set_tab_title(tab, std::move(title));
}

const std::string& TabContainer::tab_title(int tab) const {
    return tab >= 0 && tab < tab_count() ? pages_[size_t(tab)].title : empty_title;
}

// ---- layout ----

glm::vec2 TabContainer::minimum_size() const {
    const glm::vec2 bar = bar_->combined_minimum_size();
    glm::vec2 page(0.0f);
    // Hidden pages count too, so the container needs no more room when another tab is chosen.
    // Pages of 150x100 and 180x80 give 180x100 before the panel's margins.
    for (const Control* c : page_controls()) page = glm::max(page, c->combined_minimum_size());
    page += theme_style_box("panel").minimum_size();
    return {std::max(bar.x, page.x), bar.y + page.y};
}

void TabContainer::sort_children() {
    // A page leaving the tree is still a child when it tells us; here it is gone.
    sync_pages();
    fit_child_in_rect(bar_, {0.0f, 0.0f, size().x, bar_->combined_minimum_size().y});
    const Rect2 inner = theme_style_box("panel").content_rect(body_rect());
    for (Control* c : page_controls())
        if (c->is_visible()) fit_child_in_rect(c, inner);
    // The panel starts below the bar, whose height may have changed.
    queue_redraw();
}

Rect2 TabContainer::body_rect() const {
    const float bar_h = bar_->combined_minimum_size().y;
    // A container of height 20 with a bar of 30 gets a body of height 0, not -10.
    return {0.0f, bar_h, size().x, std::max(size().y - bar_h, 0.0f)};
}

void TabContainer::draw(Canvas& canvas) { canvas.draw_style_box(theme_style_box("panel"), body_rect()); }

}  // namespace olg
