/*
 * Stacks the visible children in the middle, each at its combined least size; the largest of these
 * sizes is the container's own.
 */
#include "engine/ui/center_container.h"

#include <cmath>

namespace olg {

CenterContainer::CenterContainer(std::string name) : Container(std::move(name)) {}

glm::vec2 CenterContainer::minimum_size() const { return largest_child_minimum(); }

void CenterContainer::sort_children() {
    for (Control* c : layout_children()) {
        const glm::vec2 m = c->combined_minimum_size();
        // Floored to whole pixels: 100 wide with a child of 41 gives x = 29. A child larger than
        // the container overhangs on both sides.
        c->set_rect({glm::floor((size() - m) * 0.5f), m});
    }
}

}  // namespace olg
