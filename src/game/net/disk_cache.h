// The download cache in the per-user folder "a": pictures (Art) and models (Models) are kept there
// for good. A file's name is made from the whole server path (a short hash of it, then its last
// component), so two server paths with one file name never share a cache file.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace olg::game {

class DiskCache {
public:
    static constexpr const char* FOLDER = "a";

    // The local file for a server path; nullopt for a path that is refused (absolute, "..").
    static std::optional<std::string> file_for(std::string_view server_path);
    // Bytes of the cached file; nullopt when missing or empty.
    static std::optional<std::vector<uint8_t>> read(std::string_view server_path);
    // Stores bytes atomically, creating the folder; false when that failed.
    static bool write(std::string_view server_path, const std::vector<uint8_t>& bytes);
    static void remove(std::string_view server_path);
};

}  // namespace olg::game
