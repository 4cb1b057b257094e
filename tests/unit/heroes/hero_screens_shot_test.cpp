// The two hero screens drawn as the client draws them (the previews' 3D views first, then the
// interface) at the three forms with a generated body idling, saved under test_output/heroes_*.png.
// Each shot is judged where the layout says: the figure in the preview, its half-dark shadow on
// the floor, the backdrop elsewhere.
#include <gtest/gtest.h>

#include "engine/scene3d/camera3d.h"
#include "engine/scene3d/render_list.h"
#include "engine/scene3d/renderer3d.h"
#include "engine/scene3d/sub_view3d.h"
#include "game/hero.h"
#include "game/ui/hero_new.h"
#include "game/ui/hero_pick.h"
#include "game/ui/hero_stage.h"
#include "game/world/actor.h"
#include "tests/unit/scene3d/gl_fixture.h"
#include "tests/unit/heroes/heroes_fixture.h"
#include "tests/unit/kit/kit_shot.h"
#include "ui/parts/gold_button.h"

namespace olg::game {
namespace {

using nlohmann::json;
using ui::T;

const json kCatalogue = {{"dress", {{"hair", {{"kosa", {{"n", "Коса"}}}}}}}};

class HeroScreensShot : public test::HeroesTest {
protected:
    struct Judged {
        Image shot;
        Rect2 stage;  // window pixels
    };

    // Draws frames until the hero stands idling on its own body, then takes the shot.
    Judged shoot(const glm::ivec2 px, const std::string& name, const std::function<HeroStage*()>& open) {
        const olg::test::GlLeakExemption exempt;
        // One window for the whole program: the 3D side keeps GL objects (the ground shadow's
        // texture) for the program's life, which a second context would not know.
        window_ = olg::test::shared_test_window();
        if (!window_) return {};
        window_->set_size(px.x, px.y);
        std::vector<InputEvent> events;
        window_->poll_events(events);
        set_view(glm::vec2(window_->drawable_size()));
        Renderer3D renderer;
        EXPECT_TRUE(renderer.valid());
        HeroStage* stage = open();
        Actor* a = stage->actor();
        EXPECT_TRUE(until([&] { return a->model() && a->model()->meta("bkey").is_string() && !a->cur().empty(); }))
            << name << ": the body came";
        for (int i = 0; i < 3; ++i) {
            std::vector<SubView3D*> views;
            RenderList::collect_sub_views(*tree.root(), views);
            for (SubView3D* v : views) renderer.render_sub_view(*v);
            run(1.0 / 60.0);
        }
        Judged j{ui::test::draw_and_save(ui, *window_, "heroes_" + name + ".png"),
                 ui::test::window_rect(ui, stage->screen_rect())};
        stage_ = stage;
        return j;
    }
    // A point of the preview's world in window pixels.
    glm::vec2 on_screen(const Judged& j, const glm::vec3 world) const {
        const SubView3D* view = stage_->view();
        const glm::vec2 p = stage_->cam()->world_to_screen(world);
        return j.stage.position + p * j.stage.size / glm::vec2(view->size());
    }
    static int grey(const glm::u8vec4 p) { return (int(p.r) + int(p.g) + int(p.b)) / 3; }

    // The figure stands out in the preview's middle, its shadow darkens the floor behind it to
    // about half, and the backdrop shows unchanged away from both.
    void judge(const Judged& j, const std::string& name) {
        const Image& s = j.shot;
        const glm::vec2 chest = on_screen(j, {0.0f, 1.2f, 0.0f});
        const int ref_x = int(j.stage.position.x + 4);
        const glm::u8vec4 back = pixel_at(s, ref_x, int(chest.y));
        int figure = 0;
        for (int dx = -6; dx <= 6; ++dx)
            figure += std::abs(grey(pixel_at(s, int(chest.x) + dx, int(chest.y))) - grey(back)) > 12;
        EXPECT_GE(figure, 8) << name << ": the figure in the preview";

        const glm::vec2 shade = on_screen(j, {-0.55f, 0.0f, -0.6f});
        const glm::u8vec4 floor_back = pixel_at(s, ref_x, int(shade.y));
        const glm::u8vec4 shadowed = pixel_at(s, int(shade.x), int(shade.y));
        EXPECT_LT(grey(shadowed), grey(floor_back) - 3) << name << ": the shadow darkens the floor";
        EXPECT_GT(grey(shadowed), grey(floor_back) / 4) << name << ": to about half, not black";

        const glm::vec2 open = on_screen(j, {1.6f, 0.0f, 1.2f});
        if (open.x < j.stage.end().x - 2 && open.y < j.stage.end().y - 2) {
            const glm::u8vec4 there = pixel_at(s, int(open.x), int(open.y));
            EXPECT_LE(std::abs(grey(there) - grey(pixel_at(s, ref_x, int(open.y)))), 3)
                << name << ": the floor leaves the backdrop alone elsewhere";
        }
    }

    Window* window_ = nullptr;
    HeroStage* stage_ = nullptr;
};

TEST_F(HeroScreensShot, CreationAtTheThreeForms) {
    const std::pair<glm::ivec2, const char*> forms[] = {{{1280, 720}, "new_1280x720"},
                                                        {{390, 844}, "new_390x844"},
                                                        {{844, 390}, "new_844x390"}};
    for (const auto& [px, name] : forms) {
        Models* models = registry();
        HeroNew* screen = nullptr;
        const Judged j = shoot(px, name, [&] {
            screen = layer->add_child(std::make_unique<HeroNew>(api_, kCatalogue, models));
            return screen->stage();
        });
        if (!window_) GTEST_SKIP() << "no GL context";
        judge(j, name);
        tree.free_now(screen);
        tree.free_now(models);
    }
}

TEST_F(HeroScreensShot, PickAtTheThreeForms) {
    const std::pair<glm::ivec2, const char*> forms[] = {{{1280, 720}, "pick_1280x720"},
                                                        {{390, 844}, "pick_390x844"},
                                                        {{844, 390}, "pick_844x390"}};
    for (const auto& [px, name] : forms) {
        Models* models = registry();
        Hero* hero = tree.root()->make_child<Hero>(api_, "h1");
        hero->v = HeroView(json{{"name", "Добрыня"}, {"gz", 42}, {"title", "Новичок"}, {"kit", "Меч и щит"}});
        HeroPick* pick = nullptr;
        const Judged j = shoot(px, name, [&] {
            HeroPick::Feed feed;
            feed.hero = hero;
            feed.models = models;
            feed.me = [] { return json{{"w", {{"bd", "fox_f"}}}}; };
            auto made = std::make_unique<HeroPick>(std::move(feed));
            made->set_theme(theme);
            pick = layer->add_child(std::move(made));
            return pick->stage();
        });
        if (!window_) GTEST_SKIP() << "no GL context";
        judge(j, name);
        const Rect2 top = ui::test::window_rect(ui, Rect2(pick->stage()->screen_rect().position, {24, 24}));
        EXPECT_GT(ui::test::count_pixels(j.shot, top, ui::test::near(ui::test::rgb8(T::PICK_BG_TOP), 8)), 400)
            << name << ": the backdrop's top colour behind the stage";
        EXPECT_TRUE(olg::test::ocr_shows(j.shot, "ВОЙТИ В ИГРУ",
                                         ui::test::ocr_area(ui::test::window_rect(ui, pick->button()->screen_rect()))))
            << name;
        tree.free_now(pick);
        tree.free_now(hero);
        tree.free_now(models);
    }
}

}  // namespace
}  // namespace olg::game
