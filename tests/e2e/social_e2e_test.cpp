// Two real clients in one room of the stand-in: the tester (A, desktop) and a second account (B,
// an upright phone) talk through the chat panel and the phone strip; invitations, the party panel
// and loot votes come from the stand-in's switches. Every click goes to a point a client printed,
// and every shot is read by OCR.
#include <cstdio>
#include <filesystem>
#include <fstream>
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

// One of the two clients of a run.
struct Player {
    E2eHarness& run;
    bool second = false;
    std::string tag;

    E2eProcess& process() const { return second ? run.second() : run.client(); }
    void drive(const std::string& c) const { second ? run.drive_second(c) : run.drive(c); }
    std::optional<std::string> wait(const std::string& pattern, int timeout_ms = 15000) const {
        return second ? run.wait_second(pattern, timeout_ms) : run.wait_line(pattern, timeout_ms);
    }
    // The numbers of the last line "prefix N N ..." printed.
    std::optional<std::vector<int>> last(const std::string& prefix) const {
        std::optional<std::vector<int>> found;
        for (const std::string& line : process().lines()) {
            if (line.rfind(prefix + " ", 0) != 0) continue;
            std::istringstream in(line.substr(prefix.size()));
            std::vector<int> v;
            int n = 0;
            while (in >> n) v.push_back(n);
            if (v.size() >= 2) found = v;
        }
        return found;
    }
    std::optional<glm::ivec2> point(const std::string& prefix, int timeout_ms = 15000) const {
        if (!eventually([&] { return last(prefix).has_value(); }, timeout_ms)) return std::nullopt;
        const auto v = *last(prefix);
        return glm::ivec2(v[0], v[1]);
    }
    void click(const glm::ivec2 p) const { drive("click " + std::to_string(p.x) + " " + std::to_string(p.y)); }
    int count(const std::string& prefix) const {
        int n = 0;
        for (const std::string& line : process().lines()) n += line.rfind(prefix, 0) == 0;
        return n;
    }
    Image shot(const std::string& name) const {
        std::filesystem::create_directories(OLG_BUILD_DIR "/test_output");
        const std::string path = std::string(OLG_BUILD_DIR "/test_output/social_e2e_") + tag + "_" + name + ".png";
        drive("shot " + name + " " + path);
        EXPECT_TRUE(wait("^Pr1 shot " + name + " .* ok$")) << tag << " " << name;
        return read_png(path);
    }
    // Logs in through the form and waits for the first scene's room (the town's unless a start key
    // says otherwise).
    void enter(const std::string& login, const std::string& password, const glm::ivec2 size,
               const std::string& scene = "city") const {
        ASSERT_TRUE(wait("^Pr1 drive$"));
        const std::string middle = std::to_string(size.x / 2) + " " + std::to_string(size.y / 3);
        ASSERT_TRUE(eventually([&] {
            drive("hover " + middle);
            const auto line = wait("^Pr1 hover ", 2000);
            return line && line->find("/Main/Ui/Login/") != std::string::npos;
        }));
        drive("type " + login);
        drive("key Tab");
        drive("type " + password);
        drive("key Enter");
        ASSERT_TRUE(wait("^G0 room " + scene + " ", 30000));
    }
};

// The client's output under a failed test, to read what it did.
struct BothOutputsOnFailure {
    E2eHarness& run;
    ~BothOutputsOnFailure() {
        if (!::testing::Test::HasFailure()) return;
        std::fprintf(stderr, "---- client A\n%s\n", run.client().output().c_str());
        std::fprintf(stderr, "---- client B\n%s\n", run.second().output().c_str());
    }
};

std::vector<json> sent(E2eHarness& run, const std::string& t) {
    std::vector<json> out;
    for (const auto& m : run.seen().value("ws", json::array()))
        if (m.value("t", "") == t) out.push_back(m);
    return out;
}

constexpr glm::ivec2 kDesk{1280, 720};

std::string fmt_drag(const glm::ivec2 from, const glm::ivec2 to) {
    return "drag " + std::to_string(from.x) + " " + std::to_string(from.y) + " " + std::to_string(to.x) + " " +
           std::to_string(to.y);
}
constexpr glm::ivec2 kPhone{390, 844};

class SocialE2e : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(run.start_server());
        ASSERT_TRUE(make_account(run, "svyatogor", "Святогор"));
        std::vector<std::string> args = {"--nopck", "--size=1280x720"};
        if (!start_key().empty()) args.push_back("--hash=" + start_key());
        ASSERT_TRUE(run.start_client(args));
        a.enter("tester", "tester1", kDesk, start_scene());
    }
    void second_in() {
        std::vector<std::string> args = {"--nopck", "--size=390x844"};
        if (!start_key().empty()) args.push_back("--hash=" + start_key());
        ASSERT_TRUE(run.start_second(args));
        b.enter("svyatogor", "secret1", kPhone, start_scene());
    }
    // A taps B's hero, where it printed it stands once B came in: it becomes A's target.
    void target_b() {
        const std::string me = sent(run, "join").at(0).value("charId", "");
        ASSERT_TRUE(eventually([&] {
            for (const auto& j : sent(run, "join"))
                if (j.value("charId", "") != me) other = j.value("charId", "");
            return !other.empty();
        }));
        const auto hero = a.point("G4 oth " + other, 20000);
        ASSERT_TRUE(hero);
        b_at = *hero;
        a.click(b_at);
        ASSERT_TRUE(a.wait("^G3 target hero " + other + "$"));
    }
    // Both clients' launch string and the scene it starts them in.
    virtual std::string start_key() const { return ""; }
    virtual std::string start_scene() const { return "city"; }
    // The desktop chat panel at its default size.
    static OcrArea desk_chat() { return {10, 510, 360, 200}; }

    E2eHarness run{e2e_paths()};
    BothOutputsOnFailure out{run};
    Player a{run, false, "a"};
    Player b{run, true, "b"};
    std::string other;   // B's hero id, once `target_b` found it
    glm::ivec2 b_at{0};  // and where A sees it
};

TEST_F(SocialE2e, ALineGoesOutTrimmedAndShowsOnBothClientsAfterTheEcho) {
    second_in();
    a.drive("key Enter");
    a.drive("type   привет всем  ");
    a.drive("key Enter");
    ASSERT_TRUE(eventually([&] { return !sent(run, "say").empty(); }));
    const auto says = sent(run, "say");
    ASSERT_EQ(says.size(), 1u);
    EXPECT_EQ(says[0].value("text", ""), "привет всем");
    EXPECT_TRUE(eventually([&] { return ocr_shows(a.shot("own"), "Добрыня: привет всем", desk_chat()); }))
        << "A shows its own line once the room sent it back";

    const auto button = b.point("L11b dock chat");
    ASSERT_TRUE(button);
    b.click(*button);
    const auto write = b.point("L11b chat write");
    ASSERT_TRUE(write) << "the strip slid open";
    EXPECT_TRUE(ocr_shows(b.shot("strip"), "Добрыня: привет всем", {0, write->y - 190, kPhone.x, 190}));

    b.click(*write);
    b.drive("type здравствуй");
    b.drive("key Enter");
    EXPECT_TRUE(eventually([&] { return ocr_shows(a.shot("answer"), "Святогор: здравствуй", desk_chat()); }));

    // A window on the phone hides the button and closes the strip.
    const auto bag = b.point("L11b dock bag");
    ASSERT_TRUE(bag);
    b.click(*bag);
    ASSERT_TRUE(b.wait("^G1 win bag"));
    b.drive("hover " + std::to_string(button->x) + " " + std::to_string(button->y));
    const auto over = b.wait("^Pr1 hover ");
    ASSERT_TRUE(over);
    EXPECT_EQ(over->find("ChatBtn"), std::string::npos) << *over;
    EXPECT_EQ(over->find("ChatBox"), std::string::npos) << *over;
}

TEST_F(SocialE2e, ABotsInvitationIsAnsweredFromThePanelWhichReadsThePartyUntilItEnds) {
    const std::string me = sent(run, "join").at(0).value("charId", "");
    ASSERT_TRUE(run.ctl({{"bots", 1}, {"scene", "city"}}));
    ASSERT_TRUE(a.wait("^G0 in "));
    ASSERT_TRUE(run.ctl({{"bot", "b1"}, {"do", "invite"}, {"hero", me}}));
    ASSERT_TRUE(a.wait("^G4 pinv Бажен$"));
    const auto yes = a.point("G4 inv yes");
    ASSERT_TRUE(yes);
    EXPECT_TRUE(ocr_shows(a.shot("invited"), "Бажен зовёт вас в группу", {320, 80, 640, 80}));
    a.click(*yes);
    ASSERT_TRUE(eventually([&] { return !sent(run, "pyes").empty(); }));
    EXPECT_EQ(sent(run, "pyes").at(0).value("id", ""), "b1");
    ASSERT_TRUE(a.wait("^G4 party 2$"));
    const OcrArea panel{0, 90, 330, 160};
    EXPECT_TRUE(eventually([&] { return ocr_shows(a.shot("party"), "вожак", panel); }));

    ASSERT_TRUE(run.ctl({{"bot", "b1"}, {"do", "pleave"}}));
    ASSERT_TRUE(a.wait("^G4 party 0$"));
    EXPECT_TRUE(eventually([&] { return !ocr_shows(a.shot("alone"), "Бажен", panel); }))
        << "the panel hides with the party";
}

TEST_F(SocialE2e, TwoRolledItemsOneVotedNeedTheOtherLeftToRunOut) {
    const std::string me = sent(run, "join").at(0).value("charId", "");
    ASSERT_TRUE(run.ctl({{"loot", me},
                         {"items", json::array({{{"nm", "Меч кладенец"}, {"tr", 4}, {"roll", 1}, {"ms", 30000}},
                                                {{"nm", "Щит дубовый"}, {"tr", 2}, {"roll", 1}, {"ms", 8000}}})}}));
    ASSERT_TRUE(a.wait("^3D30v4b roll \\d+ 0 Меч кладенец$"));
    const auto need = a.point("3D30v4b need");
    ASSERT_TRUE(need);
    EXPECT_TRUE(ocr_shows(a.shot("vote"), "Меч кладенец", {320, 100, 640, 60}));
    a.click(*need);
    ASSERT_TRUE(eventually([&] { return !sent(run, "lroll").empty(); }));
    const json vote = sent(run, "lroll").at(0);
    EXPECT_EQ(vote.value("j", -1), 0);
    EXPECT_EQ(vote.value("v", -1), 2);
    ASSERT_TRUE(a.wait("^3D30v4b roll \\d+ 1 Щит дубовый$")) << "the next vote shows at once";
    ASSERT_TRUE(a.wait("^3D30v4b win "));
    EXPECT_TRUE(eventually([&] { return ocr_shows(a.shot("won"), "Вы забираете", {320, 90, 640, 100}); }));

    // The shield is left alone: it goes without a vote once its 8 s are up.
    ASSERT_TRUE(a.wait("^3D30v4b win .*Щит дубовый", 20000));
    EXPECT_EQ(sent(run, "lroll").size(), 1u);
    EXPECT_TRUE(eventually([&] { return !ocr_shows(a.shot("gone"), "Нужно", {320, 100, 640, 120}); }))
        << "no vote left: the panel hid";
}

// The preference "chat" as the client stored it under a per-user folder (null before it did).
json stored_chat(const std::filesystem::path& home) {
    std::error_code ec;
    for (const auto& e : std::filesystem::recursive_directory_iterator(home, ec)) {
        if (e.path().filename() != "prefs.json") continue;
        std::ifstream in(e.path());
        const json prefs = json::parse(in, nullptr, false);
        if (prefs.is_object() && prefs.contains("chat")) return prefs["chat"];
    }
    return nullptr;
}

// A pixel of the chat panel's dark plate.
bool plate(const glm::u8vec4 p) { return p.r < 80 && p.g < 60 && p.b < 45; }

TEST_F(SocialE2e, TwoTapsOnAnotherHeroOpenItsMenuWhoseInvitationReachesThatHero) {
    second_in();
    ASSERT_NO_FATAL_FAILURE(target_b());
    EXPECT_EQ(a.count("G4 menu"), 0) << "the first tap only targets";
    a.click(b_at);
    ASSERT_TRUE(a.wait("^G4 menu " + other + "$")) << "no hero fights in town: the second tap opens the menu";
    const auto invite = a.point("G4 menu inv");
    ASSERT_TRUE(invite);
    a.click(*invite);
    ASSERT_TRUE(eventually([&] { return !sent(run, "pinv").empty(); }));
    EXPECT_EQ(sent(run, "pinv").at(0).value("id", ""), other);
    ASSERT_TRUE(b.wait("^G4 pinv Добрыня$"));
    EXPECT_TRUE(eventually([&] { return ocr_shows(b.shot("invited"), "зовёт вас в группу", {0, 0, kPhone.x, 420}); }));
}

TEST_F(SocialE2e, TheGripStopsAtTheLargestSizeAndARestartKeepsIt) {
    const auto chat = a.point("L11v chat");
    ASSERT_TRUE(chat);
    EXPECT_EQ(chat->x, 190) << "the default panel's middle";
    // The grip: the tab row's right end, 10 in from the panel's right edge at 370 and top at 510.
    const glm::ivec2 grip{370 - 10 - 9, 510 + 8 + 21};
    a.drive(fmt_drag(grip, grip + glm::ivec2(500, -500)));
    // The drag's release stores the size.
    ASSERT_TRUE(eventually([&] { return stored_chat(run.data_home()) == json::array({640, 520}); }));
    run.stop_client();
    ASSERT_TRUE(run.start_client({"--nopck", "--size=1280x720"}));
    ASSERT_TRUE(a.wait("^G0 room city ", 30000)) << "the kept session enters at once";
    const auto again = a.point("L11v chat");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->x, 10 + 320) << "640 wide after the restart";
    // So wide, the panel cannot share the bottom line with the section bar and the skill bar: it
    // stands above the skill bar (its auto toggle is reported in window pixels).
    const auto skill_auto = a.point("G3 idle Auto");
    ASSERT_TRUE(skill_auto);
    const int bottom = again->y + 20;
    EXPECT_LT(bottom, skill_auto->y) << "clear of the skill bar";
    const Image shot = a.shot("big");
    EXPECT_TRUE(plate(pixel(shot, 330, bottom - 520 + 6))) << "520 high";
    EXPECT_FALSE(plate(pixel(shot, 330, bottom - 520 - 6)));
}

// Both heroes start on Лихое поле, where any hero may attack another.
class DuelE2e : public SocialE2e {
protected:
    std::string start_key() const override { return "#s=land:yar&r=1"; }
    std::string start_scene() const override { return "land:yar"; }
};

TEST_F(DuelE2e, TwoTapsOnAHeroWhereAnyMayFightStartTheDuelWhichTheDefenderSeesPushedToItsEnd) {
    second_in();
    ASSERT_NO_FATAL_FAILURE(target_b());
    a.click(b_at);
    ASSERT_TRUE(a.wait("^G4 duel " + other + "$")) << "the second tap attacks: both stand within reach";
    ASSERT_TRUE(eventually([&] {
        for (const auto& m : sent(run, "fo"))
            if (m.value("op", "") == "start" && m.value("arg", "") == "duel:" + other) return true;
        return false;
    }));
    ASSERT_TRUE(a.wait("^G3 fight start true res= ", 10000));
    ASSERT_TRUE(b.wait("^G3 fight push true res= ", 10000)) << "the defender's view is pushed";
    // The error toast's warm text on its dark plate, read through the red channel turned over.
    EXPECT_TRUE(eventually(
        [&] { return ocr_shows(red_turned_over(b.shot("attacked")), "На вас напал Добрыня!", {0, 80, kPhone.x, 100}); }, 4000))
        << "the defender is told who attacked";

    ASSERT_TRUE(run.ctl({{"time_scale", 50}}));  // the duel's swings every 2 s, fifty times faster
    ASSERT_TRUE(a.wait("^G3 fight .* res=(win|lose) ", 30000));
    ASSERT_TRUE(b.wait("^G3 fight push true res=(win|lose) ", 30000)) << "the defender's final view";
    ASSERT_TRUE(run.ctl({{"time_scale", 1}}));
    EXPECT_TRUE(eventually([&] {
        for (const auto& m : sent(run, "fo"))
            if (m.value("op", "") == "close") return true;
        return false;
    })) << "a finished duel is closed";
}

}  // namespace
}  // namespace olg::test
