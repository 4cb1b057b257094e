/*
 * Checks GoldButton as a plain button and as one built from a server record, plus the helpers that
 * read a record's action. The fixture puts buttons at one fixed place and collects the records
 * handed to the callback in performed. A tap on a record button does nothing when it is refused,
 * performs at once when there is no question, and otherwise arms it for a second tap.
 */
#include "ui/parts/gold_button.h"

#include <vector>

#include "tests/unit/kit/kit_fixture.h"
#include "ui/parts/server_action.h"

namespace olg::ui {
namespace {

using nlohmann::json;

class GoldButtonTest : public test::KitTest {
protected:
    GoldButton* add(std::unique_ptr<GoldButton> b) {
        // Ownership passes to the layer; the raw pointer stays valid for the test until the button
        // is freed.
        GoldButton* raw = layer->add_child(std::move(b));
        raw->set_rect({100, 100, 200, 48});
        ui.layout();
        return raw;
    }
    GoldButton* add_action(const json& record) {
        return add(GoldButton::action(record, [this](const json& r) { performed.push_back(r); }));
    }
    void tap(const GoldButton* b) { click(b->screen_rect().center()); }

    std::vector<json> performed;
};

TEST_F(GoldButtonTest, MakeTakesTheGoldLookUnlessAskedOrStyledOtherwise) {
    GoldButton* gold = add(GoldButton::make("Войти"));
    GoldButton* plain = add(GoldButton::make("Отмена", false));
    auto styled = GoldButton::make("Вкладка");
    // Set before the button joins the layer; adding it must not replace this look with the gold
    // one.
    styled->set_theme_type_variation("Chip");
    GoldButton* chip = add(std::move(styled));
    EXPECT_EQ(gold->theme_type_variation(), "GoldButton");
    EXPECT_EQ(plain->theme_type_variation(), "");
    EXPECT_EQ(chip->theme_type_variation(), "Chip");
    EXPECT_EQ(gold->focus_mode(), FocusMode::keep);
}

TEST_F(GoldButtonTest, PushingDownSquashesBeforeTheRelease) {
    mobile = true;
    GoldButton* b = add(GoldButton::make("Войти"));
    press(b->screen_rect().center());
    run(T::PRESS);
    // Checked before the release, since the squash belongs to the push and not to the completed
    // click.
    EXPECT_LT(b->scale().x, 1.0f);
    EXPECT_EQ(buzzes, std::vector<int>{T::VIBRATE_MS});
    release(b->screen_rect().center());
}

// The "off" text takes the place of the label and disables the button, even when "ask" is present.
// Only "k" equal to "gold" gives the gold look. A record that is not an object still makes a
// button, with no text but the usual height.
TEST_F(GoldButtonTest, ServerRecordsChooseLabelLookAndState) {
    const struct {
        const char* what;
        json record;
        const char* label;
        const char* variation;
        bool disabled;
    } cases[] = {
        {"plain", {{"n", "Купить"}, {"a", {"buyGo", {1}}}}, "Купить", "", false},
        {"other look", {{"n", "Купить"}, {"k", "silver"}}, "Купить", "", false},
        {"gold", {{"n", "Надеть"}, {"k", "gold"}}, "Надеть", "GoldButton", false},
        {"refused", {{"n", "Купить"}, {"off", "Мало золота"}}, "Мало золота", "", true},
        {"refused with ask", {{"n", "Продать"}, {"off", "Надето"}, {"ask", "Точно?"}}, "Надето", "", true},
        {"not a record", json::array({1, 2}), "", "", false},
    };
    for (const auto& c : cases) {
        GoldButton* b = add_action(c.record);
        EXPECT_EQ(b->text(), c.label) << c.what;
        EXPECT_EQ(b->theme_type_variation(), c.variation) << c.what;
        EXPECT_EQ(b->is_disabled(), c.disabled) << c.what;
        EXPECT_EQ(b->custom_minimum_size().y, T::BTN_H) << c.what;
        b->queue_free();
    }
}

TEST_F(GoldButtonTest, ARefusedButtonNeverAsksNorPerforms) {
    GoldButton* b = add_action({{"n", "Продать"}, {"off", "Надето"}, {"ask", "Точно?"}, {"a", {"sellGo", {}}}});
    tap(b);
    tap(b);
    EXPECT_EQ(b->text(), "Надето");
    EXPECT_FALSE(b->armed());
    EXPECT_TRUE(performed.empty());
}

TEST_F(GoldButtonTest, APlainPressPerformsWithTheVeryRecord) {
    // "x" means nothing to the button; it is here to show that the callback receives the whole
    // record, not a rebuilt one.
    const json record = {{"n", "Надеть"}, {"k", "gold"}, {"a", {"equipGo", {"it7"}}}, {"x", 1}};
    tap(add_action(record));
    ASSERT_EQ(performed.size(), 1u);
    EXPECT_EQ(performed[0], record);
}

TEST_F(GoldButtonTest, ConfirmationNeedsASecondPressWithinFourSeconds) {
    mobile = true;
    const json record = {{"n", "Разобрать"}, {"ask", "Точно разобрать?"}, {"a", {"scrapGo", {"it1"}}}};
    GoldButton* b = add_action(record);

    tap(b);
    EXPECT_TRUE(b->armed());
    EXPECT_EQ(b->text(), "Точно разобрать?");
    EXPECT_TRUE(performed.empty());
    // The press itself may buzz too, so the test searches for the arming buzz instead of comparing
    // the whole list.
    EXPECT_NE(std::find(buzzes.begin(), buzzes.end(), T::VIBRATE_ERR_MS), buzzes.end());
    // Half a second before the limit the question is still open, so this second tap performs and
    // restores the label.
    run(T::ASK_SEC - 0.5);
    tap(b);
    ASSERT_EQ(performed.size(), 1u);
    EXPECT_EQ(performed[0], record);
    EXPECT_EQ(b->text(), "Разобрать");
    EXPECT_FALSE(b->armed());
}

TEST_F(GoldButtonTest, AnUnansweredConfirmationLapsesAfterFourSecondsAndCanArmAgain) {
    GoldButton* b = add_action({{"n", "Разобрать"}, {"ask", "Точно?"}, {"a", {"scrapGo", {}}}});
    tap(b);
    // With a limit of 4 seconds this looks at 3.9 and then at 4.1, one on each side of the lapse.
    run(T::ASK_SEC - 0.1);
    EXPECT_TRUE(b->armed());
    run(0.2);
    EXPECT_FALSE(b->armed());
    EXPECT_EQ(b->text(), "Разобрать");
    EXPECT_TRUE(performed.empty());
    // After the lapse a tap counts as a first one again: it arms and performs nothing.
    tap(b);
    EXPECT_TRUE(b->armed());
    EXPECT_TRUE(performed.empty());
}

// An action is a list of name and arguments. Missing arguments, or ones that are not a list, read
// as an empty list; a leading "@" marks a client action; a list whose first element is no string
// is invalid.
TEST(ServerActionTest, ReadsNameAndArgumentsLeniently) {
    EXPECT_EQ(ServerAction::name(json{"equipGo", {1}}), "equipGo");
    EXPECT_EQ(ServerAction::args(json{"equipGo", {1, "a"}}), json({1, "a"}));
    EXPECT_EQ(ServerAction::args(json::array({"@raid"})), json::array());
    EXPECT_EQ(ServerAction::args(json{"x", "not a list"}), json::array());
    EXPECT_TRUE(ServerAction::is_client(json{"@sel", {json::object()}}));
    EXPECT_FALSE(ServerAction::is_client(json{"sellGo", json::array()}));
    EXPECT_FALSE(ServerAction::valid(json(nullptr)));
    EXPECT_FALSE(ServerAction::valid(json::array({5})));
}

}  // namespace
}  // namespace olg::ui
