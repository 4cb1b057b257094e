// Two real clients in one room of the stand-in: the tester (A, desktop) and a second account (B,
// an upright phone) talk through the chat panel and the phone strip; invitations, the party panel
// and loot votes come from the stand-in's switches. Every click goes to a point a client printed,
// and every shot is read by OCR.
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
    // Logs in through the form and waits for the town's room.
    void enter(const std::string& login, const std::string& password, const glm::ivec2 size) const {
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
        ASSERT_TRUE(wait("^G0 room city ", 30000));
    }
};

// The client's output under a failed test, to read what it did.
struct OutputOnFailure {
    E2eHarness& run;
    ~OutputOnFailure() {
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

// A second account with its hero, made over the stand-in's own endpoints.
void make_account(E2eHarness& run, const std::string& login, const std::string& name) {
    const E2eHttpReply reg = run.http("POST", "/api/auth/register",
                                      json{{"login", login}, {"email", login + "@olgrima.test"}, {"password", "secret1"}}.dump());
    ASSERT_EQ(reg.status, 200) << reg.body;
    const std::string cookie = reg.header("Set-Cookie").substr(0, reg.header("Set-Cookie").find(';'));
    const E2eHttpReply hero =
        run.http("POST", "/api/hero/new", json{{"name", name}, {"bd", "human_m"}}.dump(), {"Cookie: " + cookie});
    ASSERT_EQ(hero.status, 200) << hero.body;
}

constexpr glm::ivec2 kDesk{1280, 720};
constexpr glm::ivec2 kPhone{390, 844};

class SocialE2e : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(run.start_server());
        make_account(run, "svyatogor", "Святогор");
        ASSERT_TRUE(run.start_client({"--nopck", "--size=1280x720"}));
        a.enter("tester", "tester1", kDesk);
    }
    void second_in() {
        ASSERT_TRUE(run.start_second({"--nopck", "--size=390x844"}));
        b.enter("svyatogor", "secret1", kPhone);
    }
    // The desktop chat panel at its default size.
    static OcrArea desk_chat() { return {10, 510, 360, 200}; }

    E2eHarness run{e2e_paths()};
    OutputOnFailure out{run};
    Player a{run, false, "a"};
    Player b{run, true, "b"};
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

}  // namespace
}  // namespace olg::test
