/*
 * Maps server paths to files in one per-user folder and reads, writes and removes them there. Each
 * operation goes through file_for() first, so a path refused there never reaches the disk, and one
 * server path leads to the same file name every time.
 */
#include "game/net/disk_cache.h"

#include <filesystem>

#include "engine/crypto/sha256.h"
#include "engine/io/content_path.h"
#include "engine/io/files.h"
#include "engine/io/user_dir.h"

namespace olg::game {

std::optional<std::string> DiskCache::file_for(std::string_view server_path) {
    const auto normal = normalize_content_path(server_path);
    if (!normal) return std::nullopt;
    const auto last = safe_file_name(*normal);
    if (!last) return std::nullopt;
    const std::string dir = user_path(FOLDER);
    if (dir.empty()) return std::nullopt;
    // Hashes the normalized path, so spellings that normalize alike share one file. Sixteen hex
    // digits keep 64 bits of the digest.
    const std::string digest = sha256_hex(std::string_view(*normal));
    return dir + "/" + digest.substr(0, 16) + "-" + *last;
}

std::optional<std::vector<uint8_t>> DiskCache::read(std::string_view server_path) {
    const auto file = file_for(server_path);
    if (!file) return std::nullopt;
    auto bytes = read_file(*file);
    if (!bytes || bytes->empty()) return std::nullopt;
    return bytes;
}

bool DiskCache::write(std::string_view server_path, const std::vector<uint8_t>& bytes) {
    const auto file = file_for(server_path);
    if (!file) return false;
    std::error_code ec;
    // With ec a failure here does not throw; the result of the write below is what the caller
    // gets.
    std::filesystem::create_directories(std::filesystem::path(*file).parent_path(), ec);
    return write_file_atomic(*file, bytes);
}

void DiskCache::remove(std::string_view server_path) {
    if (const auto file = file_for(server_path)) {
        std::error_code ec;
        std::filesystem::remove(*file, ec);
    }
}

}  // namespace olg::game
