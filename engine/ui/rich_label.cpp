/*
 * Keeps a text as styled runs and lays them out into pieces, each a stretch of one style on one
 * line. Markup or plain text goes into runs_, and changed() then marks the layout stale and asks
 * for a new minimum size and a redraw. The layout is made when pieces() is next asked for, and is
 * kept until the content, the theme or the width changes. Drawing, the line count and the wrapped
 * minimum size all read that cached layout, while height_for_width() and the unwrapped minimum
 * size lay out afresh.
 */
#include "engine/ui/rich_label.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/font.h"
#include "engine/ui/text_utf8.h"
#include "engine/ui/theme.h"

namespace olg {
namespace {

// Outline width given to bold pieces when the theme has no "bold" font.
constexpr float faux_bold_outline = 0.5f;

}  // namespace

RichLabel::RichLabel(std::string name) : Control(std::move(name)) { set_mouse_filter(MouseFilter::ignore); }

// The cache is marked stale first, so that a size computed as a result of the next call is not
// taken from the old pieces.
void RichLabel::changed() {
    pieces_valid_ = false;
    update_minimum_size();
    queue_redraw();
}

void RichLabel::clear() {
    runs_.clear();
    changed();
}

// Text that is empty after sanitizing adds no run. Text in the same style as the last run joins
// it, so neighbouring runs differ in style, and a colour left unset differs from the theme's
// colour set explicitly.
void RichLabel::append_text(std::string_view text, const Style& style) {
    std::string clean = utf8_sanitize(text);
    if (clean.empty()) return;
    if (!runs_.empty() && runs_.back().style == style)
        runs_.back().text += clean;
    else
        runs_.push_back({std::move(clean), style});
    changed();
}

// Gathers plain text and flushes it in the current style before a tag changes that style. Bold and
// colour are tracked apart, so their tags may overlap: "[b]A[color=#ff0000]B[/b]C[/color]" gives A
// bold, B bold and red, C red. Tags left open simply last to the end.
void RichLabel::set_markup(std::string_view markup) {
    runs_.clear();
    // A depth, not a flag: in "[b][b]x[/b]y[/b]" the y is still bold.
    int bold = 0;
    std::vector<Color> colours;
    const auto style = [&] {
        Style s;
        s.bold = bold > 0;
        if (!colours.empty()) s.color = colours.back();
        return s;
    };
    std::string plain;
    const auto flush = [&] {
        if (plain.empty()) return;
        append_text(plain, style());
        plain.clear();
    };
    size_t at = 0;
    while (at < markup.size()) {
        const size_t open = markup.find('[', at);
        plain += markup.substr(at, open == std::string_view::npos ? std::string_view::npos : open - at);
        if (open == std::string_view::npos) break;
        const size_t close = markup.find(']', open);
        // A "[" that is never closed is plain text, together with all that follows it.
        if (close == std::string_view::npos) {
            plain += markup.substr(open);
            break;
        }
        // The tag runs to the first "]", even past another "[": "[a [b]x" holds the unknown tag "a
        // [b", so x is not bold.
        const std::string_view tag = markup.substr(open + 1, close - open - 1);
        at = close + 1;
        if (tag == "lb") {
            plain += '[';
        } else if (tag == "b") {
            flush();
            ++bold;
        } else if (tag == "/b" && bold > 0) {
            flush();
            --bold;
        } else if (tag.starts_with("color=") && Color::parse(tag.substr(6))) {
            flush();
            colours.push_back(*Color::parse(tag.substr(6)));
        } else if (tag == "/color" && !colours.empty()) {
            flush();
            colours.pop_back();
        } else {
            plain += markup.substr(open, close - open + 1);
        }
    }
    flush();
    // Needed even though append_text() calls it too: empty markup appends nothing, yet the old
    // runs are gone.
    changed();
}

std::string RichLabel::plain_text() const {
    std::string out;
    for (const Run& r : runs_) out += r.text;
    return out;
}

// Only "[" has to be replaced, since a "]" without one before it is read as text. "[b]" becomes
// "[lb]b]", which set_markup() reads back as "[b]".
std::string RichLabel::escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c == '[')
            out += "[lb]";
        else
            out += c;
    }
    return out;
}

void RichLabel::set_autowrap(bool on) {
    wrap_ = on;
    changed();
}

// ---- layout ----

const Font* RichLabel::font_for(const Style& style) const {
    // Falls back to the regular font when the theme has no bold one; null when there is neither.
    // The caller gets no share in the font's ownership.
    if (style.bold)
        if (const std::shared_ptr<Font> bold = resolved_theme().font_named("bold")) return bold.get();
    const std::shared_ptr<Font> regular = theme_font();
    return regular.get();
}

// Taken from the regular font for all lines, bold ones too, and rounded up before the spacing is
// added. Without a font only the spacing is left.
float RichLabel::line_height() const {
    const std::shared_ptr<Font> font = theme_font();
    return (font ? std::ceil(font->line_height(theme_font_size())) : 0.0f) + theme_constant("line_spacing", 0.0f);
}

// Words keep their spaces before them; a word that does not fit starts a new line, and the spaces
// at a line's start are dropped. A word wider than the whole width stays whole on its own line.
std::vector<RichLabel::Piece> RichLabel::lay_out(float width) const {
    std::vector<Piece> out;
    const float fs = theme_font_size();
    size_t line = 0;
    float x = 0.0f;
    for (const Run& run : runs_) {
        const Font* font = font_for(run.style);
        if (!font) continue;
        size_t at = 0;
        const std::string& t = run.text;
        while (at < t.size()) {
            if (t[at] == '\n') {
                ++line;
                x = 0.0f;
                ++at;
                continue;
            }
            // A token is the spaces at this point plus the word after them, up to the next space,
            // "\n" or end of the run.
            size_t word_start = at;
            while (word_start < t.size() && t[word_start] == ' ') ++word_start;
            size_t word_end = word_start;
            while (word_end < t.size() && t[word_end] != ' ' && t[word_end] != '\n') ++word_end;
            std::string token = t.substr(at, word_end - at);
            float w = font->width(token, fs);
            // With x above 0 required, a word too wide for a line does not leave an empty line
            // behind, and spaces without a word never cause a break. At width 50 and 10 per
            // character, "one two" puts "one" at 0 to 30; " two" would end at 70, so "two" starts
            // the next line.
            if (wrap_ && width > 0.0f && x > 0.0f && x + w > width && word_end > word_start) {
                ++line;
                x = 0.0f;
                token = t.substr(word_start, word_end - word_start);
                w = font->width(token, fs);
            } else if (x == 0.0f && word_end > word_start && word_start > at) {
                token = t.substr(word_start, word_end - word_start);  // no spaces at a line's start
                w = font->width(token, fs);
            }
            at = word_end;
            if (token.empty()) continue;
            if (!out.empty() && out.back().line == line && out.back().style == run.style) {
                out.back().text += token;
                // Measured again as a whole, since the width of joined text need not equal the sum
                // of its parts.
                out.back().width = font->width(out.back().text, fs);
            } else {
                out.push_back({line, x, w, token, run.style});
            }
            x = out.back().x + out.back().width;
        }
    }
    return out;
}

// Checking the width here means a resize needs no explicit reset. The reference is overwritten by
// the next layout.
const std::vector<RichLabel::Piece>& RichLabel::pieces() const {
    const float width = size().x;
    if (!pieces_valid_ || pieces_width_ != width) {
        pieces_ = lay_out(width);
        pieces_width_ = width;
        pieces_valid_ = true;
    }
    return pieces_;
}

// Pieces are stored in line order, so the last one has the highest line. Blank lines before it
// count: "a\n\nb" takes three.
size_t RichLabel::lines_of(const std::vector<Piece>& pieces) { return pieces.empty() ? 1 : pieces.back().line + 1; }

size_t RichLabel::line_count() const { return lines_of(pieces()); }

glm::vec2 RichLabel::minimum_size() const {
    // Wrapped: no width of its own, the height its lines take at the width it has.
    if (wrap_) return {0.0f, line_height() * float(line_count())};
    // A width of 0 stands for no limit, and calling lay_out() directly leaves the cached pieces
    // alone.
    const std::vector<Piece> all = lay_out(0.0f);
    float w = 0.0f;
    for (const Piece& p : all) w = std::max(w, p.x + p.width);
    return {std::ceil(w), line_height() * float(lines_of(all))};
}

float RichLabel::height_for_width(float width) const { return line_height() * float(lines_of(lay_out(width))); }

void RichLabel::size_changed() {
    // Only wrapped text changes its height with its width.
    if (wrap_) update_minimum_size();
}

void RichLabel::theme_changed() { changed(); }

// ---- drawing ----

void RichLabel::draw(Canvas& canvas) {
    const std::shared_ptr<Font> regular = theme_font();
    // Past this check font_for() cannot return null, as it has the regular font to fall back on.
    if (!regular) return;
    const float fs = theme_font_size();
    const float h = line_height();
    const float ascent = regular->ascent(fs);
    const Color ink = theme_color("font_color");
    const bool real_bold = resolved_theme().font_named("bold") != nullptr;
    for (const Piece& p : pieces()) {
        const Color colour = p.style.color.value_or(ink);
        const TextOutline outline = p.style.bold && !real_bold ? TextOutline{faux_bold_outline, colour} : TextOutline{};
        canvas.draw_text(*font_for(p.style), {p.x, std::round(h * float(p.line) + ascent)}, p.text, fs, colour, outline);
    }
}

}  // namespace olg
