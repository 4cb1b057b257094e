/*
 * Places children row by row in a fixed number of columns. lines() measures one axis, and both
 * minimum_size() and sort_children() use it, the first with no extent and the second with the real
 * size. height_for_width() takes only the columns from it and measures the rows itself, because a
 * child's height may depend on its column's width.
 */
#include "engine/ui/grid_container.h"

#include <algorithm>

#include "engine/core/log.h"

namespace olg {

GridContainer::GridContainer(int columns, std::string name)
    : Container(std::move(name)), columns_(std::max(columns, 1)) {}

void GridContainer::set_columns(int columns) {
    if (columns < 1) {
        logf_error("GridContainer {}: {} columns, using 1", name(), columns);
        columns = 1;
    }
    if (columns == columns_) return;
    columns_ = columns;
    // Children can need new places even if the least size comes out the same, so a sort is queued
    // as well.
    update_minimum_size();
    queue_sort();
}

std::vector<Container::Span> GridContainer::lines(const std::vector<Control*>& kids, int axis, float extent) const {
    const size_t cols = size_t(columns_);
    // Unused columns get no line: 2 children in 4 columns make 2. Rows round up: 7 children in 3
    // columns make (7 + 2) / 3 = 3.
    const size_t count = axis == 0 ? std::min(cols, kids.size()) : (kids.size() + cols - 1) / cols;
    // Expanding lines share what the others leave, equally.
    std::vector<float> least(count, 0.0f), weight(count, 0.0f);
    for (size_t i = 0; i < kids.size(); ++i) {
        const size_t line = axis == 0 ? i % cols : i / cols;
        least[line] = std::max(least[line], kids[i]->combined_minimum_size()[axis]);
        const uint8_t flags = axis == 0 ? kids[i]->h_size_flags() : kids[i]->v_size_flags();
        // One expanding child is enough to make its whole line expand, and more of them add no
        // weight.
        if (flags & SizeFlags::expand) weight[line] = 1.0f;
    }
    const float sep = axis == 0 ? h_separation() : v_separation();
    return whole_pixel_spans(share_room(least, weight, extent, sep), sep, 0.0f);
}

glm::vec2 GridContainer::minimum_size() const {
    const std::vector<Control*> kids = layout_children();
    glm::vec2 least(0.0f);
    for (int axis = 0; axis < 2; ++axis) {
        const std::vector<Span> l = lines(kids, axis, 0.0f);
        if (!l.empty()) least[axis] = l.back().begin + l.back().length;
    }
    return least;
}

void GridContainer::sort_children() {
    const std::vector<Control*> kids = layout_children();
    const std::vector<Span> cols = lines(kids, 0, size().x);
    const std::vector<Span> rows = lines(kids, 1, size().y);
    const size_t n = size_t(columns_);
    for (size_t i = 0; i < kids.size(); ++i) {
        const Span& c = cols[i % n];
        const Span& r = rows[i / n];
        fit_child_in_rect(kids[i], {c.begin, r.begin, c.length, r.length});
    }
}

float GridContainer::height_for_width(float width) const {
    const std::vector<Control*> kids = layout_children();
    const std::vector<Span> cols = lines(kids, 0, width);
    const size_t n = size_t(columns_);
    std::vector<float> rows((kids.size() + n - 1) / n, 0.0f);
    for (size_t i = 0; i < kids.size(); ++i)
        rows[i / n] = std::max(rows[i / n], kids[i]->least_height(width_in(kids[i], cols[i % n].length)));
    // Three rows have two gaps. The empty case is split off because 0 - 1 would wrap round in
    // size_t.
    float h = v_separation() * float(rows.empty() ? 0 : rows.size() - 1);
    for (const float r : rows) h += r;
    return h;
}

}  // namespace olg
