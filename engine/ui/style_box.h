// A style box: how a panel or a button state fills its rectangle, and the room (content margins)
// it leaves between its edge and the content. Themes hold them by kind: "flat", "texture"
// (nine-patch), "empty" and "line" are built in; the game adds kinds through StyleBoxRegistry.
//
//   const StyleBox* box = theme.style_box("Button", "normal");
//   canvas.draw_style_box(*box, rect);
//   Rect2 inner = box->content_rect(rect);          // where the button's text goes
//   glm::vec2 least = box->minimum_size();           // margins on both sides
//
// In a theme file a box is a JSON object with "kind" and its fields; every kind reads "margins"
// ([left, top, right, bottom] or one number). to_json() writes a box back in the same form, so a
// tool can restyle a theme and save it.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

#include "engine/ui/canvas.h"

namespace olg {

enum class Side { left, top, right, bottom };

struct Margins {
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;

    constexpr Margins() = default;
    constexpr Margins(float l, float t, float r, float b) : left(l), top(t), right(r), bottom(b) {}
    constexpr explicit Margins(float all) : left(all), top(all), right(all), bottom(all) {}
    float side(Side s) const;
    glm::vec2 size() const { return {left + right, top + bottom}; }
    bool operator==(const Margins&) const = default;
};

class StyleBox {
public:
    virtual ~StyleBox() = default;

    // The kind name as written in theme files ("flat", "texture", "empty", "line", ...).
    virtual std::string_view kind() const = 0;
    virtual void draw(Canvas& canvas, const Rect2& rect) const = 0;
    virtual std::shared_ptr<StyleBox> clone() const = 0;
    // The box as a theme file holds it, "kind" included.
    virtual nlohmann::json to_json() const;

    const Margins& content_margins() const { return margins_; }
    float content_margin(Side side) const { return margins_.side(side); }
    void set_content_margins(const Margins& margins) { margins_ = margins; }
    void set_content_margin(Side side, float value);

    // The least size a control with this box can have: the content margins on both sides.
    virtual glm::vec2 minimum_size() const { return margins_.size(); }
    // The rectangle left for the content.
    Rect2 content_rect(const Rect2& rect) const;

protected:
    // "margins" of a theme record, read defensively (missing: unchanged).
    void read_margins(const nlohmann::json& record);

private:
    Margins margins_;
};

// JSON helpers shared by the kinds (and by kinds the game adds). All accept bad input and give
// the fallback.
namespace style_json {
Color color(const nlohmann::json& record, std::string_view key, Color fallback);
float number(const nlohmann::json& record, std::string_view key, float fallback);
bool boolean(const nlohmann::json& record, std::string_view key, bool fallback);
// [a, b, c, d] or one number for all four; missing or malformed: fallback.
glm::vec4 four(const nlohmann::json& record, std::string_view key, glm::vec4 fallback);
glm::vec2 two(const nlohmann::json& record, std::string_view key, glm::vec2 fallback);
// A picture field: a content path ("ui/skin/frame.png") or an embedded picture {"png": base64}.
std::shared_ptr<CanvasTexture> texture(const nlohmann::json& record, std::string_view key);
// The picture written back: its content path when it came from one, else embedded as PNG.
nlohmann::json texture_value(const CanvasTexture& texture);
nlohmann::json to_json(const Color& color);
nlohmann::json to_json(const Margins& margins);
}  // namespace style_json

}  // namespace olg
