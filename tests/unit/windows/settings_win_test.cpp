/*
 * Checks the settings window together with the preferences it stores. The SettingsTest fixture
 * sends user data to a scratch directory, opens the window, works its switches, key chips and
 * fields by node path, and then compares the stored values, the toasts and what the controls show.
 * The SettingsChecks tests need no window: they call the static functions that check input and
 * turn server codes and counts into messages.
 */
#include <cstdlib>
#include <filesystem>

#include <SDL_scancode.h>

#include "engine/io/user_dir.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "game/prefs.h"
#include "game/ui/settings.h"
#include "ui/t.h"
#include "tests/support/scratch_dir.h"
#include "tests/unit/windows/win_fixture.h"

namespace olg::game {
namespace {

using nlohmann::json;

class SettingsTest : public test::WinTest {
protected:
    // Members are built before this body runs, so the scratch path is ready here. The WinTest base
    // is built earlier still and does not see the new value. The variable belongs to the whole
    // process, not just to this fixture.
    SettingsTest() { setenv("XDG_DATA_HOME", dir.path().c_str(), 1); }

    Settings* open_settings() { return settings = open<Settings>(json{{"name", "Добрыня"}, {"gz", 12}}, {600, 700}); }
    bool prefs_file() const { return std::filesystem::exists(user_path(Prefs::FILE_NAME)); }
    Button* node(const char* path) const { return settings->get_node_as<Button>(path); }
    // Each switch sits in a row named after it, so "Hand" is found at
    // Scroll/List/Toggles/HandRow/Hand.
    Button* sw(const char* name) const {
        return settings->get_node_as<Button>(std::string("Scroll/List/Toggles/") + name + "Row/" + name);
    }

    olg::test::ScratchDir dir;
    Settings* settings = nullptr;
};

TEST_F(SettingsTest, OpeningShowsTheStoredStateWritesNothingAndToastsNothing) {
    struct Case {
        json hand, fps;
        bool left, shown;
    };
    // A null means that nothing is stored for that preference. Only a stored "l" puts the ring on
    // the left. The fps display counts as on unless false itself is stored, so both a missing
    // value and the string "yes" leave it on.
    const Case cases[] = {
        {nullptr, nullptr, false, true},
        {"l", false, true, false},
        {"r", "yes", false, true},
    };
    for (const Case& c : cases) {
        // Each case starts without a preferences file, so no value carries over from the one
        // before.
        std::filesystem::remove(user_path(Prefs::FILE_NAME));
        if (!c.hand.is_null()) Prefs::put("hand", c.hand);
        if (!c.fps.is_null()) Prefs::put("fps", c.fps);
        // Setting the switches to the stored state during opening must not run the code that
        // stores and toasts a change, so the preferences have to equal this snapshot afterwards.
        const json before = Prefs::read_all();
        open_settings();
        EXPECT_EQ(sw("Hand")->is_pressed(), c.left) << c.hand;
        EXPECT_EQ(sw("Fps")->is_pressed(), c.shown) << c.fps;
        EXPECT_EQ(sw("Hand")->icon_alignment(), c.left ? HAlign::right : HAlign::left) << "the knob stands on";
        EXPECT_EQ(sw("Fps")->icon_alignment(), c.shown ? HAlign::right : HAlign::left) << "the knob stands on";
        EXPECT_EQ(Prefs::read_all(), before);
        // With nothing stored beforehand, opening must not even create the file.
        if (before.empty()) {
            EXPECT_FALSE(prefs_file());
        }
        EXPECT_TRUE(host->toasts.empty());
        EXPECT_TRUE(log.has("G5 settings"));
        // Deletion is deferred, so the short run lets the window go before the next case opens
        // another.
        settings->queue_free();
        run(0.05);
    }
}

TEST_F(SettingsTest, SwitchesStoreTheirPreferenceAndSaySo) {
    open_settings();
    sw("Hand")->set_pressed(true);
    EXPECT_EQ(Prefs::get_v("hand"), "l");
    ASSERT_TRUE(sw("Hand")->icon()) << "the knob's picture";
    EXPECT_EQ(sw("Hand")->icon_alignment(), HAlign::right) << "the knob follows the state";
    EXPECT_LE(sw("Hand")->minimum_size().y, ui::T::SWITCH_H) << "the knob fits the switch's height";
    sw("Hand")->set_pressed(false);
    EXPECT_EQ(Prefs::get_v("hand"), "r");
    sw("Fps")->set_pressed(false);
    EXPECT_EQ(Prefs::get_v("fps"), false);
    // The starting state is read, not assumed, because the toast depends on it: a switch that was
    // on must announce that the new graphics will turn off.
    const bool gr = sw("Gr")->is_pressed();
    sw("Gr")->set_pressed(!gr);
    EXPECT_EQ(Prefs::get_v("gr"), !gr);
    // Two toasts come from Hand and one from Gr. Fps stores its value without saying anything.
    EXPECT_EQ(host->toasts, (std::vector<std::string>{
                                "Кольцо приёмов — слева", "Кольцо приёмов — справа",
                                std::string("Новая графика ") + (gr ? "выключится" : "включится") +
                                    " — после перезапуска игры"}));
}

TEST_F(SettingsTest, RebindingTakesTheNextKeyAndSwapsWithTheActionThatHadIt) {
    open_settings();
    Button* dash = settings->key_chip("dash");
    ASSERT_TRUE(dash);
    EXPECT_EQ(dash->text(), "Shift");
    // Pressing a chip only starts the wait: binding() names the action, and the next key decides.
    dash->pressed.emit();
    EXPECT_EQ(settings->binding(), "dash");
    EXPECT_EQ(dash->text(), Settings::WAIT_KEY);
    EXPECT_TRUE(key("Q")) << "the press is taken before anything else";
    EXPECT_EQ(Prefs::key_of("dash"), SDL_SCANCODE_Q);
    // Q belonged to pot, so pot receives the Shift that dash gives up and no key ends up serving
    // both actions.
    EXPECT_EQ(Prefs::key_of("pot"), SDL_SCANCODE_LSHIFT);
    // Only the two actions that changed are in the stored table.
    EXPECT_EQ(Prefs::get_v("keys"), (json{{"dash", SDL_SCANCODE_Q}, {"pot", SDL_SCANCODE_LSHIFT}}));
    EXPECT_EQ(dash->text(), "Q");
    EXPECT_EQ(settings->key_chip("pot")->text(), "Shift");
    EXPECT_EQ(host->toasts, std::vector<std::string>{"Рывок — клавиша Q"});
    // One key ends the wait, so E passes through unhandled and stays with food.
    EXPECT_FALSE(key("E")) << "no action waits any more";
    EXPECT_EQ(Prefs::key_of("food"), SDL_SCANCODE_E);
}

TEST_F(SettingsTest, EscapeWhileRebindingChangesNothingAndSaysNothing) {
    open_settings();
    settings->key_chip("crown")->pressed.emit();
    // Escape is taken by the window as well, but it ends the wait instead of becoming the new key,
    // and nothing is written.
    EXPECT_TRUE(key("Escape"));
    EXPECT_EQ(settings->binding(), "");
    EXPECT_EQ(settings->key_chip("crown")->text(), "Пробел");
    EXPECT_FALSE(prefs_file());
    EXPECT_TRUE(host->toasts.empty());
}

TEST_F(SettingsTest, DefaultKeysStoreAnEmptyTableAndCancelRebinding) {
    open_settings();
    // This bypasses the window, so the reset has to refresh the chip of p1 by itself. The press on
    // p2 then leaves a wait open for the reset to cancel.
    Prefs::key_set("p1", SDL_SCANCODE_7);
    settings->key_chip("p2")->pressed.emit();
    node("Scroll/List/KeysDef")->pressed.emit();
    // The reset stores an empty table, and actions missing from it fall back to their default
    // keys, as the chips show.
    EXPECT_EQ(Prefs::get_v("keys"), json::object());
    EXPECT_EQ(settings->binding(), "");
    EXPECT_EQ(settings->key_chip("p1")->text(), "1");
    EXPECT_EQ(settings->key_chip("p2")->text(), "2");
    EXPECT_EQ(host->toasts, std::vector<std::string>{"Клавиши — как были"});
}

TEST_F(SettingsTest, AShortPromoCodeIsRefusedBeforeAnyRequest) {
    open_settings();
    auto* code = settings->get_node_as<LineEdit>("Scroll/List/Promo/Code");
    ASSERT_TRUE(code);
    // The spaces do not count towards the length, so this is a code of two characters.
    code->set_text("  ab ");
    node("Scroll/List/Promo/Send")->pressed.emit();
    run(0.05);
    EXPECT_EQ(host->toasts, std::vector<std::string>{"! Введите промокод"});
    EXPECT_EQ(code->text(), "  ab ") << "the typed text stays";
}

TEST_F(SettingsTest, PasswordFieldsAreSecret) {
    open_settings();
    for (const char* f : {"Old", "New", "New2"}) {
        const auto* e = settings->get_node_as<LineEdit>(std::string("Scroll/List/") + f);
        ASSERT_TRUE(e) << f;
        EXPECT_TRUE(e->is_secret()) << f;
    }
    EXPECT_FALSE(settings->get_node_as<LineEdit>("Scroll/List/Promo/Code")->is_secret());
}

TEST(SettingsChecks, LocalChecksStopBeforeAnyRequest) {
    struct Case {
        const char* old_pass;
        const char* new_pass;
        const char* again;
        const char* error;
    };
    // Each refused row breaks a single rule, so the table does not fix which error wins when
    // several apply. Six characters is the shortest new password that passes: 12345 fails and
    // 123456 does not.
    const Case cases[] = {
        {"", "secret1", "secret1", "Введите прежний пароль"},
        {"old", "12345", "12345", "Новый пароль — от 6 знаков"},
        {"old", "пароль", "пароль", ""},
        {"old", "123456", "123456", ""},
        {"old", "123456", "123457", "Новые пароли не совпадают"},
    };
    for (const Case& c : cases) EXPECT_EQ(Settings::pass_check(c.old_pass, c.new_pass, c.again), c.error) << c.new_pass;
    EXPECT_EQ(Settings::promo_check("ab"), "Введите промокод");
    // Six characters as typed but two after trimming, so padding cannot lift a code over the
    // minimum of three.
    EXPECT_EQ(Settings::promo_check("  ab  "), "Введите промокод");
    EXPECT_EQ(Settings::promo_check("абв"), "");
}

TEST(SettingsChecks, ServerRefusalsReadFromTheirTablesElseTheFallback) {
    struct Case {
        const char* code;
        const char* promo;
        const char* pass;
    };
    // Every code is looked up by both functions. A code known to only one of them gives the
    // other's fallback, too_many is known to both, and net and the empty code are known to
    // neither.
    const Case cases[] = {
        {"promo_own", "Свой промокод активировать нельзя", "Пароль не изменён"},
        {"promo_unknown", "Такого промокода нет", "Пароль не изменён"},
        {"promo_expired", "Срок промокода истёк", "Пароль не изменён"},
        {"promo_used_up", "Промокод уже закончился", "Пароль не изменён"},
        {"promo_already", "Этот промокод уже активирован на вашем аккаунте", "Пароль не изменён"},
        {"too_many", "Слишком много попыток — попробуйте через час", "Слишком много попыток — попробуйте через час"},
        {"wrong_password", "Промокод не принят", "Прежний пароль неверный"},
        {"bad_password", "Промокод не принят", "Новый пароль — от 6 до 128 знаков"},
        {"same", "Промокод не принят", "Новый пароль совпадает с прежним"},
        {"net", "Промокод не принят", "Пароль не изменён"},
        {"", "Промокод не принят", "Пароль не изменён"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Settings::promo_error(c.code), c.promo) << c.code;
        EXPECT_EQ(Settings::pass_error(c.code), c.pass) << c.code;
    }
    // The number of other devices is named only when it is above zero.
    EXPECT_EQ(Settings::pass_done(2), "Пароль изменён. Вышли на других устройствах: 2");
    EXPECT_EQ(Settings::pass_done(0), "Пароль изменён");
    EXPECT_EQ(Settings::others_done(3), "Вышли на других устройствах: 3");
    EXPECT_EQ(Settings::others_done(0), "Других входов нет");
    EXPECT_EQ(Settings::promo_done("WELCOME"), "Промокод WELCOME принят — награда пришла почтой");
}

}  // namespace
}  // namespace olg::game
