// The style gallery's three extra stage themes, recoloured from the game's own theme:
//   ui/theme_night.json  "Ночной лес": dark green wood, light ink
//   ui/theme_terem.json  "Княжий терем": red timber, cream ink
//   ui/theme_forge.json  "Каменная кузня": stone grey, pale ink
// Every colour of the game's theme is moved into the look (lightness turned over, warm hues
// moved, saturation scaled; shadows, outlines and glints keep their darkness or lightness), then
// the styles the gallery and the premium widgets name that the game's theme lacks are added in
// the same colours, with a few variations of each look's own (corner radii, heading sizes).
// Usage: olgrima-stage-themes GAME_THEME CONTENT_DIR
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/io/files.h"

namespace {

using Json = nlohmann::ordered_json;

struct Look {
    const char* file;
    float warm_hue;  // where the theme's browns and golds go, degrees
    float warm_sat;  // their saturation is scaled by this
    float other_sat;  // and that of every other hue by this
    float floor;      // the darkest lightness a turned colour takes
    float radius;     // corner radius of panels and buttons, scaled
    float heading;    // heading font sizes, scaled
    const char* good;  // "Good" text
};

constexpr Look LOOKS[] = {
    {"ui/theme_night.json", 135.0f, 0.55f, 0.8f, 0.07f, 1.0f, 1.0f, "#9ee08a"},
    {"ui/theme_terem.json", 8.0f, 0.78f, 0.9f, 0.1f, 0.5f, 1.1f, "#b8e07a"},
    {"ui/theme_forge.json", 210.0f, 0.1f, 0.45f, 0.09f, 0.3f, 0.95f, "#a8d0a0"},
};

struct Rgba {
    float r, g, b, a;
};

std::optional<Rgba> parse(const std::string& s) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return std::nullopt;
    unsigned v[4] = {0, 0, 0, 255};
    for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
        const std::string byte = s.substr(1 + i * 2, 2);
        if (!std::isxdigit(uint8_t(byte[0])) || !std::isxdigit(uint8_t(byte[1]))) return std::nullopt;
        v[i] = unsigned(std::stoul(byte, nullptr, 16));
    }
    return Rgba{v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f};
}

std::string hex(const Rgba& c, const bool alpha) {
    const auto b = [](float v) { return int(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    char out[10];
    if (alpha)
        std::snprintf(out, sizeof out, "#%02x%02x%02x%02x", b(c.r), b(c.g), b(c.b), b(c.a));
    else
        std::snprintf(out, sizeof out, "#%02x%02x%02x", b(c.r), b(c.g), b(c.b));
    return out;
}

struct Hsl {
    float h, s, l;
};

Hsl to_hsl(const Rgba& c) {
    const float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
    Hsl o{0.0f, 0.0f, (mx + mn) * 0.5f};
    const float d = mx - mn;
    if (d <= 1e-6f) return o;
    o.s = o.l > 0.5f ? d / (2.0f - mx - mn) : d / (mx + mn);
    if (mx == c.r)
        o.h = std::fmod((c.g - c.b) / d + 6.0f, 6.0f);
    else if (mx == c.g)
        o.h = (c.b - c.r) / d + 2.0f;
    else
        o.h = (c.r - c.g) / d + 4.0f;
    o.h *= 60.0f;
    return o;
}

Rgba to_rgb(const Hsl& c, const float a) {
    const float q = c.l < 0.5f ? c.l * (1.0f + c.s) : c.l + c.s - c.l * c.s, p = 2.0f * c.l - q;
    const auto ch = [&](float t) {
        t = std::fmod(t + 1.0f, 1.0f);
        if (t < 1.0f / 6) return p + (q - p) * 6.0f * t;
        if (t < 0.5f) return q;
        if (t < 2.0f / 3) return p + (q - p) * (2.0f / 3 - t) * 6.0f;
        return p;
    };
    const float h = c.h / 360.0f;
    return {ch(h + 1.0f / 3), ch(h), ch(h - 1.0f / 3), a};
}

// Browns, ambers and golds: the game theme's own family, which each look moves as a whole.
bool warm(const Hsl& c) { return c.s > 0.05f && c.h >= 12.0f && c.h <= 70.0f; }

std::string recolour(const std::string& s, const Look& look, const bool keep_lightness) {
    const auto c = parse(s);
    if (!c) return s;
    Hsl h = to_hsl(*c);
    if (warm(h)) {
        h.h = std::fmod(look.warm_hue + (h.h - 40.0f) * 0.4f + 360.0f, 360.0f);
        h.s = std::clamp(h.s * look.warm_sat, 0.0f, 1.0f);
    } else {
        h.s = std::clamp(h.s * look.other_sat, 0.0f, 1.0f);
    }
    if (!keep_lightness) h.l = look.floor + (1.0f - look.floor) * (1.0f - h.l);
    return hex(to_rgb(h, c->a), s.size() == 9);
}

// Shadows, outlines, glints and the dimming shade keep their darkness or lightness.
bool keeps_lightness(const std::string& key) {
    return key.find("shadow") != std::string::npos || key.find("outline") != std::string::npos || key == "hi" ||
           key == "lo" || key == "sheen";
}

// What the game already draws dark over the world (the shade, toasts, tooltips, the HUD's plates
// and orbs) stays dark, and its light text stays light.
bool keeps_dark(const std::string& type) {
    static const char* const DARK[] = {"Shade", "Toast", "ToastText", "TooltipPanel", "TooltipLabel", "Ring", "RingArt",
                                       "Dock", "DockBtn", "DockMid", "HudPanel", "HudSmall", "Badge", "BadgeNum",
                                       "PillBig", "PillNum", "KeyCap", "CellNum"};
    return std::find(std::begin(DARK), std::end(DARK), type) != std::end(DARK);
}

void walk(Json& node, const Look& look, const bool keep) {
    if (node.is_object()) {
        for (auto it = node.begin(); it != node.end(); ++it) {
            if (it.value().is_string())
                it.value() = recolour(it.value().get<std::string>(), look, keep || keeps_lightness(it.key()));
            else
                walk(it.value(), look, keep);
        }
    } else if (node.is_array()) {
        for (Json& v : node)
            if (!v.is_string()) walk(v, look, keep);
    }
}

void scale_radii(Json& node, const float k) {
    if (!node.is_object()) return;
    for (auto it = node.begin(); it != node.end(); ++it) {
        if (it.key() == "radius") {
            if (it.value().is_number()) it.value() = std::round(it.value().get<float>() * k);
            if (it.value().is_array())
                for (Json& r : it.value())
                    if (r.is_number()) r = std::round(r.get<float>() * k);
        } else {
            scale_radii(it.value(), k);
        }
    }
}

// Gloss and flat boxes mixed toward red, for the danger button.
void redden(Json& node) {
    if (!node.is_object()) return;
    for (auto it = node.begin(); it != node.end(); ++it) {
        const std::string& k = it.key();
        if (it.value().is_string() && (k == "top" || k == "bottom" || k == "bg" || k.starts_with("border"))) {
            if (const auto c = parse(it.value().get<std::string>())) {
                Hsl h = to_hsl(*c);
                h.h = 4.0f;
                h.s = std::max(h.s, 0.55f);
                h.l = std::clamp(h.l, 0.22f, 0.5f);
                it.value() = hex(to_rgb(h, c->a), it.value().get<std::string>().size() == 9);
            }
        } else {
            redden(it.value());
        }
    }
}

Json copy_of(const Json& types, const char* name, const char* base) {
    Json t = types.contains(name) ? types[name] : Json::object();
    t["base"] = base;
    return t;
}

Json stage_theme(const Json& game, const Look& look) {
    Json doc = game;
    Json& types = doc["types"];
    for (auto it = types.begin(); it != types.end(); ++it) walk(it.value(), look, keeps_dark(it.key()));
    scale_radii(types, look.radius);
    for (const char* h : {"H2", "H3"})
        if (types.contains(h) && types[h].contains("font_size"))
            types[h]["font_size"] = std::round(types[h]["font_size"].get<float>() * look.heading);

    // What the gallery's windows and the premium widgets name beyond the game's own styles.
    const auto add = [&types](const char* name, Json t) {
        if (!types.contains(name)) types[name] = std::move(t);
    };
    Json muted = copy_of(types, "Dim", "Label");
    if (muted.contains("colors") && muted["colors"].contains("font_color"))
        if (const auto c = parse(muted["colors"]["font_color"].get<std::string>()))
            muted["colors"]["font_color"] = hex({c->r, c->g, c->b, 0.72f}, true);
    add("Muted", muted);
    add("Good", Json{{"base", "Label"}, {"font_size", 15}, {"colors", {{"font_color", look.good}}}});
    add("HudName", Json{{"base", "Label"}, {"font", "bold"}, {"font_size", 20},
                        {"colors", types["Title"].value("colors", Json::object())}});
    Json second = copy_of(types, "Button", "Button");
    second["font_size"] = 15;
    second.erase("font");
    add("SecondButton", second);
    Json danger = copy_of(types, "Button", "Button");
    redden(danger);
    danger["colors"] = {{"font_color", "#fff1e8"}, {"font_hover_color", "#ffffff"}, {"font_pressed_color", "#ffe0d4"}};
    add("DangerButton", danger);
    add("Section", copy_of(types, "RowBox", "PanelContainer"));
    add("WinX", copy_of(types, "WinClose", "Button"));
    // The plain tab strips take the game's tab button and its thumb.
    if (types.contains("Tab") && types.contains("TabThumb") && types["Tab"].contains("styles")) {
        const Json& tab = types["Tab"];
        Json bar{{"styles", Json::object()}, {"constants", {{"h_separation", 4}}}};
        if (tab.contains("font_size")) bar["font_size"] = tab["font_size"];
        Json thumb = types["TabThumb"]["styles"].value("panel", Json::object());
        if (!thumb.contains("margins") && tab["styles"].contains("normal") && tab["styles"]["normal"].contains("margins"))
            thumb["margins"] = tab["styles"]["normal"]["margins"];
        bar["styles"]["tab_selected"] = thumb;
        for (const auto& [from, to] : {std::pair{"normal", "tab_unselected"}, std::pair{"hover", "tab_hovered"},
                                       std::pair{"disabled", "tab_disabled"}})
            if (tab["styles"].contains(from)) bar["styles"][to] = tab["styles"][from];
        if (tab.contains("colors")) {
            const Json& c = tab["colors"];
            for (const auto& [from, to] : {std::pair{"font_color", "font_unselected_color"},
                                           std::pair{"font_pressed_color", "font_selected_color"},
                                           std::pair{"font_hover_color", "font_hovered_color"},
                                           std::pair{"font_disabled_color", "font_disabled_color"}})
                if (c.contains(from)) bar["colors"][to] = c[from];
        }
        add("TabBar", bar);
    }
    for (const int gap : {2, 4, 8, 12}) {
        add(("Gap" + std::to_string(gap)).c_str(), Json{{"base", "VBoxContainer"}, {"constants", {{"separation", gap}}}});
        add(("Row" + std::to_string(gap)).c_str(), Json{{"base", "HBoxContainer"}, {"constants", {{"separation", gap}}}});
    }
    return doc;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: olgrima-stage-themes GAME_THEME CONTENT_DIR\n");
        return 2;
    }
    const auto bytes = olg::read_file(argv[1]);
    Json game = bytes ? Json::parse(bytes->begin(), bytes->end(), nullptr, false) : Json();
    if (!game.is_object() || !game.contains("types") || !game["types"].is_object()) {
        std::fprintf(stderr, "stage themes: %s is not a theme\n", argv[1]);
        return 1;
    }
    bool ok = true;
    for (const Look& look : LOOKS) {
        const std::string text = stage_theme(game, look).dump(1);
        const std::filesystem::path path = std::filesystem::path(argv[2]) / look.file;
        std::filesystem::create_directories(path.parent_path());
        if (!olg::write_file_atomic(path.string(), std::vector<uint8_t>(text.begin(), text.end()))) {
            std::fprintf(stderr, "stage themes: cannot write %s\n", path.c_str());
            ok = false;
        }
    }
    return ok ? 0 : 1;
}
