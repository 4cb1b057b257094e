/*
 * Edits UTF-8 text for callers who count in characters; positions become byte offsets only where
 * text_ is cut or extended. Text given to set_text or insert passes through clean before it is
 * stored. Each edit must keep length_ equal to the characters in text_, and caret_ and anchor_ no
 * greater than it. The selection is the span between those two, in either order. shortcut maps
 * Ctrl keys onto the same operations and tells the caller by its result whether the text changed.
 */
#include "engine/ui/text_buffer.h"

#include <algorithm>

#include <SDL2/SDL_scancode.h>

#include "engine/ui/text_platform.h"
#include "engine/ui/text_utf8.h"

namespace olg {
namespace {

bool is_control(const char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F); }

// Letters and digits of every script without a Unicode table: beyond Latin-1 everything but the
// general punctuation and CJK punctuation blocks counts, which covers Cyrillic.
bool is_word(const char32_t cp) {
    if (cp < 0x80) return (cp >= '0' && cp <= '9') || (cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z') || cp == '_';
    // Leaves out the Latin-1 signs below 0xC0; the next line also drops the multiplication and
    // division signs, which sit among the accented letters.
    if (cp < 0xC0) return false;
    return cp != 0xD7 && cp != 0xF7 && !(cp >= 0x2000 && cp <= 0x206F) && !(cp >= 0x3000 && cp <= 0x303F);
}

}  // namespace

std::string TextBuffer::clean(std::string_view text) const {
    const std::string valid = utf8_sanitize(text);
    std::string out;
    out.reserve(valid.size());
    size_t at = 0;
    while (at < valid.size()) {
        const char32_t cp = utf8_next(valid, at);
        if (lines_ == Lines::many && cp == '\r') {
            // Takes the "\n" of a "\r\n" pair along, so "a\r\nb\rc" becomes "a\nb\nc" and not a
            // text with an empty line.
            if (at < valid.size() && valid[at] == '\n') ++at;
            out += '\n';
            continue;
        }
        // Tabs are control characters as well and go in both modes. A one-line buffer turns "a\nb"
        // into "ab", with no space put in.
        if (is_control(cp) && !(lines_ == Lines::many && cp == '\n')) continue;
        utf8_append(out, cp);
    }
    return out;
}

void TextBuffer::set_text(std::string_view text) {
    std::string cleaned = clean(text);
    if (max_length_ > 0 && utf8_length(cleaned) > max_length_) cleaned = utf8_prefix(cleaned, max_length_);
    text_ = std::move(cleaned);
    length_ = utf8_length(text_);
    caret_ = anchor_ = length_;
}

bool TextBuffer::set_max_length(const size_t characters) {
    max_length_ = characters;
    if (max_length_ == 0 || length_ <= max_length_) return false;
    text_ = utf8_prefix(text_, max_length_);
    length_ = max_length_;
    // A selection shrinks with the text: with a new limit of 5, anchor 3 and caret 8 become 3 and
    // 5.
    caret_ = std::min(caret_, length_);
    anchor_ = std::min(anchor_, length_);
    return true;
}

void TextBuffer::move_caret(const size_t character, const bool extend) {
    caret_ = std::min(character, length_);
    if (!extend) anchor_ = caret_;
}

// from may be greater than to: select(5, 2) leaves the caret at the front of the selection.
void TextBuffer::select(const size_t from, const size_t to) {
    anchor_ = std::min(from, length_);
    caret_ = std::min(to, length_);
}

std::string TextBuffer::selected_text() const {
    const size_t from = utf8_offset(text_, selection_from());
    const size_t to = utf8_offset(text_, selection_to());
    return text_.substr(from, to - from);
}

std::pair<size_t, size_t> TextBuffer::word_at(const size_t character) const {
    if (length_ == 0) return {0, 0};
    // Decoded into whole characters, because neighbours cannot be reached by index in UTF-8 bytes.
    std::u32string chars;
    chars.reserve(length_);
    for (size_t at = 0; at < text_.size();) chars.push_back(utf8_next(text_, at));
    // A caret stop just after a word (a click on its last letter's right half) picks that word.
    size_t at = std::min(character, length_ - 1);
    // In "ab cd", character 2 is the space after "ab"; it steps back to 1 and the result is {0,
    // 2}.
    if (!is_word(chars[at]) && at > 0 && is_word(chars[at - 1])) --at;
    if (!is_word(chars[at])) return {at, at + 1};
    size_t from = at, to = at + 1;
    while (from > 0 && is_word(chars[from - 1])) --from;
    while (to < chars.size() && is_word(chars[to])) ++to;
    return {from, to};
}

// Needs from <= to <= length_, since the subtractions are unsigned. Both byte offsets are taken
// before the text changes.
void TextBuffer::erase_range(const size_t from, const size_t to) {
    const size_t a = utf8_offset(text_, from);
    const size_t b = utf8_offset(text_, to);
    text_.erase(a, b - a);
    length_ -= to - from;
    caret_ = anchor_ = from;
}

TextBuffer::Insert TextBuffer::insert(std::string_view text) {
    std::string piece = clean(text);
    const bool had_selection = has_selection();
    size_t count = utf8_length(piece);
    if (max_length_ > 0) {
        // Room is counted as if the selection were already gone: a full buffer with limit 10 and 3
        // characters selected keeps 7 and takes 3 more.
        const size_t kept = length_ - (selection_to() - selection_from());
        const size_t room = max_length_ - std::min(max_length_, kept);
        if (count > room) {
            piece = utf8_prefix(piece, room);
            count = room;
        }
    }
    // With a selection it goes on even if nothing is left to insert, so the selection is still
    // deleted and the result is changed without fit.
    if (count == 0 && !had_selection) return {};
    // Must come before the insertion, as it moves the caret to where the selection began.
    if (had_selection) erase_range(selection_from(), selection_to());
    text_.insert(utf8_offset(text_, caret_), piece);
    length_ += count;
    caret_ += count;
    anchor_ = caret_;
    return {true, count > 0};
}

bool TextBuffer::erase(const bool backward) {
    if (has_selection())
        erase_range(selection_from(), selection_to());
    else if (backward && caret_ > 0)
        erase_range(caret_ - 1, caret_);
    else if (!backward && caret_ < length_)
        erase_range(caret_, caret_ + 1);
    else
        return false;
    return true;
}

// A known shortcut that does nothing, such as a paste into a read-only field, still returns moved,
// so the caller can tell it from a key that is not a shortcut.
TextBuffer::Edit TextBuffer::shortcut(const InputEvent& e, const bool editable, const bool may_copy) {
    if (e.kind != InputEvent::Kind::key || !e.pressed || !e.ctrl) return Edit::none;
    switch (e.scancode) {
        case SDL_SCANCODE_A: select(0, length_); return Edit::moved;
        case SDL_SCANCODE_C:
            if (may_copy && has_selection()) TextPlatform::current().set_clipboard(selected_text());
            return Edit::moved;
        case SDL_SCANCODE_X:
            if (!may_copy || !editable || !has_selection()) return Edit::moved;
            // Copied first, because erase_range collapses the selection that selected_text reads.
            TextPlatform::current().set_clipboard(selected_text());
            erase_range(selection_from(), selection_to());
            return Edit::changed;
        case SDL_SCANCODE_V:
            if (!editable) return Edit::moved;
            return insert(TextPlatform::current().clipboard()).changed ? Edit::changed : Edit::moved;
        default: return Edit::none;
    }
}

}  // namespace olg
