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

// One call is one line, also when a caller forgot escape_log: a line break left in the text is
// written as \n or \r, so the reader of stdout never sees a line the client did not print.
std::string one_line(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else {
            out += c;
        }
    }
    return out;
}

bool holds_line_break(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

// Receivers are copied under the lock and called outside it, so a receiver may log itself.
std::vector<std::shared_ptr<LogReceiver>> print_and_snapshot(std::string_view text) {
    std::lock_guard lock(log_mutex());
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
    return receivers();
}

void emit(std::string_view text, bool is_error) {
    const std::string guarded = holds_line_break(text) ? one_line(text) : std::string();
    const std::string_view line = guarded.empty() ? text : std::string_view(guarded);
    for (const auto& receiver : print_and_snapshot(line)) receiver->message(line, is_error);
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
    for (size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        const auto c = static_cast<unsigned char>(ch);
        const auto next = [&](size_t k) { return i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0; };
        // C1 controls (U+0080..U+009F, NEL and CSI among them) and the line and paragraph separators.
        if (c == 0xc2 && next(1) >= 0x80 && next(1) <= 0x9f) {
            out += fmt::format("\\u{:04x}", next(1));
            ++i;
            continue;
        }
        if (c == 0xe2 && next(1) == 0x80 && (next(2) == 0xa8 || next(2) == 0xa9)) {
            out += fmt::format("\\u{:04x}", 0x2000 + next(2) - 0x80);
            i += 2;
            continue;
        }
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
    const std::string printed = one_line(fmt::format("ERROR: {} ({}:{} {})", text, file, line, code));
    for (const auto& receiver : print_and_snapshot(printed)) {
        receiver->error_report(file, line, code, text);
    }
}

}  // namespace olg
