#include "engine/core/scene_tree.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/task.h"
#include "engine/core/timer.h"
#include "engine/core/tween.h"

namespace olg {
namespace {
SceneTree* current_tree = nullptr;
}

SceneTree::SceneTree(const Kind kind) : kind_(kind), root_(std::make_unique<Node>("root")) {
    // The task queue is the whole process's: only a main tree starts it afresh.
    if (!is_nested()) {
        current_tree = this;
        TaskScheduler::instance().clear();
    }
    root_->propagate_enter(this);
    root_->propagate_ready();
}

SceneTree::~SceneTree() {
    root_->propagate_exit();
    root_->destroy_tasks_deep();
    root_.reset();
    if (is_nested()) return;
    TaskScheduler::instance().clear();
    if (current_tree == this) current_tree = nullptr;
}

SceneTree* SceneTree::current() { return current_tree; }

Node* SceneTree::find_under_root(const Node* from, const std::string_view name) {
    // Each step leaves one nested tree; the bound only guards against a host loop.
    for (int depth = 0; from && depth < 16; ++depth) {
        const Node* root = from;
        while (root->parent()) root = root->parent();
        if (Node* found = root->find_child(name)) return found;
        const SceneTree* tree = from->tree();
        from = tree && tree->root() == root ? tree->host() : nullptr;
    }
    return nullptr;
}

void SceneTree::frame(double dt) {
    poll();
    process(dt);
    advance(dt);
    run_stages();
    flush_frees();
}

void SceneTree::poll() {
    if (!is_nested()) TaskScheduler::instance().begin_frame();
    // A copy, because a hook may add or remove hooks; a removed one is not called any more.
    const auto hooks = poll_hooks_;
    for (const auto& [id, hook] : hooks) {
        const bool still = std::any_of(poll_hooks_.begin(), poll_hooks_.end(), [id = id](const auto& h) { return h.first == id; });
        if (still) hook();
    }
}

uint64_t SceneTree::add_poll_hook(Hook hook) {
    const uint64_t id = next_hook_id_++;
    poll_hooks_.emplace_back(id, std::move(hook));
    return id;
}

void SceneTree::remove_poll_hook(uint64_t id) {
    std::erase_if(poll_hooks_, [id](const auto& h) { return h.first == id; });
}

void SceneTree::collect(Node* node, std::vector<Weak<Node>>& out, bool processing_only) const {
    if (!processing_only || node->process_enabled_) out.emplace_back(node);
    for (const auto& c : node->children_) collect(c.get(), out, processing_only);
}

void SceneTree::process(double dt) {
    frame_delta_ = dt;
    snapshot_.clear();
    collect(root_.get(), snapshot_, true);
    for (const auto& w : snapshot_) {
        Node* n = w.get();
        if (!n || n->queued_for_deletion_ || n->tree_ != this) continue;
        n->process(dt);
    }
}

void SceneTree::advance(double dt) {
    game_time_ += dt;
    ++frame_count_;
    // Timers in the order they were made; dead ones drop out.
    std::erase_if(timers_, [](const Weak<Timer>& t) { return t.get() == nullptr; });
    const auto timers = timers_;
    for (const auto& w : timers)
        if (Timer* t = w.get(); t && t->is_inside_tree()) t->step(dt);
    const auto tweens = tweens_;
    for (const auto& tw : tweens) tw->step(dt);
    std::erase_if(tweens_, [](const std::shared_ptr<Tween>& tw) { return !tw->is_running(); });
    if (!is_nested()) TaskScheduler::instance().run(game_time_);
}

uint64_t SceneTree::add_stage(int order, Hook stage) {
    const uint64_t id = next_hook_id_++;
    stages_.push_back(Stage{order, id, std::move(stage)});
    std::stable_sort(stages_.begin(), stages_.end(), [](const Stage& a, const Stage& b) { return a.order < b.order; });
    return id;
}

void SceneTree::remove_stage(uint64_t id) {
    std::erase_if(stages_, [id](const Stage& s) { return s.id == id; });
}

void SceneTree::run_stages() {
    // A copy, because a stage may add or remove stages; a removed one is not run any more.
    const auto stages = stages_;
    for (const Stage& stage : stages) {
        const bool still = std::any_of(stages_.begin(), stages_.end(), [&](const Stage& s) { return s.id == stage.id; });
        if (still) stage.hook();
    }
}

void SceneTree::queue_free(Node* node) { free_queue_.emplace_back(node); }

void SceneTree::free_now(Node* node) {
    Node* parent = node ? node->parent() : nullptr;
    if (!parent) {
        log_error("free_now on a node without a parent is ignored");
        return;
    }
    std::unique_ptr<Node> owned = parent->remove_child(node);
    owned->destroy_tasks_deep();
    owned.reset();
}

void SceneTree::flush_frees() {
    // Freeing may queue more nodes (exit_tree hooks); keep going until the queue is empty.
    while (!free_queue_.empty()) {
        std::vector<Weak<Node>> batch;
        batch.swap(free_queue_);
        for (const auto& w : batch) {
            Node* n = w.get();
            if (!n) continue;
            if (n == root_.get()) {
                log_error("queue_free on the root is ignored");
                continue;
            }
            if (!n->parent()) {
                log_error("queue_free on a node without a parent is ignored: " + escape_log(n->name()));
                n->queued_for_deletion_ = false;
                continue;
            }
            // Coroutines go before any destructor runs, so none of them sees a half-destroyed node.
            free_now(n);
        }
    }
}

void SceneTree::register_timer(Timer* timer) { timers_.emplace_back(timer); }

void SceneTree::register_tween(std::shared_ptr<Tween> tween) { tweens_.push_back(std::move(tween)); }

void SceneTree::dispatch_input(InputEvent& event) {
    // Only a first taker stops the event here: one dispatched again may carry an earlier mark.
    const bool marked = event.handled;
    input_first.emit(event);
    if (event.handled && !marked) return;
    // A key press that the interface takes (typing into a field) is no key held for the game.
    const bool key_press = event.kind == InputEvent::Kind::key && event.pressed;
    if (!key_press) input_.take(event);
    input_observed.emit(event);
    for (auto& handler : input_handlers_) {
        if (handler(event)) {
            event.handled = true;
            return;
        }
    }
    if (key_press) input_.take(event);
    // Unhandled input: last node in tree order first.
    snapshot_.clear();
    collect(root_.get(), snapshot_, false);
    for (size_t i = snapshot_.size(); i-- > 0;) {
        Node* n = snapshot_[i].get();
        if (!n || n->queued_for_deletion_ || n->tree_ != this) continue;
        n->unhandled_input(event);
        if (event.handled) return;
    }
}

}  // namespace olg
