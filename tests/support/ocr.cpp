/*
 * Turns a part of a screenshot into words with boxes by running tesseract as a child process, and
 * answers questions about text from the result. ocr_words is the centre: it clamps the area, looks
 * in a shared cache, and otherwise has the part cropped, cut to black and white, written as a PNG,
 * read and parsed. ocr_text joins those words, and ocr_find searches them under one cut after
 * another. The mutex guards the cache alone, so reads on several threads run side by side.
 */
#include "tests/support/ocr.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>
#include <tuple>

#include <unistd.h>

#include "engine/io/files.h"
#include "tests/support/e2e_process.h"
#include "tests/support/scratch_dir.h"

namespace olg::test {
namespace {

// prepare enlarges by this factor and read_table divides by it, so both must use the same one.
constexpr int kScale = 2;
constexpr int kTimeoutMs = 60000;

// Tries the folders of PATH in order and takes the first hit; with PATH unset only /usr/bin is
// searched. An empty string means not found.
std::string program_on_path(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "/usr/bin");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        const std::filesystem::path candidate = std::filesystem::path(dir) / name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
    return "";
}

// An empty area becomes the whole shot, others are cut to its edges: on a 1280x720 shot {1200,
// 700, 200, 100} gives {1200, 700, 80, 20}. An area wholly outside ends with no width or height,
// which ocr_words answers with an empty list.
OcrArea clamp_area(const Image& shot, const OcrArea area) {
    if (area.empty()) return {0, 0, shot.width, shot.height};
    const int x0 = std::clamp(area.x, 0, shot.width), y0 = std::clamp(area.y, 0, shot.height);
    const int x1 = std::clamp(area.x + area.width, 0, shot.width), y1 = std::clamp(area.y + area.height, 0, shot.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

// The area must lie inside the shot, as clamp_area leaves it; no bounds are checked here.
Image crop(const Image& shot, const OcrArea a) {
    Image out;
    out.width = a.width;
    out.height = a.height;
    out.rgba.resize(size_t(a.width) * size_t(a.height) * 4);
    for (int y = 0; y < a.height; ++y) {
        const auto* from = shot.rgba.data() + (size_t(a.y + y) * size_t(shot.width) + size_t(a.x)) * 4;
        std::copy(from, from + size_t(a.width) * 4, out.rgba.data() + size_t(y) * size_t(a.width) * 4);
    }
    return out;
}

// Otsu's threshold: the grey level that best splits the histogram into two classes.
int otsu(const std::array<size_t, 256>& histogram, const size_t total) {
    double sum_all = 0;
    for (int i = 0; i < 256; ++i) sum_all += double(i) * double(histogram[size_t(i)]);
    double sum_low = 0, best = -1;
    size_t low = 0;
    // Stays 128 when the part has a single grey level: no pixels are left above it, and the loop
    // ends before a split is scored.
    int threshold = 128;
    for (int t = 0; t < 256; ++t) {
        low += histogram[size_t(t)];
        if (low == 0) continue;
        const size_t high = total - low;
        if (high == 0) break;
        sum_low += double(t) * double(histogram[size_t(t)]);
        const double mean_low = sum_low / double(low), mean_high = (sum_all - sum_low) / double(high);
        // The sizes of both classes times the squared distance of their means. With 100 pixels at
        // 20 and 50 at 220, each t from 20 to 219 scores the same, and the strict comparison below
        // keeps the first, 20.
        const double between = double(low) * double(high) * (mean_low - mean_high) * (mean_low - mean_high);
        if (between > best) {
            best = between;
            threshold = t;
        }
    }
    return threshold;
}

// Scaled up, grey, and cut at the threshold into black text on white, whichever side the text is.
Image prepare(const Image& part, int threshold) {
    Image big = resize_image(part, part.width * kScale, part.height * kScale);
    std::vector<uint8_t> grey(size_t(big.width) * size_t(big.height));
    std::array<size_t, 256> histogram{};
    for (size_t i = 0; i < grey.size(); ++i) {
        const uint8_t* p = big.rgba.data() + i * 4;
        // The weights add up to 1000 and the 500 rounds to nearest, so white stays 255 and the
        // result fits the histogram.
        grey[i] = uint8_t((299 * p[0] + 587 * p[1] + 114 * p[2] + 500) / 1000);
        ++histogram[grey[i]];
    }
    if (threshold < 0) threshold = otsu(histogram, grey.size());
    size_t light = 0;
    for (const uint8_t g : grey) light += g > threshold;
    // The background is the larger class; it becomes white.
    const bool light_text = light * 2 < grey.size();
    for (size_t i = 0; i < grey.size(); ++i) {
        const bool is_light = grey[i] > threshold;
        // White text on a dark panel makes light the smaller class, so light_text is true: light
        // pixels become 0 and dark ones 255. With dark text on light the flag is false and light
        // pixels stay white.
        const uint8_t v = is_light != light_text ? 255 : 0;
        uint8_t* p = big.rgba.data() + i * 4;
        p[0] = p[1] = p[2] = v;
        p[3] = 255;
    }
    return big;
}

std::vector<std::string> split_tabs(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string cell; std::getline(in, cell, '\t');) out.push_back(cell);
    return out;
}

std::vector<std::string> split_words(const std::string_view text) {
    std::vector<std::string> out;
    std::istringstream in{std::string(text)};
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// Tesseract's table: level page block paragraph line word left top width height confidence text.
std::vector<OcrWord> read_table(const std::vector<std::string>& lines, const OcrArea a) {
    std::vector<OcrWord> words;
    for (const std::string& line : lines) {
        const std::vector<std::string> c = split_tabs(line);
        // Level 5 rows are words; the header and the rows of larger units drop out. The size test
        // comes first to keep c[11] in range: getline yields no cell after a final tab, so a row
        // with empty text has only 11.
        if (c.size() < 12 || c[0] != "5" || c[11].find_first_not_of(' ') == std::string::npos) continue;
        const auto n = [&c](size_t i) { return std::atoi(c[i].c_str()); };
        OcrWord w;
        w.text = c[11];
        // Back to the shot's pixels: the corner rounds down and the size up, so a word one pixel
        // wide keeps width 1. With a.x = 440, left 101 and width 31 give x = 490 and width 16.
        w.box = {a.x + n(6) / kScale, a.y + n(7) / kScale, (n(8) + kScale - 1) / kScale, (n(9) + kScale - 1) / kScale};
        w.line = n(2) * 1000000 + n(3) * 1000 + n(4);
        words.push_back(std::move(w));
    }
    return words;
}

std::vector<OcrWord> read_words(const Image& shot, const OcrArea a, const int threshold) {
    const std::string tesseract = program_on_path("tesseract");
    if (tesseract.empty()) {
        ADD_FAILURE() << "tesseract is not installed (scripts/setup installs it)";
        return {};
    }
    // Declared before the process, so it is destroyed after it and the picture outlives its
    // reader.
    const ScratchDir dir;
    const std::string input = dir.file("part.png");
    if (!write_file_atomic(input, encode_png(prepare(crop(shot, a), threshold)))) return {};
    E2eProcess ocr;
    std::string error;
    // One thread each: tests read shots in parallel. Tesseract's own second reading of every line
    // inverted stays on: a light panel on a dark screen comes out as white text on black.
    if (!ocr.start(tesseract, {input, "stdout", "-l", "rus+eng", "--psm", "11", "tsv"}, {{"OMP_THREAD_LIMIT", "1"}},
                   error)) {
        ADD_FAILURE() << "tesseract: " << error;
        return {};
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTimeoutMs);
    while (ocr.running() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (ocr.stop(0) != 0) {
        ADD_FAILURE() << "tesseract failed: " << ocr.output();
        return {};
    }
    return read_table(ocr.lines(), a);
}

// A test asks several questions of one shot: each part and cut is read once.
uint64_t fingerprint(const Image& shot) {
    uint64_t h = 1469598103934665603ull;
    // Width and height are mixed in at the end, so equal bytes laid out as 2x8 and 4x4 get
    // different keys.
    for (const uint8_t b : shot.rgba) h = (h ^ b) * 1099511628211ull;
    return h ^ (uint64_t(shot.width) << 32 | uint32_t(shot.height));
}

// The spellings that print alike for the OCR: "ё" and "е", "…" and "...".
std::string ocr_spelling(std::string word) {
    const std::pair<std::string_view, std::string_view> alike[] = {{"ё", "е"}, {"Ё", "Е"}, {"…", "..."}};
    for (const auto& [from, to] : alike)
        for (size_t at = word.find(from); at != std::string::npos; at = word.find(from, at + to.size()))
            word.replace(at, from.size(), to);
    return word;
}

std::optional<OcrArea> find_in(const std::vector<OcrWord>& words, std::vector<std::string> wanted) {
    if (wanted.empty()) return std::nullopt;
    for (std::string& w : wanted) w = ocr_spelling(w);
    // Adding on the left keeps the unsigned sizes from wrapping when fewer words were read than
    // are wanted. The first match in reading order wins.
    for (size_t i = 0; i + wanted.size() <= words.size(); ++i) {
        bool match = true;
        for (size_t k = 0; k < wanted.size() && match; ++k)
            match = ocr_spelling(words[i + k].text) == wanted[k] && words[i + k].line == words[i].line;
        if (!match) continue;
        int x0 = words[i].box.x, y0 = words[i].box.y, x1 = x0 + words[i].box.width, y1 = y0 + words[i].box.height;
        for (size_t k = 1; k < wanted.size(); ++k) {
            const OcrArea& b = words[i + k].box;
            x0 = std::min(x0, b.x);
            y0 = std::min(y0, b.y);
            x1 = std::max(x1, b.x + b.width);
            y1 = std::max(y1, b.y + b.height);
        }
        return OcrArea{x0, y0, x1 - x0, y1 - y0};
    }
    return std::nullopt;
}

std::vector<int> cuts(const int threshold) {
    if (threshold >= 0) return {threshold};
    // The -1 makes prepare compute Otsu's level. Each further cut costs another tesseract run
    // unless cached, so ocr_find stops at the first that shows the text.
    return {-1, 176, 144, 208, 112, 80};
}

}  // namespace

std::vector<OcrWord> ocr_words(const Image& shot, const OcrArea area, const int threshold) {
    if (shot.empty()) return {};
    const OcrArea a = clamp_area(shot, area);
    if (a.empty()) return {};
    using Key = std::tuple<uint64_t, int, int, int, int, int>;
    static std::mutex mutex;
    static std::map<Key, std::vector<OcrWord>> cache;
    // The key holds the clamped area, so an empty area and one covering the whole shot share an
    // entry.
    const Key key{fingerprint(shot), a.x, a.y, a.width, a.height, threshold};
    {
        const std::lock_guard lock(mutex);
        if (const auto it = cache.find(key); it != cache.end()) return it->second;
    }
    // Read without the lock, as tesseract may take seconds. Two threads asking the same thing at
    // once may both run it; the later result replaces the earlier.
    std::vector<OcrWord> words = read_words(shot, a, threshold);
    const std::lock_guard lock(mutex);
    // Emptied whole once it holds 65 entries, which bounds the memory. Callers get copies, so
    // clearing leaves their words intact.
    if (cache.size() > 64) cache.clear();
    return cache[key] = std::move(words);
}

std::string ocr_text(const Image& shot, const OcrArea area, const int threshold) {
    std::string out;
    int line = -1;
    for (const OcrWord& w : ocr_words(shot, area, threshold)) {
        // A change of line number starts a new line; the first word gets no separator.
        if (!out.empty()) out += w.line == line ? " " : "\n";
        out += w.text;
        line = w.line;
    }
    return out;
}

std::optional<OcrArea> ocr_find(const Image& shot, const std::string_view text, const OcrArea area,
                                const int threshold) {
    // The words must all be found under one cut; readings of different cuts are not combined.
    for (const int cut : cuts(threshold))
        if (auto box = find_in(ocr_words(shot, area, cut), split_words(text))) return box;
    return std::nullopt;
}

::testing::AssertionResult ocr_shows(const Image& shot, const std::string_view text, const OcrArea area,
                                     const int threshold) {
    // Without a threshold the message below shows the reading at Otsu's cut only, though the fixed
    // cuts were searched too.
    if (ocr_find(shot, text, area, threshold)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "«" << text << "» is not on the shot; read: «"
                                         << ocr_text(shot, area, threshold) << "»";
}

}  // namespace olg::test
