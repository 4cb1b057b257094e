/*
 * Checks and rewrites slash-separated paths by their text alone, without touching the file system.
 * One function rebuilds a whole path part by part and the other keeps just the last part; both
 * share one character test.
 */
#include "engine/io/content_path.h"

namespace olg {
namespace {

bool has_forbidden_char(const std::string_view text) {
    for (const char c : text) {
        // Where char is signed, UTF-8 bytes above 0x7f are negative and would wrongly count as
        // below 0x20.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f || c == '\\' || c == ':') return true;
    }
    return false;
}

}  // namespace

std::optional<std::string> normalize_content_path(const std::string_view path) {
    if (path.empty() || path.front() == '/' || has_forbidden_char(path)) return std::nullopt;
    std::string out;
    out.reserve(path.size());
    std::size_t start = 0;
    // Empty and "." parts drop out, so "ui//./a.png" becomes "ui/a.png". The "<=" allows an empty
    // last part after a trailing slash.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view part = path.substr(start, end - start);
        if (part == "..") return std::nullopt;
        if (!part.empty() && part != ".") {
            if (!out.empty()) out.push_back('/');
            out.append(part);
        }
        start = end + 1;
    }
    // Reached by paths such as "." or "./".
    if (out.empty()) return std::nullopt;
    return out;
}

std::optional<std::string> safe_file_name(const std::string_view path) {
    const std::size_t slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (name.empty() || name == "." || name == ".." || has_forbidden_char(name)) return std::nullopt;
    return std::string(name);
}

}  // namespace olg
