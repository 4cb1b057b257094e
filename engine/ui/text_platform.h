// TextPlatform: what text fields need of the platform: the clipboard, and starting and stopping
// text input (the on-screen keyboard on phones, the input method's candidate window). engine/app
// installs the SDL one; without it an in-process clipboard serves (tests, tools).
//
//   TextPlatform::install(&sdl_text);            // at start; install(nullptr) before it goes
//   TextPlatform::current().set_clipboard("…");
#pragma once

#include <string>
#include <string_view>

#include "engine/ui/canvas.h"

namespace olg {

class TextPlatform {
public:
    virtual ~TextPlatform() = default;

    virtual std::string clipboard() = 0;
    virtual void set_clipboard(std::string_view text) = 0;
    // A text field took the focus; `caret` is where its caret is, in window pixels.
    virtual void start_text_input(const Rect2& caret) = 0;
    virtual void stop_text_input() = 0;

    // The installed platform, or the in-process one; never null.
    static TextPlatform& current();
    // Not owned; nullptr goes back to the in-process one.
    static void install(TextPlatform* platform);
};

// A clipboard in memory and a record of text input: the default, and what tests look at.
class MemoryTextPlatform final : public TextPlatform {
public:
    std::string clipboard() override { return clipboard_; }
    void set_clipboard(std::string_view text) override { clipboard_ = text; }
    void start_text_input(const Rect2& caret) override {
        input_on_ = true;
        caret_ = caret;
    }
    void stop_text_input() override { input_on_ = false; }

    bool text_input_on() const { return input_on_; }
    const Rect2& caret() const { return caret_; }

private:
    std::string clipboard_;
    bool input_on_ = false;
    Rect2 caret_;
};

}  // namespace olg
