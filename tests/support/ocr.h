// Reading text on screenshots with tesseract (Russian and English), so tests can ask whether a text
// is on a shot and where. The part of the shot read is scaled up 2x, turned grey and cut at a
// threshold (dark text on light), as the OCR reads best; boxes come back in the shot's pixels.
//
//   const olg::Image shot = olg::test::read_png(path);
//   EXPECT_TRUE(olg::test::ocr_shows(shot, "Нет аккаунта? Регистрация"));
//   const auto link = olg::test::ocr_find(shot, "Регистрация");       // where, or nullopt
//   run.drive(fmt::format("click {} {}", link->centre().x, link->centre().y));
//   EXPECT_TRUE(olg::test::ocr_shows(shot, "Войти", {440, 400, 400, 120}));  // only inside this part
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <gtest/gtest.h>

#include "engine/io/image.h"

namespace olg::test {

// A part of a shot in its pixels; an empty one is the whole shot.
struct OcrArea {
    int x = 0, y = 0, width = 0, height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
    glm::ivec2 centre() const { return {x + width / 2, y + height / 2}; }
};

struct OcrWord {
    std::string text;
    OcrArea box;
    int line = 0;  // words of one text line share the number
};

// Every word read, in reading order. The threshold cuts grey 0..255; below 0 it is chosen from the
// part's own grey levels (Otsu). An empty list when tesseract is missing or fails.
std::vector<OcrWord> ocr_words(const Image& shot, OcrArea area = {}, int threshold = -1);
// The words read, one text line a line, words split by one space.
std::string ocr_text(const Image& shot, OcrArea area = {}, int threshold = -1);

// Where a text of one or more words stands: the box around words read in a row on one line that
// equal its words, compared exactly but for the spellings that print alike ("ё" and "е", "…" and
// "..."). Without a threshold, Otsu's cut and then fixed cuts are tried in turn, as text on a
// gradient (a gold button) and text on a flat panel rarely share one cut.
std::optional<OcrArea> ocr_find(const Image& shot, std::string_view text, OcrArea area = {}, int threshold = -1);
// Whether the text is on the shot; the failure message says what was read instead.
::testing::AssertionResult ocr_shows(const Image& shot, std::string_view text, OcrArea area = {},
                                     int threshold = -1);

}  // namespace olg::test
