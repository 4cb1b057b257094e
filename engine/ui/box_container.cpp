/*
 * Lays children out along one axis, held as the index ax (0 for x, 1 for y), so one body serves
 * rows and columns. Sorting, and the height query of a row, both take their lengths from
 * distribute(), so the height is worked out from the same shares the children are placed with. The
 * least size is measured apart from that: a sum along the line, a maximum across it.
 */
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
    // Three children at separation 4 add 8. The empty check matters because size() is unsigned and
    // 0 - 1 would wrap to a huge gap.
    if (!kids.empty()) least[ax] += separation() * float(kids.size() - 1);
    return least;
}

std::vector<BoxContainer::Slot> BoxContainer::distribute(const std::vector<Control*>& kids, float extent) const {
    const int ax = vertical_ ? 1 : 0;
    const float sep = separation();
    const size_t n = kids.size();
    std::vector<float> least(n), weight(n, 0.0f);
    float total_least = sep * float(n > 0 ? n - 1 : 0);
    for (size_t i = 0; i < n; ++i) {
        least[i] = kids[i]->combined_minimum_size()[ax];
        total_least += least[i];
        const uint8_t flags = vertical_ ? kids[i]->v_size_flags() : kids[i]->h_size_flags();
        // A negative ratio counts as 0. If no weight ends up positive, alignment decides the
        // placing even though a child has the expand flag.
        if (flags & SizeFlags::expand) weight[i] = std::max(kids[i]->stretch_ratio(), 0.0f);
    }
    const bool any_stretch = std::any_of(weight.begin(), weight.end(), [](float w) { return w > 0.0f; });
    float at = 0.0f;
    if (!any_stretch) {
        // With extent 100 and total_least 61 the spare is 39: center starts at 19, end at 39. When
        // the children need more than the extent, spare is 0 and they start at 0 under each
        // alignment.
        const float spare = std::max(extent - total_least, 0.0f);
        if (alignment_ == ContainerAlignment::center) at = std::floor(spare * 0.5f);
        if (alignment_ == ContainerAlignment::end) at = spare;
    }
    const std::vector<Span> spans = whole_pixel_spans(share_room(least, weight, extent, sep), sep, at);
    std::vector<Slot> slots;
    slots.reserve(n);
    for (size_t i = 0; i < n; ++i) slots.push_back({kids[i], spans[i].begin, spans[i].length});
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
        // In a column each child's width is known without sharing out the line, so the heights
        // simply add up. A row must distribute first, as a child's height depends on the length it
        // receives.
        for (const Control* c : kids) h += c->least_height(width_in(c, width));
        return h;
    }
    float h = 0.0f;
    for (const Slot& s : distribute(kids, width)) h = std::max(h, s.child->least_height(width_in(s.child, s.length)));
    return h;
}

}  // namespace olg
