/*
 * Turns a request path into a real file under a root folder and picks a content type from the
 * extension. The path's text is checked first and the file system is asked only afterwards; an
 * empty string is the answer at the first failed step.
 */
#include "tools/standin/static_files.h"

#include <filesystem>

namespace olg::standin {
namespace {

bool safe_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
           c == '-' || c == '/';
}

// Compared without regard to case, as the client reads extensions.
bool ends_with(const std::string& text, const char* suffix) {
    // Must be given in lower case, since only text is folded.
    const std::string s(suffix);
    if (text.size() < s.size()) return false;
    for (size_t i = 0; i < s.size(); ++i) {
        char c = text[text.size() - s.size() + i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != s[i]) return false;
    }
    return true;
}

}  // namespace

std::string StaticFiles::resolve(const std::string& root, const std::string& url_path) {
    namespace fs = std::filesystem;
    if (root.empty() || url_path.size() < 2 || url_path.size() > kMaxPath || url_path[0] != '/') return "";
    for (const char c : url_path) {
        if (!safe_char(c)) return "";
    }
    size_t start = 1;
    // The bound includes size() so that a trailing slash is caught: "/a/" reaches start 3, finds
    // an empty segment and is refused.
    while (start <= url_path.size()) {
        const size_t end = std::min(url_path.find('/', start), url_path.size());
        if (end == start || url_path[start] == '.') return "";
        start = end + 1;
    }
    std::error_code ec;
    // Links are resolved on both sides, so the prefix test below compares real locations.
    const fs::path base = fs::canonical(root, ec);
    if (ec) return "";
    const fs::path file = fs::weakly_canonical(base / url_path.substr(1), ec);
    if (ec) return "";
    // The added slash keeps a base of /srv/data from matching /srv/data2/x.
    const std::string base_text = base.string() + "/";
    if (file.string().compare(0, base_text.size(), base_text) != 0) return "";
    if (!fs::is_regular_file(file, ec)) return "";
    return file.string();
}

const char* StaticFiles::content_type(const std::string& path) {
    if (ends_with(path, ".png")) return "image/png";
    if (ends_with(path, ".jpg") || ends_with(path, ".jpeg")) return "image/jpeg";
    if (ends_with(path, ".webp")) return "image/webp";
    if (ends_with(path, ".json")) return "application/json";
    if (ends_with(path, ".glb")) return "model/gltf-binary";
    if (ends_with(path, ".html")) return "text/html; charset=utf-8";
    return "application/octet-stream";
}

}  // namespace olg::standin
