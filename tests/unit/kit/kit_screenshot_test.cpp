// The kit's showcase, drawn by the GL canvas at the three forms and saved as pictures under the
// build folder (test_output/kit_*.png): every control, a window frame with its content, toasts,
// and then the same with a bottom sheet in the window and a modal over everything.
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/gfx/gl_state.h"
#include "engine/gfx/pixels.h"
#include "engine/gfx/render_target.h"
#include "engine/ui/canvas_renderer.h"
#include "engine/ui/label.h"
#include "tests/support/gl_test_context.h"
#include "tests/unit/kit/kit_fixture.h"
#include "tests/unit/kit/kit_shot.h"
#include "ui/parts/badge.h"
#include "ui/parts/bar.h"
#include "ui/parts/chips.h"
#include "ui/parts/dock.h"
#include "ui/parts/gold_button.h"
#include "ui/parts/modal.h"
#include "ui/parts/pill.h"
#include "ui/parts/sheet.h"
#include "ui/parts/tabs.h"
#include "ui/parts/toast.h"
#include "ui/parts/win_frame.h"

namespace olg::ui {
namespace {

using nlohmann::json;

// Takes the bare name: icon("bag") loads "ui/icons/bag.png".
std::shared_ptr<CanvasTexture> icon(const std::string& name) { return CanvasTexture::load("ui/icons/" + name + ".png"); }

// A dusk landscape standing in for the 3D world behind the interface.
class Scenery : public Control {
public:
    // Fills its parent and lets the mouse through, so the backdrop takes no input from the
    // controls added after it.
    Scenery() : Control("Scenery") {
        set_anchors_and_offsets_preset(LayoutPreset::full_rect);
        set_mouse_filter(MouseFilter::ignore);
    }

protected:
    // Paints from back to front, each layer covering part of the one before: sky, glow, sun, two
    // ridges, ground, trees. Widths and the horizon follow the control's size, so one picture
    // serves each window shape.
    void draw(Canvas& c) override {
        const glm::vec2 s = size();
        const float horizon = s.y * 0.58f;
        c.draw_gradient_rect({0, 0, s.x, horizon}, Color::hex("#35466a"), Color::hex("#4a4a6a"),
                             Color::hex("#f0b070"), Color::hex("#e89a5a"));
        // The far ridge can dip to 50 px below the horizon (10 for its base, 40 for its full
        // swing), so the glow goes on for 90 px and leaves no bare strip between sky and hills.
        c.draw_rect({0, horizon, s.x, 90}, Color::hex("#e89a5a"));
        c.draw_circle({s.x * 0.72f, horizon - 30}, 34, Color::hex("#ffe6a8c0"));
        // Builds one filled ridge: from the lower left corner, along 49 points of the ridge line,
        // to the lower right corner. Two sines of different lengths are multiplied so that the
        // crest looks uneven. Their product stays within -1 and 1, which keeps the line within amp
        // of base.
        const auto hills = [&](const float base, const float amp, const float phase, const Color& col) {
            std::vector<glm::vec2> pts{{0, s.y}};
            for (int i = 0; i <= 48; ++i) {
                const float x = s.x * float(i) / 48.0f;
                pts.emplace_back(x, base - amp * (0.6f + 0.4f * std::sin(x / 97.0f + phase)) * std::sin(x / 211.0f + phase * 2));
            }
            pts.emplace_back(s.x, s.y);
            c.draw_polygon(pts, col, true);
        };
        // The far ridge goes first, since the nearer one is filled down to the bottom edge and
        // must cover its foot.
        hills(horizon + 10, 40, 0.3f, Color::hex("#5a6a3a"));
        hills(horizon + 50, 30, 1.7f, Color::hex("#46602e"));
        c.draw_gradient_rect({0, horizon + 70, s.x, s.y - horizon - 70}, Color::hex("#3e5a28"), Color::hex("#3e5a28"),
                             Color::hex("#2a3e1c"), Color::hex("#2a3e1c"));
        // Nine trees from 6% to 94% of the width. The remainder spreads them in depth by 0, 37,
        // 14, 51, 28, 5, 42, 19 and 56 px: scattered to the eye, yet the same in each run.
        for (int i = 0; i < 9; ++i) {
            const float x = s.x * (0.06f + 0.11f * float(i));
            const float y = horizon + 80 + float((i * 37) % 60);
            // The crown, painted after the trunk, reaches 12 px below y, so 10 of the trunk's 22
            // px stay visible.
            c.draw_rect({x - 3, y, 6, 22}, Color::hex("#4a2e16"));
            c.draw_circle({x, y - 6}, 18, Color::hex("#2e4a1e"));
            c.draw_circle({x - 5, y - 12}, 11, Color::hex("#3e6a28"));
        }
    }
};

// The window's content: every basic control on a page.
std::unique_ptr<Control> showcase_page(const bool phone) {
    // The returned pointer owns the whole page. The raw pointers below belong to their parents in
    // the tree and serve only to set the children up.
    auto scroll = std::make_unique<ScrollContainer>("Page");
    auto* col = scroll->make_child<VBoxContainer>("Col");
    col->add_theme_constant_override("separation", 10);

    auto* tabs = col->make_child<Tabs>();
    // Stays empty off the phone, where the tabs are given titles alone. On a phone there is one
    // icon for each title, in the same order.
    std::vector<std::shared_ptr<CanvasTexture>> tab_icons;
    if (phone) tab_icons = {icon("bag"), icon("hero"), icon("book"), icon("gem"), icon("potion")};
    tabs->set_items({"Сумка", "Герой", "Умения", "Камни", "Зелья"}, 1, tab_icons);

    col->make_child<Label>("Снаряжение героя")->set_theme_type_variation("H3");
    auto* chips = col->make_child<Chips>();
    chips->set_items({{"all", "Все"}, {"weapon", "Оружие"}, {"armor", "Доспехи"}, {"ring", "Кольца"}}, "weapon");

    auto* row = col->make_child<HBoxContainer>();
    row->add_theme_constant_override("separation", 8);
    row->add_child(GoldButton::make("Надеть лучшее"))->set_h_size_flags(SizeFlags::expand_fill);
    row->add_child(GoldButton::make("Сортировать", false))->set_h_size_flags(SizeFlags::expand_fill);

    // The action buttons need a handler, but here they are only drawn, so it ignores what it is
    // given.
    const auto noop = [](const json&) {};
    // Server buttons take the width they are given: a row where there is room, else a column.
    Container* actions = phone ? static_cast<Container*>(col->make_child<VBoxContainer>())
                               : static_cast<Container*>(col->make_child<HBoxContainer>());
    // Working through the base pointer, the lines below fill a row and a column alike.
    actions->add_theme_constant_override("separation", 8);
    // nlohmann makes an object of a brace list only if each element is a pair that starts with a
    // string. The outer list becomes an object, while {"buyGo", {1}} becomes the array ["buyGo",
    // [1]].
    actions->add_child(GoldButton::action({{"n", "Купить"}, {"k", "gold"}, {"a", {"buyGo", {1}}}}, noop))
        ->set_h_size_flags(SizeFlags::expand_fill);
    actions->add_child(GoldButton::action({{"n", "Продать"}, {"off", "Надето"}}, noop))->set_h_size_flags(SizeFlags::expand_fill);
    actions->add_child(GoldButton::action({{"n", "Разобрать"}, {"ask", "Точно?"}}, noop))
        ->set_h_size_flags(SizeFlags::expand_fill);

    auto* bars = col->make_child<VBoxContainer>();
    // The flag is set while the bar is still outside the tree. After the move health is empty, so
    // the rest goes through the pointer that add_child returns.
    auto health = std::make_unique<Bar>();
    health->hp = true;
    Bar* hp = bars->add_child(std::move(health));
    hp->set_custom_minimum_size({0, 18});
    hp->set_val(24, 100);
    auto* xp = bars->make_child<Bar>();
    xp->set_custom_minimum_size({0, 18});
    xp->set_val(640, 1000);

    // One label for each text style, so that a single picture shows Big, Num, Small and Dim, with
    // H3 above.
    col->make_child<Label>("Меч воеводы")->set_theme_type_variation("Big");
    col->make_child<Label>("Мощь 412 · прочность 38 / 40")->set_theme_type_variation("Num");
    auto* text = col->make_child<Label>(
        "Клинок, выкованный в Ясноречье. Пока он в руке, удары по врагу с меткой огня сильнее.");
    text->set_autowrap(true);
    text->set_theme_type_variation("Small");
    col->make_child<Label>("Продаётся за 120 золота")->set_theme_type_variation("Dim");
    return scroll;
}

// A card for the bottom sheet.
std::unique_ptr<Control> sheet_card() {
    // Built apart from any parent, because Sheet::open takes the card over from its caller.
    auto col = std::make_unique<VBoxContainer>("Card");
    col->add_theme_constant_override("separation", 8);
    col->make_child<Label>("Зелье здоровья")->set_theme_type_variation("H3");
    auto* t = col->make_child<Label>("Возвращает 120 здоровья. В бою — одно за ход.");
    t->set_autowrap(true);
    auto* row = col->make_child<HBoxContainer>();
    row->add_theme_constant_override("separation", 8);
    row->add_child(GoldButton::make("Выпить"))->set_h_size_flags(SizeFlags::expand_fill);
    row->add_child(GoldButton::make("На пояс", false))->set_h_size_flags(SizeFlags::expand_fill);
    return col;
}

// Each test builds the whole scene for one window size and takes two pictures of it, first the
// controls, then the overlays on top. The pictures are saved for people to look at, while the
// checks sample a few places whose colour the layout foretells.
class KitScreenshotTest : public test::KitTest {
protected:
    // px is the window in real pixels and scale is how many of them make one logical unit:
    // 780x1688 at 2 is laid out as 390x844. Positions below are logical until window_rect converts
    // them.
    void shoot(const glm::ivec2 px, const std::string& tag, const float scale = 1.0f) {
        // Declared before the window, so it is destroyed after it and covers the window's whole
        // life.
        const olg::test::GlLeakExemption exempt;
        auto window = olg::test::open_test_window(px.x, px.y);
        // The skip returns from this helper only, which is enough because the test bodies do
        // nothing after calling it.
        if (!window) GTEST_SKIP() << "no GL context";
        // The layout uses the size the window really got, which is also the size draw_and_save
        // renders and checks.
        const glm::ivec2 drawable = window->drawable_size();
        // The scale comes first: set_view lays the tree out, and the logical view read next
        // depends on it.
        ui.set_interface_scale(scale);
        set_view(glm::vec2(drawable));
        const glm::vec2 view = ui.viewport_size();
        // The form is judged by the logical view. By raw pixels the double-density phone would
        // count as 780 wide.
        const bool phone = T::is_phone(view);
        const bool land = T::is_land(view);

        layer->make_child<Scenery>();

        // HUD bits: the gold pill, bars and the dock (a rail in landscape).
        Pill* gold = layer->add_child(Pill::make(icon("coin"), 0, true));
        // In landscape the pill starts 50 further right, and the bar below takes its x from the
        // pill, so the two move together.
        gold->set_position({T::GAP + (land ? 50.0f : 0.0f), T::GAP});
        gold->set_val(1250);
        auto health = std::make_unique<Bar>();
        health->hp = true;
        Bar* hp = layer->add_child(std::move(health));
        hp->set_rect({gold->position().x, 52, T::HUD_BAR.x, T::HUD_BAR.y});
        hp->set_val(74, 120);

        auto* dock = layer->make_child<Dock>();
        dock->set_items({{"bag", "Сумка", icon("bag")},
                         {"book", "Журнал", icon("book")},
                         {"fight", "Бой", icon("swords"), true},
                         {"guild", "Гильдия", icon("guild")},
                         {"map", "Карта", icon("map")},
                         {"hero", "Герой", icon("hero")},
                         {"chat", "Чат", icon("chat")}},
                        "bag");
        dock->set_badge("bag", 3);
        dock->set_badge("book", -1);
        if (land) {
            dock->rail(true);
            dock->set_position({T::GAP, 84});
        } else {
            // Beside the side column on desktop, across the screen on a phone.
            const float room = phone ? view.x : view.x - (T::SIDE_W + T::SIDE_GAP);
            // On a phone room is the full width, so centring leaves T::GAP on each side. On
            // desktop the 560 wide dock is centred in what the side column leaves free.
            const float w = phone ? view.x - 2 * T::GAP : 560.0f;
            // Asked for after set_items, since the dock's contents decide how much height it
            // needs.
            const float h = dock->combined_minimum_size().y;
            dock->set_rect({(room - w) / 2, view.y - h - T::GAP, w, h});
        }

        auto frame = std::make_unique<WinFrame>();
        std::unique_ptr<Control> content;
        // Kept outside the block because the sheet is opened only after the first picture. Moving
        // the holder hands over ownership without moving the objects, so the pointer stays valid.
        Sheet* sheet = nullptr;
        {
            auto holder = std::make_unique<Control>("Content");
            holder->add_child(showcase_page(phone))->set_anchors_and_offsets_preset(LayoutPreset::full_rect);
            // Added after the page as its sibling, so the sheet lies over the page inside the
            // window.
            sheet = holder->make_child<Sheet>();
            content = std::move(holder);
        }
        // On desktop the window stands in the side column, leaving the HUD in view.
        frame->setup("Снаряжение", icon("bag"), std::move(content), !phone);
        // The upright phone's window must end above the part of the dock that sticks out of its
        // top edge by 0.35 of T::DOCK_MID. The second bound is a distance up from the bottom: with
        // raised_top at 740 in a view 844 high it is 104.
        if (phone && !land) {
            const float raised_top = dock->position().y - 0.35f * T::DOCK_MID;
            frame->set_bounds({56.0f, view.y - raised_top});
        }
        WinFrame* win = layer->add_child(std::move(frame));
        win->set_gold(1250);
        win->set_help(json::array({"items", "bag"}));
        // A second of frames lets the opening movement finish, because expect_frame looks for the
        // panel at its resting rectangle.
        run(1.0);
        const std::string controls = "kit_" + tag + "_controls.png";
        const Image first = test::draw_and_save(ui, *window, controls);
        // The condition groups as (land || !phone): desktop and the sideways phone expect "side",
        // the upright phone "sheet".
        EXPECT_EQ(win->mode(), land || !phone ? "side" : "sheet") << controls;
        test::expect_frame(first, ui, *win, controls);

        // The overlays join the tree only now, after the first picture has been taken and checked
        // without them. The modal is added last.
        auto* toasts = layer->make_child<Toast>();
        toasts->push("Меч воеводы надет");
        toasts->push("Не вышло: мало золота", nullptr, true);
        toasts->push("Получено: <b>Зелье здоровья</b> ×2", icon("potion"));
        sheet->open(sheet_card());
        Modal* modal = layer->add_child(Modal::center(420));
        modal->box()->add_theme_constant_override("separation", 12);
        modal->box()->make_child<Label>("Продать предмет")->set_theme_type_variation("H3");
        auto* q = modal->box()->make_child<Label>("Продать «Меч воеводы» за 120 золота? Вернуть его будет нельзя.");
        q->set_autowrap(true);
        auto* buttons = modal->box()->make_child<HBoxContainer>();
        buttons->add_theme_constant_override("separation", 10);
        buttons->add_child(GoldButton::make("Продать"))->set_h_size_flags(SizeFlags::expand_fill);
        buttons->add_child(GoldButton::make("Отмена", false))->set_h_size_flags(SizeFlags::expand_fill);
        run(0.6);
        const std::string overlays = "kit_" + tag + "_overlays.png";
        const Image second = test::draw_and_save(ui, *window, overlays);
        // The modal's parchment where it stands (its lower left corner: toasts may cover its top),
        // and its shade over the window frame around it.
        const Rect2 box = test::window_rect(ui, modal->panel()->screen_rect());
        const float s = ui.interface_scale();
        // In logical units the sample is 6 by 8, from 10 right of the panel's left edge and 16
        // above its foot. At scale 1 that is 48 pixels, of which at least 45 must be parchment; at
        // scale 2 it is 192 and 182.
        const Rect2 margin(box.position.x + 10 * s, box.end().y - 16 * s, 6 * s, 8 * s);
        EXPECT_GE(test::count_pixels(second, margin, test::parchment), int(0.95f * margin.size.x * margin.size.y)) << overlays;
        const Rect2 rest = test::window_rect(ui, win->rest());
        // The strip lies 8 to 12 units inside the frame's left edge, the same margin that
        // expect_frame found to be parchment in the first picture. If the modal's shade did not
        // reach the frame, these pixels would still count as parchment.
        const Rect2 shaded(rest.position.x + 8 * s, rest.position.y + rest.size.y * 0.9f, 4 * s, 10 * s);
        EXPECT_EQ(test::count_pixels(second, shaded, test::parchment), 0) << overlays << ": the frame is shaded";
    }
};

TEST_F(KitScreenshotTest, Desktop1280x720) { shoot({1280, 720}, "1280x720"); }
TEST_F(KitScreenshotTest, PhoneUpright390x844) { shoot({390, 844}, "390x844"); }
TEST_F(KitScreenshotTest, PhoneSideways844x390) { shoot({844, 390}, "844x390"); }
// A phone's pixel density: the same upright layout drawn at twice the pixels.
TEST_F(KitScreenshotTest, PhoneUpright390x844AtScaleTwo) { shoot({780, 1688}, "390x844_x2", 2.0f); }

}  // namespace
}  // namespace olg::ui
