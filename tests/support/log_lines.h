// A log receiver for tests: keeps every printed line (errors apart too), from any thread.
//
//   auto log = std::make_shared<olg::test::LogLines>();
//   olg::add_log_receiver(log);   ...   EXPECT_TRUE(log->has("G0 pack 1.4.1"));
//   olg::test::LogCapture capture;   // or: registered for its own lifetime
//   EXPECT_TRUE(capture.has("Sheet open"));
#pragma once

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"

namespace olg::test {

class LogLines final : public LogReceiver {
public:
    void message(std::string_view text, bool is_error) override {
        const std::lock_guard lock(mutex_);
        lines_.emplace_back(text);
        if (is_error) errors_.emplace_back(text);
    }
    void error_report(std::string_view, int, std::string_view, std::string_view) override {}

    std::vector<std::string> lines() const {
        const std::lock_guard lock(mutex_);
        return lines_;
    }
    std::vector<std::string> errors() const {
        const std::lock_guard lock(mutex_);
        return errors_;
    }
    bool has(std::string_view line) const {
        const std::lock_guard lock(mutex_);
        return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
    }
    int count(std::string_view prefix) const {
        const std::lock_guard lock(mutex_);
        return int(std::count_if(lines_.begin(), lines_.end(), [&](const std::string& l) { return l.starts_with(prefix); }));
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    std::vector<std::string> errors_;
};

// A LogLines that listens while this object lives.
class LogCapture {
public:
    LogCapture() : lines_(std::make_shared<LogLines>()) { add_log_receiver(lines_); }
    ~LogCapture() { remove_log_receiver(lines_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool has(std::string_view line) const { return lines_->has(line); }
    const LogLines& lines() const { return *lines_; }

private:
    std::shared_ptr<LogLines> lines_;
};

}  // namespace olg::test
