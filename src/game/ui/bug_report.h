// BugReport: the player's short description of a problem, sent with the client's version, a
// context line, the tail of the client's log and a picture of the screen taken just before the
// report's modal appeared. It keeps no state: everything lives in the modal it builds, and the
// sending belongs to the control the modal stands on (the HUD), so "Отмена" during a send frees
// the modal while the answer's toast still shows. A refused send keeps the modal and the text.
//
//   BugReport::open(main, hud);     // the picture of the next frame first, then the modal
//
// Lines for the input driver: "ZT bug open", "ZT bug ed %d %d yes %d %d" (centres of the text box
// and of the send button, window pixels), "ZT bug sent true|false".
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/core/task.h"
#include "engine/io/image.h"

namespace olg {
class Control;
}

namespace olg::ui {
class Modal;
}

namespace olg::game {

class Main;

class BugReport {
public:
    static constexpr int SHOT_W = 720;
    static constexpr int SHOT_Q = 60;            // JPEG quality
    static constexpr size_t SHOT_MAX = 400000;   // encoded bytes from which the picture is left out
    static constexpr size_t TEXT_MIN = 3;        // characters of the trimmed text
    static constexpr size_t TEXT_MAX = 2000;     // keeps the body far under the server's 1 MiB
    static constexpr float MODAL_W = 460.0f;
    static constexpr float TEXT_H = 130.0f;
    static constexpr double ED_SEC = 0.5;
    static constexpr const char* SHORT = "Опишите ошибку хотя бы парой слов";

    BugReport() = delete;

    // Takes the picture, then builds and shows the modal on `on`. `main` may be null (nothing is
    // sent then, and there is no picture).
    static void open(Main* main, Control* on);
    // The picture of a frame as Base64 text of a JPEG, or "" for no frame or one too large.
    static std::string shot(const Image& frame);
    // The frame as it is encoded: at most SHOT_W wide, the height in proportion (rounded down).
    static Image shot_image(const Image& frame);
    // Base64 of the encoded bytes, "" from SHOT_MAX bytes on.
    static std::string shot_text(std::span<const std::uint8_t> jpeg);
    // "сцена %s · %s · Мощь %d"; "?" for a world without a scene.
    static std::string ctx(const std::string& scene, const std::string& os, int gz);

    // The modal itself, on `on`, with the picture already taken (unit tests build it so).
    static ui::Modal* show(Main* main, Control* on, std::string shot_b64);
};

}  // namespace olg::game
