#include "ui/premium/premium_gallery.h"

#include "tests/support/log_lines.h"
#include "tests/unit/premium/premium_fixture.h"
#include "engine/core/weak.h"
#include "ui/premium/backdrop.h"

namespace olg::ui {
namespace {

TEST(GalleryGrid, TheStageTakesOneToFourWindowColumnsByItsWidth) {
    const struct {
        float w;
        int columns;
    } cases[] = {{390, 1}, {963, 1}, {964, 2}, {1433, 2}, {1434, 3}, {1903, 3}, {1904, 4}, {3000, 4}, {0, 1}};
    for (const auto& c : cases) EXPECT_EQ(PremiumGallery::columns(c.w), c.columns) << c.w;
}

TEST(GalleryOptions, OptionsAreReadInAnyOrderAndRefusedValuesWarnAndKeepTheDefault) {
    using O = PremiumGallery::Options;
    const struct {
        std::vector<std::string> args;
        std::string th;
        glm::ivec2 dev;
        bool safe;
        int scroll;
        size_t warnings;
        const char* what;
    } cases[] = {
        {{}, "premium", {0, 0}, false, 0, 0, "defaults"},
        {{"--th=night", "--th=forge"}, "forge", {0, 0}, false, 0, 0, "a later theme wins"},
        {{"--dev=500x700"}, "premium", {500, 700}, false, 0, 0, "a size not in the menu is used as given"},
        {{"--dev=390x844", "--dev=1024"}, "premium", {390, 844}, false, 0, 1, "no x: warned, the size kept"},
        {{"--sa=1"}, "premium", {0, 0}, true, 0, 0, "the overlay"},
        {{"--sa=10"}, "premium", {0, 0}, false, 0, 0, "only exactly --sa=1"},
        {{"--sa=true"}, "premium", {0, 0}, false, 0, 0, "only exactly --sa=1"},
        {{"--sa=1 "}, "premium", {0, 0}, false, 0, 0, "only exactly --sa=1"},
        {{"--scroll=300"}, "premium", {0, 0}, false, 300, 0, "a scroll"},
        {{"--scroll=-5"}, "premium", {0, 0}, false, -5, 0, "read, but it never scrolls up"},
        {{"--scroll=abc"}, "premium", {0, 0}, false, 0, 1, "not a number: warned"},
    };
    for (const auto& c : cases) {
        const O o = O::parse(c.args, 8192);
        EXPECT_EQ(o.th, c.th) << c.what;
        EXPECT_EQ(o.dev, c.dev) << c.what;
        EXPECT_EQ(o.safe, c.safe) << c.what;
        EXPECT_EQ(o.scroll, c.scroll) << c.what;
        EXPECT_EQ(o.warnings.size(), c.warnings) << c.what;
    }
    const O o = O::parse({"--dev=1024"}, 8192);
    ASSERT_EQ(o.warnings.size(), 1u);
    EXPECT_NE(o.warnings[0].find("--dev=1024"), std::string::npos) << o.warnings[0];
    EXPECT_TRUE(O::parse({"--dbg", "--shot=/tmp/a.png"}, 8192).dbg);
}

TEST(GalleryThemes, AnUnknownIdShowsThePremiumFile) {
    EXPECT_EQ(PremiumGallery::_th_file("premium"), "ui/premium/theme_premium.json");
    EXPECT_EQ(PremiumGallery::_th_file("real"), "ui/theme.json");
    EXPECT_EQ(PremiumGallery::_th_file("terem"), "ui/theme_terem.json");
    EXPECT_EQ(PremiumGallery::_th_file("verid"), "ui/premium/theme_premium.json");
    EXPECT_EQ(PremiumGallery::_th_file(""), "ui/premium/theme_premium.json");
    EXPECT_EQ(PremiumGallery::SAFE.top, 47);
    EXPECT_EQ(PremiumGallery::SAFE.bottom, 34);
}

TEST(GallerySamples, DigitGroupingJoinsThreesWithSpaces) {
    const struct {
        long long n;
        const char* text;
    } cases[] = {{0, "0"}, {999, "999"}, {1000, "1 000"}, {128450, "128 450"}, {1000000, "1 000 000"}, {-5, "0"}};
    for (const auto& c : cases) EXPECT_EQ(PremiumGallery::_fmt(c.n), c.text) << c.n;
}

TEST(GallerySamples, ACellsHoverTextLeavesOutAMissingTierAndQuality) {
    using nlohmann::json;
    const struct {
        json rec;
        std::string text;
    } cases[] = {
        {{{"n", "Колун-Ворчун"}, {"t", 4}, {"q", 4}},
         std::string("Колун-Ворчун\nТир ") + std::string(P::tier_roman(4)) + " · " + std::string(P::tier_name(4)) +
             "\nКачество: " + std::string(P::quality_name(4)) + "\n(демо)"},
        {{{"n", "Хворост"}, {"t", 0}, {"k", 999}}, "Хворост\n(демо)"},
        {{{"n", "Руда"}, {"t", 2}, {"k", 40}},
         std::string("Руда\nТир ") + std::string(P::tier_roman(2)) + " · " + std::string(P::tier_name(2)) + "\n(демо)"},
    };
    for (const auto& c : cases) EXPECT_EQ(PremiumGallery::_tip_text(c.rec), c.text) << c.rec.dump();
}

TEST(GallerySamples, TrayCellsAndColumnsFollowTheStageWidth) {
    const struct {
        float w;
        float side;
        int columns;
    } cases[] = {{390, 64, 4}, {768, 64, 9}, {899, 64, 11}, {900, 74, 10}, {1920, 74, 5}, {200, 64, 3}};
    for (const auto& c : cases) {
        const auto f = PremiumGallery::tray_fit(c.w);
        EXPECT_EQ(f.side, c.side) << c.w;
        EXPECT_EQ(f.columns, c.columns) << c.w;
    }
    EXPECT_EQ(PremiumGallery::tier_side(899), 72);
    EXPECT_EQ(PremiumGallery::tier_side(900), 88);
}

class GalleryTest : public test::PremiumTest {
protected:
    PremiumGallery* start(std::vector<std::string> args) {
        if (gallery) tree.free_now(gallery);
        ui.set_window_size({1280, 720});
        gallery = tree.root()->make_child<PremiumGallery>(PremiumGallery::Options::parse(args, 8192));
        run(0.2);
        return gallery;
    }
    ~GalleryTest() override {
        if (gallery) tree.free_now(gallery);
    }
    PremiumGallery* gallery = nullptr;
    olg::test::LogCapture log;
};

TEST_F(GalleryTest, AMissingThemeFileFallsBackToThePremiumThemeNamingTheFile) {
    const auto fallback = test::premium_theme();
    EXPECT_EQ(PremiumGallery::load_theme("ui/no_such_theme.json", fallback), fallback);
    EXPECT_TRUE(log.has("PG предупреждение: тема ui/no_such_theme.json не загружена; показана премиум-тема"));
    const auto game = PremiumGallery::load_theme("ui/theme.json", fallback);
    ASSERT_TRUE(game);
    EXPECT_NE(game, fallback);
}

TEST_F(GalleryTest, TheToolbarKeepsThePremiumThemeWhileTheStageWearsTheChosenOne) {
    start({"--th=real"});
    ASSERT_TRUE(gallery->stage());
    EXPECT_EQ(gallery->screen()->theme(), gallery->premium_theme());
    EXPECT_NE(gallery->stage()->theme(), gallery->premium_theme());
    EXPECT_EQ(gallery->themes_list()->selected(), 1);
    EXPECT_EQ(gallery->devices_list()->selected(), 0);
    start({"--th=nonsense"});
    EXPECT_EQ(gallery->stage()->theme(), gallery->premium_theme());
    EXPECT_EQ(gallery->themes_list()->selected(), -1);
}

TEST_F(GalleryTest, AThemeSwitchRebuildsTheStageADeviceSwitchOnlyRefits) {
    start({"--dev=390x844"});
    Control* first = gallery->stage();
    const Weak<Control> kept = first;
    EXPECT_EQ(gallery->_stage_w(), 390);
    EXPECT_EQ(gallery->grid()->columns(), 1);
    gallery->set_device({1920, 1080});
    run(0.1);
    EXPECT_EQ(kept.get(), first) << "a device switch keeps the stage";
    EXPECT_EQ(gallery->device()->last_fit().want, glm::ivec2(1920, 1080));
    EXPECT_EQ(gallery->grid()->columns(), 4) << "the grid follows the stage's size";
    gallery->themes_list()->select(2);
    gallery->themes_list()->item_selected.emit(2);
    run(0.1);
    EXPECT_EQ(kept.get(), nullptr) << "a theme switch throws the stage away";
    EXPECT_TRUE(gallery->stage());
    EXPECT_EQ(gallery->th_id(), "night");
    EXPECT_EQ(gallery->_stage_w(), 1920);
}

TEST_F(GalleryTest, TheStageHoldsTheBackdropWithTheRoadUnderTheScrollAndTheOverlayOnTop) {
    start({"--sa=1"});
    const auto& kids = gallery->stage()->children();
    ASSERT_GE(kids.size(), 3u);
    const auto* bg = dynamic_cast<const Backdrop*>(kids.front().get());
    ASSERT_TRUE(bg);
    EXPECT_TRUE(bg->road);
    EXPECT_EQ(kids.back().get(), gallery->overlay());
    EXPECT_TRUE(gallery->overlay()->on());
    EXPECT_EQ(gallery->overlay()->mouse_filter(), MouseFilter::ignore);
    EXPECT_EQ(gallery->safe_box()->is_pressed(), true);
    gallery->safe_box()->set_pressed(false);
    EXPECT_FALSE(gallery->overlay()->on());
    EXPECT_FALSE(gallery->safe());
}

TEST_F(GalleryTest, TheReportCountsNoCellsOnAnEmptyStage) {
    start({"--dev=1920x1080"});
    const auto lines = gallery->report();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "PG cells 0 перекрытий цифры тира и числа: 0");
    EXPECT_EQ(lines[1], "PG stage 1920 окна []");
}

}  // namespace
}  // namespace olg::ui
