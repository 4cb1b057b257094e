// Holds a loopback server's answer until the test lets it go (bounded, so a failing test cannot hang).
#pragma once

#include <chrono>
#include <future>
#include <mutex>

namespace olg::test {

class Gate {
public:
    void open() {
        const std::lock_guard lock(mutex_);
        if (!opened_) promise_.set_value();
        opened_ = true;
    }
    void pass() const { future_.wait_for(std::chrono::seconds(5)); }

private:
    std::mutex mutex_;
    bool opened_ = false;
    std::promise<void> promise_;
    std::shared_future<void> future_ = promise_.get_future().share();
};

}  // namespace olg::test
