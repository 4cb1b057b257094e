// SceneTree: owns the root node and runs one frame.
//
// The frame, in order: poll hooks (network) → process(dt) in tree order → timers, tweens and resumed
// tasks → frame stages (layout, 3D, 2D, present; registered by the engine modules) → deferred frees.
// Input is dispatched separately, before the frame: the first takers, observers, then input handlers (the interface),
// then unhandled_input to the nodes from the last in tree order to the first, until one handles it.
//
//   SceneTree tree;                  // becomes SceneTree::current()
//   tree.root()->make_child<Main>();
//   tree.frame(1.0 / 60.0);
//
// A nested tree (SceneTree tree(SceneTree::Kind::nested)) lives inside a node of the current tree
// (a sub-viewport) and is stepped by that node. It never becomes current() and leaves the
// process-wide task queue alone: its nodes' coroutines are resumed, on the current tree's game
// clock, by the current tree's task phase, and still die with their nodes. Its own timers,
// tweens, stages and frees run in its own frame.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/input_event.h"
#include "engine/core/input_state.h"
#include "engine/core/node.h"
#include "engine/core/signal.h"

namespace olg {

class Timer;
class Tween;

class SceneTree {
public:
    enum class Kind : uint8_t { main, nested };

    explicit SceneTree(Kind kind = Kind::main);
    ~SceneTree();
    SceneTree(const SceneTree&) = delete;
    SceneTree& operator=(const SceneTree&) = delete;

    static SceneTree* current();

    bool is_nested() const { return kind_ == Kind::nested; }
    // The node of the outer tree that holds a nested tree (its sub-viewport); null for the main one.
    void set_host(Node* host) { host_ = host; }
    Node* host() const { return host_; }
    // The node with this name directly under a tree's root: first in the node's own tree, then
    // outward through the hosts of nested trees. How services kept under the root node ("Main")
    // are found from inside an emulated screen.
    static Node* find_under_root(const Node* from, std::string_view name);

    Node* root() const { return root_.get(); }

    // One whole frame with the given delta in seconds.
    void frame(double dt);

    // The phases of frame(), for a loop that needs to put its own work between them.
    void poll();
    void process(double dt);
    void advance(double dt);  // timers, tweens, resumed tasks
    void run_stages();
    void flush_frees();

    // Updates input() (a key press only when no input handler took it), then observers, handlers
    // and unhandled_input as above.
    void dispatch_input(InputEvent& event);
    // Held keys, buttons and the pointer as the dispatched events left them.
    const InputState& input() const { return input_; }

    // Hooks. Lower order runs first.
    using Hook = std::function<void()>;
    // Returns an id for remove_poll_hook.
    uint64_t add_poll_hook(Hook hook);
    void remove_poll_hook(uint64_t id);
    // Returns an id for remove_stage; stages of the same order run in the order they were added.
    uint64_t add_stage(int order, Hook stage);
    void remove_stage(uint64_t id);
    using InputHandler = std::function<bool(InputEvent&)>;  // true: handled
    void add_input_handler(InputHandler handler) { input_handlers_.push_back(std::move(handler)); }
    // Runs before everything else, observers included; a slot that marks the event handled takes
    // it from everyone (the settings window waiting for the key to bind).
    Signal<InputEvent&> input_first;
    Signal<const InputEvent&> input_observed;  // sees every event that input_first left

    double game_time() const { return game_time_; }
    double frame_delta() const { return frame_delta_; }
    uint64_t frame_count() const { return frame_count_; }

    void quit(int code = 0) { quit_requested_ = true; exit_code_ = code; }
    bool quit_requested() const { return quit_requested_; }
    int exit_code() const { return exit_code_; }

    // Frees a node at once: it leaves the tree, its coroutines die, then it is deleted. Never call it
    // for a node whose own code is running; queue_free is the safe default.
    void free_now(Node* node);

    // Used by Node, Timer and Tween.
    void queue_free(Node* node);
    void register_timer(Timer* timer);
    void register_tween(std::shared_ptr<Tween> tween);

private:
    void collect(Node* node, std::vector<Weak<Node>>& out, bool processing_only) const;

    Kind kind_;
    Node* host_ = nullptr;
    std::unique_ptr<Node> root_;
    std::vector<std::pair<uint64_t, Hook>> poll_hooks_;
    uint64_t next_hook_id_ = 1;
    struct Stage {
        int order;
        uint64_t id;
        Hook hook;
    };
    std::vector<Stage> stages_;
    std::vector<InputHandler> input_handlers_;
    InputState input_;
    std::vector<Weak<Node>> free_queue_;
    std::vector<Weak<Timer>> timers_;
    std::vector<std::shared_ptr<Tween>> tweens_;
    std::vector<Weak<Node>> snapshot_;
    double game_time_ = 0.0;
    double frame_delta_ = 0.0;
    uint64_t frame_count_ = 0;
    bool quit_requested_ = false;
    int exit_code_ = 0;
};

}  // namespace olg
