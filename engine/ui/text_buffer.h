// TextBuffer: the text of an edit field with its caret, selection and length limit, all counted
// in characters, never bytes. LineEdit and TextEdit keep one each and add their own geometry.
//
//   TextBuffer buffer(TextBuffer::Lines::many);
//   buffer.set_max_length(2000);
//   if (buffer.insert("Привет").changed) text_changed.emit(buffer.text());
//   buffer.move_caret(0, /*extend=*/true);         // selects back to the start
//
// Text from outside (keys, input methods, the clipboard) is cleaned first: valid UTF-8 (malformed
// bytes become U+FFFD) without control characters; a multi-line buffer keeps line breaks as "\n"
// ("\r\n" and "\r" too), a one-line buffer drops them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/input_event.h"

namespace olg {

class TextBuffer {
public:
    enum class Lines { one, many };

    explicit TextBuffer(Lines lines) : lines_(lines) {}

    std::string clean(std::string_view text) const;

    // Cleaned and cut to the length limit; the caret goes to the end.
    void set_text(std::string_view text);
    const std::string& text() const { return text_; }
    size_t length() const { return length_; }
    // 0: no limit. True when a shorter limit cut the text.
    bool set_max_length(size_t characters);
    size_t max_length() const { return max_length_; }

    size_t caret() const { return caret_; }
    size_t anchor() const { return anchor_; }
    // The caret to a character (clamped); without extend the selection goes.
    void move_caret(size_t character, bool extend);
    void select(size_t from, size_t to);
    void deselect() { anchor_ = caret_; }
    bool has_selection() const { return anchor_ != caret_; }
    size_t selection_from() const { return std::min(anchor_, caret_); }
    size_t selection_to() const { return std::max(anchor_, caret_); }
    std::string selected_text() const;
    // The run of letters and digits around a character, else that one character: what a double
    // click selects.
    std::pair<size_t, size_t> word_at(size_t character) const;

    struct Insert {
        bool changed = false;  // the text is not what it was (a replaced selection counts)
        bool fit = false;      // some of the piece went in
    };
    // As if typed: replaces the selection, honours the length limit.
    Insert insert(std::string_view piece);
    // Backspace (backward) or Delete: the selection, else one character. True when the text changed.
    bool erase(bool backward);

    enum class Edit { none, moved, changed };
    // Ctrl+A, Ctrl+C, Ctrl+X and Ctrl+V through TextPlatform's clipboard; none for other events.
    // may_copy false (a password) keeps the text off the clipboard.
    Edit shortcut(const InputEvent& event, bool editable, bool may_copy);

private:
    void erase_range(size_t from, size_t to);

    Lines lines_;
    std::string text_;
    size_t length_ = 0;
    size_t max_length_ = 0;
    size_t caret_ = 0;
    size_t anchor_ = 0;
};

}  // namespace olg
