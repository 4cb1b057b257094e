// Node: the unit of the scene tree. A node has a name, one parent that owns it and ordered
// children that it owns; it lives in the live tree between enter_tree and exit_tree.
//
//   auto* label = panel->add_child(std::make_unique<Label>("Имя"));
//   Node* n = root->get_node("Hud/Dock/Bag");
//   label->queue_free();                 // freed at the end of the frame
//
// Lifecycle: enter_tree runs parent before children; ready runs once per node, children before
// parent, when the node first joins the live tree; exit_tree runs children before parent.
// process(dt) runs every frame in tree order over a snapshot taken at the start of the phase, so a
// node added during a frame starts next frame and a node queued for freeing is skipped.
#pragma once

#include <coroutine>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/input_event.h"
#include "engine/core/weak.h"

namespace olg {

class SceneTree;
template <typename T>
class Task;
class Node;
void spawn(Node* owner, Task<void> task);

class Node {
public:
    explicit Node(std::string name = "Node");
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    const std::string& name() const { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }

    Node* parent() const { return parent_; }
    std::span<const std::unique_ptr<Node>> children() const { return children_; }
    size_t child_count() const { return children_.size(); }
    Node* child(size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
    int index_in_parent() const;

    template <typename T>
    T* add_child(std::unique_ptr<T> child) {
        T* raw = child.get();
        attach(std::unique_ptr<Node>(std::move(child)));
        return raw;
    }
    template <typename T, typename... Args>
    T* make_child(Args&&... args) {
        return add_child(std::make_unique<T>(std::forward<Args>(args)...));
    }
    // Hands ownership back to the caller; nullptr when child is not a child of this node.
    std::unique_ptr<Node> remove_child(Node* child);
    void move_child(Node* child, size_t index);
    void remove_all_children();  // frees them now

    // "A/B/C" relative to this node; ".." steps to the parent. nullptr when not found.
    Node* get_node(std::string_view path) const;
    template <typename T>
    T* get_node_as(std::string_view path) const {
        return dynamic_cast<T*>(get_node(path));
    }
    Node* find_child(std::string_view name) const;
    std::string path() const;  // from the root, "/root/Main/Hud"
    // The node's class name without its namespaces ("HBoxContainer"), for development prints.
    std::string kind() const;
    bool is_ancestor_of(const Node* other) const;

    void queue_free();
    bool is_queued_for_deletion() const { return queued_for_deletion_; }

    bool is_inside_tree() const { return tree_ != nullptr; }
    SceneTree* tree() const { return tree_; }
    bool is_ready() const { return ready_done_; }

    Weak<Node> weak() { return Weak<Node>(this); }

    // Named tags (metadata).
    void set_meta(const std::string& key, nlohmann::json value) { meta_[key] = std::move(value); }
    const nlohmann::json& meta(const std::string& key) const;
    bool has_meta(const std::string& key) const { return meta_.count(key) != 0; }
    void remove_meta(const std::string& key) { meta_.erase(key); }

    // Processing can be switched off for nodes that have nothing to do each frame.
    void set_process(bool on) { process_enabled_ = on; }
    bool is_processing() const { return process_enabled_; }

protected:
    virtual void enter_tree() {}
    virtual void ready() {}
    virtual void exit_tree() {}
    virtual void process(double /*dt*/) {}
    virtual void unhandled_input(InputEvent& /*event*/) {}

private:
    friend class SceneTree;
    template <typename U>
    friend class Weak;
    friend struct TaskPromiseBase;
    friend void spawn(Node* owner, Task<void> task);

    void attach(std::unique_ptr<Node> child);
    void propagate_enter(SceneTree* tree);
    void propagate_ready();
    void propagate_exit();

    void own_task(std::coroutine_handle<> task) { tasks_.push_back(task); }
    void forget_task(std::coroutine_handle<> task);
    void destroy_tasks();
    void destroy_tasks_deep();

    std::string name_;
    Node* parent_ = nullptr;
    SceneTree* tree_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::shared_ptr<NodeHandle> handle_;
    std::unordered_map<std::string, nlohmann::json> meta_;
    std::vector<std::coroutine_handle<>> tasks_;
    bool ready_done_ = false;
    bool queued_for_deletion_ = false;
    bool process_enabled_ = true;
};

template <typename T>
Weak<T>::Weak(T* node) {
    if (node) handle_ = static_cast<Node*>(node)->handle_;
}

}  // namespace olg
