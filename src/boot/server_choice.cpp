/*
 * Settles each start-up value by trying its sources in order of precedence, where a missing or
 * unusable source passes the choice to the next.
 */
#include "boot/server_choice.h"

#include "engine/core/text.h"
#include "engine/io/content_fs.h"
#include "engine/io/files.h"
#include "engine/io/user_dir.h"

namespace olg::game {
namespace {

std::string without_one_slash(std::string s) {
    if (!s.empty() && s.back() == '/') s.pop_back();
    return s;
}

}  // namespace

std::string ServerChoice::choose(const std::string& option_value, const std::string& built_in_default) {
    if (!option_value.empty()) return without_one_slash(option_value);
    if (const auto text = read_text_file(user_path(SERVER_FILE))) {
        // Trimming goes first, so a line feed at the end of the file does not hide the slash that
        // is removed.
        const std::string candidate = without_one_slash(std::string(trim(*text)));
        if (candidate.starts_with("http")) return candidate;
    }
    return built_in_default;
}

std::string ServerChoice::built_in_version() {
    const auto text = ContentFs::read_text("ver.txt");
    return text ? std::string(trim(*text)) : "0";
}

}  // namespace olg::game
