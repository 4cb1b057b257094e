#include "engine/core/log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

namespace olg {
namespace {

std::mutex& log_mutex() {
    static std::mutex mutex;
    return mutex;
}

std::vector<std::shared_ptr<LogReceiver>>& receivers() {
    static std::vector<std::shared_ptr<LogReceiver>> list;
    return list;
}

// Receivers are copied under the lock and called outside it, so a receiver may log itself.
std::vector<std::shared_ptr<LogReceiver>> print_and_snapshot(std::string_view text) {
    std::lock_guard lock(log_mutex());
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
    return receivers();
}

void emit(std::string_view text, bool is_error) {
    for (const auto& receiver : print_and_snapshot(text)) receiver->message(text, is_error);
}

}  // namespace

void add_log_receiver(std::shared_ptr<LogReceiver> receiver) {
    if (!receiver) return;
    std::lock_guard lock(log_mutex());
    receivers().push_back(std::move(receiver));
}

void remove_log_receiver(const std::shared_ptr<LogReceiver>& receiver) {
    std::lock_guard lock(log_mutex());
    auto& list = receivers();
    list.erase(std::remove(list.begin(), list.end(), receiver), list.end());
}

std::string escape_log(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\\': out += "\\\\"; break;
            default:
                if (c < 0x20 || c == 0x7f) {
                    out += fmt::format("\\x{:02x}", c);
                } else {
                    out += ch;
                }
        }
    }
    return out;
}

void log_info(std::string_view text) { emit(text, false); }

void log_error(std::string_view text) { emit(text, true); }

void log_error_report(std::string_view file, int line, std::string_view code, std::string_view text) {
    const std::string printed = fmt::format("ERROR: {} ({}:{} {})", text, file, line, code);
    for (const auto& receiver : print_and_snapshot(printed)) {
        receiver->error_report(file, line, code, text);
    }
}

}  // namespace olg
