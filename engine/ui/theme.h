// The theme: style boxes, colours, constants, fonts and font sizes by type name, loaded from a
// JSON file in the content file system.
//
//   auto theme = Theme::load("ui/theme.json");
//   const StyleBox* box = theme->style_box("GoldButton", "hover");   // GoldButton → Button → ...
//   Color ink = theme->color_or("Label", "font_color", Color::white());
//   int gap = theme->constant_or("HBoxContainer", "separation", 4);
//   Margins m = theme->content_margins("Button", "normal");
//   auto font = theme->font("H3");  float size = theme->font_size("H3");
//   theme->changed.connect(this, [this] { relayout(); });
//
// File format:
//   { "fonts": {"default": {"file": "fonts/PTS55F.ttf", "fallback": ["fonts/DejaVuSans.ttf"]},
//               "bold": {"file": "fonts/PTS75F.ttf", "fallback": [...]}},
//     "default_font_size": 16,
//     "types": { "Button": {"styles": {"normal": {...}, "hover": {...}}, "colors": {"font_color": "#f2e6c8"},
//                           "constants": {"h_separation": 4}, "font": "bold", "font_size": 16},
//                "GoldButton": {"base": "Button", "styles": {"normal": {"kind": "flat", ...}}} } }
//
// A type's "base" names the type it inherits from: a lookup walks the type, then its base, its
// base's base, and so on (cycles are cut). Style states are plain names ("normal", "hover",
// "pressed", "hover_pressed", "disabled", "focus", "panel", ...); the states without their own box
// fall back as state_fallback() says. Colours are "#rrggbb", "#rrggbbaa", "#rgb" or "#rgba".
// Bad entries are logged and skipped; the rest of the file still loads. Keys the theme does not
// read (at the top and in types) are kept and written back by to_json, so tools that edit a
// theme file lose nothing of it.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/signal.h"
#include "engine/ui/canvas.h"
#include "engine/ui/font.h"
#include "engine/ui/style_box.h"

namespace olg {

class Theme {
public:
    Theme() = default;
    Theme(const Theme&) = delete;
    Theme& operator=(const Theme&) = delete;

    // From a content file (through the text reader). Null (logged) when it cannot be read or parsed.
    static std::shared_ptr<Theme> load(std::string_view content_path);
    static std::shared_ptr<Theme> from_json(const nlohmann::json& document);

    // The built-in theme for controls with no theme above them (tests, tools): PT Sans with the
    // DejaVu fallback at 16, plain grey boxes for panels, buttons and fields. Made once.
    static std::shared_ptr<Theme> fallback();

    // Where load() reads theme files; the default reads the content file system. Tests swap it.
    using TextReader = std::function<std::optional<std::string>(std::string_view path)>;
    static void set_text_reader(TextReader reader);

    // Replaces the whole content with a document; emits changed. False when it is not an object.
    bool assign(const nlohmann::json& document);
    // The theme as a file holds it (fonts by their paths, every type and box).
    nlohmann::ordered_json to_json() const;

    // ---- lookups: the type, then its bases ----
    const StyleBox* style_box(std::string_view type, std::string_view name) const;
    std::shared_ptr<const StyleBox> style_box_shared(std::string_view type, std::string_view name) const;
    bool has_style_box(std::string_view type, std::string_view name) const { return style_box(type, name); }
    // The box, or a shared empty box when there is none: always drawable.
    const StyleBox& style_box_or_empty(std::string_view type, std::string_view name) const;
    // The box's content margins; zero without a box.
    Margins content_margins(std::string_view type, std::string_view name) const;

    std::optional<Color> color(std::string_view type, std::string_view name) const;
    Color color_or(std::string_view type, std::string_view name, Color fallback) const;

    std::optional<float> constant(std::string_view type, std::string_view name) const;
    int constant_or(std::string_view type, std::string_view name, int fallback) const;
    float constant_or(std::string_view type, std::string_view name, float fallback) const;

    // The type's font ("font" names an entry of "fonts"), else the default font. May be null when
    // the theme has no fonts at all.
    std::shared_ptr<Font> font(std::string_view type) const;
    // The type's "font_size", else the theme's default font size.
    float font_size(std::string_view type) const;
    std::shared_ptr<Font> font_named(std::string_view name) const;
    std::shared_ptr<Font> default_font() const { return font_named("default"); }
    float default_font_size() const { return default_font_size_; }

    bool has_type(std::string_view type) const;
    // The type's base ("" when none).
    std::string base_of(std::string_view type) const;
    // The type and its bases, nearest first.
    std::vector<std::string> type_chain(std::string_view type) const;
    std::vector<std::string> type_names() const;

    // The state a state without its own box (in the whole chain) falls back to, "" for none:
    // "hover_pressed" falls back to "pressed"; every other state has no fallback.
    static std::string_view state_fallback(std::string_view state);

    // ---- edits (tools and game code); each emits changed ----
    void set_style_box(std::string_view type, std::string_view name, std::shared_ptr<StyleBox> box);
    // The type's own box (not inherited), for editing in place; call notify_changed() after.
    StyleBox* own_style_box(std::string_view type, std::string_view name);
    void set_color(std::string_view type, std::string_view name, Color color);
    void set_constant(std::string_view type, std::string_view name, float value);
    void set_font_size(std::string_view type, float size);
    void set_type_font(std::string_view type, std::string_view font_name);
    void set_base(std::string_view type, std::string_view base);
    // A font entry; `files` are the content paths written back by to_json (main face first).
    void set_font(std::string_view name, std::shared_ptr<Font> font, std::vector<std::string> files = {});
    void set_default_font_size(float size);
    void notify_changed() { changed.emit(); }

    Signal<> changed;

private:
    struct Type {
        std::string base;
        std::map<std::string, std::shared_ptr<StyleBox>, std::less<>> styles;
        std::map<std::string, Color, std::less<>> colors;
        std::map<std::string, float, std::less<>> constants;
        std::string font;
        std::optional<float> font_size;
        nlohmann::json extra = nlohmann::json::object();  // keys we do not read, kept for to_json
    };
    struct FontEntry {
        std::shared_ptr<Font> font;
        std::vector<std::string> files;
    };
    // The type and its bases in lookup order, cycles cut.
    std::vector<const Type*> chain(std::string_view type) const;
    Type& type_for_edit(std::string_view type);
    void read_type(std::string_view name, const nlohmann::json& record);

    std::map<std::string, Type, std::less<>> types_;
    std::map<std::string, FontEntry, std::less<>> fonts_;
    float default_font_size_ = 16.0f;
    nlohmann::json extra_ = nlohmann::json::object();  // top-level keys we do not read
};

}  // namespace olg
