// The log hook: every line goes to stdout (flushed per line) and to every registered receiver.
//
//   olg::log_info("G0 link open");
//   olg::log_error("pack: bad signature");
//   olg::add_log_receiver(std::make_shared<MyReceiver>());
//
// Receivers may be called from any thread; the log itself is thread-safe. One call prints one
// line: a line break left in the text is written as \n or \r.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace olg {

class LogReceiver {
public:
    virtual ~LogReceiver() = default;
    // One printed line, without its line feed.
    virtual void message(std::string_view text, bool is_error) = 0;
    // A structured error report (also printed as a line, which reaches message()).
    virtual void error_report(std::string_view file, int line, std::string_view code, std::string_view text) = 0;
};

void add_log_receiver(std::shared_ptr<LogReceiver> receiver);
void remove_log_receiver(const std::shared_ptr<LogReceiver>& receiver);

void log_info(std::string_view text);
void log_error(std::string_view text);
void log_error_report(std::string_view file, int line, std::string_view code, std::string_view text);

// Outside text (server names, errors, close reasons, chat) made safe for one log line: line feed,
// carriage return and tab as \n, \r, \t, the backslash doubled, any other control character as
// \xNN, the C1 controls and the line and paragraph separators as \uNNNN; so no outside text can forge a line that a reader of stdout (the input driver's harness)
// would take for the client's own. Every line that carries outside text passes it through here.
//   olg::logf("G0 room {}", olg::escape_log(scene_id));
std::string escape_log(std::string_view text);

// Formatting helpers; the format string is always ours, never text from outside.
template <typename... Args>
void logf(fmt::format_string<Args...> format, Args&&... args) {
    log_info(fmt::format(format, std::forward<Args>(args)...));
}
template <typename... Args>
void logf_error(fmt::format_string<Args...> format, Args&&... args) {
    log_error(fmt::format(format, std::forward<Args>(args)...));
}

}  // namespace olg
