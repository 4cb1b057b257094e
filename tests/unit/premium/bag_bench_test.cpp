/*
 * Covers the bench that shows the bag windows on a simulated device, first its pure rules and then
 * the running scene. The rules are the fitting of a device into an area, the parsing of options,
 * the choice of windows for a mode and the colours of the backdrop. The scene tests start a bench
 * from command-line style arguments, let the tree run for a short time so the layout settles, and
 * then read the windows, the report and the log.
 */
#include "ui/premium/premium_bag_test.h"

#include "tests/support/log_lines.h"
#include "tests/unit/premium/premium_fixture.h"
#include "ui/premium/backdrop.h"
#include "ui/premium/bag_self_test.h"
#include "ui/premium/device_view.h"
#include "ui/premium/p.h"
#include "ui/premium/p_bag.h"

namespace olg::ui {
namespace {

using nlohmann::json;

// A requested side is first raised to at least 200, then one scale is applied to both axes and the
// result is centred. For 1920x1080 in 1280x900 the scales are 0.667 and 0.833; the smaller one
// wins, the height becomes 720 and (900 - 720) / 2 leaves 90 above. A device of 0x0 follows the
// area and keeps scale 1: in 150x120 it becomes 200x200, and the centring offset of -25 is held at
// 0.
TEST(DeviceViewFit, ADeviceShrinksToFitCentredAndNeverGrows) {
    const struct {
        glm::vec2 avail;
        glm::ivec2 dev;
        glm::ivec2 want;
        float k;
        glm::vec2 at;
        const char* what;
    } cases[] = {
        {{1280, 640}, {390, 844}, {390, 844}, 640.0f / 844, {(1280 - 390 * 640.0f / 844) / 2, 0}, "to the height"},
        {{1280, 900}, {1920, 1080}, {1920, 1080}, 1280.0f / 1920, {0, 90}, "to the width"},
        {{1280, 640}, {300, 300}, {300, 300}, 1, {490, 170}, "smaller: own size, centred"},
        {{1280, 640}, {0, 0}, {1280, 640}, 1, {0, 0}, "following the area"},
        {{150, 120}, {0, 0}, {200, 200}, 1, {0, 0}, "at least 200 and never off the top left"},
        {{1280, 640}, {100, 50}, {200, 200}, 1, {540, 220}, "a tiny device is raised to 200"},
    };
    for (const auto& c : cases) {
        const DeviceView::Fit f = DeviceView::fit_rule(c.avail, c.dev);
        EXPECT_EQ(f.want, c.want) << c.what;
        EXPECT_FLOAT_EQ(f.k, c.k) << c.what;
        EXPECT_NEAR(f.at.x, c.at.x, 0.01) << c.what;
        EXPECT_NEAR(f.at.y, c.at.y, 0.01) << c.what;
        EXPECT_LE(f.k, 1.0f);
    }
}

TEST(DeviceViewFit, DevValuesNeedWidthXHeightWithinTheTextureLimit) {
    // The limit itself is allowed, so 8192 passes and 9000 does not. The separator is a lower-case
    // x, and signs, missing sides and trailing text are refused. 0x0 is valid, as it stands for
    // following the area.
    const struct {
        const char* value;
        std::optional<glm::ivec2> dev;
    } cases[] = {{"390x844", glm::ivec2(390, 844)}, {"0x0", glm::ivec2(0, 0)}, {"390", std::nullopt},
                 {"390X844", std::nullopt},          {"x844", std::nullopt},      {"-5x10", std::nullopt},
                 {"9000x100", std::nullopt},         {"390x844x2", std::nullopt}, {"8192x8192", glm::ivec2(8192, 8192)}};
    for (const auto& c : cases) {
        std::string why;
        EXPECT_EQ(DeviceView::parse_dev(c.value, 8192, &why), c.dev) << c.value;
        // The reason is filled in exactly when the value is refused, so callers can rely on either
        // one.
        EXPECT_EQ(why.empty(), c.dev.has_value()) << c.value;
    }
    // Gives the position of a size among the known devices, or -1 for a size that is not one of
    // them.
    EXPECT_EQ(DeviceView::dev_index({412, 915}), 2);
    EXPECT_EQ(DeviceView::dev_index({500, 500}), -1);
}

TEST(BagBenchOptions, OptionsAreReadInOrderAndRefusedValuesWarnAndKeepTheDefault) {
    using O = PremiumBagTest::Options;
    // The last two arguments are limits: 8192 is the largest device side, and 5 is the number of
    // categories, so 4 is the highest one accepted.
    const O o = O::parse({"--mode=both", "--dev=390x844", "--sel=3", "--sel=0", "--tip=2", "--hov=1", "--cat=4",
                          "--shop=1", "--selftest", "--nowood", "--dbg", "--shot=/tmp/a.png"},
                         8192, 5);
    EXPECT_EQ(o.mode, "both");
    EXPECT_EQ(o.dev, glm::ivec2(390, 844));
    EXPECT_EQ(o.sel, 0) << "a later one wins";
    EXPECT_EQ(o.tip, 2);
    EXPECT_EQ(o.hov, 1);
    EXPECT_EQ(o.cat, 4);
    EXPECT_TRUE(o.shop && o.selftest && o.nowood && o.dbg);
    EXPECT_TRUE(o.script());
    EXPECT_TRUE(o.warnings.empty());

    // Every value here is unusable, so each field must keep its default: 0x0 for the device, 0 for
    // the category and -1 for the selection.
    const O d = O::parse({"--shop=2", "--selftest=1", "--dev=big", "--dev=99999x10", "--cat=5", "--sel=x"}, 8192, 5);
    EXPECT_FALSE(d.shop || d.selftest || d.script());
    EXPECT_EQ(d.dev, glm::ivec2(0, 0));
    EXPECT_EQ(d.cat, 0);
    EXPECT_EQ(d.sel, -1);
    // Six arguments give four warnings, because --shop=2 and --selftest=1 are ignored without one.
    // The category's warning comes last although --sel=x was given after it.
    ASSERT_EQ(d.warnings.size(), 4u);
    EXPECT_NE(d.warnings[0].find("--dev=big"), std::string::npos);
    EXPECT_NE(d.warnings[1].find("--dev=99999x10"), std::string::npos);
    EXPECT_NE(d.warnings[2].find("--sel=x"), std::string::npos);
    EXPECT_NE(d.warnings[3].find("--cat=5"), std::string::npos);
    EXPECT_FALSE(O::parse({"--shot="}, 8192, 5).script()) << "an empty path runs no script";
}

TEST(BagBenchOptions, ModesChooseTheWindowsTheirBagsAndThemes) {
    using P_ = PremiumBagTest;
    // Flattens each planned window into one string of title, kind of bag and theme, P for premium
    // and G for the game's own, so a single comparison covers count, order and content.
    const auto titles = [](const std::vector<P_::WinPlan>& plan) {
        std::vector<std::string> out;
        for (const auto& w : plan) out.push_back(w.title + (w.real ? " real" : " premium") + (w.premium_theme ? " P" : " G"));
        return out;
    };
    EXPECT_EQ(titles(P_::plan("premium", false)), std::vector<std::string>{"Котомка premium P"});
    EXPECT_EQ(titles(P_::plan("real", false)), std::vector<std::string>{"Котомка real G"});
    EXPECT_EQ(titles(P_::plan("realp", true)), std::vector<std::string>{"Котомка real P"});
    EXPECT_EQ(titles(P_::plan("both", false)),
              (std::vector<std::string>{"Котомка · настоящая real G", "Котомка · Premium (адаптер) premium P"}));
    // Two windows side by side do not fit a phone, so only the premium one stays and its title
    // tells the user why.
    EXPECT_EQ(titles(P_::plan("both", true)),
              std::vector<std::string>{"Котомка · Premium (на телефоне «Рядом» не помещается) premium P"});
    // An unknown mode still yields a usable window, with the same real bag and premium theme as
    // realp. It does not count as a premium stage, though, as the last check shows.
    EXPECT_EQ(titles(P_::plan("zzz", false)), std::vector<std::string>{"Котомка real P"});
    EXPECT_TRUE(P_::premium_stage("premium") && P_::premium_stage("realp"));
    EXPECT_FALSE(P_::premium_stage("real") || P_::premium_stage("both") || P_::premium_stage("zzz"));
}

TEST(BagBenchBackdrop, BandsRunFromSkyToGrass) {
    // Colours are compared with a small tolerance because the bands are computed in floating
    // point.
    const auto near = [](const Color& a, const Color& b) {
        return std::abs(a.r - b.r) < 1e-5f && std::abs(a.g - b.g) < 1e-5f && std::abs(a.b - b.b) < 1e-5f;
    };
    EXPECT_TRUE(near(Backdrop::band(0), Backdrop::SKY));
    EXPECT_TRUE(near(Backdrop::band(4), Backdrop::SKY)) << "clamped below 0";
    EXPECT_TRUE(near(Backdrop::band(23), Backdrop::GRASS)) << "clamped above 1";
    // Band 12 lies exactly halfway between the two colours.
    EXPECT_TRUE(near(Backdrop::band(12), Backdrop::SKY.lerp(Backdrop::GRASS, 0.5f)));
}

class BagBenchTest : public test::PremiumTest {
protected:
    // The window size is fixed so that the layout numbers in the tests can be relied on. The 0.2 s
    // lets the scene build and lay itself out before anything is measured.
    PremiumBagTest* start(std::vector<std::string> args) {
        ui.set_window_size({1280, 720});
        bench = tree.root()->make_child<PremiumBagTest>(PremiumBagTest::Options::parse(args, 8192, 5));
        run(0.2);
        return bench;
    }
    ~BagBenchTest() override {
        // Freed here because the body of this destructor runs while the tree in the base class and
        // the log still exist. A test that frees the bench itself must set the pointer to null.
        if (bench) tree.free_now(bench);
    }
    PremiumBagTest* bench = nullptr;
    olg::test::LogCapture log;
};

TEST_F(BagBenchTest, APhoneDeviceIsScaledToTheAreasHeightWithTheDockUnderTheWindow) {
    start({"--dev=390x844"});
    DeviceView* dev = bench->device();
    const glm::vec2 area = dev->size();
    const Rect2 shown = dev->view()->rect();
    // The height is the tighter side, so the scale is area.y / 844 and the width follows from it.
    // The stage still believes it is 390x844; only its picture is scaled.
    EXPECT_NEAR(shown.size.y, area.y, 0.5);
    EXPECT_NEAR(shown.size.x, 390 * area.y / 844, 0.5);
    EXPECT_NEAR(shown.position.x, (area.x - shown.size.x) / 2, 0.5);
    EXPECT_EQ(dev->view()->screen_size(), glm::ivec2(390, 844));
    EXPECT_TRUE(bench->phone_stage());
    ASSERT_EQ(bench->_bags.size(), 1u);
    const Parts::Window* win = bench->_bags[0].win.get();
    // Measured in the device's own pixels, so the value does not depend on the scale.
    EXPECT_NEAR(win->screen_rect().position.y, 56, 0.5);
    EXPECT_TRUE(win->phone);
    auto* dock = bench->stage()->get_node("Column/Dock");
    ASSERT_NE(dock, nullptr);
    EXPECT_TRUE(dynamic_cast<PBag*>(bench->_bags[0].node.get())->phone());
}

TEST_F(BagBenchTest, ADesktopDeviceCentresOneWideWindowWithATallBag) {
    start({"--dev=1920x1080"});
    ASSERT_EQ(bench->_bags.size(), 1u);
    const Parts::Window* win = bench->_bags[0].win.get();
    EXPECT_GE(win->size().x, 1100);
    // 960 is half of 1920: the window is centred on the device, not on the 1280 wide application
    // window.
    EXPECT_NEAR(win->screen_rect().center().x, 960, 1);
    EXPECT_GE(bench->_bags[0].node.get()->size().y, 480);
    EXPECT_TRUE(win->wood);
    // Mode and device are changed on a running bench. Each change gets 0.1 s to rebuild the stage,
    // and _bags is read afresh afterwards.
    bench->set_mode("both");
    run(0.1);
    ASSERT_EQ(bench->_bags.size(), 2u);
    EXPECT_TRUE(bench->_bags[0].real);
    EXPECT_FALSE(bench->_bags[0].win.get()->wood) << "the game's theme has the flat rim";
    EXPECT_TRUE(bench->_bags[1].win.get()->wood);
    bench->set_device({390, 844});
    run(0.1);
    ASSERT_EQ(bench->_bags.size(), 1u) << "side by side does not fit a phone";
    EXPECT_EQ(bench->_bags[0].win.get()->title()->text(), "Котомка · Premium (на телефоне «Рядом» не помещается)");
}

TEST_F(BagBenchTest, NowoodGivesEveryPremiumWindowTheFlatRim) {
    start({"--dev=1920x1080", "--mode=both", "--nowood"});
    // Mode both is used because its premium window has the wooden rim by default, so the option
    // has something to switch off.
    for (const auto& b : bench->_bags) EXPECT_FALSE(b.win.get()->wood);
}

TEST_F(BagBenchTest, TheReportCountsCellsAndAnEmptyTabReportsNone) {
    start({"--dev=1920x1080", "--mode=both"});
    const std::vector<std::string> lines = bench->report();
    // One line per bag, in the order of the windows: the real one first, then the premium one.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[0].starts_with("BT настоящая окно ")) << lines[0];
    EXPECT_NE(lines[1].find(" вещей 14 мин.отсек 74 перекрытий 0 разный_тир 0 "), std::string::npos) << lines[1];
    EXPECT_NE(lines[1].find(" за_правым_краем 0"), std::string::npos) << lines[1];
    for (const auto& b : bench->_bags) {
        // Only a PBag has these tabs; for any other kind of bag the cast gives null and it is left
        // alone.
        if (auto* bag = dynamic_cast<PBag*>(b.node.get())) bag->_tabs()->_pick(2);
    }
    run(0.1);
    // With no cells left to measure, the smallest cell size reads 9999. That means an empty tab,
    // not a huge cell.
    EXPECT_NE(bench->report()[1].find(" вещей 0 мин.отсек 9999 "), std::string::npos) << bench->report()[1];
}

TEST_F(BagBenchTest, ActionsOnlyReachTheActionLineOneFrameLater) {
    start({"--dev=1920x1080", "--shop=1"});
    EXPECT_EQ(bench->action_line()->text(), PremiumBagTest::NO_ACTION);
    auto* bag = dynamic_cast<PBag*>(bench->_bags[0].node.get());
    ASSERT_NE(bag, nullptr);
    EXPECT_TRUE(bench->hud()->shop_open);
    // With the shop open, the alternative action on a cell sells its item. It is a coroutine, so
    // the tree has to run some frames before the result can be read.
    spawn(bag, bag->_alt(bag->_cells()[0]));
    frame();
    frame();
    run(0.1);
    EXPECT_EQ(bench->action_line()->text(), "Действие (в сеть не уходит): sellItemGo [\"w1\"]");
    EXPECT_EQ(bench->hud()->toasts, std::vector<std::string>{"Продано: Колун-Ворчун +340"});
    // One action must leave exactly one entry, which also shows that the sale was not carried out
    // twice.
    EXPECT_EQ(bench->hero.get()->log.size(), 1u);
}

TEST_F(BagBenchTest, TheSelfTestPassesOnBothBagsOnADesktopAndOnAPhone) {
    for (const char* dev : {"--dev=1920x1080", "--dev=390x844"}) {
        start({dev, "--mode=both"});
        bool ok = false;
        // Wraps the self test so that its result reaches a local variable. The pointers are
        // parameters and not captures, so the coroutine holds its own copies of them.
        const auto check = [](PremiumBagTest* b, bool* out) -> Task<void> {
            Task<bool> t = BagSelfTest::run(*b);
            *out = co_await t;
        };
        spawn(bench, check(bench, &ok));
        // Must be long enough for the whole script, since ok is only set at its end and an
        // unfinished run counts as a failure.
        run(3.0);
        EXPECT_TRUE(ok) << dev;
        EXPECT_TRUE(log.has("BT SELFTEST OK")) << dev;
        EXPECT_EQ(log.lines().count("BT FAIL"), 0);
        tree.free_now(bench);
        // Keeps the destructor from freeing the bench a second time, and start() builds a new one
        // for the next device.
        bench = nullptr;
    }
    EXPECT_TRUE(log.has("BT selftest Premium: надеть true · лучшее true (ПКМ на телефоне не используется)"));
    // The real bag can only report from the desktop run, because mode both drops it on a phone.
    // Its line includes the right-click steps, which the premium line above skips for the phone.
    EXPECT_TRUE(log.has("BT selftest настоящая: надеть true · лучшее true · ПКМ надеть true · ПКМ продать true"));
}

}  // namespace
}  // namespace olg::ui
