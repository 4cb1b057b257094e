// A font: one face file with its fallbacks (a glyph missing from the face is taken from the first
// fallback that has it), shaped with HarfBuzz and rasterised with FreeType.
//
//   auto font = Font::load("fonts/PTS55F.ttf", {"fonts/DejaVuSans.ttf"});   // content file system
//   float w = font->width("Войти в игру", 16);
//   auto lines = font->wrap(long_text, 14, 240);          // Label with wrapping
//   std::string cut = font->ellipsize(name, 13, 120);     // "Длинное назв…"
//   canvas.draw_text(*font, baseline, "Войти", 16, colour, {.size = 2});
//
// All sizes and results are logical pixels; text is UTF-8 (invalid bytes read as U+FFFD).
// Shaping is done once per text in font units and scaled, so measuring at any size costs a
// lookup; shaped runs and the glyph quads of drawn lines are cached (a bounded cache), and each
// glyph is rasterised once per physical size into the shared GlyphAtlas.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/ui/canvas.h"

namespace olg {

class FontFace;
class GlyphAtlas;

struct FontMetrics {
    float ascent = 0.0f;       // above the baseline, positive
    float descent = 0.0f;      // below the baseline, positive
    float line_height = 0.0f;  // baseline to baseline

    // The whole-pixel baseline of one line centred in [top, top + height].
    float centred_baseline(float top, float height) const {
        return std::round(top + (height - line_height) * 0.5f + ascent);
    }
};

// One line of wrapped text: bytes [begin, end) of the source, without the break.
struct TextLine {
    size_t begin = 0;
    size_t end = 0;
    float width = 0.0f;
};

// One glyph of a shaped text, at size 1 (multiply by the font size).
struct ShapedGlyph {
    uint32_t glyph = 0;     // glyph index in its face
    uint16_t face = 0;      // 0 the main face, 1.. the fallbacks
    uint32_t cluster = 0;   // byte offset of the character it draws
    float x_offset = 0.0f;
    float y_offset = 0.0f;
    float advance = 0.0f;
};

struct ShapedText {
    std::vector<ShapedGlyph> glyphs;
    float width = 0.0f;  // at size 1
};

// A glyph's quad in logical pixels relative to the pen's start on the baseline.
struct GlyphQuad {
    int page = 0;          // GlyphAtlas page
    Rect2 rect;            // logical pixels
    glm::vec2 uv0{0.0f};   // atlas UVs, top left
    glm::vec2 uv1{0.0f};   // bottom right
};

class Font : public std::enable_shared_from_this<Font> {
public:
    // Content paths, read through the font file reader (default: the content file system, and
    // for "fonts/<file>" the system's copy when the content has none). The same files give the
    // same Font while it is alive.
    static std::shared_ptr<Font> load(std::string_view path, const std::vector<std::string>& fallbacks = {});
    // Host file paths (tests, tools).
    static std::shared_ptr<Font> from_files(const std::string& path, const std::vector<std::string>& fallbacks = {});

    using FileReader = std::function<std::optional<std::vector<std::uint8_t>>(std::string_view path)>;
    // Swaps the reader (null: the default). Fonts already loaded stay as they are.
    static void set_file_reader(FileReader reader);

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // False when the main face could not be read; such a font measures everything as 0 wide.
    bool valid() const;
    const std::string& name() const { return name_; }
    uint64_t id() const { return id_; }

    // ---- measuring (logical pixels) ----
    FontMetrics metrics(float size) const;
    float ascent(float size) const { return metrics(size).ascent; }
    float descent(float size) const { return metrics(size).descent; }
    float line_height(float size) const { return metrics(size).line_height; }
    float width(std::string_view text, float size) const;
    // Width of one line and its line height.
    glm::vec2 measure(std::string_view text, float size) const;
    // True when every character of the text has a glyph in the face or a fallback.
    bool has_glyphs(std::string_view text) const;

    // ---- carets (LineEdit) ----
    // The x of the caret before the character at byte offset (the end: the width).
    float caret_x(std::string_view text, float size, size_t byte_offset) const;
    // The caret x at every character boundary: characters + 1 values, the first 0, the last the width.
    std::vector<float> caret_stops(std::string_view text, float size) const;
    // The character boundary (byte offset) nearest to x.
    size_t offset_at(std::string_view text, float size, float x) const;

    // ---- fitting ----
    // The text, or its longest start of whole characters followed by `ellipsis` that fits
    // max_width; just the ellipsis (or "" when even that is too wide) when nothing fits.
    std::string ellipsize(std::string_view text, float size, float max_width,
                          std::string_view ellipsis = "\u2026") const;
    // Lines of the text broken at spaces to fit `width` (a word longer than the width is broken
    // between characters); "\n" always breaks. An empty text gives one empty line; width <= 0
    // breaks only at "\n".
    std::vector<TextLine> wrap(std::string_view text, float size, float width) const;
    // Height of the wrapped text: lines × line height (+ spacing between lines).
    float wrapped_height(std::string_view text, float size, float width, float line_spacing = 0.0f) const;

    // ---- shaping and glyphs (the canvases use these) ----
    // Shaped at size 1, cached.
    const ShapedText& shape(std::string_view text) const;
    // Glyph quads of one line drawn at `size` with the interface `scale` and an outline of
    // `outline` logical pixels (0: the glyphs themselves); rasterises missing glyphs into `atlas`
    // at physical size. Cached: an unchanged line costs a lookup.
    const std::vector<GlyphQuad>& glyph_quads(std::string_view text, float size, float scale, float outline,
                                              GlyphAtlas& atlas) const;

    // Counters for tests and benchmarks.
    struct Stats {
        uint64_t shaped = 0;       // texts shaped (cache misses)
        uint64_t rasterised = 0;   // glyph bitmaps made
        uint64_t quad_builds = 0;  // glyph_quads cache misses
    };
    static Stats stats();

private:
    struct Cache;
    Font();
    static std::shared_ptr<Font> make(std::string name, std::vector<std::vector<std::uint8_t>> files);

    std::string name_;
    uint64_t id_ = 0;
    std::vector<std::unique_ptr<FontFace>> faces_;
    std::unique_ptr<Cache> cache_;
};

}  // namespace olg
