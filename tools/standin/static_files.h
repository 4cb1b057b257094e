// Plain file downloads: which file under a folder a request path names, and its content type.
// Paths from outside never leave the folder: only letters, digits, ".", "_", "-" and "/" are
// taken, no segment may be empty or begin with ".", and the resolved file must lie inside.
//
//   const std::string file = StaticFiles::resolve(root, "/a/i/mech.png");   // "" when refused
#pragma once

#include <string>

namespace olg::standin {

class StaticFiles {
public:
    static std::string resolve(const std::string& root, const std::string& url_path);
    static const char* content_type(const std::string& path);
    static constexpr size_t kMaxPath = 512;
    static constexpr size_t kMaxFileBytes = 64 * 1024 * 1024;
};

}  // namespace olg::standin
