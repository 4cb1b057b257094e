#include "engine/ui/box_container.h"

#include <algorithm>
#include <cmath>

namespace olg {

BoxContainer::BoxContainer(bool vertical, std::string name) : Container(std::move(name)), vertical_(vertical) {}

void BoxContainer::set_alignment(ContainerAlignment alignment) {
    if (alignment == alignment_) return;
    alignment_ = alignment;
    queue_sort();
}

glm::vec2 BoxContainer::minimum_size() const {
    const int ax = vertical_ ? 1 : 0;
    const std::vector<Control*> kids = layout_children();
    glm::vec2 least(0.0f);
    for (const Control* c : kids) {
        const glm::vec2 m = c->combined_minimum_size();
        least[ax] += m[ax];
        least[1 - ax] = std::max(least[1 - ax], m[1 - ax]);
    }
    if (!kids.empty()) least[ax] += separation() * float(kids.size() - 1);
    return least;
}

std::vector<BoxContainer::Slot> BoxContainer::distribute(const std::vector<Control*>& kids, float extent) const {
    const int ax = vertical_ ? 1 : 0;
    const float sep = separation();
    const size_t n = kids.size();
    std::vector<float> least(n), length(n);
    std::vector<bool> stretching(n, false);
    float total_least = sep * float(n > 0 ? n - 1 : 0);
    float ratio_total = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        least[i] = kids[i]->combined_minimum_size()[ax];
        length[i] = least[i];
        total_least += least[i];
        const uint8_t flags = vertical_ ? kids[i]->v_size_flags() : kids[i]->h_size_flags();
        if ((flags & SizeFlags::expand) && kids[i]->stretch_ratio() > 0.0f) {
            stretching[i] = true;
            ratio_total += kids[i]->stretch_ratio();
        }
    }
    const float spare = std::max(extent - total_least, 0.0f);
    bool any_stretch = ratio_total > 0.0f;
    if (any_stretch) {
        // The room the expanders share: the spare room plus their own least lengths. One whose
        // share falls below its least length keeps that and leaves the share.
        float room = spare;
        for (size_t i = 0; i < n; ++i)
            if (stretching[i]) room += least[i];
        bool settled = false;
        while (!settled && ratio_total > 0.0f) {
            settled = true;
            for (size_t i = 0; i < n; ++i) {
                if (!stretching[i]) continue;
                const float share = room * kids[i]->stretch_ratio() / ratio_total;
                if (share < least[i]) {
                    stretching[i] = false;
                    room -= least[i];
                    ratio_total -= kids[i]->stretch_ratio();
                    settled = false;
                    break;
                }
            }
        }
        for (size_t i = 0; i < n; ++i)
            if (stretching[i]) length[i] = room * kids[i]->stretch_ratio() / ratio_total;
    }
    float at = 0.0f;
    if (!any_stretch) {
        if (alignment_ == ContainerAlignment::center) at = std::floor(spare * 0.5f);
        if (alignment_ == ContainerAlignment::end) at = spare;
    }
    std::vector<Slot> slots;
    slots.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        const float begin = std::round(at);
        const float end = std::round(at + length[i]);
        slots.push_back({kids[i], begin, end - begin});
        at += length[i] + sep;
    }
    return slots;
}

void BoxContainer::sort_children() {
    const std::vector<Control*> kids = layout_children();
    const int ax = vertical_ ? 1 : 0;
    for (const Slot& s : distribute(kids, size()[ax])) {
        Rect2 room;
        room.position[ax] = s.begin;
        room.size[ax] = s.length;
        room.size[1 - ax] = size()[1 - ax];
        fit_child_in_rect(s.child, room);
    }
}

float BoxContainer::height_for_width(float width) const {
    const std::vector<Control*> kids = layout_children();
    if (vertical_) {
        float h = separation() * float(kids.empty() ? 0 : kids.size() - 1);
        for (const Control* c : kids) {
            const float w = (c->h_size_flags() & SizeFlags::fill) ? width : std::min(width, c->combined_minimum_size().x);
            h += c->least_height(w);
        }
        return h;
    }
    float h = 0.0f;
    for (const Slot& s : distribute(kids, width)) {
        const float w = (s.child->h_size_flags() & SizeFlags::fill) ? s.length
                                                                   : std::min(s.length, s.child->combined_minimum_size().x);
        h = std::max(h, s.child->least_height(w));
    }
    return h;
}

}  // namespace olg
