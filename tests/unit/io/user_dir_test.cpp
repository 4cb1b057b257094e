#include "engine/io/user_dir.h"

#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "tests/support/scratch_dir.h"

namespace olg {
namespace {

// XDG_DATA_HOME for one test, restored afterwards.
class UserDir : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* old = std::getenv("XDG_DATA_HOME")) saved_ = old;
        ::setenv("XDG_DATA_HOME", scratch_.path().c_str(), 1);
    }
    void TearDown() override {
        if (saved_) {
            ::setenv("XDG_DATA_HOME", saved_->c_str(), 1);
        } else {
            ::unsetenv("XDG_DATA_HOME");
        }
    }
    test::ScratchDir scratch_;
    std::optional<std::string> saved_;
};

TEST_F(UserDir, FollowsXdgDataHomeAndCreatesTheFolder) {
    const std::string expected = (scratch_.path() / "olgrima").string() + "/";
    EXPECT_EQ(user_dir(), expected);
    EXPECT_TRUE(std::filesystem::is_directory(expected));
    EXPECT_EQ(user_path("session"), expected + "session");
    EXPECT_EQ(user_path("pck/pck.json"), expected + "pck/pck.json");
}

}  // namespace
}  // namespace olg
