/*
 * Exercises whole-file reads and atomic writes in a fresh scratch folder per test. The checks
 * cover the exact bytes, the permission bits and what is left in the folder after a successful or
 * failed write. Reads return an optional, so an empty file and an unreadable one stay distinct.
 */
#include "engine/io/files.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/support/scratch_dir.h"

namespace olg {
namespace {

namespace fs = std::filesystem;

// The struct starts zeroed, so if stat fails the result is 0, which does not match the mode the
// test expects.
unsigned mode_bits(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 0777;
}

TEST(Files, WrittenBytesReadBackExactly) {
    test::ScratchDir dir;
    std::vector<std::uint8_t> bytes;
    // Since 7 is odd, i * 7 cut to a byte runs through all 256 values, NUL and line breaks
    // included.
    for (int i = 0; i < 200'000; ++i) bytes.push_back(static_cast<std::uint8_t>(i * 7));
    bytes[10] = 0;
    const std::string path = dir.file("blob");
    ASSERT_TRUE(write_file_atomic(path, bytes));
    EXPECT_EQ(read_file(path), bytes);
    // Shorter content over a longer file shows that no tail of the old bytes survives.
    ASSERT_TRUE(write_file_atomic(path, std::string_view("short")));
    EXPECT_EQ(read_text_file(path), "short");
    ASSERT_TRUE(write_file_atomic(path, std::string_view()));
    EXPECT_EQ(read_text_file(path), "");
}

TEST(Files, AtomicWriteLeavesNoTemporaryFilesBehind) {
    test::ScratchDir dir;
    ASSERT_TRUE(write_file_atomic(dir.file("prefs.json"), std::string_view("{}")));
    ASSERT_TRUE(write_file_atomic(dir.file("prefs.json"), std::string_view("{\"a\":1}")));
    int count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir.path())) ++count;
    EXPECT_EQ(count, 1);
}

TEST(Files, OwnerOnlyModeAppliesAlsoWhenReplacingAReadableFile) {
    test::ScratchDir dir;
    const std::string path = dir.file("session");
    ASSERT_TRUE(write_file_atomic(path, std::string_view("old"), FileMode::normal));
    ::chmod(path.c_str(), 0644);
    // The file was just set to 0644, whatever the umask, so 0600 afterwards must come from this
    // write and not from the old file's mode.
    ASSERT_TRUE(write_file_atomic(path, std::string_view("secret"), FileMode::owner_only));
    EXPECT_EQ(mode_bits(path), 0600u);
    EXPECT_EQ(read_text_file(path), "secret");
}

TEST(Files, FailedWriteLeavesTheTargetUntouched) {
    test::ScratchDir dir;
    // Missing parent folders are not created; the write fails instead.
    EXPECT_FALSE(write_file_atomic(dir.file("missing/folder/file"), std::string_view("x")));
    EXPECT_FALSE(fs::exists(dir.path() / "missing"));
    // The target is a folder: the rename fails and the temporary file is removed.
    fs::create_directory(dir.path() / "taken");
    // The inner file lets the test prove that the folder and its contents outlive the failed
    // rename.
    std::ofstream(dir.file("taken/inner")) << "keep";
    EXPECT_FALSE(write_file_atomic(dir.file("taken"), std::string_view("x")));
    EXPECT_EQ(read_text_file(dir.file("taken/inner")), "keep");
    int count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir.path())) ++count;
    // The one entry is the folder "taken"; a leftover temporary file would make it two.
    EXPECT_EQ(count, 1);
}

TEST(Files, ReadingWhatIsNotAReadableFileGivesNothing) {
    test::ScratchDir dir;
    EXPECT_FALSE(read_file(dir.file("missing")).has_value());
    EXPECT_FALSE(read_file(dir.path().string()).has_value());
    EXPECT_FALSE(read_text_file(dir.file("missing")).has_value());
    // Opening the stream is what creates the file, with no bytes in it.
    std::ofstream(dir.file("empty")).flush();
    // An empty optional does not equal an empty vector, so this also proves that the read
    // succeeded.
    EXPECT_EQ(read_file(dir.file("empty")), std::vector<std::uint8_t>{});
}

}  // namespace
}  // namespace olg
