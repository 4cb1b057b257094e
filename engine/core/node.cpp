/*
 * Keeps the tree of owned nodes and drives the lifecycle hooks through it. Attaching below a live
 * node first enters the whole subtree and then readies it; removal runs the exit hooks before the
 * parent link is cut. Each node also owns its suspended coroutines and a shared handle that weak
 * references hold, and its destructor clears both.
 */
#include "engine/core/node.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <typeinfo>

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"

namespace olg {
namespace {

auto slot_of(std::vector<std::unique_ptr<Node>>& children, const Node* child) {
    return std::find_if(children.begin(), children.end(),
                        [child](const std::unique_ptr<Node>& c) { return c.get() == child; });
}

}  // namespace

Node::Node(std::string name) : name_(std::move(name)), handle_(std::make_shared<NodeHandle>()) {
    handle_->node = this;
}

Node::~Node() {
    // Cleared first, so code that reads the shared handle while tasks and children are torn down
    // already finds no node.
    handle_->node = nullptr;
    // Suspended coroutines die with their owner, never resumed.
    destroy_tasks();
    // Children go first, last child first, so no child outlives the state it may refer to.
    while (!children_.empty()) children_.pop_back();
}

int Node::index_in_parent() const {
    if (!parent_) return -1;
    const auto& siblings = parent_->children_;
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this) return int(i);
    return -1;
}

void Node::attach(std::unique_ptr<Node> child) {
    if (!child) {
        log_error("add_child: null node");
        return;
    }
    if (child->parent_) {
        log_error("add_child: node already has a parent");
        return;
    }
    Node* raw = child.get();
    raw->parent_ = this;
    children_.push_back(std::move(child));
    // The parent link and the list slot are set by now, so the hooks can reach the parent and
    // siblings. A parent that is not live runs no hooks; they follow when it joins the tree
    // itself.
    if (tree_) {
        raw->propagate_enter(tree_);
        raw->propagate_ready();
    }
}

// The child stays linked while its exit hooks run, so they can still use its parent and path. The
// node lives on only if the caller keeps the returned pointer.
std::unique_ptr<Node> Node::remove_child(Node* child) {
    if (slot_of(children_, child) == children_.end()) return nullptr;
    if (child->tree_) child->propagate_exit();
    // Look the child up again: exit_tree hooks may have reordered the children.
    const auto again = slot_of(children_, child);
    std::unique_ptr<Node> owned = std::move(*again);
    children_.erase(again);
    owned->parent_ = nullptr;
    return owned;
}

// The index counts places after the child is taken out, and one too large means last: in A, B, C,
// moving A to 1 gives B, A, C and moving it to 9 gives B, C, A. No hooks run.
void Node::move_child(Node* child, size_t index) {
    const auto it = slot_of(children_, child);
    if (it == children_.end()) return;
    std::unique_ptr<Node> owned = std::move(*it);
    children_.erase(it);
    index = std::min(index, children_.size());
    children_.insert(children_.begin() + long(index), std::move(owned));
}

void Node::remove_all_children() {
    while (!children_.empty()) {
        Node* last = children_.back().get();
        // The returned owner is dropped at once, which destroys the child.
        remove_child(last);
    }
}

Node* Node::find_child(std::string_view name) const {
    for (const auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

// An empty path gives this node. Empty parts and "." are skipped, so "A//./B" equals "A/B"; ".."
// above the root ends the loop with nullptr.
Node* Node::get_node(std::string_view path) const {
    const Node* at = this;
    if (path.starts_with('/')) {
        while (at->parent_) at = at->parent_;
        path.remove_prefix(1);
        // The root's own name may open an absolute path.
        const auto slash = path.find('/');
        // Under a root named "root", "/root/Hud" and "/Hud" both leave "Hud", while "/root" alone
        // leaves nothing and gives the root.
        if (path.substr(0, slash) == at->name_) path = slash == std::string_view::npos ? "" : path.substr(slash + 1);
    }
    while (!path.empty() && at) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        at = part == ".." ? at->parent_ : at->find_child(part);
    }
    return const_cast<Node*>(at);
}

std::string Node::path() const {
    if (!parent_) return "/" + name_;
    return parent_->path() + "/" + name_;
}

std::string Node::kind() const {
    const char* raw = typeid(*this).name();
    int status = 0;
    char* plain = abi::__cxa_demangle(raw, nullptr, nullptr, &status);
    std::string full = status == 0 && plain ? plain : raw;
    // The demangled text is allocated with malloc, so it needs free, which also accepts the null
    // of a failed call.
    std::free(plain);
    // The search for "::" stops at the first "<", so namespaces inside template arguments don't
    // count: "olg::Box<olg::Item>" gives "Box<olg::Item>".
    const size_t colon = full.rfind("::", full.find('<'));
    return colon == std::string::npos ? full : full.substr(colon + 2);
}

bool Node::is_ancestor_of(const Node* other) const {
    for (const Node* at = other ? other->parent_ : nullptr; at; at = at->parent_)
        if (at == this) return true;
    return false;
}

// The flag makes repeated calls do nothing. A node outside the live tree is queued through the
// current tree.
void Node::queue_free() {
    if (queued_for_deletion_) return;
    queued_for_deletion_ = true;
    if (SceneTree* tree = tree_ ? tree_ : SceneTree::current()) {
        tree->queue_free(this);
    } else {
        log_error("queue_free without a scene tree: " + escape_log(name_));
    }
}

// A missing key gives one shared null value, so reading never adds a tag.
const nlohmann::json& Node::meta(const std::string& key) const {
    static const nlohmann::json none;
    const auto it = meta_.find(key);
    return it == meta_.end() ? none : it->second;
}

void Node::propagate_enter(SceneTree* tree) {
    tree_ = tree;
    enter_tree();
    // Index loop: enter_tree of a child may add siblings.
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->propagate_enter(tree);
}

void Node::propagate_ready() {
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->propagate_ready();
    // The flag survives removal: a node added again gets enter_tree but no second ready. It also
    // skips children that attach made ready earlier.
    if (!ready_done_ && tree_) {
        ready_done_ = true;
        ready();
    }
}

void Node::propagate_exit() {
    for (size_t i = children_.size(); i-- > 0;) {
        // An exit hook may have shortened the list since the index was taken.
        if (i < children_.size()) children_[i]->propagate_exit();
    }
    exit_tree();
    // Cleared last, so exit_tree can still use tree().
    tree_ = nullptr;
}

// Only drops the handle; the coroutine frame is not destroyed.
void Node::forget_task(std::coroutine_handle<> task) {
    const auto it = std::find(tasks_.begin(), tasks_.end(), task);
    if (it != tasks_.end()) tasks_.erase(it);
}

void Node::destroy_tasks_deep() {
    for (auto& c : children_) c->destroy_tasks_deep();
    destroy_tasks();
}

void Node::destroy_tasks() {
    while (!tasks_.empty()) {
        const std::coroutine_handle<> task = tasks_.back();
        // Taken off the list before it is destroyed, because destructors in the coroutine frame
        // may reach this node and must not find a dead handle.
        tasks_.pop_back();
        task.destroy();
    }
}

}  // namespace olg
