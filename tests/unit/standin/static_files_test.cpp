/*
 * Requests are resolved against a small folder tree on disk, and the answer is either the real
 * path of a file under the root or an empty string for a refusal.
 */
#include "tools/standin/static_files.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "tests/support/scratch_dir.h"

using olg::standin::StaticFiles;

TEST(StandinStaticFiles, ServesFilesInsideTheFolderOnly) {
    olg::test::ScratchDir dir;
    std::filesystem::create_directories(dir.path() / "root/a/i");
    std::ofstream(dir.file("root/a/i/mech.png")) << "png";
    std::ofstream(dir.file("secret.txt")) << "no";
    // The link sits inside the root but its target lies outside, so checking the request text
    // alone would let it through.
    std::filesystem::create_symlink(dir.file("secret.txt"), dir.file("root/a/link.txt"));
    const std::string root = dir.file("root");

    EXPECT_EQ(StaticFiles::resolve(root, "/a/i/mech.png"), std::filesystem::canonical(dir.file("root/a/i/mech.png")).string());
    // Both dotted paths lead to a file that exists, so a missing file can't explain the refusal.
    // Percent codes are not decoded here.
    for (const char* bad : {"/../secret.txt", "/a/../../secret.txt", "/a//i/mech.png", "/a/i/", "/a/i", "/.hidden",
                            "a/i/mech.png", "/a/i/mech.png?x", "/a/i/m%65ch.png", "/a/link.txt", "/", ""}) {
        EXPECT_EQ(StaticFiles::resolve(root, bad), "") << bad;
    }
}

TEST(StandinStaticFiles, ContentTypeFollowsTheExtension) {
    EXPECT_STREQ(StaticFiles::content_type("a.png"), "image/png");
    EXPECT_STREQ(StaticFiles::content_type("a.JPG"), "image/jpeg");
    EXPECT_STREQ(StaticFiles::content_type("a.webp"), "image/webp");
    EXPECT_STREQ(StaticFiles::content_type("pck.json"), "application/json");
    EXPECT_STREQ(StaticFiles::content_type("pack-1.pck"), "application/octet-stream");
}
