/*
 * Checks two string functions with tables of inputs and expected results. normalize_content_path
 * tidies a whole relative path or refuses it, while safe_file_name keeps just the last part of a
 * path or refuses that. Neither test touches the disk.
 */
#include "engine/io/content_path.h"

#include <gtest/gtest.h>

namespace olg {
namespace {

struct PathCase {
    const char* in;
    const char* out;  // nullptr: refused
};

TEST(ContentPath, NormalisesOrRefuses) {
    // A part that is exactly ".." is refused even where the path would stay inside, as in "ui/..",
    // but dots within a longer name are kept, as in "a..b".
    const PathCase cases[] = {
        {"ui/skin/cell_frame.png", "ui/skin/cell_frame.png"},
        {"ui//skin/./cell.png", "ui/skin/cell.png"},
        {"./ver.txt", "ver.txt"},
        {"models/", "models"},
        {"a..b/c...png", "a..b/c...png"},
        {"картинки/щит.webp", "картинки/щит.webp"},
        {"", nullptr},
        {".", nullptr},
        {"./", nullptr},
        {"/etc/passwd", nullptr},
        {"//server/share", nullptr},
        {"..", nullptr},
        {"../session", nullptr},
        {"ui/../../session", nullptr},
        {"ui/..", nullptr},
        {"ui\\..\\session", nullptr},
        {"C:/Windows", nullptr},
        {"ui/a:b.png", nullptr},
        {"ui/a\nb.png", nullptr},
        {"ui/a\x7f.png", nullptr},
    };
    for (const PathCase& c : cases) {
        const auto got = normalize_content_path(c.in);
        if (c.out == nullptr) {
            EXPECT_FALSE(got.has_value()) << c.in;
        } else {
            EXPECT_EQ(got.value_or("<refused>"), c.out) << c.in;
        }
    }
    // The length is given because a plain C string would end at the NUL and the function would see
    // just "ui/a".
    EXPECT_FALSE(normalize_content_path(std::string_view("ui/a\0b", 6)).has_value());
}

TEST(ContentPath, SafeFileNameIsTheLastUsablePart) {
    // Leading folders are dropped, so "../../etc/content.pck" yields "content.pck". A trailing
    // slash leaves an empty last part, so "items/" is refused here although normalize_content_path
    // accepts "models/".
    const PathCase cases[] = {
        {"items/sword.png", "sword.png"},
        {"content-1.4.2.pck", "content-1.4.2.pck"},
        {"../../etc/content.pck", "content.pck"},
        {"/abs/x.glb", "x.glb"},
        {"", nullptr},
        {"items/", nullptr},
        {"..", nullptr},
        {"a/..", nullptr},
        {"a/.", nullptr},
        {"a\\..\\b", nullptr},
        {"a:b", nullptr},
    };
    for (const PathCase& c : cases) {
        const auto got = safe_file_name(c.in);
        if (c.out == nullptr) {
            EXPECT_FALSE(got.has_value()) << c.in;
        } else {
            EXPECT_EQ(got.value_or("<refused>"), c.out) << c.in;
        }
    }
}

}  // namespace
}  // namespace olg
