// libFuzzer target: any text into the JSON reader, then every reader over every value of the
// document, as server records are read. The document is also copied and printed once, as the
// callers that keep an answer or write it back do.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/io/json_read.h"

namespace {

// Deeper than the reader ever accepts, so a walk that stops here cuts nothing it took.
constexpr int kWalkDepth = 256;

template <typename J>
void walk(const J& j, const int depth) {
    if (depth > kWalkDepth) return;
    (void)olg::as_num(j, 0);
    (void)olg::as_num(j, int64_t{0});
    (void)olg::as_num(j, uint64_t{0});
    (void)olg::as_num(j, uint8_t{0});
    (void)olg::as_num(j, 0.0);
    (void)olg::as_num(j, 0.0f);
    (void)olg::as_str(j, "");
    (void)olg::as_boolean(j, false);
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            (void)olg::num(j, key, int16_t{0});
            (void)olg::num(j, key, 1.0);
            (void)olg::str(j, key, "?");
            (void)olg::boolean(j, key, true);
            walk(olg::obj(j, key), depth + 1);
            walk(olg::arr(j, key), depth + 1);
        }
        (void)olg::num(j, "", 0);
        (void)olg::obj(j, "missing");
    } else if (j.is_array()) {
        for (const auto& v : j) walk(v, depth + 1);
    }
}

template <typename J>
void exercise(const std::optional<J>& doc) {
    if (!doc) return;
    walk(*doc, 0);
    const J copy = *doc;
    (void)copy.dump();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    exercise(olg::parse_json(text));
    exercise(olg::parse_ordered_json(text));
    return 0;
}
