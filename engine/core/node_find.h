// Every live node of a type below a node, depth first in child order (nodes queued for deletion
// and what lies under them are skipped).
//
//   for (const Label* l : olg::live_below<Label>(window)) texts.push_back(l->text());
#pragma once

#include <vector>

#include "engine/core/node.h"

namespace olg {

template <class T>
void live_below(const Node* node, std::vector<const T*>& out) {
    for (const auto& child : node->children()) {
        if (child->is_queued_for_deletion()) continue;
        if (const auto* t = dynamic_cast<const T*>(child.get())) out.push_back(t);
        live_below(child.get(), out);
    }
}

template <class T>
std::vector<const T*> live_below(const Node* node) {
    std::vector<const T*> out;
    live_below(node, out);
    return out;
}

}  // namespace olg
