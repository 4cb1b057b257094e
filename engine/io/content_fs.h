// The content file system: the built-in content folder, with downloaded packs (ZIP files) mounted
// in front of it so that their files replace built-in ones and add new ones.
//
//   olg::ContentFs::init(build_dir + "/content");
//   olg::ContentFs::mount_pack(user_path("pck/content-1.4.2.pck"));
//   auto theme = olg::ContentFs::read_text("ui/theme.json");
//
// Paths are content paths ("ui/skin/cell_frame.png"), checked with normalize_content_path: absolute
// paths and ".." are refused. It runs on PhysicsFS, whose state is process-wide, so the whole
// process shares one content file system and the functions are static. All access goes through
// here and every read closes its file at once, which keeps packs unmountable at any time.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace olg {

class ContentFs {
public:
    // (Re)starts with content_dir as the only source. False (logged) when it cannot be mounted.
    static bool init(const std::string& content_dir);
    static void shutdown();
    static bool is_ready();

    // Mounts a ZIP file in front of everything mounted so far.
    static bool mount_pack(const std::string& zip_path);
    // Takes a pack off again (the same path as mounted); what it covered shows through again.
    static bool unmount_pack(const std::string& zip_path);

    // True when path names a file (not a folder) in any source.
    static bool exists(std::string_view path);
    static std::optional<std::vector<std::uint8_t>> read(std::string_view path);
    static std::optional<std::string> read_text(std::string_view path);
};

}  // namespace olg
