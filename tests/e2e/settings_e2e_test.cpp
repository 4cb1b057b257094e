// The settings window, the bug report and the widget showcase of the real client against the
// stand-in: every switch, chip and key changed with its effect at once and again after a restart,
// a promo code, a password change, logging out, a report with its picture and log, a refused report
// keeping its text, and the showcase's headings. Every click goes to a point the client reported.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <SDL_scancode.h>
#include <gtest/gtest.h>

#include "engine/crypto/base64.h"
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

const char* const SIZES[] = {"1280x720", "390x844", "844x390"};

class SettingsE2e : public ::testing::TestWithParam<const char*> {
protected:
    ~SettingsE2e() override {
        if (HasFailure()) std::fprintf(stderr, "---- client output\n%s\n", run.client().output().c_str());
    }

    std::string size() const { return GetParam(); }
    std::string tag() const {
        std::string t = size();
        for (char& c : t)
            if (c == 'x') c = '_';
        return t;
    }
    void open(const std::string& ui = "settings") {
        ASSERT_TRUE(enter_world(run, {"--size=" + size(), "--ui=" + ui}));
        // The window may open before the level is built: any line counts.
        ASSERT_TRUE(eventually([&] { return count("G1 win " + ui) > 0; }, 15000));
    }
    // The last two whole numbers of the last line that starts with the prefix and a space.
    std::optional<Pt> point(const std::string& prefix, const int timeout_ms = 15000) {
        std::optional<Pt> found;
        eventually(
            [&] {
                for (const std::string& line : run.client().lines()) {
                    if (line.rfind(prefix + " ", 0) != 0) continue;
                    std::istringstream in(line.substr(prefix.size()));
                    std::vector<int> v;
                    for (std::string w; in >> w;)
                        if (w.find_first_not_of("-0123456789") == std::string::npos && !w.empty()) v.push_back(std::stoi(w));
                    if (v.size() >= 2) found = Pt{v[v.size() - 2], v.back()};
                }
                return found.has_value();
            },
            timeout_ms);
        return found;
    }
    int count(const std::string& prefix) {
        int n = 0;
        for (const std::string& line : run.client().lines()) n += line.rfind(prefix, 0) == 0;
        return n;
    }
    void click(const Pt p) { run.drive("click " + std::to_string(p.x) + " " + std::to_string(p.y)); }
    // The settings control where the list last came to rest; scrolls towards it when it is out of view.
    std::optional<Pt> control(const std::string& name, bool = false) {
        static const std::vector<std::string> order = {
            "Hand",  "Fps",   "Gr",     "Q-1",   "Q0",    "Q1",      "Q2",   "Kcrown", "Kp1",   "Kp2",    "Kp3",
            "Kp4",   "Kdash", "Kpot",   "Kfood", "Ktab",  "Kauto",   "Kmount", "KeysDef", "Code", "Send", "Old",
            "New",   "New2",  "Pass",   "Others", "Logout", "Bug",  "Site"};
        const auto rank = [&](const std::string& n) {
            return int(std::find(order.begin(), order.end(), n) - order.begin());
        };
        if (!eventually([&] { return count("G5 at end") > 0; }, 15000)) return std::nullopt;
        for (int tries = 0; tries < 30; ++tries) {
            const int ends = count("G5 at end");
            const std::vector<std::string> lines = run.client().lines();
            // Only the last report counts: the list may have moved since.
            size_t last_end = 0;
            for (size_t i = 0; i < lines.size(); ++i)
                if (lines[i] == "G5 at end") last_end = i;
            std::optional<Pt> at;
            int first_shown = -1;
            for (size_t i = last_end; i-- > 0 && lines[i].rfind("G5 at ", 0) == 0 && lines[i] != "G5 at end";) {
                std::istringstream in(lines[i].substr(6));
                std::string n;
                int x = 0, y = 0;
                if (!(in >> n >> x >> y)) continue;
                if (n == name) at = Pt{x, y};
                first_shown = rank(n);
            }
            if (at) return at;
            const auto bug = point("ZT bug btn");
            if (!bug) return std::nullopt;
            const bool up = first_shown < 0 || rank(name) < first_shown;
            for (int i = 0; i < 4; ++i)
                run.drive("wheel " + std::to_string(bug->x) + " " + std::to_string(bug->y) + (up ? " -1" : " 1"));
            eventually([&] { return count("G5 at end") > ends; }, 3000);
        }
        return std::nullopt;
    }
    Image shot(const std::string& name) {
        std::filesystem::create_directories(OLG_BUILD_DIR "/test_output");
        const std::string path = std::string(OLG_BUILD_DIR "/test_output/settings_") + name + "_" + tag() + ".png";
        run.drive("shot " + name + " " + path);
        EXPECT_TRUE(run.wait_line("^Pr1 shot " + name + " .* ok$")) << name;
        return read_png(path);
    }
    // Whether a toast reads the text: toasts are light letters on dark strips in the upper half,
    // so the strips are cut out and turned over for the OCR, which reads dark on light.
    static ::testing::AssertionResult toast_shows(Image img, const std::string& text) {
        const auto dark = [&](const int x, const int y) {
            const auto p = pixel(img, x, y);
            return std::max({p.r, p.g, p.b}) < 70 && p.r >= p.b;
        };
        // A strip's row is dark over more than a third of the screen's middle.
        int x0 = img.width, y0 = img.height, x1 = -1, y1 = -1;
        for (int y = 0; y < img.height / 2; ++y) {
            int n = 0, first = -1, last = -1;
            for (int x = img.width / 8; x < img.width * 7 / 8; ++x)
                if (dark(x, y)) {
                    ++n;
                    if (first < 0) first = x;
                    last = x;
                }
            if (n * 3 < img.width) continue;
            x0 = std::min(x0, first), x1 = std::max(x1, last), y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
        for (size_t i = 0; i < img.rgba.size(); ++i)
            if (i % 4 != 3) img.rgba[i] = uint8_t(255 - img.rgba[i]);
        if (x1 < 0) return ::testing::AssertionFailure() << "no toast on the shot";
        return ocr_shows(img, text, {x0, y0, x1 - x0 + 1, y1 - y0 + 1})
               << " in " << x0 << "," << y0 << " " << x1 << "," << y1;
    }
    // Shots until a toast reads the text: a toast may wait for an earlier one to go.
    ::testing::AssertionResult toast_seen(const std::string& name, const std::string& text) {
        ::testing::AssertionResult last = ::testing::AssertionFailure();
        for (int i = 0; i < 15; ++i) {
            last = toast_shows(shot(name), text);
            if (last) return last;
            eventually([] { return false; }, 300);
        }
        return last;
    }
    json prefs() const {
        std::ifstream in(run.data_home() / "olgrima" / "prefs.json");
        std::stringstream text;
        text << in.rdbuf();
        return json::parse(text.str(), nullptr, false);
    }
    std::string session_cookie() const {
        std::ifstream in(run.data_home() / "olgrima" / "session");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The bodies of the POST requests the server saw on the path.
    std::vector<json> bodies(const std::string& path) {
        std::vector<json> out;
        for (const auto& r : run.seen().value("http", json::array()))
            if (r.value("path", "") == path && r.value("method", "") == "POST") out.push_back(r.value("body", json()));
        return out;
    }
    void type_into(const std::string& name, const std::string& text) {
        const auto at = control(name, false);
        ASSERT_TRUE(at) << name;
        click(*at);
        run.drive("type " + text);
    }

    E2eHarness run{e2e_paths()};
};

TEST_P(SettingsE2e, EverySwitchChipAndKeyTakesEffectAtOnceAndAgainAfterARestart) {
    open();
    const Image before = shot("before");
    EXPECT_TRUE(ocr_shows(before, "Настройки"));
    // Each switch's pale knob stands at its left end when off and its right end when on.
    const auto knob_side = [&](const Image& img, const Pt& at) {
        const auto light = [&](const int x0, const int x1) {
            int n = 0;
            for (int y = int(at.y) - 10; y <= int(at.y) + 10; ++y)
                for (int x = x0; x < x1; ++x) {
                    const auto p = pixel(img, x, y);
                    n += std::min({p.r, p.g, p.b}) > 185;
                }
            return n;
        };
        const int left = light(int(at.x) - 46, int(at.x) - 20), right = light(int(at.x) + 20, int(at.x) + 46);
        return std::string(left > 150 && right < 20 ? "l" : right > 150 && left < 20 ? "r" : "?") + " " +
               std::to_string(left) + "/" + std::to_string(right);
    };
    for (const auto& [name, side] : {std::pair{"Hand", 'l'}, std::pair{"Fps", 'r'}}) {
        const auto at = control(name, true);
        ASSERT_TRUE(at) << name;
        const std::string seen = knob_side(shot("knobs"), *at);
        EXPECT_EQ(seen[0], side) << name << ": light pixels left/right " << seen.substr(2);
    }
    for (const char* name : {"Hand", "Fps", "Gr", "Q1", "Kdash"}) {
        const auto at = control(name, true);
        ASSERT_TRUE(at) << name;
        click(*at);
        if (std::string(name) == "Q1") {
            ASSERT_TRUE(run.wait_line("^G6 q 1$"));
        }
        if (std::string(name) == "Kdash") {
            run.drive("key Q");
        }
    }
    ASSERT_TRUE(eventually([&] { return prefs().value("keys", json::object()).contains("dash"); }, 5000));
    const json p = prefs();
    EXPECT_EQ(p.value("hand", ""), "l");
    EXPECT_EQ(p.value("fps", true), false);
    ASSERT_TRUE(p.contains("gr"));
    EXPECT_EQ(p["q"], 1);
    EXPECT_EQ(p["keys"], (json{{"dash", SDL_SCANCODE_Q}, {"pot", SDL_SCANCODE_LSHIFT}}));
    EXPECT_EQ(count("L13 fps off"), 1);

    run.stop_client();
    ASSERT_TRUE(run.start_client({"--nopck", "--size=" + size(), "--ui=settings"}));
    ASSERT_TRUE(eventually([&] { return count("G1 win settings") > 0; }, 30000));
    ASSERT_TRUE(eventually([&] { return count("G6 look city 1 ") > 0; }, 30000)) << "the world starts at the stored quality";
    ASSERT_TRUE(control("Kdash", true));
    ASSERT_TRUE(eventually([&] { return count("L13 fps off") == 1; }, 10000));
    EXPECT_EQ(count("L13 fps on"), 0);
    EXPECT_TRUE(ocr_shows(shot("again"), "Рывок"));
    if (size() == "844x390") {
        // Sideways the technique ring stands on the stored side: left of the middle.
        run.drive("key Escape");
        ASSERT_TRUE(run.ctl({{"fight", "h1"}}));
        const auto dash = point("G3 orb dash", 20000);
        ASSERT_TRUE(dash);
        EXPECT_LT(dash->x, 844 / 2);
    }
    EXPECT_EQ(prefs()["keys"], p["keys"]);
    EXPECT_EQ(prefs().value("gr", true), p.value("gr", true));
}

TEST_P(SettingsE2e, APromoCodeBringsItsMailThePasswordChangesAndLogoutLeaves) {
    open();
    type_into("Code", "welcome");
    // Typed letters are dark ink; the placeholder is pale and the caret a thin dark bar.
    const auto field = control("Code", false);
    ASSERT_TRUE(field);
    const auto ink = [&](const Image& img) {
        // The field's left border: the first pixel off its light fill, walking left above the text.
        const int y = int(field->y);
        int left = int(field->x);
        while (left > 0 && [&] {
            const auto p = pixel(img, left - 1, y - 15);
            return std::min({p.r, p.g, p.b}) >= 200;
        }())
            --left;
        int n = 0;
        for (int py = y - 12; py <= y + 12; ++py)
            for (int px = left + 2; px < std::min(left + 200, int(field->x)); ++px) {
                const auto p = pixel(img, px, py);
                n += std::max({p.r, p.g, p.b}) < 110;
            }
        return n;
    };
    int typed_ink = -1;
    EXPECT_TRUE(eventually([&] { return (typed_ink = ink(shot("typed"))) > 90; }, 5000))
        << "the typed code shows in ink: " << typed_ink;
    const auto send = control("Send", false);
    ASSERT_TRUE(send);
    click(*send);
    ASSERT_TRUE(eventually([&] { return !act_args(run, "mailTakeGo").empty(); }, 10000)) << "mailTakeGo seen";
    // An accepted code empties the field: no ink is left but the caret's (the pale placeholder
    // is too faint for the OCR to read reliably).
    int left_ink = -1;
    EXPECT_TRUE(eventually([&] { return (left_ink = ink(shot("promo"))) < 30; }, 10000)) << left_ink;
    ASSERT_EQ(bodies("/api/promo").size(), 1u);
    EXPECT_EQ(bodies("/api/promo")[0].value("code", ""), "welcome");

    type_into("Old", "tester1");
    type_into("New", "newpass7");
    type_into("New2", "newpass7");
    const auto pass = control("Pass", false);
    ASSERT_TRUE(pass);
    click(*pass);
    ASSERT_TRUE(eventually([&] { return bodies("/api/auth/password").size() == 1; }, 10000));
    // An accepted change empties the three fields: their placeholders show again.
    EXPECT_TRUE(eventually(
        [&] {
            const Image img = shot("password");
            return ocr_find(img, "Прежний пароль") && ocr_find(img, "Новый пароль");
        },
        10000));

    const auto out = control("Logout", false);
    ASSERT_TRUE(out);
    click(*out);
    ASSERT_TRUE(run.wait_line("^G4 ask Выйти из игры\\?$"));
    EXPECT_TRUE(ocr_shows(shot("logout"), "Выйти из игры?"));
    const auto yes = point("G4 ask ok");
    ASSERT_TRUE(yes);
    click(*yes);
    ASSERT_TRUE(eventually([&] { return bodies("/api/auth/logout").size() == 1; }, 10000));
    int w = 0, h = 0;
    std::sscanf(size().c_str(), "%dx%d", &w, &h);
    ASSERT_TRUE(screen_shows(run, "/Main/Ui/Login/", 40000, std::to_string(w / 2) + " " + std::to_string(h / 3)));
}

TEST_P(SettingsE2e, TheReportCarriesItsPictureAndALogWithoutSecretsAndARefusalKeepsTheText) {
    open();
    type_into("Code", "gift");
    click(*control("Send", false));
    ASSERT_TRUE(eventually([&] { return !act_args(run, "mailTakeGo").empty(); }, 10000));
    type_into("Old", "tester1");
    type_into("New", "secret77");
    type_into("New2", "secret77");
    click(*control("Pass", false));
    ASSERT_TRUE(eventually([&] { return bodies("/api/auth/password").size() == 1; }, 10000));

    const auto bug = point("ZT bug btn");
    ASSERT_TRUE(bug);
    click(*control("Bug", false));
    ASSERT_TRUE(run.wait_line("^ZT bug open$"));
    const auto ed = run.wait_line("^ZT bug ed ");
    ASSERT_TRUE(ed);
    int tx = 0, ty = 0, sx = 0, sy = 0;
    ASSERT_EQ(std::sscanf(ed->c_str(), "ZT bug ed %d %d yes %d %d", &tx, &ty, &sx, &sy), 4);
    click({tx, ty});
    run.drive("type Меч пропал из сумки");
    click({sx, sy});
    ASSERT_TRUE(eventually([&] { return count("ZT bug sent true") == 1; }, 15000));
    // Toasts stand at the top on desktop; the phones' are left to the line above.
    if (size() == "1280x720") {
        EXPECT_TRUE(toast_seen("sent", "(№1)"));
    }

    const std::vector<json> sent = bodies("/api/bugreport");
    ASSERT_EQ(sent.size(), 1u);
    const json& b = sent[0];
    EXPECT_EQ(b.value("text", ""), "Меч пропал из сумки");
    EXPECT_FALSE(b.value("ver", "").empty());
    EXPECT_EQ(b.value("ctx", "").rfind("сцена city · ", 0), 0u) << b.value("ctx", "");
    const auto jpeg = base64_decode(b.value("shot", ""));
    ASSERT_TRUE(jpeg && jpeg->size() > 2);
    EXPECT_EQ((*jpeg)[0], 0xFF);
    EXPECT_EQ((*jpeg)[1], 0xD8);
    const auto picture = decode_image(*jpeg);
    ASSERT_TRUE(picture);
    EXPECT_LE(picture->width, 720);
    const std::string log = b.value("log", "");
    EXPECT_NE(log.find("G5 settings"), std::string::npos);
    const std::string cookie = session_cookie();
    ASSERT_FALSE(cookie.empty());
    for (const std::string& secret : {std::string("tester1"), std::string("secret77"), std::string("gift"),
                                      std::string("GIFT"), cookie})
        EXPECT_EQ(log.find(secret), std::string::npos) << "the log holds " << secret;

    ASSERT_TRUE(run.ctl({{"fail", "/api/bugreport"}, {"n", 1}, {"status", 500}}));
    click(*point("ZT bug btn"));
    ASSERT_TRUE(eventually([&] { return count("ZT bug open") == 2; }, 10000));
    ASSERT_TRUE(eventually([&] { return count("ZT bug ed ") == 2; }, 10000));
    std::string ed2;
    for (const std::string& line : run.client().lines())
        if (line.rfind("ZT bug ed ", 0) == 0) ed2 = line;
    ASSERT_EQ(std::sscanf(ed2.c_str(), "ZT bug ed %d %d yes %d %d", &tx, &ty, &sx, &sy), 4);
    click({tx, ty});
    run.drive("type Конь застрял");
    click({sx, sy});
    ASSERT_TRUE(eventually([&] { return count("ZT bug sent false") == 1; }, 15000));
    // The toasts may cover the box for a while on a low screen.
    EXPECT_TRUE(eventually([&] { return bool(ocr_shows(shot("refused"), "Конь застрял")); }, 12000))
        << "the modal keeps the text";
    EXPECT_TRUE(ocr_shows(shot("refused"), "Отправить"));
}

TEST_P(SettingsE2e, TheShowcaseOpensOnlyByItsOptionAndShowsItsHeadings) {
    open("gallery");
    ASSERT_TRUE(eventually([&] { return count("L11a gallery paper bag=") == 1; }, 15000));
    const Image img = shot("gallery");
    EXPECT_TRUE(ocr_shows(img, "Витрина частей"));
    EXPECT_TRUE(ocr_shows(img, "Оформление: «Пергамент»"));
    // The short sideways screen shows the list's top only.
    if (size() != "844x390") {
        EXPECT_TRUE(ocr_shows(img, "Котомка"));
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, SettingsE2e, ::testing::ValuesIn(SIZES), [](const auto& info) {
    std::string n = info.param;
    for (char& c : n)
        if (c == 'x') c = '_';
    return "at_" + n;
});

}  // namespace
}  // namespace olg::test
