/*
 * Checks SHA-256 digests in hex: data in memory against known values, and files against the digest
 * of the same bytes in memory. A file that cannot be read gives an empty string, which cannot be
 * mistaken for a digest.
 */
#include "engine/crypto/sha256.h"

#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/scratch_dir.h"

namespace olg {
namespace {

TEST(Sha256, KnownDigestsOfTextAndBytes) {
    EXPECT_EQ(sha256_hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(sha256_hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    const std::vector<std::uint8_t> abc = {'a', 'b', 'c'};
    EXPECT_EQ(sha256_hex(abc), sha256_hex("abc"));
}

TEST(Sha256, FileDigestEqualsDigestOfItsBytesAcrossManyChunks) {
    test::ScratchDir dir;
    std::string content;
    // The pattern repeats every 251 bytes, a prime, so neighbouring chunks of a power-of-two size
    // differ, and a chunk read twice or out of order would show.
    for (int i = 0; i < 300'000; ++i) content.push_back(static_cast<char>(i * 31 % 251));
    const std::string path = dir.file("pack.pck");
    std::ofstream(path, std::ios::binary) << content;
    EXPECT_EQ(sha256_file_hex(path), sha256_hex(content));
}

TEST(Sha256, EmptyFileHasTheDigestOfNothing) {
    test::ScratchDir dir;
    const std::string path = dir.file("empty");
    // Opening the stream is what creates the file; nothing is written to it.
    std::ofstream(path, std::ios::binary).flush();
    EXPECT_EQ(sha256_file_hex(path), sha256_hex(""));
}

TEST(Sha256, UnreadableFileGivesEmptyText) {
    test::ScratchDir dir;
    EXPECT_EQ(sha256_file_hex(dir.file("missing")), "");
    EXPECT_EQ(sha256_file_hex(dir.path().string()), "");  // a folder
}

}  // namespace
}  // namespace olg
