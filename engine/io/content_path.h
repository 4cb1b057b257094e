// Checking paths that name files inside a tree: content paths ("ui/skin/cell_frame.png") and
// paths that come from the server (picture and model paths, pack file names).
//
//   auto p = olg::normalize_content_path(server_path);   // nullopt: refuse the request
//   auto name = olg::safe_file_name(manifest_file);      // last component, for a local file name
//
// A normalised path uses "/" between parts, has no leading or trailing "/", no empty or "." parts.
// Refused: empty paths, absolute paths ("/x", "C:..."), any ".." part, backslashes, ":" and control
// characters (NUL included) anywhere.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace olg {

std::optional<std::string> normalize_content_path(std::string_view path);

// The last part of a "/"-separated path, when it is usable as a file name on its own: not empty,
// not "." or "..", and free of backslashes, ":" and control characters.
std::optional<std::string> safe_file_name(std::string_view path);

}  // namespace olg
