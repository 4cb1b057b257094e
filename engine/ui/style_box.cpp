/*
 * Holds what the style box kinds share: the content margins, and readers that turn fields of a
 * theme record into colours, numbers, vectors and pictures. A missing or malformed field gives the
 * caller's fallback, or a null picture, so a bad theme still loads. The writers produce the forms
 * the readers accept, with margins in the order left, top, right, bottom both ways.
 */
#include "engine/ui/style_box.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/crypto/base64.h"
#include "engine/io/json_read.h"
#include "engine/ui/canvas_texture.h"

namespace olg {

float Margins::side(const Side s) const {
    switch (s) {
        case Side::left: return left;
        case Side::top: return top;
        case Side::right: return right;
        case Side::bottom: return bottom;
    }
    return 0.0f;
}

// A kind with fields of its own calls this first and adds to the object, as StyleBoxFlat does.
nlohmann::json StyleBox::to_json() const {
    nlohmann::json j = nlohmann::json::object();
    j["kind"] = std::string(kind());
    j["margins"] = style_json::to_json(margins_);
    return j;
}

void StyleBox::set_content_margin(const Side side, const float value) {
    switch (side) {
        case Side::left: margins_.left = value; break;
        case Side::top: margins_.top = value; break;
        case Side::right: margins_.right = value; break;
        case Side::bottom: margins_.bottom = value; break;
    }
}

Rect2 StyleBox::content_rect(const Rect2& rect) const {
    // Growing by negative margins shrinks: 100 by 40 with margins of 4 leaves 92 by 32.
    return rect.grown(-margins_.left, -margins_.top, -margins_.right, -margins_.bottom);
}

void StyleBox::read_margins(const nlohmann::json& record) {
    // The current margins are the fallback, so a kind can set its own defaults before calling
    // this.
    const glm::vec4 m = style_json::four(record, "margins",
                                         glm::vec4(margins_.left, margins_.top, margins_.right, margins_.bottom));
    margins_ = Margins(m.x, m.y, m.z, m.w);
}

namespace style_json {

namespace {

float finite_or(const double v, const float fallback) {
    // Refuses NaN, infinities and magnitudes from 1e7 up, which also keeps later casts to int in
    // range.
    return std::isfinite(v) && std::fabs(v) < 1e7 ? static_cast<float>(v) : fallback;
}

}  // namespace

Color color(const nlohmann::json& record, const std::string_view key, const Color fallback) {
    const std::string text = str(record, key, "");
    // Having no text counts as not set and is not logged; only text that fails to parse is.
    if (text.empty()) return fallback;
    if (auto c = Color::parse(text)) return *c;
    log_error(fmt::format("theme: \"{}\" is not a colour: \"{}\"", key, text));
    return fallback;
}

float number(const nlohmann::json& record, const std::string_view key, const float fallback) {
    return finite_or(num(record, key, static_cast<double>(fallback)), fallback);
}

bool boolean(const nlohmann::json& record, const std::string_view key, const bool fallback) {
    return olg::boolean(record, key, fallback);
}

glm::vec4 four(const nlohmann::json& record, const std::string_view key, const glm::vec4 fallback) {
    if (!record.is_object()) return fallback;
    const auto it = record.find(key);
    if (it == record.end()) return fallback;
    if (it->is_number()) {
        // A number out of bounds becomes 0 here, not the fallback, which is kept for a missing
        // field or one of the wrong shape.
        const float v = finite_or(as_num(*it, 0.0), 0.0f);
        return glm::vec4(v);
    }
    if (it->is_array() && it->size() == 4) {
        glm::vec4 out;
        for (int i = 0; i < 4; ++i) {
            // One element that is no number discards the whole array, while one out of bounds
            // loses only its own place: [1, 2, 1e9, 4] reads as 1, 2, 0, 4.
            if (!(*it)[static_cast<size_t>(i)].is_number()) return fallback;
            out[i] = finite_or(as_num((*it)[static_cast<size_t>(i)], 0.0), 0.0f);
        }
        return out;
    }
    log_error(fmt::format("theme: \"{}\" wants four numbers", key));
    return fallback;
}

glm::vec2 two(const nlohmann::json& record, const std::string_view key, const glm::vec2 fallback) {
    if (!record.is_object()) return fallback;
    const auto it = record.find(key);
    if (it == record.end()) return fallback;
    if (it->is_array() && it->size() == 2 && (*it)[0].is_number() && (*it)[1].is_number())
        return {finite_or(as_num((*it)[0], 0.0), 0.0f), finite_or(as_num((*it)[1], 0.0), 0.0f)};
    log_error(fmt::format("theme: \"{}\" wants two numbers", key));
    return fallback;
}

std::shared_ptr<CanvasTexture> texture(const nlohmann::json& record, const std::string_view key) {
    if (!record.is_object()) return nullptr;
    const auto it = record.find(key);
    // Null is a valid "no picture" and is not logged; texture_value() writes it for an empty
    // image.
    if (it == record.end() || it->is_null()) return nullptr;
    if (it->is_string()) return CanvasTexture::load(it->get_ref<const std::string&>());
    if (it->is_object()) {
        const std::string data = str(*it, "png", "");
        const auto bytes = base64_decode(data);
        if (!bytes) {
            log_error(fmt::format("theme: \"{}\" holds no readable embedded picture", key));
            return nullptr;
        }
        return CanvasTexture::from_bytes(*bytes, std::string(key));
    }
    log_error(fmt::format("theme: \"{}\" is not a picture", key));
    return nullptr;
}

nlohmann::json texture_value(const CanvasTexture& texture) {
    // The path comes first so that a picture loaded from content stays a reference instead of
    // being copied into the theme.
    if (!texture.content_path().empty()) return texture.content_path();
    const Image& image = texture.image();
    if (image.empty()) return nullptr;
    // The nested braces make an object with the single key "png", the form texture() decodes.
    return nlohmann::json{{"png", base64_encode(encode_png(image))}};
}

nlohmann::json to_json(const Color& color) { return color.to_hex(); }

nlohmann::json to_json(const Margins& m) { return nlohmann::json::array({m.left, m.top, m.right, m.bottom}); }

}  // namespace style_json

}  // namespace olg
