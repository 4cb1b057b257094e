/*
 * Runs ContentFs against real files on disk: a built-in content folder, and zip packs laid over
 * it. The fixture writes the folder, starts ContentFs on it before the test body and shuts it down
 * afterwards. The calls are static and share one state across tests, so a mount left behind would
 * reach the next test without that shutdown. Lookups try mounted packs before the folder, the
 * latest pack first, and unmounting uncovers what lay beneath.
 */
#include "engine/io/content_fs.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/io/files.h"
#include "tests/support/scratch_dir.h"
#include "engine/io/zip_writer.h"

namespace olg {
namespace {

namespace fs = std::filesystem;

// A built-in content folder with two files, and the content file system started on it.
class ContentFsTest : public ::testing::Test {
protected:
    // The folders come first because an ofstream does not create missing ones. Each stream is a
    // temporary that closes at the end of its statement, so the bytes are on disk before init
    // runs.
    void SetUp() override {
        fs::create_directories(content_dir() / "ui");
        std::ofstream(content_dir() / "ver.txt") << "1.4";
        std::ofstream(content_dir() / "ui" / "theme.json") << "{\"built\": true}";
        ASSERT_TRUE(ContentFs::init(content_dir().string()));
    }
    void TearDown() override { ContentFs::shutdown(); }

    fs::path content_dir() const { return scratch_.path() / "content"; }

    // Builds the zip in memory and returns the full path, which the tests pass to both mount_pack
    // and unmount_pack. A failed write is reported with EXPECT_TRUE because the ASSERT macros need
    // a function that returns void.
    std::string write_pack(const std::string& name, const std::vector<std::pair<std::string, std::string>>& files) {
        const std::string path = scratch_.file(name);
        EXPECT_TRUE(write_file_atomic(path, make_stored_zip(files)));
        return path;
    }

    // Destroyed with the fixture, after TearDown, so ContentFs has stopped before this object goes
    // away.
    test::ScratchDir scratch_;
};

TEST_F(ContentFsTest, ReadsTheBuiltInContent) {
    EXPECT_EQ(ContentFs::read_text("ver.txt"), "1.4");
    EXPECT_EQ(ContentFs::read_text("ui/theme.json"), "{\"built\": true}");
    EXPECT_TRUE(ContentFs::exists("ui/theme.json"));
    EXPECT_TRUE(ContentFs::exists("./ui//theme.json"));
    EXPECT_FALSE(ContentFs::exists("ui"));  // a folder is not a file
    EXPECT_FALSE(ContentFs::exists("missing.png"));
    EXPECT_FALSE(ContentFs::read("missing.png").has_value());
}

TEST_F(ContentFsTest, PackInFrontReplacesAndAddsFilesUntilUnmounted) {
    const std::string pack = write_pack("content-1.4.2.pck", {{"ver.txt", "1.4.2"}, {"ui/new.txt", "new"}});
    ASSERT_TRUE(ContentFs::mount_pack(pack));
    EXPECT_EQ(ContentFs::read_text("ver.txt"), "1.4.2");
    EXPECT_EQ(ContentFs::read_text("ui/new.txt"), "new");
    EXPECT_TRUE(ContentFs::exists("ui/new.txt"));
    EXPECT_EQ(ContentFs::read_text("ui/theme.json"), "{\"built\": true}");  // not in the pack

    ASSERT_TRUE(ContentFs::unmount_pack(pack));
    EXPECT_EQ(ContentFs::read_text("ver.txt"), "1.4");
    EXPECT_FALSE(ContentFs::exists("ui/new.txt"));
    EXPECT_FALSE(ContentFs::read("ui/new.txt").has_value());
}

TEST_F(ContentFsTest, LaterPackCoversEarlierPack) {
    const std::string first = write_pack("a.pck", {{"ver.txt", "a"}});
    const std::string second = write_pack("b.pck", {{"ver.txt", "b"}});
    ASSERT_TRUE(ContentFs::mount_pack(first));
    ASSERT_TRUE(ContentFs::mount_pack(second));
    EXPECT_EQ(ContentFs::read_text("ver.txt"), "b");
    ASSERT_TRUE(ContentFs::unmount_pack(second));
    EXPECT_EQ(ContentFs::read_text("ver.txt"), "a");
}

TEST_F(ContentFsTest, PathsLeavingTheContentAreRefused) {
    // The file really exists beside the content folder, so a refusal below cannot be explained by
    // a missing file.
    std::ofstream(scratch_.file("secret")) << "outside";
    const std::string pack = write_pack("evil.pck", {{"ver.txt", "x"}});
    ASSERT_TRUE(ContentFs::mount_pack(pack));
    const std::string host_path = scratch_.file("secret");
    for (const std::string& path : {std::string("../secret"), std::string("ui/../../secret"), std::string("/secret"),
                                    host_path, std::string()}) {
        EXPECT_FALSE(ContentFs::read(path).has_value()) << path;
        EXPECT_FALSE(ContentFs::exists(path)) << path;
    }
}

TEST_F(ContentFsTest, BadPacksAreNotMounted) {
    EXPECT_FALSE(ContentFs::mount_pack(scratch_.file("missing.pck")));
    EXPECT_FALSE(ContentFs::mount_pack(content_dir().string()));  // a folder is no pack
    ASSERT_TRUE(write_file_atomic(scratch_.file("junk.pck"), std::string_view("not a zip at all")));
    EXPECT_FALSE(ContentFs::mount_pack(scratch_.file("junk.pck")));
    EXPECT_FALSE(ContentFs::unmount_pack(scratch_.file("never-mounted.pck")));
    // None of the refused calls above may disturb what is already being served.
    EXPECT_EQ(ContentFs::read_text("ver.txt"), "1.4");
}

TEST(ContentFsStopped, EverythingFailsSafelyBeforeInit) {
    // Nothing has to be running for shutdown to be called, and it makes this test independent of
    // the ones run before it.
    ContentFs::shutdown();
    EXPECT_FALSE(ContentFs::is_ready());
    EXPECT_FALSE(ContentFs::exists("ver.txt"));
    EXPECT_FALSE(ContentFs::read("ver.txt").has_value());
    EXPECT_FALSE(ContentFs::mount_pack("/nonexistent.pck"));
    // A failed init must leave ContentFs stopped, which the next line checks.
    EXPECT_FALSE(ContentFs::init("/nonexistent-content-folder"));
    EXPECT_FALSE(ContentFs::is_ready());
}

}  // namespace
}  // namespace olg
