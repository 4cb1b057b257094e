// The text fields' platform in the running client: the system clipboard and SDL's text input
// (the on-screen keyboard on phones, the input method's candidate window), through the window.
#pragma once

#include "engine/app/window.h"
#include "engine/ui/text_platform.h"

namespace olg::game {

class WindowTextPlatform final : public TextPlatform {
public:
    explicit WindowTextPlatform(Window& window) : window_(window) {}

    std::string clipboard() override { return window_.clipboard_text(); }
    void set_clipboard(std::string_view text) override { window_.set_clipboard_text(std::string(text)); }
    void start_text_input(const Rect2& caret) override {
        window_.set_text_input_rect(IRect{int(caret.position.x), int(caret.position.y), int(caret.size.x),
                                          int(caret.size.y)});
        window_.start_text_input();
    }
    void stop_text_input() override { window_.stop_text_input(); }

private:
    Window& window_;
};

}  // namespace olg::game
