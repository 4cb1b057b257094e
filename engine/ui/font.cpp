/*
 * Turns text into glyph positions, measurements and drawable quads for one main face and its
 * fallbacks. shape() splits the text into runs by face, runs HarfBuzz on each and caches the
 * result at size 1. Widths, caret stops, ellipsis and wrapping all scale that result, so they
 * agree with each other. glyph_quads() starts from the same shaped text, rasterises the glyphs the
 * atlas does not have yet and caches the quads. Both caches are emptied whole, never entry by
 * entry, so a reference returned by either method must not be kept across later calls on the same
 * font.
 */
#include "engine/ui/font.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <unordered_map>

#include <hb.h>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/io/content_fs.h"
#include "engine/io/files.h"
#include "engine/ui/font_face.h"
#include "engine/ui/glyph_atlas.h"
#include "engine/ui/text_utf8.h"

namespace olg {

namespace {

// Cached entries per font before a cache starts over: far more than a screen shows.
constexpr size_t kCacheLimit = 8192;
// Longest text shaped in one piece; anything after it is not drawn (no interface line comes near).
constexpr size_t kMaxShapedBytes = 64 * 1024;

// Totals over all fonts. Nothing here resets them, so work is measured as the difference between
// two stats() readings.
Font::Stats g_stats;
// Starts at 1, so a font from make() never has the default id 0. Ids are not reused, which keeps a
// new font from matching atlas glyphs left by a destroyed one.
std::atomic<uint64_t> g_next_font_id{1};

// Where system copies of the built-in fonts live, for tools and tests that run without the
// content folder mounted.
constexpr std::string_view kSystemFontDirs[] = {"/usr/share/fonts/truetype/paratype/",
                                                "/usr/share/fonts/truetype/dejavu/"};

// A file the content folder has is always taken from there. The system folders are tried only for
// a bare file name under "fonts/": "fonts/A.ttf" looks for "A.ttf" in each, while "fonts/x/A.ttf"
// gives nullopt.
std::optional<std::vector<std::uint8_t>> default_reader(const std::string_view path) {
    if (ContentFs::is_ready() && ContentFs::exists(path)) return ContentFs::read(path);
    constexpr std::string_view prefix = "fonts/";
    if (path.substr(0, prefix.size()) == prefix) {
        const std::string_view file = path.substr(prefix.size());
        if (file.find('/') == std::string_view::npos && !file.empty())
            for (const std::string_view dir : kSystemFontDirs)
                if (auto bytes = read_file(std::string(dir) + std::string(file))) return bytes;
    }
    return std::nullopt;
}

// A static inside the function is built on first use, so the reader is ready even if a font is
// loaded during static initialisation.
Font::FileReader& reader() {
    static Font::FileReader r = default_reader;
    return r;
}

// The main face's bytes (empty when it cannot be read) and those of every fallback that can.
std::vector<std::vector<std::uint8_t>> read_faces(const std::string_view path, const std::vector<std::string>& fallbacks,
                                                  const Font::FileReader& read) {
    std::vector<std::vector<std::uint8_t>> files;
    auto main = read(path);
    if (!main) log_error(fmt::format("font: cannot read \"{}\"", path));
    // The main file keeps its place as an empty entry, because make() treats index 0 as the main
    // face. Without it the first fallback would be taken for the main one.
    files.push_back(main.value_or(std::vector<std::uint8_t>{}));
    for (const std::string& f : fallbacks) {
        // An unreadable fallback leaves no gap: with fallbacks A and B and A missing, B becomes
        // face 1.
        if (auto bytes = read(f))
            files.push_back(std::move(*bytes));
        else
            log_error(fmt::format("font: cannot read fallback \"{}\"", f));
    }
    return files;
}

// The byte offset where each character of the text starts.
std::vector<size_t> character_starts(const std::string_view text) {
    // For "aéb" this gives 0, 1, 3, as "é" takes two bytes. The end of the text is not included;
    // callers that need it add it.
    std::vector<size_t> starts;
    for (size_t i = 0; i < text.size();) {
        starts.push_back(i);
        utf8_next(text, i);
    }
    return starts;
}

// Sizes in 1/64 pixel, the unit FreeType takes: 13.5 becomes 864. Whole numbers also make exact
// cache keys, so sizes that round to the same 1/64 share an entry. The clamp keeps negative values
// at 0 and the largest result at 6400000, well inside 32 bits.
uint32_t to_64(const float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 100000.0f) * 64.0f)); }

bool is_control(const char32_t cp) { return cp < 0x20 || cp == 0x7F; }

// Being transparent, it lets the map be searched with a string_view without building a std::string
// for each lookup.
struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

}  // namespace

// Lookup form of the key: it borrows the caller's text, so a cache hit allocates nothing. Only
// QuadKey, which owns its text, is stored.
struct QuadKeyView {
    std::string_view text;
    uint32_t size_64, scale_64, outline_64;
};

struct QuadKey {
    std::string text;
    uint32_t size_64, scale_64, outline_64;
};

// Both key forms must hash alike or a lookup by view would miss stored entries, so the owning form
// is hashed through a view of itself.
struct QuadHash {
    using is_transparent = void;
    size_t operator()(const QuadKeyView& k) const {
        size_t h = std::hash<std::string_view>{}(k.text);
        h ^= (static_cast<size_t>(k.size_64) * 0x9E3779B1u) ^ (static_cast<size_t>(k.scale_64) << 20) ^
             (static_cast<size_t>(k.outline_64) << 40);
        return h;
    }
    size_t operator()(const QuadKey& k) const { return (*this)(QuadKeyView{k.text, k.size_64, k.scale_64, k.outline_64}); }
};

struct QuadEq {
    using is_transparent = void;
    static QuadKeyView view(const QuadKey& k) { return {k.text, k.size_64, k.scale_64, k.outline_64}; }
    static QuadKeyView view(const QuadKeyView& k) { return k; }
    template <typename A, typename B>
    bool operator()(const A& a, const B& b) const {
        const QuadKeyView x = view(a), y = view(b);
        return x.text == y.text && x.size_64 == y.size_64 && x.scale_64 == y.scale_64 && x.outline_64 == y.outline_64;
    }
};

// Per-font working state. Font's const methods can change it because they reach it through a
// pointer. The one HarfBuzz buffer is reused for every run, so its contents last only until the
// next run is shaped.
struct Font::Cache {
    std::unordered_map<std::string, ShapedText, StringHash, std::equal_to<>> shaped;
    std::unordered_map<QuadKey, std::vector<GlyphQuad>, QuadHash, QuadEq> quads;
    const GlyphAtlas* quads_atlas = nullptr;
    uint64_t quads_generation = 0;
    hb_buffer_t* buffer = nullptr;
    ~Cache() {
        if (buffer) hb_buffer_destroy(buffer);
    }
};

Font::Font() : cache_(std::make_unique<Cache>()) {}
// Defined here, where Cache and FontFace are complete types; the header only declares them, and
// unique_ptr needs the full type to delete.
Font::~Font() = default;

void Font::set_file_reader(FileReader r) { reader() = r ? std::move(r) : FileReader(default_reader); }

// Takes the files with the main one first. A fallback that does not open is dropped and later ones
// move up, so face numbers in shaped text index faces_, not the list of files.
std::shared_ptr<Font> Font::make(std::string name, std::vector<std::vector<std::uint8_t>> files) {
    std::shared_ptr<Font> font(new Font());
    font->name_ = std::move(name);
    font->id_ = g_next_font_id++;
    font->cache_->buffer = hb_buffer_create();
    for (size_t i = 0; i < files.size(); ++i) {
        auto face = FontFace::open(i == 0 ? font->name_ : fmt::format("{} fallback {}", font->name_, i), std::move(files[i]));
        // The main face keeps slot 0 even when it failed, so fallback indices stay put.
        if (face || i == 0) font->faces_.push_back(std::move(face));
    }
    return font;
}

std::shared_ptr<Font> Font::load(const std::string_view path, const std::vector<std::string>& fallbacks) {
    // One font per file set while anybody holds it, so themes share glyphs in the atlas.
    static std::map<std::string, std::weak_ptr<Font>, std::less<>> loaded;
    // Paths are joined with line breaks, so the same files in another fallback order make a
    // different key, as they should: the order decides which face draws a character.
    std::string key(path);
    for (const std::string& f : fallbacks) key += '\n' + f;
    if (const auto it = loaded.find(key); it != loaded.end())
        if (auto alive = it->second.lock()) return alive;
    auto font = make(std::string(path), read_faces(path, fallbacks, reader()));
    // A font without its main face is handed out but not remembered, so the next load() reads the
    // files again.
    if (font->valid()) loaded[key] = font;
    return font;
}

std::shared_ptr<Font> Font::from_files(const std::string& path, const std::vector<std::string>& fallbacks) {
    const auto host_file = [](const std::string_view file) { return read_file(std::string(file)); };
    return make(path, read_faces(path, fallbacks, host_file));
}

bool Font::valid() const { return !faces_.empty() && faces_[0] != nullptr; }

Font::Stats Font::stats() { return g_stats; }

// The face stores its descender as a negative number, hence the sign change. With 1000 units per
// em, ascender 900 and descender -200, size 20 gives k = 0.02, ascent 18 and descent 4.
FontMetrics Font::metrics(const float size) const {
    if (!valid()) return {};
    const FontFace& f = *faces_[0];
    const float k = size / f.units_per_em();
    return {f.ascender() * k, -f.descender() * k, f.line_height() * k};
}

// The reference stays good while other texts are added, since unordered_map does not move its
// elements, but the clear() at the cache limit ends it. Copy what must outlive another call.
const ShapedText& Font::shape(std::string_view text) const {
    Cache& cache = *cache_;
    if (const auto it = cache.shaped.find(text); it != cache.shaped.end()) return it->second;
    if (cache.shaped.size() >= kCacheLimit) cache.shaped.clear();
    ++g_stats.shaped;
    ShapedText shaped;
    // The cache key is the whole text even when it is cut below, so asking for the same long text
    // again is a hit and does not log again.
    const std::string_view key = text;
    if (text.size() > kMaxShapedBytes) {
        log_error("font: text too long to shape, cut");
        // Steps back over UTF-8 continuation bytes so that no character is split. If a three-byte
        // character starts at 65535, the cut moves from 65536 to 65535 and the character is left
        // out whole.
        size_t cut = kMaxShapedBytes;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
        text = text.substr(0, cut);
    }
    if (valid()) {
        // Runs of characters that one face draws: the first face that has the glyph, with
        // spaces and marks staying in the run they are in.
        struct Run {
            size_t begin, end;
            uint16_t face;
        };
        std::vector<Run> runs;
        size_t i = 0;
        while (i < text.size()) {
            const size_t at = i;
            const char32_t cp = utf8_next(text, i);
            uint16_t face = 0;
            // Without this, two words drawn by a fallback would become three runs, with the space
            // taken from the main face. A combining mark must be shaped together with its letter
            // to be placed on it. At the start of the text there is no run to join, so the normal
            // search applies.
            const bool neutral = cp == ' ' || is_control(cp) || (cp >= 0x300 && cp < 0x370);
            if (neutral && !runs.empty()) {
                face = runs.back().face;
            } else {
                // When no face has the character, face stays 0 and the main face draws its
                // missing-glyph shape.
                for (size_t f = 0; f < faces_.size(); ++f)
                    if (faces_[f] && faces_[f]->has_glyph(cp)) {
                        face = static_cast<uint16_t>(f);
                        break;
                    }
            }
            if (!runs.empty() && runs.back().face == face && runs.back().end == at)
                runs.back().end = i;
            else
                runs.push_back({at, i, face});
        }
        float pen = 0.0f;
        for (const Run& run : runs) {
            const FontFace& face = *faces_[run.face];
            hb_buffer_t* buf = cache.buffer;
            hb_buffer_clear_contents(buf);
            // The whole text is passed with the run's range, so HarfBuzz sees the neighbouring
            // characters and cluster values are byte offsets in the whole text, not in the run.
            hb_buffer_add_utf8(buf, text.data(), static_cast<int>(text.size()), static_cast<unsigned>(run.begin),
                               static_cast<int>(run.end - run.begin));
            hb_buffer_guess_segment_properties(buf);
            // Must follow the guess, which sets a direction of its own. Left to right keeps
            // clusters in rising byte order, which caret_stops() depends on.
            hb_buffer_set_direction(buf, HB_DIRECTION_LTR);
            hb_shape(face.hb_font(), buf, nullptr, 0);
            unsigned count = 0;
            const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &count);
            const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &count);
            // Computed for each run because faces can differ in units per em: an advance of 512 is
            // 0.5 in a face of 1024 units and 0.25 in one of 2048.
            const float k = 1.0f / face.units_per_em();
            for (unsigned g = 0; g < count; ++g) {
                ShapedGlyph sg;
                sg.glyph = info[g].codepoint;
                sg.face = run.face;
                sg.cluster = info[g].cluster;
                sg.x_offset = static_cast<float>(pos[g].x_offset) * k;
                // HarfBuzz's y points up and the canvas's points down.
                sg.y_offset = static_cast<float>(-pos[g].y_offset) * k;
                sg.advance = static_cast<float>(pos[g].x_advance) * k;
                size_t c = sg.cluster;
                if (is_control(utf8_next(text, c))) {
                    // Control characters take no room and draw nothing.
                    sg.advance = 0.0f;
                    sg.glyph = 0;
                    // One past the last face means "no face": glyph_quads() skips such a glyph,
                    // though it stays in the list so that its character still has a cluster for
                    // the caret.
                    sg.face = static_cast<uint16_t>(faces_.size());
                }
                pen += sg.advance;
                shaped.glyphs.push_back(sg);
            }
        }
        shaped.width = pen;
    }
    return cache.shaped.emplace(std::string(key), std::move(shaped)).first->second;
}

float Font::width(const std::string_view text, const float size) const { return shape(text).width * size; }

glm::vec2 Font::measure(const std::string_view text, const float size) const {
    return {width(text, size), line_height(size)};
}

// Spaces and control characters are not looked up, so an empty or blank text gives true even when
// the font has no usable face.
bool Font::has_glyphs(const std::string_view text) const {
    size_t i = 0;
    while (i < text.size()) {
        const char32_t cp = utf8_next(text, i);
        if (is_control(cp) || cp == ' ') continue;
        const bool found = std::any_of(faces_.begin(), faces_.end(), [cp](const auto& f) { return f && f->has_glyph(cp); });
        if (!found) return false;
    }
    return true;
}

// Walks characters and clusters side by side, both in byte order. If "ffi" is one glyph with
// advance 0.9, size 20 gives the stops 0, 6, 12 and 18: the inner two are thirds of the advance,
// the last is the pen's end.
std::vector<float> Font::caret_stops(const std::string_view text, const float size) const {
    const std::vector<size_t> starts = character_starts(text);
    const ShapedText& shaped = shape(text);
    // The x where each cluster begins, in byte order (left to right text).
    std::vector<std::pair<size_t, float>> clusters;
    float pen = 0.0f;
    for (const ShapedGlyph& g : shaped.glyphs) {
        // Several glyphs can share a cluster, such as a letter and its mark. Only the first sets
        // where the cluster begins.
        if (clusters.empty() || clusters.back().first != g.cluster) clusters.emplace_back(g.cluster, pen);
        pen += g.advance;
    }
    std::vector<float> stops;
    stops.reserve(starts.size() + 1);
    size_t c = 0;
    for (size_t s = 0; s < starts.size(); ++s) {
        const size_t b = starts[s];
        while (c + 1 < clusters.size() && clusters[c + 1].first <= b) ++c;
        // No glyphs at all, as with a font that is not valid: every stop is 0, but there is still
        // one for each character.
        if (clusters.empty()) {
            stops.push_back(0.0f);
            continue;
        }
        const size_t cluster_begin = clusters[c].first;
        const float x0 = clusters[c].second;
        if (b == cluster_begin) {
            stops.push_back(x0 * size);
            continue;
        }
        // Inside a cluster of several characters (a ligature): share its advance evenly.
        const size_t cluster_end = c + 1 < clusters.size() ? clusters[c + 1].first : text.size();
        const float x1 = c + 1 < clusters.size() ? clusters[c + 1].second : pen;
        const auto first = std::lower_bound(starts.begin(), starts.end(), cluster_begin);
        const auto last = std::lower_bound(starts.begin(), starts.end(), cluster_end);
        const float chars = static_cast<float>(std::max<std::ptrdiff_t>(last - first, 1));
        const float index = static_cast<float>(static_cast<std::ptrdiff_t>(s) - (first - starts.begin()));
        stops.push_back((x0 + (x1 - x0) * index / chars) * size);
    }
    stops.push_back(pen * size);
    return stops;
}

// Counts the characters that start before byte_offset, so an offset inside a character gives the
// stop after it, and one past the end gives the width.
float Font::caret_x(const std::string_view text, const float size, const size_t byte_offset) const {
    const std::vector<float> stops = caret_stops(text, size);
    size_t index = 0;
    for (size_t i = 0; i < text.size() && i < byte_offset; ++index) utf8_next(text, i);
    return stops[std::min(index, stops.size() - 1)];
}

// On a tie the earlier boundary wins, because only a strictly smaller distance replaces it.
size_t Font::offset_at(const std::string_view text, const float size, const float x) const {
    const std::vector<float> stops = caret_stops(text, size);
    size_t best = 0;
    for (size_t k = 1; k < stops.size(); ++k)
        if (std::fabs(stops[k] - x) < std::fabs(stops[best] - x)) best = k;
    return utf8_offset(text, best);
}

std::string Font::ellipsize(const std::string_view text, const float size, const float max_width,
                            const std::string_view ellipsis) const {
    if (width(text, size) <= max_width) return std::string(text);
    const float e = width(ellipsis, size);
    if (e > max_width) return {};
    const std::vector<float> stops = caret_stops(text, size);
    // Keeps the last boundary that leaves room for the ellipsis. With stops 0, 10, 20, 30, an
    // ellipsis 12 wide and a limit of 35, 20 + 12 fits and 30 + 12 does not, so two characters
    // stay.
    size_t keep = 0;
    for (size_t k = 0; k < stops.size(); ++k)
        if (stops[k] + e <= max_width) keep = k;
    // Shaping across the cut can differ a little from the stops: confirm with the real width.
    while (true) {
        // Spaces before the cut are dropped, so the ellipsis sits directly against the last word.
        size_t end = utf8_offset(text, keep);
        while (end > 0 && text[end - 1] == ' ') --end;
        std::string candidate(text.substr(0, end));
        candidate += ellipsis;
        if (keep == 0 || width(candidate, size) <= max_width) return candidate;
        --keep;
    }
}

// Each paragraph is shaped once and lines are chosen greedily from its stops. With characters 10
// wide and a limit of 50, "ab cd ef" overflows at "e", breaks after the second space and gives "ab
// cd" and "ef". Offsets returned are into the whole text.
std::vector<TextLine> Font::wrap(const std::string_view text, const float size, const float width_limit) const {
    std::vector<TextLine> lines;
    size_t para_begin = 0;
    while (true) {
        const size_t nl = text.find('\n', para_begin);
        const size_t para_end = nl == std::string_view::npos ? text.size() : nl;
        const std::string_view para = text.substr(para_begin, para_end - para_begin);
        const std::vector<float> stops = caret_stops(para, size);
        std::vector<size_t> starts = character_starts(para);  // and the end
        starts.push_back(para.size());
        const size_t n = starts.size() - 1;
        // The test k < n keeps the added end entry from being read as a character.
        const auto is_space = [&](const size_t k) { return k < n && para[starts[k]] == ' '; };
        // Width of characters [a, b) without the spaces at its end.
        const auto span_width = [&](const size_t a, size_t b) {
            while (b > a && is_space(b - 1)) --b;
            return stops[b] - stops[a];
        };
        const auto push = [&](const size_t a, const size_t b) {
            size_t e = b;
            while (e > a && is_space(e - 1)) --e;
            lines.push_back({para_begin + starts[a], para_begin + starts[e], stops[e] - stops[a]});
        };
        size_t line = 0;
        if (width_limit > 0.0f) {
            size_t last_break = SIZE_MAX;  // index of the character after a space run
            for (size_t k = 0; k < n; ++k) {
                if (is_space(k)) {
                    if (!is_space(k + 1) && k + 1 <= n) last_break = k + 1;
                    continue;
                }
                // The k == line test puts at least one character on each line, so a limit narrower
                // than a single character still moves forward.
                if (span_width(line, k + 1) <= width_limit || k == line) continue;
                if (last_break != SIZE_MAX && last_break > line && last_break <= k) {
                    push(line, last_break);
                    line = last_break;
                } else {
                    // A word wider than the line: break between its characters.
                    push(line, k);
                    line = k;
                }
                last_break = SIZE_MAX;
            }
        }
        push(line, n);
        if (nl == std::string_view::npos) break;
        // A line break at the very end leaves an empty last paragraph, which gives an empty line.
        para_begin = nl + 1;
    }
    return lines;
}

float Font::wrapped_height(const std::string_view text, const float size, const float width_limit,
                           const float line_spacing) const {
    // wrap() returns at least one line even for empty text, so n - 1 cannot wrap around. Three
    // lines of height 18 with spacing 2 give 54 + 4 = 58.
    const size_t n = wrap(text, size, width_limit).size();
    return static_cast<float>(n) * line_height(size) + static_cast<float>(n - 1) * line_spacing;
}

const std::vector<GlyphQuad>& Font::glyph_quads(const std::string_view text, const float size, const float scale,
                                                const float outline, GlyphAtlas& atlas) const {
    Cache& cache = *cache_;
    // Quads hold page numbers and UVs of one atlas, so those built for another atlas or generation
    // are dropped before the lookup.
    if (cache.quads_atlas != &atlas || cache.quads_generation != atlas.generation()) {
        cache.quads.clear();
        cache.quads_atlas = &atlas;
        cache.quads_generation = atlas.generation();
    }
    // Size and scale are separate parts of the key: 16 at scale 2 and 32 at scale 1 use the same
    // glyph bitmaps, but their logical rectangles differ by half.
    const QuadKeyView key{text, to_64(size), to_64(scale), to_64(outline)};
    if (const auto it = cache.quads.find(key); it != cache.quads.end()) return it->second;
    if (cache.quads.size() >= kCacheLimit) cache.quads.clear();
    ++g_stats.quad_builds;

    std::vector<GlyphQuad> quads;
    const ShapedText& shaped = shape(text);
    const float physical = size * scale;
    const uint32_t size_64 = to_64(physical);
    const uint32_t outline_64 = to_64(outline * scale);
    const float page = static_cast<float>(atlas.page_size());
    float pen = 0.0f;  // physical pixels
    for (const ShapedGlyph& g : shaped.glyphs) {
        const float advance = g.advance * physical;
        if (g.face < faces_.size() && faces_[g.face]) {
            // Keyed by physical size, so different texts, and different size and scale pairs with
            // the same product, share one bitmap.
            const GlyphKey gk{id_, g.face, g.glyph, size_64, outline_64};
            const AtlasGlyph* ag = atlas.find(gk);
            if (!ag) {
                const GlyphBitmap bm = faces_[g.face]->rasterise(g.glyph, size_64, outline_64);
                ++g_stats.rasterised;
                ag = &atlas.add(gk, bm.width, bm.height, bm.pixels.data(), bm.bearing);
            }
            if (!ag->rect.empty()) {
                // Whole physical pixels keep the glyphs sharp.
                const float x = std::round(pen + g.x_offset * physical) + ag->bearing.x;
                const float y = std::round(g.y_offset * physical) + ag->bearing.y;
                GlyphQuad q;
                q.page = ag->page;
                q.rect = Rect2(glm::vec2(x, y) / scale, glm::vec2(ag->rect.w, ag->rect.h) / scale);
                q.uv0 = glm::vec2(ag->rect.x, ag->rect.y) / page;
                q.uv1 = glm::vec2(ag->rect.x + ag->rect.w, ag->rect.y + ag->rect.h) / page;
                quads.push_back(q);
            }
        }
        pen += advance;
    }
    return cache.quads.emplace(QuadKey{std::string(text), key.size_64, key.scale_64, key.outline_64}, std::move(quads))
        .first->second;
}

}  // namespace olg
