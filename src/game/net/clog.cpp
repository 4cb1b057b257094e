/*
 * Buffers log lines from several threads in a bounded queue behind one mutex, and joins them into
 * a single text on request. Error reports are formatted first and then take the same way in as
 * plain lines, so trimming, cutting and dropping the oldest line happen in one place.
 */
#include "game/net/clog.h"

#include <fmt/format.h>

#include "engine/core/text.h"
#include "engine/ui/text_utf8.h"

namespace olg::game {
namespace {

// The last n characters of text, cut on a character boundary.
std::string_view last_chars(std::string_view text, size_t n) {
    size_t at = text.size();
    for (size_t count = 0; at > 0 && count < n; ++count) at = utf8_prev(text, at);
    return text.substr(at);
}

std::string_view last_component(std::string_view path) {
    const auto slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

void Clog::message(std::string_view text, bool is_error) {
    std::string line = is_error ? "! " : "";
    // The cut counts only the text, so an error line can reach 302 characters with its "! " mark.
    line += utf8_prefix(trim(text), LINE_CHARS);
    std::lock_guard lock(mutex_);
    lines_.push_back(std::move(line));
    while (lines_.size() > MAX) lines_.pop_front();
}

void Clog::error_report(std::string_view file, int line, std::string_view code, std::string_view text) {
    message(fmt::format("{}:{} {} {}", last_component(file), line, code, text), true);
}

std::string Clog::text() const {
    std::string all;
    {
        std::lock_guard lock(mutex_);
        for (size_t i = 0; i < lines_.size(); ++i) {
            if (i) all += '\n';
            all += lines_[i];
        }
    }
    // Cuts the private copy after the lock is released; the first line left may be partial.
    return std::string(last_chars(all, TEXT_CHARS));
}

}  // namespace olg::game
