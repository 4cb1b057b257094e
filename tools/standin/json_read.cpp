/*
 * Reads and parses a whole file, and assigns out only once the result is known to be an object, so
 * on failure it keeps its old value.
 */
#include "tools/standin/json_read.h"

#include "engine/io/files.h"
#include "engine/io/json_read.h"

namespace olg::standin {

bool read_json_object(const std::string& path, Json& out, std::string& error) {
    const auto text = olg::read_text_file(path);
    if (!text) {
        error = "cannot read " + path;
        return false;
    }
    auto doc = olg::parse_json(*text);
    if (!doc || !doc->is_object()) {
        error = "not a JSON object: " + path;
        return false;
    }
    out = std::move(*doc);
    return true;
}

}  // namespace olg::standin
