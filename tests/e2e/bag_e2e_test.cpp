// The bag, the phone's equipment panel and the hero window of the real client against the
// stand-in's seeded hero (Добрыня wears a sword, mail and a helmet and carries an axe, a shield,
// boots, daggers and a shirt): opened by their keys or the dock, read by OCR, and an item worn by
// pressing the buttons at the points the client reported.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/e2e_checks.h"
#include "tests/support/e2e_harness.h"
#include "tests/support/image_check.h"
#include "tests/support/ocr.h"

namespace olg::test {
namespace {

using nlohmann::json;

struct Pt {
    int x = 0, y = 0;
};

class BagE2e : public ::testing::Test {
protected:
    ~BagE2e() override {
        if (HasFailure()) std::fprintf(stderr, "---- client output\n%s\n", run.client().output().c_str());
    }
    // With the generated models, so the worn pieces are dressed on the hero ("G1b wear me").
    void enter(const std::string& size) {
        ASSERT_TRUE(run.start_server({"--models=" OLG_BUILD_DIR "/models"}));
        ASSERT_TRUE(run.start_client({"--nopck", "--size=" + size}));
        int w = 0, h = 0;
        std::sscanf(size.c_str(), "%dx%d", &w, &h);
        ASSERT_TRUE(screen_shows(run, "/Main/Ui/Login/", 20000, std::to_string(w / 2) + " " + std::to_string(h / 3)));
        log_in(run, "tester", "tester1");
        ASSERT_TRUE(run.wait_line("^G0 level city$", 20000));
    }
    // The last line that starts with the prefix, printed within the time.
    std::optional<std::string> last(const std::string& prefix, const int timeout_ms = 15000) {
        std::optional<std::string> found;
        eventually(
            [&] {
                for (const std::string& line : run.client().lines())
                    if (line.rfind(prefix, 0) == 0) found = line;
                return found.has_value();
            },
            timeout_ms);
        return found;
    }
    // The last two whole numbers of the last line with the prefix ("G1 card Надеть — сильнее 1033 652").
    std::optional<Pt> point(const std::string& prefix, const int timeout_ms = 15000) {
        const auto line = last(prefix + " ", timeout_ms);
        if (!line) return std::nullopt;
        std::istringstream in(*line);
        std::vector<int> numbers;
        for (std::string word; in >> word;)
            if (!word.empty() && word.find_first_not_of("-0123456789") == std::string::npos) numbers.push_back(std::stoi(word));
        if (numbers.size() < 2) return std::nullopt;
        return Pt{numbers[numbers.size() - 2], numbers.back()};
    }
    int count(const std::string& prefix) {
        int n = 0;
        for (const std::string& line : run.client().lines()) n += line.rfind(prefix, 0) == 0;
        return n;
    }
    void click(const Pt p) { run.drive("click " + std::to_string(p.x) + " " + std::to_string(p.y)); }
    Image shot(const std::string& name) { return save_shot(run, "bag_" + name); }
    std::vector<json> acts_named(const std::string& name) { return test::acts_named(run, name); }

    E2eHarness run{e2e_paths()};
};

TEST_F(BagE2e, DesktopBagWearsTheAxeAndTheHeroWindowOpensBesideIt) {
    enter("1280x720");
    run.drive("key I");
    ASSERT_TRUE(run.wait_line("^G1 win bag$"));
    const auto cell = point("G1 cell");
    ASSERT_TRUE(cell);
    EXPECT_GT(cell->x, 1280 - 482) << "the side window at the right edge";
    const Image open = shot("desktop_open");
    EXPECT_TRUE(ocr_shows(open, "Котомка", {1280 - 482, 0, 482, 140}));
    EXPECT_TRUE(ocr_shows(open, "Вещей 5 / 30", {1280 - 482, 0, 482, 260}));

    const int cells_before = count("G1 cell ");
    click(*cell);
    const auto wear = point("G1 card Надеть");
    ASSERT_TRUE(wear);
    const Image card = shot("desktop_card");
    EXPECT_TRUE(ocr_shows(card, "Секира лесоруба", {1280 - 482, 0, 482, 720})) << "the card in the sheet";
    click(*wear);
    ASSERT_TRUE(eventually([&] { return !acts_named("equipGo").empty(); }));
    const json sent = acts_named("equipGo").front();
    ASSERT_TRUE(sent["args"].is_array() && sent["args"].size() == 1);
    EXPECT_TRUE(sent["args"][0].is_string() && !sent["args"][0].get<std::string>().empty());
    ASSERT_TRUE(run.wait_line("^G1b wear me .*2H_Axe", 20000)) << "the hero holds the axe";
    EXPECT_TRUE(eventually([&] { return count("G1 cell ") > cells_before; })) << "the list redrew";

    run.drive("key C");
    ASSERT_TRUE(run.wait_line("^G1 win hero$"));
    EXPECT_TRUE(run.client().has_line("^L11v slots bag 0 hero 1$"));
    // The server's "Надето" toast stands over the hero's name for a few seconds.
    EXPECT_TRUE(eventually([&] { return bool(ocr_shows(shot("desktop_hero"), "Добрыня", {1280 - 2 * 482, 70, 482, 60})); },
                           8000));
    const Image both = shot("desktop_hero");
    EXPECT_TRUE(ocr_shows(both, "Герой", {1280 - 2 * 482, 0, 482, 70})) << "left of the bag";
    EXPECT_TRUE(ocr_shows(both, "Боевой рейтинг 520", {1280 - 2 * 482, 320, 482, 80}));
}

TEST_F(BagE2e, ARefusedWearLeavesTheCardOpenAndTheListAsItWas) {
    enter("1280x720");
    run.drive("key I");
    const auto cell = point("G1 cell");
    ASSERT_TRUE(cell);
    click(*cell);
    const auto wear = point("G1 card Надеть");
    ASSERT_TRUE(wear);
    ASSERT_TRUE(run.ctl({{"fail", "/api/act"}, {"n", 1}, {"status", 500}}));
    click(*wear);
    // The refusal is the hero session's error toast.
    ASSERT_TRUE(run.wait_line("^G1 act equipGo false fault$"));
    EXPECT_TRUE(eventually([&] { return bool(ocr_shows(shot("refusing"), "Не вышло: fault", {380, 92, 520, 44})); }, 5000))
        << "the hero session's error toast";
    EXPECT_FALSE(run.client().has_line("^G1b wear me .*2H_Axe"));
    const Image after = shot("refused");
    EXPECT_TRUE(ocr_shows(after, "Секира лесоруба", {1280 - 482, 0, 482, 720})) << "the card stays open";
    EXPECT_TRUE(ocr_shows(after, "Вещей 5 / 30", {1280 - 482, 0, 482, 260}));
}

TEST_F(BagE2e, UprightPhoneBagCarriesThePanelAndPutsOnTheBest) {
    enter("390x844");
    const auto dock = point("L11b dock bag");
    ASSERT_TRUE(dock);
    click(*dock);
    ASSERT_TRUE(run.wait_line("^G1 win bag$"));
    ASSERT_TRUE(run.wait_line("^L14 eq best \\d+ \\d+ on$"));
    EXPECT_EQ(count("L14 eq ") - count("L14 eq best "), 8);
    const auto cloak = point("L14 eq cloak");
    const auto helmet = point("L14 eq helmet");
    const auto food = point("L14 eq food");
    ASSERT_TRUE(cloak && helmet && food);
    const Image open = shot("phone_open");
    // The power tile stands between the cloak and the helmet; the count under the grid.
    const int tile_x = (cloak->x + helmet->x) / 2;
    // White outlined caption over a faint picture: cut bright, so only the letters stay.
    EXPECT_TRUE(ocr_shows(open, "МОЩЬ", {tile_x - 45, cloak->y - 12, 90, 30}, 200));
    EXPECT_TRUE(ocr_shows(open, "Котомка 5 / 30", {0, food->y + 28, 390, 48}));

    const auto weapon = point("L14 eq weapon");
    ASSERT_TRUE(weapon);
    click(*weapon);
    ASSERT_TRUE(run.wait_line("^L14 card Ратный меч$"));
    run.drive("key Escape");
    const auto ring = point("L14 eq best");
    ASSERT_TRUE(ring);
    ASSERT_TRUE(eventually([&] {
        click(*ring);
        return !acts_named("equipBestGo").empty();
    }, 8000)) << "the ring once the dialog is gone";
    ASSERT_TRUE(run.wait_line("^G1b wear me .*2H_Axe", 20000));

    const int reports = count("L14 eq best ");
    const int opens = count("G1 win bag");
    run.drive("key I");  // closes the bag
    ASSERT_TRUE(eventually([&] {
        click(*dock);
        return count("G1 win bag") > opens;
    }, 10000));
    ASSERT_TRUE(eventually([&] { return count("L14 eq best ") > reports; }));
    EXPECT_TRUE(last("L14 eq best ")->ends_with(" off")) << "nothing better is left to put on";
}

TEST_F(BagE2e, SidewaysPhonePanelIsTheLeftColumnWithoutACount) {
    enter("844x390");
    run.drive("key I");
    ASSERT_TRUE(run.wait_line("^G1 win bag$"));
    ASSERT_TRUE(run.wait_line("^L14 eq best "));
    std::vector<int> xs;
    for (const std::string& line : run.client().lines()) {
        if (line.rfind("L14 eq ", 0) != 0) continue;
        std::istringstream in(line.substr(7));
        std::string key;
        int x = 0;
        in >> key;
        if (key == "best") continue;
        in >> x;
        xs.push_back(x);
    }
    ASSERT_EQ(xs.size(), 8u);
    const auto [lo, hi] = std::minmax_element(xs.begin(), xs.end());
    EXPECT_LT(*hi - *lo, 186) << "one column of the panel's width";
    const Image open = shot("land_open");
    EXPECT_FALSE(ocr_find(open, "Котомка 5 / 30")) << "no count in the column";
    EXPECT_TRUE(ocr_shows(open, "Вещей 5 / 30"));
}

}  // namespace
}  // namespace olg::test
