// The venue window of the real client against the stand-in's venue views: the shop entered by its
// door from the launch string, at the three forms; the guild's input row; the compendium's pages;
// the client actions handed to the window manager; and views whose connection drops.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/e2e_checks.h"
#include "tests/support/e2e_harness.h"
#include "tests/support/image_check.h"
#include "tests/support/ocr.h"

namespace olg::test {
namespace {

using nlohmann::json;

// A spot in the client's own pixels: read from its printed lines or found by OCR in a shot, and
// passed on unchanged to the "click" command.
struct Pt {
    int x = 0, y = 0;
};

// Each test runs one loop: wait for a line the client prints, take the pixel position from it,
// click there, then check what the server recorded or what a screenshot reads. Positions come from
// the output, so few layout numbers are fixed in the tests.
class VenueE2e : public ::testing::Test {
protected:
    // The body runs before the members are destroyed, so run and the client's output can still be
    // read here.
    ~VenueE2e() override {
        if (HasFailure()) std::fprintf(stderr, "---- client output\n%s\n", run.client().output().c_str());
    }
    // Returns void because the ASSERT macros leave with a plain return. The server has to be up
    // before the client starts, and the size must read as "WxH".
    void enter(const std::string& size, const std::string& hash) {
        ASSERT_TRUE(run.start_server());
        ASSERT_TRUE(run.start_client({"--nopck", "--size=" + size, "--hash=" + hash}));
        // "1280x720" gives w = 1280 and h = 720, so the login check below gets "640 240".
        std::sscanf(size.c_str(), "%dx%d", &w, &h);
        ASSERT_TRUE(screen_shows(run, "/Main/Ui/Login/", 20000, std::to_string(w / 2) + " " + std::to_string(h / 3)));
        log_in(run, "tester", "tester1");
        ASSERT_TRUE(run.wait_line("^G0 level city$", 20000));
    }
    // The numbers of the last line that starts with the prefix and a space.
    std::optional<std::vector<int>> numbers(const std::string& prefix, const int timeout_ms = 20000) {
        // Later matches overwrite earlier ones, so the newest line wins. A line printed before the
        // call counts too: this does not wait for a fresh one.
        std::optional<std::vector<int>> found;
        eventually(
            [&] {
                // The added space keeps "G2 tab 1" from matching "G2 tab 10".
                for (const std::string& line : run.client().lines()) {
                    // "G2 card Купить|605 500": a caption ends at the bar.
                    if (line.rfind(prefix.ends_with("|") ? prefix : prefix + " ", 0) != 0) continue;
                    std::istringstream in(line.substr(prefix.size()));
                    // Words that are not whole numbers are skipped: "G2 tab 1 300 90" read with
                    // the prefix "G2 tab" gives {1, 300, 90}, and with "G2 tab 1" gives {300, 90}.
                    std::vector<int> v;
                    for (std::string word; in >> word;)
                        if (word.find_first_not_of("-0123456789") == std::string::npos) v.push_back(std::stoi(word));
                    if (!v.empty()) found = v;
                }
                return found.has_value();
            },
            timeout_ms);
        return found;
    }
    // Takes the last two numbers, so an index or other number ahead of the position does no harm.
    std::optional<Pt> point(const std::string& prefix, const int timeout_ms = 20000) {
        const auto v = numbers(prefix, timeout_ms);
        if (!v || v->size() < 2) return std::nullopt;
        return Pt{(*v)[v->size() - 2], v->back()};
    }
    // Unlike numbers(), adds no space to the prefix; a caller that needs a whole word puts the
    // space in itself.
    int count(const std::string& prefix) {
        int n = 0;
        for (const std::string& line : run.client().lines()) n += line.rfind(prefix, 0) == 0;
        return n;
    }
    void click(const Pt p) { run.drive("click " + std::to_string(p.x) + " " + std::to_string(p.y)); }
    Image shot(const std::string& name) { return save_shot(run, "venue_" + name); }
    // Bodies in the order the server recorded them; empty when nothing matched, so callers wait
    // for a non-empty result before taking [0].
    std::vector<json> posts(const std::string& path) {
        std::vector<json> out;
        for (const auto& r : run.seen().value("http", json::array()))
            if (r.value("method", "") == "POST" && r.value("path", "") == path) out.push_back(r.value("body", json()));
        return out;
    }
    // The test:: is needed: inside the class the plain name finds this member and hides the free
    // function.
    std::vector<json> acts_named(const std::string& name) { return test::acts_named(run, name); }
    // Takes a new shot on each try, as the text may be drawn only after the next view arrives.
    bool reads_text(const std::string& text, const OcrArea area = {}, const int timeout_ms = 8000) {
        return eventually([&] { return bool(ocr_shows(shot("read"), text, area)); }, timeout_ms);
    }

    E2eHarness run{e2e_paths()};
    int w = 0, h = 0;
};

TEST_F(VenueE2e, DesktopShopByItsDoorReadsOpensTheCardAndBuys) {
    enter("1280x720", "#d=shop");
    ASSERT_TRUE(run.wait_line("^G1 win venue:shop$", 30000));
    ASSERT_TRUE(run.wait_line("^L11v slots venue:shop c bag 0$"));
    ASSERT_TRUE(run.wait_line("^G2 view shop buy groups=2$"));
    const auto cell = point("G2 cell");
    ASSERT_TRUE(cell);
    // The bag takes the right 482 px, which leaves x below 798 for the shop.
    EXPECT_LT(cell->x, 1280 - 482) << "the shop left of the bag";
    const Image open = shot("desktop");
    EXPECT_TRUE(ocr_shows(open, "Лавка", {0, 0, 1280 - 482, 120}));
    EXPECT_TRUE(ocr_shows(open, "Купец Аким", {0, 0, 1280 - 482, 400}));
    EXPECT_TRUE(ocr_shows(open, "«Заходи, добрый молодец!", {0, 0, 1280 - 482, 400})) << "the character's line";
    EXPECT_TRUE(ocr_shows(open, "Золото: 250", {0, 0, 1280 - 482, 720}));
    EXPECT_TRUE(ocr_shows(open, "Котомка", {1280 - 482, 0, 482, 140})) << "the bag beside it";

    // The second tile is the sword at 30.
    const auto tiles = numbers("G2 cell");
    ASSERT_TRUE(tiles);
    // Tiles stand 84 px apart, so one step right of the first is the second.
    click({cell->x + 84, cell->y});
    const auto buy = point("G2 card Купить|");
    ASSERT_TRUE(buy);
    EXPECT_TRUE(ocr_shows(shot("desktop_card"), "Ратный меч"));
    click(*buy);
    ASSERT_TRUE(eventually([&] { return !acts_named("buyGo").empty(); }));
    EXPECT_EQ(acts_named("buyGo")[0]["args"], json::array({"mech", 1}));
    // 250 less the price of 30.
    EXPECT_TRUE(reads_text("Золото: 220", {0, 0, 1280 - 482, 720})) << "the next view shows the gold";
}

TEST_F(VenueE2e, UprightPhoneShopRowsAskBeforeTheDearBuy) {
    enter("390x844", "#d=shop");
    ASSERT_TRUE(run.wait_line("^G2 view shop buy groups=2$", 30000));
    ASSERT_TRUE(point("G2 cell"));
    const Image rows = shot("upright");
    EXPECT_TRUE(ocr_shows(rows, "Лавка"));
    EXPECT_TRUE(ocr_shows(rows, "Купец Аким"));
    // The press goes to the price as read from the picture, so the row's place is not fixed here.
    const auto dear = ocr_find(rows, "200");
    ASSERT_TRUE(dear) << "the dear row's price";
    click({dear->centre().x, dear->centre().y});
    // The question stands for a few seconds: shot now, read after the second press.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    const Image asking = shot("upright_ask");
    // Must be checked before the second press, which does send the buy.
    EXPECT_TRUE(acts_named("buyGo").empty()) << "the first press only asks";
    click({dear->centre().x, dear->centre().y});
    ASSERT_TRUE(eventually([&] { return !acts_named("buyGo").empty(); }));
    EXPECT_EQ(acts_named("buyGo")[0]["args"], json::array({"zlatomech", 1})) << "\"$q\" filled";
    // Looks around the price: from 70 px left of it, 150 px wide, with 16 px to spare above and
    // below.
    EXPECT_TRUE(ocr_shows(asking, "Точно?", {dear->x - 70, dear->y - 16, 150, dear->height + 32})) << "the button asked";
}

TEST_F(VenueE2e, SidewaysPhoneShopShowsTilesAndTheCardInTheSheet) {
    enter("844x390", "#d=shop");
    ASSERT_TRUE(run.wait_line("^G2 view shop buy groups=2$", 30000));
    const auto cell = point("G2 cell");
    ASSERT_TRUE(cell);
    EXPECT_TRUE(ocr_shows(shot("sideways"), "Лавка"));
    click(*cell);
    ASSERT_TRUE(point("G2 card Купить|"));
    EXPECT_TRUE(reads_text("Златой меч"));
}

TEST_F(VenueE2e, TheGuildRowSendsCreateWithTheTrimmedName) {
    enter("1280x720", "#d=guild");
    // Two spaces: the field that reads "buy" for the shop is empty here.
    ASSERT_TRUE(run.wait_line("^G2 view guild  groups=1$", 30000));
    // Two points in one line: the input field first, then the button that sends it.
    const auto inp = numbers("G5 inp");
    ASSERT_TRUE(inp && inp->size() == 4);
    EXPECT_TRUE(ocr_shows(shot("guild"), "Основать гильдию"));
    click({(*inp)[0], (*inp)[1]});
    // The spaces around the name matter: without them the check below would pass untrimmed text as
    // well.
    run.drive("type   Дружина  ");
    click({(*inp)[2], (*inp)[3]});
    ASSERT_TRUE(eventually([&] { return !posts("/api/guild/create").empty(); }));
    EXPECT_EQ(posts("/api/guild/create")[0].value("name", ""), "Дружина");
    EXPECT_TRUE(reads_text("Ваша гильдия"));
}

TEST_F(VenueE2e, TheCompendiumOpensAtTheLaunchPageAndItsButtonsTurnPages) {
    // The s part decodes to {"tab":"world","pg":"beasts"}, the two words expected in the page
    // line.
    enter("1280x720", "#u=svod&s=%7B%22tab%22%3A%22world%22%2C%22pg%22%3A%22beasts%22%7D");
    ASSERT_TRUE(run.wait_line("^Sv1 page world beasts$", 30000));
    EXPECT_TRUE(reads_text("Свод Всезнайки"));
    EXPECT_TRUE(reads_text("Звери бродят в землях"));
    // The buttons are numbered from 0, so this is the page's second.
    const auto plants = point("G4 act 1");
    ASSERT_TRUE(plants);
    click(*plants);
    ASSERT_TRUE(run.wait_line("^Sv1 page world plants$"));
}

TEST_F(VenueE2e, TheDungeonsCaveButtonStartsARunAndEntersTheCave) {
    enter("1280x720", "#d=dungeons");
    ASSERT_TRUE(run.wait_line("^G2 view dungeons  groups=2$", 30000));
    EXPECT_TRUE(ocr_shows(shot("dungeons"), "Змеиная нора"));
    const auto enter_cave = point("G4 act 0");
    ASSERT_TRUE(enter_cave);
    click(*enter_cave);
    ASSERT_TRUE(eventually([&] { return !acts_named("dngStartGo").empty(); }));
    EXPECT_EQ(acts_named("dngStartGo")[0]["args"], json::array({"kost", 0, "new"}));
    EXPECT_TRUE(eventually([&] { return run.client().has_line("^G4 cave in "); }, 20000)) << "the run's cave is entered";
    // The pattern stops at the underscore; the rest of the level's name is left open.
    EXPECT_TRUE(eventually([&] { return run.client().has_line("^G0 level cave:kost_"); }, 30000));
}

TEST_F(VenueE2e, AViewWhoseConnectionDropsTwiceStillComesAndThreeTimesReadsTheConnectionText) {
    enter("1280x720", "#d=shop");
    ASSERT_TRUE(run.wait_line("^G2 view shop buy groups=2$", 30000));
    // Old lines stay in the output, so waiting for the view line would succeed at once; only a
    // higher count shows a new view.
    const int views = count("G2 view shop ");
    // A dropped answer on a reused connection is sent once more by curl: two drops per try.
    ASSERT_TRUE(run.ctl({{"fail", "/api/venue/view"}, {"n", 2}, {"status", 0}}));
    // Index, x and y: the size check pins the line's form before point() relies on it.
    const auto tab = numbers("G2 tab");
    ASSERT_TRUE(tab && tab->size() == 3);
    const auto tabs = point("G2 tab 1");
    ASSERT_TRUE(tabs);
    click(*tabs);
    ASSERT_TRUE(eventually([&] { return count("G2 view shop ") > views; }, 15000));
    // Without a view's name the prefix covers a failure of any view.
    EXPECT_EQ(count("G2 view fail"), 0);

    // At two drops per try, 12 last for six tries, enough for the client to give up. The first two
    // were used up before the view above came.
    ASSERT_TRUE(run.ctl({{"fail", "/api/venue/view"}, {"n", 12}, {"status", 0}}));
    const auto first = point("G2 tab 0");
    ASSERT_TRUE(first);
    click(*first);
    ASSERT_TRUE(run.wait_line("^G2 view fail shop net$", 20000));
    EXPECT_TRUE(reads_text("Нет связи с сервером — закройте окно и зайдите снова"));
}

}  // namespace
}  // namespace olg::test
