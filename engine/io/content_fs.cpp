/*
 * Serves whole-file reads and lookups from the process-wide PhysicsFS search path. init() comes
 * first and mounts the base folder, and mount_pack() then puts packs ahead of it, so lookups meet
 * a pack's files first. Content paths go through normalize_content_path() before PhysicsFS sees
 * them, while the paths given for mounting are host paths and do not.
 */
#include "engine/io/content_fs.h"

#include <memory>

#include <physfs.h>
#include <sys/stat.h>

#include "engine/core/log.h"
#include "engine/io/content_path.h"

namespace olg {
namespace {

// PhysicsFS resets the error code when it is fetched, so call this once, straight after the call
// that failed.
const char* last_error() {
    const char* text = PHYSFS_getErrorByCode(PHYSFS_getLastErrorCode());
    return text ? text : "unknown error";
}

struct FileClose {
    void operator()(PHYSFS_File* file) const { PHYSFS_close(file); }
};

bool is_regular_file(const std::string& host_path) {
    struct stat st {};
    return ::stat(host_path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

template <typename Container>
std::optional<Container> read_all(const std::string_view path) {
    if (!PHYSFS_isInit()) {
        log_error("content: read before init");
        return std::nullopt;
    }
    const auto normal = normalize_content_path(path);
    if (!normal) return std::nullopt;
    const std::unique_ptr<PHYSFS_File, FileClose> file(PHYSFS_openRead(normal->c_str()));
    if (!file) return std::nullopt;
    Container data;
    const PHYSFS_sint64 length = PHYSFS_fileLength(file.get());
    // The length is only a hint for the allocation; PhysicsFS gives -1 when it cannot tell, and
    // the loop below works without it.
    if (length > 0) data.reserve(static_cast<std::size_t>(length));
    char chunk[64 * 1024];
    for (;;) {
        const PHYSFS_sint64 n = PHYSFS_readBytes(file.get(), chunk, sizeof chunk);
        if (n < 0) return std::nullopt;
        data.insert(data.end(), chunk, chunk + n);
        // A short read means either the end or an error. A file of exactly 65536 bytes takes one
        // full read and then one of 0 bytes.
        if (static_cast<std::size_t>(n) < sizeof chunk) break;
    }
    // Tells the two apart, so that a file cut short by an error is not returned as if it were
    // whole.
    if (!PHYSFS_eof(file.get())) return std::nullopt;
    return data;
}

}  // namespace

bool ContentFs::init(const std::string& content_dir) {
    // A restart also drops every pack mounted before.
    shutdown();
    if (!PHYSFS_init(nullptr)) {
        logf_error("content: cannot start: {}", last_error());
        return false;
    }
    // The final 1 appends to the search path; mount_pack() passes 0 to prepend.
    if (!PHYSFS_mount(content_dir.c_str(), nullptr, 1)) {
        logf_error("content: cannot mount {}: {}", content_dir, last_error());
        // Undone so that is_ready() does not report true with nothing mounted.
        PHYSFS_deinit();
        return false;
    }
    return true;
}

void ContentFs::shutdown() {
    if (PHYSFS_isInit()) PHYSFS_deinit();
}

bool ContentFs::is_ready() { return PHYSFS_isInit() != 0; }

bool ContentFs::mount_pack(const std::string& zip_path) {
    if (!PHYSFS_isInit()) {
        log_error("content: mount before init");
        return false;
    }
    // PhysicsFS would also mount a plain folder, so the path is checked to be a file first.
    if (!is_regular_file(zip_path)) {
        logf_error("content: no pack file {}", zip_path);
        return false;
    }
    if (!PHYSFS_mount(zip_path.c_str(), nullptr, 0)) {
        logf_error("content: cannot mount {}: {}", zip_path, last_error());
        return false;
    }
    return true;
}

bool ContentFs::unmount_pack(const std::string& zip_path) {
    if (!PHYSFS_isInit()) return false;
    if (!PHYSFS_unmount(zip_path.c_str())) {
        logf_error("content: cannot unmount {}: {}", zip_path, last_error());
        return false;
    }
    return true;
}

bool ContentFs::exists(const std::string_view path) {
    if (!PHYSFS_isInit()) return false;
    const auto normal = normalize_content_path(path);
    if (!normal) return false;
    PHYSFS_Stat st{};
    return PHYSFS_stat(normal->c_str(), &st) != 0 && st.filetype == PHYSFS_FILETYPE_REGULAR;
}

std::optional<std::vector<std::uint8_t>> ContentFs::read(const std::string_view path) {
    return read_all<std::vector<std::uint8_t>>(path);
}

std::optional<std::string> ContentFs::read_text(const std::string_view path) { return read_all<std::string>(path); }

}  // namespace olg
