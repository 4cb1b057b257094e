/*
 * Parses JSON text into an nlohmann document while counting nesting, and turns each failure into
 * nullopt. parse feeds the text to a builder whose start calls can refuse a level; the two public
 * functions differ only in whether object keys keep their order.
 */
#include "engine/io/json_read.h"

namespace olg {
namespace {

// nlohmann's DOM builder with a depth count: a start deeper than the limit stops the parse.
template <typename J>
class DepthLimitedBuilder : public nlohmann::detail::json_sax_dom_parser<J> {
    using Base = nlohmann::detail::json_sax_dom_parser<J>;

public:
    DepthLimitedBuilder(J& root, const std::size_t max_depth) : Base(root, false), max_depth_(max_depth) {}

    // sax_parse calls these through the builder's own type, so they hide the base versions;
    // refusing before the base runs means the too-deep container is never added.
    bool start_object(const std::size_t n) { return enter() && Base::start_object(n); }
    bool end_object() {
        --depth_;
        return Base::end_object();
    }
    bool start_array(const std::size_t n) { return enter() && Base::start_array(n); }
    bool end_array() {
        --depth_;
        return Base::end_array();
    }

private:
    // With max_depth 2, [[1]] passes, while the third start of [[[1]]] makes depth_ 3 and returns
    // false.
    bool enter() { return ++depth_ <= max_depth_; }

    const std::size_t max_depth_;
    std::size_t depth_ = 0;
};

template <typename J>
std::optional<J> parse(const std::string_view text, const std::size_t max_depth) {
    try {
        J doc;
        DepthLimitedBuilder<J> builder(doc, max_depth);
        const bool ok = J::sax_parse(text.begin(), text.end(), &builder, nlohmann::detail::input_format_t::json,
                                     true, false);
        if (!ok || builder.is_errored()) return std::nullopt;
        return doc;
    } catch (const std::exception&) {
        return std::nullopt;  // out of memory on a huge document
    }
}

}  // namespace

std::optional<nlohmann::json> parse_json(const std::string_view text, const std::size_t max_depth) {
    return parse<nlohmann::json>(text, max_depth);
}

std::optional<nlohmann::ordered_json> parse_ordered_json(const std::string_view text, const std::size_t max_depth) {
    return parse<nlohmann::ordered_json>(text, max_depth);
}

}  // namespace olg
