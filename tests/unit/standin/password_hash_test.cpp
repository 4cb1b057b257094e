/*
 * Checks how passwords and session tokens are stored. make turns a password into one text record
 * that names its method and round count, and verify needs only that record and the attempt. A
 * token is handed out as it is but kept as a digest.
 */
#include "tools/standin/password_hash.h"

#include <gtest/gtest.h>

using olg::standin::PasswordHash;

TEST(StandinPasswordHash, VerifiesTheRightPasswordOnly) {
    const std::string stored = PasswordHash::make("tester1", 1000);
    EXPECT_EQ(stored.rfind("pbkdf2-sha256$1000$", 0), 0u);
    EXPECT_EQ(stored.find("tester1"), std::string::npos);
    EXPECT_TRUE(PasswordHash::verify("tester1", stored));
    EXPECT_FALSE(PasswordHash::verify("tester2", stored));
    EXPECT_FALSE(PasswordHash::verify("", stored));
}

TEST(StandinPasswordHash, SaltsEveryHash) {
    // Equal passwords give different records, so records cannot be compared with each other; only
    // verify can tell.
    EXPECT_NE(PasswordHash::make("same", 1000), PasswordHash::make("same", 1000));
}

TEST(StandinPasswordHash, DamagedRecordsLogNobodyIn) {
    const std::string good = PasswordHash::make("pw1234", 1000);
    // Each record must be refused without throwing, including a shortened digest, zero rounds and
    // a round count too big for 32 bits.
    for (const std::string& bad : {std::string(""), std::string("plain"), std::string("md5$1$aa$bb"),
                                   good.substr(0, good.size() - 2), std::string("pbkdf2-sha256$0$00$") + good.substr(good.rfind('$') + 1),
                                   std::string("pbkdf2-sha256$99999999999$00$00")}) {
        EXPECT_FALSE(PasswordHash::verify("pw1234", bad)) << bad;
    }
}

TEST(StandinPasswordHash, TokensAreLongRandomHexAndKeptAsDigests) {
    const std::string a = PasswordHash::new_token();
    EXPECT_EQ(a.size(), 64u);
    EXPECT_NE(a, PasswordHash::new_token());
    EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(PasswordHash::token_digest(a), PasswordHash::token_digest(a));
    EXPECT_NE(PasswordHash::token_digest(a), a);
    EXPECT_EQ(PasswordHash::token_digest("abc"), "ba7636373b41d9e2f21ad155e806639ad2ece9a3b7841b1c721466f4d865d212")
        << "the kept digest is SHA-256, so saved sessions stay valid";
}
