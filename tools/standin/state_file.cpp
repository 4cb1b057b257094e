/*
 * Gives the state file's operations plain true or false results, with the path kept in path_.
 */
#include "tools/standin/state_file.h"

#include <filesystem>

#include "engine/io/files.h"

namespace olg::standin {

bool StateFile::exists() const {
    // With an error_code the check does not throw; a failed lookup counts as absent.
    std::error_code ec;
    return std::filesystem::exists(path_, ec);
}

bool StateFile::read(Json& out, std::string& error) const { return read_json_object(path_, out, error); }

bool StateFile::write(const Json& state, std::string& error) const {
    if (olg::write_file_atomic(path_, state.dump(1), olg::FileMode::owner_only)) return true;
    error = "cannot write " + path_;
    return false;
}

}  // namespace olg::standin
