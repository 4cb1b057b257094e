/*
 * Queues suspended coroutines for the whole process, resumes them in run, and starts and ends root
 * tasks. begin_frame moves next-frame waiters to due_next_, which run then empties together with
 * the expired timed waits and ready_. A next-frame wait made during run thus stays put until
 * another begin_frame. spawn gives a root its owner and token, and finish_root detaches and
 * destroys it.
 */
#include "engine/core/task.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/scene_tree.h"

namespace olg {

TaskScheduler& TaskScheduler::instance() {
    static TaskScheduler scheduler;
    return scheduler;
}

void TaskScheduler::resume_at(double game_time, Resumable r) {
    timed_.push_back(Timed{game_time, timed_order_++, std::move(r)});
}

void TaskScheduler::begin_frame() {
    due_next_.insert(due_next_.end(), std::make_move_iterator(next_frame_.begin()),
                     std::make_move_iterator(next_frame_.end()));
    next_frame_.clear();
}

void TaskScheduler::run(double game_time) {
    // Due waits in the order of their deadlines (then of their making), then next-frame waits.
    std::vector<Timed> due;
    // A deadline equal to game_time is due: at 2.0, waits for 1.5 and 2.0 leave timed_ while 2.1
    // stays.
    auto split = std::stable_partition(timed_.begin(), timed_.end(), [&](const Timed& t) { return t.at > game_time; });
    due.assign(std::make_move_iterator(split), std::make_move_iterator(timed_.end()));
    timed_.erase(split, timed_.end());
    std::sort(due.begin(), due.end(), [](const Timed& a, const Timed& b) {
        return a.at != b.at ? a.at < b.at : a.order < b.order;
    });
    std::vector<Resumable> batch;
    for (auto& t : due) batch.push_back(std::move(t.r));
    for (auto& r : due_next_) batch.push_back(std::move(r));
    due_next_.clear();
    batch.insert(batch.end(), std::make_move_iterator(ready_.begin()), std::make_move_iterator(ready_.end()));
    ready_.clear();

    // Resuming may make more coroutines ready in this same phase; run until nothing is left.
    while (!batch.empty()) {
        for (auto& r : batch) {
            // Checked right before each resume, because an earlier one in this batch may have
            // destroyed this coroutine and left its handle dangling.
            if (r.token.expired()) continue;
            r.handle.resume();
        }
        batch.clear();
        batch.swap(ready_);
    }
}

void TaskScheduler::clear() {
    ready_.clear();
    next_frame_.clear();
    due_next_.clear();
    timed_.clear();
}

void TaskPromiseBase::finish_root(std::coroutine_handle<> self, TaskPromiseBase& p) noexcept {
    if (p.error) {
        try {
            std::rethrow_exception(p.error);
        } catch (const std::exception& e) {
            log_error("task failed: " + escape_log(e.what()));
        } catch (...) {
            log_error("task failed with an unknown exception");
        }
    }
    // p lives inside the frame that destroy frees, so the owner must be told first.
    if (p.owner) p.owner->forget_task(self);
    self.destroy();
}

void spawn(Node* owner, Task<void> task) {
    if (!owner) {
        log_error("spawn: no owner");
        return;
    }
    if (!task.valid()) return;
    auto handle = task.release();
    auto& promise = handle.promise();
    promise.owner = owner;
    // Set before resume, since the first wait copies the token and an empty one counts as expired.
    promise.token = std::make_shared<TaskToken>();
    owner->own_task(handle);
    handle.resume();
}

void WaitSeconds::suspend(Resumable r) const {
    const SceneTree* tree = SceneTree::current();
    const double now = tree ? tree->game_time() : 0.0;
    // At game time 3.0, wait(0.2) is due at 3.2; a negative wait becomes 0 and is due at the next
    // run.
    TaskScheduler::instance().resume_at(now + std::max(0.0, seconds), std::move(r));
}

}  // namespace olg
