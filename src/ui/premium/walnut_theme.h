// WalnutTheme: finishes the premium theme file that the generator (olgrima-premium-theme) writes
// as plain flat boxes: recolours them to the walnut palette of P, gives the plain buttons bevel
// pictures made here and stored inside the file, and puts the green Plate on the gold button and
// the tab thumb. A headless tool: olgrima-walnut-theme <theme file> runs `run` and exits with its
// result.
//
//   return WalnutTheme::run(argv[1]);   // prints "walnut_theme: <path> — готово", 0
//
// A theme is finished once: a second run refuses it, and the generator must run again first.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/io/image.h"
#include "engine/ui/canvas.h"

namespace olg::ui {

class WalnutTheme {
public:
    WalnutTheme() = delete;

    static constexpr std::string_view GENERATOR = "olgrima-premium-theme";
    static constexpr std::string_view GREEN_PLATE = "ui/premium/assets/btn_green.webp";
    static constexpr int BEVEL_W = 36, BEVEL_H = 64;

    struct Bevel {
        Color top, bottom, edge;
        float highlight = 0.0f;
        float shadow = 0.0f;
        int band = 0;
    };
    // The bevel picture of a plain button, BEVEL_W by BEVEL_H, worked out pixel by pixel.
    static Image bevel(const Bevel& look);

    // Finishes the theme file in place and prints its one line: 0 when finished and saved, 1 when
    // it cannot be read, lacks a box it restyles, was finished before, or saving failed.
    static int run(const std::string& path);

    // Every (type, state) that must be a flat box before finishing.
    static std::vector<std::pair<std::string, std::string>> flat_boxes();
    // The theme document is worked on as JSON, so nothing it names (fonts, pictures) needs loading
    // and every key the tool does not touch is written back as it was.
    // True when the gold button's normal box is not a flat box any more.
    static bool is_finished(const nlohmann::ordered_json& doc);
    // The name "Type/state" of the first box that is missing or not flat, "" when all are there.
    static std::string first_unfit(const nlohmann::ordered_json& doc);
    // The restyle itself, on a document that passed first_unfit.
    static void finish(nlohmann::ordered_json& doc);
    // Replaces path with text through a temporary file beside it: 0, or the system's error number
    // (the old file is then whole and no temporary file is left).
    static int save(const std::string& path, std::string_view text);
};

}  // namespace olg::ui
