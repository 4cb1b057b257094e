#include "engine/ui/grid_container.h"

#include <algorithm>
#include <cmath>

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
    update_minimum_size();
    queue_sort();
}

GridContainer::Lines GridContainer::lines(const std::vector<Control*>& kids, int axis, float extent) const {
    const size_t cols = size_t(columns_);
    const size_t count = axis == 0 ? std::min(cols, kids.size()) : (kids.size() + cols - 1) / cols;
    std::vector<float> least(count, 0.0f);
    std::vector<bool> stretching(count, false);
    for (size_t i = 0; i < kids.size(); ++i) {
        const size_t line = axis == 0 ? i % cols : i / cols;
        least[line] = std::max(least[line], kids[i]->combined_minimum_size()[axis]);
        const uint8_t flags = axis == 0 ? kids[i]->h_size_flags() : kids[i]->v_size_flags();
        if (flags & SizeFlags::expand) stretching[line] = true;
    }
    const float sep = axis == 0 ? h_separation() : v_separation();
    Lines out;
    out.length = least;
    // Expanding lines share what the others leave, equally; one whose share is below its least
    // length keeps that and leaves the share.
    float room = extent - sep * float(count > 0 ? count - 1 : 0);
    size_t sharing = 0;
    for (size_t i = 0; i < count; ++i) {
        if (stretching[i])
            ++sharing;
        else
            room -= least[i];
    }
    bool settled = false;
    while (!settled && sharing > 0) {
        settled = true;
        for (size_t i = 0; i < count; ++i) {
            if (!stretching[i] || room / float(sharing) >= least[i]) continue;
            stretching[i] = false;
            room -= least[i];
            --sharing;
            settled = false;
        }
    }
    for (size_t i = 0; i < count; ++i)
        if (stretching[i]) out.length[i] = room / float(sharing);
    float at = 0.0f;
    for (size_t i = 0; i < count; ++i) {
        const float begin = std::round(at);
        const float end = std::round(at + out.length[i]);
        out.begin.push_back(begin);
        out.length[i] = end - begin;
        at += out.length[i] + sep;
    }
    return out;
}

glm::vec2 GridContainer::minimum_size() const {
    const std::vector<Control*> kids = layout_children();
    glm::vec2 least(0.0f);
    for (int axis = 0; axis < 2; ++axis) {
        const Lines l = lines(kids, axis, 0.0f);
        if (l.begin.empty()) continue;
        least[axis] = l.begin.back() + l.length.back();
    }
    return least;
}

void GridContainer::sort_children() {
    const std::vector<Control*> kids = layout_children();
    const Lines cols = lines(kids, 0, size().x);
    const Lines rows = lines(kids, 1, size().y);
    const size_t n = size_t(columns_);
    for (size_t i = 0; i < kids.size(); ++i) {
        const size_t c = i % n, r = i / n;
        fit_child_in_rect(kids[i], {cols.begin[c], rows.begin[r], cols.length[c], rows.length[r]});
    }
}

float GridContainer::height_for_width(float width) const {
    const std::vector<Control*> kids = layout_children();
    const Lines cols = lines(kids, 0, width);
    const size_t n = size_t(columns_);
    std::vector<float> rows((kids.size() + n - 1) / n, 0.0f);
    for (size_t i = 0; i < kids.size(); ++i) {
        const Control* c = kids[i];
        const float w = (c->h_size_flags() & SizeFlags::fill) ? cols.length[i % n]
                                                             : std::min(cols.length[i % n], c->combined_minimum_size().x);
        rows[i / n] = std::max(rows[i / n], c->least_height(w));
    }
    float h = v_separation() * float(rows.empty() ? 0 : rows.size() - 1);
    for (const float r : rows) h += r;
    return h;
}

}  // namespace olg
