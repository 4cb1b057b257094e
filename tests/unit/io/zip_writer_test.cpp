/*
 * Checks the zip writer's checksum and the bytes of its archives, searching the raw output instead
 * of unpacking it.
 */
#include "engine/io/zip_writer.h"

#include <string>

#include <gtest/gtest.h>

namespace olg {
namespace {

std::vector<std::uint8_t> bytes_of(const std::string& text) { return {text.begin(), text.end()}; }

TEST(ZipWriter, Crc32MatchesTheStandardCheckValue) {
    EXPECT_EQ(crc32(bytes_of("123456789")), 0xCBF43926u);
    EXPECT_EQ(crc32(bytes_of("")), 0u);
}

TEST(ZipWriter, EmptyArchiveIsJustTheEndRecord) {
    const auto zip = make_stored_zip({});
    // An end-of-central-directory record without a comment is 22 bytes long and starts with the
    // signature PK 05 06.
    ASSERT_EQ(zip.size(), 22u);
    EXPECT_EQ(zip[0], 0x50);
    EXPECT_EQ(zip[1], 0x4b);
    EXPECT_EQ(zip[2], 0x05);
    EXPECT_EQ(zip[3], 0x06);
}

TEST(ZipWriter, EntriesAreStoredWhole) {
    const auto zip = make_stored_zip({{"ver.txt", "1.4.2"}, {"ui/a.txt", "Ольгрима"}});
    const std::string text(zip.begin(), zip.end());
    // The contents directly follow the name, so the data is uncompressed and no extra field sits
    // between them.
    EXPECT_NE(text.find("ver.txt1.4.2"), std::string::npos);
    EXPECT_NE(text.find("ui/a.txtОльгрима"), std::string::npos);
    EXPECT_LT(text.find("ver.txt"), text.find("ui/a.txt"));
}

TEST(ZipWriter, EntriesThatDoNotFitGiveNothing) {
    EXPECT_TRUE(make_stored_zip({{"", "x"}}).empty());
    // Zip keeps a name's length in 16 bits, so 70000 exceeds the maximum of 65535.
    EXPECT_TRUE(make_stored_zip({{std::string(70000, 'n'), "x"}}).empty());
}

}  // namespace
}  // namespace olg
