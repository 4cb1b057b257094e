// The finishing tool run as a user would: the program on a scratch copy of the generator's output.
#include "ui/premium/walnut_theme.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/io/files.h"
#include "tests/support/scratch_dir.h"

namespace olg::ui {
namespace {

namespace fs = std::filesystem;

const std::string TOOLS = OLG_BUILD_DIR "/tools/themegen/premium/";

struct Outcome {
    int code = -1;
    std::string out;
};

// Runs a command through the system shell and collects its standard output. Output is read to the
// end before pclose, which waits for the command and gives its status. The code is -1 if the pipe
// cannot be opened or the command is ended by a signal.
Outcome shell(const std::string& command) {
    Outcome r;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buf{};
    while (const size_t n = std::fread(buf.data(), 1, buf.size(), pipe)) r.out.append(buf.data(), n);
    const int status = ::pclose(pipe);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

class WalnutThemeTest : public ::testing::Test {
protected:
    // Every test gets a freshly generated theme in its own directory, since finishing rewrites the
    // file in place. EXPECT is used because gtest's ASSERT macros return from the function and
    // cannot be used in a constructor.
    WalnutThemeTest() {
        const Outcome gen = shell(TOOLS + "olgrima-premium-theme " + dir.path().string());
        EXPECT_EQ(gen.code, 0) << gen.out;
        theme = dir.file("ui/premium/theme_premium.json");
    }
    // The prefix goes before the program in the same shell command, so limits set there apply to
    // the tool.
    Outcome finish(const std::string& prefix = "") { return shell(prefix + TOOLS + "olgrima-walnut-theme " + theme); }
    // Lists files beside the theme whose name contains ".tmp", the traces an interrupted save
    // would leave.
    std::vector<std::string> leftovers() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(fs::path(theme).parent_path()))
            if (e.path().filename().string().find(".tmp") != std::string::npos) out.push_back(e.path().string());
        return out;
    }

    olg::test::ScratchDir dir;
    std::string theme;
};

TEST_F(WalnutThemeTest, FinishesOnceThenRefusesAndLeavesTheFileAlone) {
    const Outcome first = finish();
    EXPECT_EQ(first.code, 0);
    EXPECT_EQ(first.out, "walnut_theme: " + theme + " — готово\n");
    const auto doc = nlohmann::json::parse(*read_text_file(theme));
    EXPECT_EQ(doc["types"]["GoldButton"]["styles"]["normal"]["kind"], "plate");
    EXPECT_EQ(doc["types"]["Button"]["styles"]["normal"]["kind"], "texture");
    // The bevel is stored in the theme itself as an object with a png entry, so tex is not a plain
    // path here.
    EXPECT_TRUE(doc["types"]["Button"]["styles"]["normal"]["tex"].contains("png"));

    // The file is kept as it stands after the first run, so the comparison below shows that the
    // refused run changed nothing.
    const auto before = read_file(theme);
    const Outcome second = finish();
    EXPECT_EQ(second.code, 1);
    EXPECT_EQ(second.out, "walnut_theme: тема уже обработана — сначала запустите генератор olgrima-premium-theme\n");
    EXPECT_EQ(read_file(theme), before);
}

TEST_F(WalnutThemeTest, AFailedSaveNamesTheErrorAndKeepsTheOldFileWhole) {
    const auto before = read_file(theme);
    // A file size limit makes the write fail for any user, root too (EFBIG).
    const Outcome r = finish("trap '' XFSZ; ulimit -f 8; exec ");
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "walnut_theme: " + theme + " — ошибка " + std::to_string(EFBIG) + "\n");
    EXPECT_EQ(read_file(theme), before);
    EXPECT_TRUE(leftovers().empty());
    // Root is not held back by permission bits, so this half runs only for other users. Mode 0555
    // forbids new entries in the directory but not writing into an existing file, so EACCES shows
    // that the save goes through a new file there. The mode is restored before the checks so that
    // the scratch directory can be removed.
    if (::geteuid() != 0) {
        ::chmod(fs::path(theme).parent_path().c_str(), 0555);
        const Outcome ro = finish();
        ::chmod(fs::path(theme).parent_path().c_str(), 0755);
        EXPECT_EQ(ro.code, 1);
        EXPECT_EQ(ro.out, "walnut_theme: " + theme + " — ошибка " + std::to_string(EACCES) + "\n");
        EXPECT_EQ(read_file(theme), before);
        EXPECT_TRUE(leftovers().empty());
    }
}

TEST_F(WalnutThemeTest, RefusesAThemeThatLacksABoxItRestylesOrCannotBeRead) {
    // An ordered document keeps the keys in file order, so the rewritten theme differs in content
    // only by the erased type.
    auto doc = nlohmann::ordered_json::parse(*read_text_file(theme));
    doc["types"].erase("SecondButton");
    ASSERT_TRUE(write_file_atomic(theme, doc.dump()));
    const auto before = read_file(theme);
    const Outcome r = finish();
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "walnut_theme: " + theme + " — нет плоского стиля SecondButton/normal\n");
    EXPECT_EQ(read_file(theme), before);

    fs::remove(theme);
    const Outcome missing = finish();
    EXPECT_EQ(missing.code, 1);
    EXPECT_EQ(missing.out, "walnut_theme: " + theme + " — не читается\n");
    // The tool must not leave a new file behind when there was none to read.
    EXPECT_FALSE(fs::exists(theme));
}

TEST(WalnutThemeRestyleTest, ChangesOnlyWhatARowGives) {
    nlohmann::ordered_json doc = nlohmann::ordered_json::parse(R"({"types": {
        "WinHead": {"styles": {"panel": {"kind": "flat", "bg": "#505050", "border": [2, 3, 4, 5],
                                         "radius": [6, 6, 6, 6], "shadow_size": 3}}}}})");
    WalnutTheme::finish(doc);
    const auto& box = doc["types"]["WinHead"]["styles"]["panel"];
    // Only the fourth border width changes, from 5 to 1. The other three, the radius and the
    // shadow keep the values from the input above.
    EXPECT_EQ(box["border"], nlohmann::ordered_json::array({2.0, 3.0, 4.0, 1.0}));
    EXPECT_EQ(box["radius"], nlohmann::ordered_json::array({6, 6, 6, 6}));
    EXPECT_EQ(box["shadow_size"], 3);
    // The input had no margins. They now hold the old border widths, so the content keeps its
    // distance from the edge although one border became thinner.
    EXPECT_EQ(box["margins"], nlohmann::ordered_json::array({2.0, 3.0, 4.0, 5.0}));
}

}  // namespace
}  // namespace olg::ui
