#include "game/net/clog.h"

#include <fmt/format.h>

namespace olg::game {
namespace {

bool is_continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The first n characters (code points) of text.
std::string_view first_chars(std::string_view text, size_t n) {
    size_t i = 0;
    for (size_t count = 0; i < text.size(); ++count) {
        if (count == n) break;
        ++i;
        while (i < text.size() && is_continuation(static_cast<unsigned char>(text[i]))) ++i;
    }
    return text.substr(0, i);
}

// The last n characters (code points) of text.
std::string_view last_chars(std::string_view text, size_t n) {
    size_t i = text.size();
    for (size_t count = 0; i > 0 && count < n; ++count) {
        --i;
        while (i > 0 && is_continuation(static_cast<unsigned char>(text[i]))) --i;
    }
    return text.substr(i);
}

std::string_view trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r\n\v\f");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r\n\v\f");
    return s.substr(first, last - first + 1);
}

std::string_view last_component(std::string_view path) {
    const auto slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

void Clog::message(std::string_view text, bool is_error) {
    std::string line = is_error ? "! " : "";
    line += first_chars(trim(text), LINE_CHARS);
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
    return std::string(last_chars(all, TEXT_CHARS));
}

}  // namespace olg::game
