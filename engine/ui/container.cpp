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

void Container::fit_child_in_rect(Control* child, const Rect2& room) {
    const glm::vec2 least = child->combined_minimum_size();
    glm::vec2 pos = room.position;
    glm::vec2 size = room.size;
    const uint8_t flags[2] = {child->h_size_flags(), child->v_size_flags()};
    for (int axis = 0; axis < 2; ++axis) {
        if (flags[axis] & SizeFlags::fill) continue;
        const float spare = std::max(room.size[axis] - least[axis], 0.0f);
        size[axis] = std::min(least[axis], room.size[axis]);
        if (flags[axis] & SizeFlags::shrink_center)
            pos[axis] += std::floor(spare * 0.5f);
        else if (flags[axis] & SizeFlags::shrink_end)
            pos[axis] += spare;
    }
    child->set_rect({pos, size});
}

}  // namespace olg
