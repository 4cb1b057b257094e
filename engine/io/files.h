// Whole-file reads and atomic writes on the host file system (the per-user folder, downloads).
// Content files go through ContentFs instead.
//
//   if (auto bytes = olg::read_file(path)) use(*bytes);
//   olg::write_file_atomic(olg::user_path("session"), cookie, olg::FileMode::owner_only);
//
// An atomic write goes to a temporary file beside the target, is flushed to disk and then renamed
// over the target, so a crash leaves either the old or the new content, never a mix.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace olg {

enum class FileMode {
    normal,      // 0644 before the umask
    owner_only,  // 0600: secrets such as the session cookie
};

// The file's bytes; nullopt when it is missing, not a regular file, or unreadable.
std::optional<std::vector<std::uint8_t>> read_file(const std::string& path);
std::optional<std::string> read_text_file(const std::string& path);

// Replaces (or creates) path with bytes. False, with the target untouched, on any failure; the
// folder must exist.
bool write_file_atomic(const std::string& path, std::span<const std::uint8_t> bytes,
                       FileMode mode = FileMode::normal);
bool write_file_atomic(const std::string& path, std::string_view text, FileMode mode = FileMode::normal);

}  // namespace olg
