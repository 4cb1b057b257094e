// Collects the log lines printed while it is alive (the lines the input driver reads).
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace olg::ui::test {

class LogLines {
public:
    // The receiver list and this object share the sink, and the destructor removes that same sink.
    LogLines() : sink_(std::make_shared<Sink>()) { add_log_receiver(sink_); }
    ~LogLines() { remove_log_receiver(sink_); }
    // A copy would share the sink, and the first of the two to be destroyed would stop the
    // collecting for both.
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;

    // Matches a whole line exactly; part of a line is not enough.
    bool has(const std::string& line) const {
        const std::lock_guard lock(sink_->mutex);
        for (const auto& l : sink_->lines)
            if (l == line) return true;
        return false;
    }

private:
    struct Sink : LogReceiver {
        void message(std::string_view text, bool) override {
            // Guards lines against a reader in has() when another thread is logging.
            const std::lock_guard lock(mutex);
            lines.emplace_back(text);
        }
        void error_report(std::string_view, int, std::string_view, std::string_view) override {}
        mutable std::mutex mutex;
        std::vector<std::string> lines;
    };
    std::shared_ptr<Sink> sink_;
};

}  // namespace olg::ui::test
