/*
 * Registers a layer with the UiRoot of its tree and carries theme changes to the controls below
 * it. enter_tree finds the root, and exit_tree leaves it and clears ui_; outside a tree, level and
 * visibility changes are just stored. Setting the value already held does nothing.
 */
#include "engine/ui/canvas_layer.h"

#include <unordered_set>
#include <vector>

#include "engine/core/scene_tree.h"
#include "engine/ui/control.h"
#include "engine/ui/theme.h"
#include "engine/ui/input_router.h"
#include "engine/ui/ui_root.h"

namespace olg {
namespace {

std::unordered_set<const Node*>& live_layers() {
    static std::unordered_set<const Node*> layers;
    return layers;
}

}  // namespace

CanvasLayer::CanvasLayer(std::string name, int level) : Node(std::move(name)), level_(level) {
    live_layers().insert(this);
}

CanvasLayer::~CanvasLayer() { live_layers().erase(this); }

// Only the address is looked up, before the static_cast, so a node that is not a live layer gives
// null.
CanvasLayer* CanvasLayer::cast(Node* node) {
    return node && live_layers().count(node) ? static_cast<CanvasLayer*>(node) : nullptr;
}

const CanvasLayer* CanvasLayer::cast(const Node* node) {
    return node && live_layers().count(node) ? static_cast<const CanvasLayer*>(node) : nullptr;
}

void CanvasLayer::set_level(int level) {
    if (level == level_) return;
    level_ = level;
    if (ui_) ui_->request_redraw();
}

void CanvasLayer::set_visible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    if (!ui_) return;
    if (!visible) ui_->router().forget(this, true);
    ui_->mark_layout_dirty();
}

void CanvasLayer::set_theme(std::shared_ptr<Theme> theme) {
    if (theme == theme_) return;
    // Without this the old theme's changes would still notify the controls here; 0 stands for no
    // connection.
    if (theme_ && theme_connection_) theme_->changed.disconnect(theme_connection_);
    theme_connection_ = 0;
    theme_ = std::move(theme);
    if (theme_) theme_connection_ = theme_->changed.connect(this, [this] { notify_controls_theme_changed(); });
    notify_controls_theme_changed();
}

void CanvasLayer::notify_controls_theme_changed() {
    // The top controls, also those under plain nodes; each passes it down its own subtree.
    std::vector<Node*> stack;
    for (const auto& child : children()) stack.push_back(child.get());
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        // A nested layer's controls follow that layer's theme, so the walk does not go below it.
        if (cast(n)) continue;
        if (auto* c = Control::cast(n)) {
            // A control with its own theme hides the layer's theme from its subtree.
            if (!c->theme()) c->notify_theme_changed();
            continue;
        }
        for (const auto& child : n->children()) stack.push_back(child.get());
    }
}

void CanvasLayer::enter_tree() {
    ui_ = UiRoot::of(tree());
    if (ui_) ui_->add_layer(this);
}

void CanvasLayer::exit_tree() {
    if (ui_) ui_->remove_layer(this);
    ui_ = nullptr;
}

}  // namespace olg
