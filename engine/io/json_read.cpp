#include "engine/io/json_read.h"

namespace olg {
namespace {

template <typename J>
std::optional<J> parse(const std::string_view text) {
    try {
        J doc = J::parse(text.begin(), text.end(), nullptr, false);
        if (doc.is_discarded()) return std::nullopt;
        return doc;
    } catch (const std::exception&) {
        return std::nullopt;  // out of memory on a huge document
    }
}

}  // namespace

std::optional<nlohmann::json> parse_json(const std::string_view text) { return parse<nlohmann::json>(text); }

std::optional<nlohmann::ordered_json> parse_ordered_json(const std::string_view text) {
    return parse<nlohmann::ordered_json>(text);
}

}  // namespace olg
