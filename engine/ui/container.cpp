/*
 * Gives container subclasses their shared layout tools and the pending flag that drives them.
 * queue_sort() marks the work and run_sort() does it later, calling the subclass's sort_children()
 * and then emitting `sorted`. The helpers measure the visible children, divide a length between
 * lines, snap lines to pixels and place a child by its size flags.
 */
#include "engine/ui/container.h"

#include <algorithm>
#include <cmath>

namespace olg {

Container::Container(std::string name) : Control(std::move(name)) { set_mouse_filter(MouseFilter::pass); }

void Container::queue_sort() {
    sort_pending_ = true;
    mark_layout_dirty();
}

void Container::run_sort() {
    // Cleared first, so a queue_sort() made while the children are being placed stays pending.
    sort_pending_ = false;
    sort_children();
    sorted.emit();
}

std::vector<Control*> Container::layout_children() const {
    std::vector<Control*> out;
    out.reserve(child_count());
    for (const auto& child : children())
        if (auto* c = Control::cast(child.get()); c && c->is_visible()) out.push_back(c);
    return out;
}

glm::vec2 Container::largest_child_minimum() const {
    glm::vec2 least(0.0f);
    for (const Control* c : layout_children()) least = glm::max(least, c->combined_minimum_size());
    return least;
}

float Container::tallest_child_at(float width) const {
    float h = 0.0f;
    for (const Control* c : layout_children()) h = std::max(h, c->least_height(width));
    return h;
}

// Must agree with the horizontal axis of fit_child_in_rect(), or a height measured at this width
// would not match the width the child gets.
float Container::width_in(const Control* child, float width) {
    return (child->h_size_flags() & SizeFlags::fill) ? width : std::min(width, child->combined_minimum_size().x);
}

// Both vectors must have the same length. With extent 100, no separation, least lengths 60, 10, 10
// and equal weights, the first share of 33.3 is below 60, so that line keeps 60 and the other two
// split the remaining 40 into 20 each.
std::vector<float> Container::share_room(const std::vector<float>& least, const std::vector<float>& weight,
                                         float extent, float separation) {
    const size_t n = least.size();
    std::vector<float> length = least;
    std::vector<bool> sharing(n, false);
    // The guard keeps n - 1 from wrapping round when there are no lines.
    float room = extent - separation * float(n > 0 ? n - 1 : 0);
    float weights = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        if (weight[i] > 0.0f) {
            sharing[i] = true;
            weights += weight[i];
        } else {
            room -= least[i];
        }
    }
    // A line that leaves lowers the others' shares: passes go on until none leaves.
    bool settled = false;
    while (!settled && weights > 0.0f) {
        settled = true;
        for (size_t i = 0; i < n; ++i) {
            if (!sharing[i] || room * weight[i] / weights >= least[i]) continue;
            sharing[i] = false;
            room -= least[i];
            weights -= weight[i];
            settled = false;
        }
    }
    for (size_t i = 0; i < n; ++i)
        if (sharing[i]) length[i] = room * weight[i] / weights;
    return length;
}

// Both edges are rounded from the unrounded running position, so errors do not add up. Two lengths
// of 10.5 from 0 become 0 to 11 and 11 to 21: lengths 11 and 10, with no gap between them.
std::vector<Container::Span> Container::whole_pixel_spans(const std::vector<float>& lengths, float separation,
                                                          float start) {
    std::vector<Span> spans;
    spans.reserve(lengths.size());
    float at = start;
    for (const float length : lengths) {
        const float begin = std::round(at);
        spans.push_back({begin, std::round(at + length) - begin});
        at += length + separation;
    }
    return spans;
}

void Container::fit_child_in_rect(Control* child, const Rect2& room) {
    const glm::vec2 least = child->combined_minimum_size();
    glm::vec2 pos = room.position;
    glm::vec2 size = room.size;
    const uint8_t flags[2] = {child->h_size_flags(), child->v_size_flags()};
    for (int axis = 0; axis < 2; ++axis) {
        if (flags[axis] & SizeFlags::fill) continue;
        const float spare = std::max(room.size[axis] - least[axis], 0.0f);
        // Without fill, the child is cut to the room when its least size is larger, though
        // set_rect() then grows it back to that least size.
        size[axis] = std::min(least[axis], room.size[axis]);
        // Centre is tested before end and wins if both flags are set; with neither, the child
        // stays at the start. Room 100 and least 40 leave 60 spare, so centring moves it by 30.
        if (flags[axis] & SizeFlags::shrink_center)
            pos[axis] += std::floor(spare * 0.5f);
        else if (flags[axis] & SizeFlags::shrink_end)
            pos[axis] += spare;
    }
    child->set_rect({pos, size});
}

}  // namespace olg
