/*
 * Checks how user_dir and user_path derive the data folder from the environment and that the
 * folder is created on disk. The fixture points XDG_DATA_HOME at a scratch folder, tests override
 * it or HOME, and the saved values are put back afterwards, because the environment is shared by
 * the whole process.
 */
#include "engine/io/user_dir.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/scratch_dir.h"

namespace olg {
namespace {

// An environment variable for one test, restored afterwards.
class SavedEnv {
public:
    // The text is copied because the pointer from getenv may go stale at the next setenv.
    explicit SavedEnv(const char* name) : name_(name) {
        if (const char* old = std::getenv(name)) saved_ = old;
    }
    ~SavedEnv() {
        if (saved_) {
            ::setenv(name_, saved_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    SavedEnv(const SavedEnv&) = delete;
    SavedEnv& operator=(const SavedEnv&) = delete;

private:
    // Not a copy: the name must outlive this object, as a string literal does.
    const char* name_;
    // Empty means the variable was unset, which differs from set to "" and is undone with
    // unsetenv.
    std::optional<std::string> saved_;
};

// XDG_DATA_HOME (and HOME) for one test, restored afterwards.
class UserDir : public ::testing::Test {
protected:
    // Runs after the members are constructed, so xdg_ has already saved the old value.
    void SetUp() override { ::setenv("XDG_DATA_HOME", scratch_.path().c_str(), 1); }
    test::ScratchDir scratch_;
    SavedEnv xdg_{"XDG_DATA_HOME"};
    SavedEnv home_{"HOME"};
};

TEST_F(UserDir, FollowsXdgDataHomeAndCreatesTheFolder) {
    const std::string expected = (scratch_.path() / "olgrima").string() + "/";
    EXPECT_EQ(user_dir(), expected);
    EXPECT_TRUE(std::filesystem::is_directory(expected));
    EXPECT_EQ(user_path("session"), expected + "session");
    EXPECT_EQ(user_path("pck/pck.json"), expected + "pck/pck.json");
}

TEST_F(UserDir, EmptyOrRelativeXdgDataHomeCountsAsUnset) {
    ::setenv("HOME", scratch_.path().c_str(), 1);
    const std::string expected = (scratch_.path() / ".local/share/olgrima").string() + "/";
    for (const char* value : {"", "relative/data"}) {
        ::setenv("XDG_DATA_HOME", value, 1);
        EXPECT_EQ(user_dir(), expected) << "XDG_DATA_HOME=\"" << value << "\"";
        EXPECT_TRUE(std::filesystem::is_directory(expected));
    }
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(user_dir(), expected) << "and unset, as SDL has it";
}

}  // namespace
}  // namespace olg
