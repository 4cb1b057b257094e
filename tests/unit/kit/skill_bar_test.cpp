/*
 * Checks the skill bar's row of columns: orbs built from the slot list, followed by the "auto" and
 * "mount" tails. Each set_slots call rebuilds the columns and reads the key bindings anew, so a
 * binding changed in between shows up on the next call. Because one test writes a binding, the
 * fixture points XDG_DATA_HOME at a scratch folder for the length of a test and puts the old value
 * back afterwards.
 */
#include "ui/parts/skill_bar.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <unistd.h>

#include <SDL_scancode.h>

#include "engine/ui/label.h"
#include "game/prefs.h"
#include "tests/unit/kit/kit_fixture.h"

namespace olg::ui {
namespace {

using nlohmann::json;

class SkillBarTest : public test::KitTest {
protected:
    SkillBarTest() {
        // A folder per test and process: ctest runs tests side by side.
        dir_ = std::filesystem::temp_directory_path() /
               ("kit_skill_bar_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                std::to_string(::getpid()));
        // A folder left by an earlier process with the same id would bring its files into this
        // test.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        // The value is copied into a string at once, since the pointer from getenv may not survive
        // the setenv below.
        if (const char* old = getenv("XDG_DATA_HOME")) old_data_home_ = old;
        setenv("XDG_DATA_HOME", dir_.c_str(), 1);
        // Made after the variable is set, so a lookup of the data home made from here on finds the
        // empty folder.
        bar = layer->make_child<SkillBar>();
        ui.layout();
    }
    ~SkillBarTest() override {
        if (old_data_home_)
            setenv("XDG_DATA_HOME", old_data_home_->c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
        std::filesystem::remove_all(dir_);
    }
    // The names of the row's columns, in order.
    std::vector<std::string> columns() const {
        std::vector<std::string> out;
        // Columns replaced by set_slots can stay among the children until their deferred deletion,
        // so those are skipped; otherwise old and new names would mix.
        for (const auto& c : bar->row()->children())
            if (!c->is_queued_for_deletion()) out.push_back(c->name());
        return out;
    }
    std::filesystem::path dir_;
    // Empty when the variable was not set at all, which differs from set to an empty text: the
    // destructor unsets it in the first case and restores it in the second.
    std::optional<std::string> old_data_home_;
    SkillBar* bar = nullptr;
};

TEST_F(SkillBarTest, OrbsFollowTheSlotOrderThenTheTwoTails) {
    // The list's own order does not matter: dash, crown, p1 come out as p1, crown, dash. The
    // unknown "nosuch" gets no orb and the second p1 adds no second column.
    bar->set_slots(json::array({{{"s", "dash"}}, {{"s", "crown"}}, {{"s", "p1"}}, {{"s", "nosuch"}}, {{"s", "p1"}}}));
    EXPECT_EQ(columns(), (std::vector<std::string>{"p1", "crown", "dash", "auto", "mount"}));
    ASSERT_NE(bar->orb("crown"), nullptr);
    EXPECT_EQ(bar->orb("crown")->custom_minimum_size().x, T::SKILL_CROWN);
    EXPECT_EQ(bar->orb("p1")->custom_minimum_size().x, T::SKILL_ORB);
    EXPECT_EQ(bar->orb("nosuch"), nullptr);
    EXPECT_NE(bar->orb("dash")->icon(), nullptr);  // the default fist
}

TEST_F(SkillBarTest, AnEmptyListLeavesOnlyTheTails) {
    // The row is filled first so that the empty list has an orb to remove.
    bar->set_slots(json::array({{{"s", "p2"}}}));
    bar->set_slots(json::array());
    EXPECT_EQ(columns(), (std::vector<std::string>{"auto", "mount"}));
    for (const char* s : SkillBar::ORDER) EXPECT_EQ(bar->orb(s), nullptr) << s;
}

TEST_F(SkillBarTest, KeyLabelsShowTheBindingsAtTheTimeOfTheCall) {
    const auto key_under = [this](const std::string& column) {
        for (const auto& c : bar->row()->children())
            if (c->name() == column && !c->is_queued_for_deletion())
                return static_cast<Label*>(c->find_child("Key"))->text();
        return std::string("?");
    };
    bar->set_slots(json::array({{{"s", "crown"}}, {{"s", "dash"}}}));
    EXPECT_EQ(key_under("crown"), "Пробел");
    EXPECT_EQ(key_under("dash"), "Shift");
    EXPECT_EQ(key_under("auto"), "X");
    // Saving a binding does not touch labels already shown: "auto" stays X until the next
    // set_slots, which makes it G.
    game::Prefs::key_set("auto", SDL_SCANCODE_G);
    EXPECT_EQ(key_under("auto"), "X");
    bar->set_slots(json::array({{{"s", "crown"}}}));
    EXPECT_EQ(key_under("auto"), "G");
    EXPECT_EQ(SkillBar::key_name(SDL_SCANCODE_TAB), "Tab");
    // A code that is no key gives an empty name.
    EXPECT_EQ(SkillBar::key_name(-5), "");
}

TEST_F(SkillBarTest, TheTailsReportThePlayersSwitchesAndHideWithTheirKeys) {
    bar->set_slots(json::array());
    ui.layout();
    std::vector<bool> autos;
    int mounts = 0;
    bar->auto_toggled.connect([&](bool on) { autos.push_back(on); });
    bar->mount.connect([&] { ++mounts; });
    // Two clicks switch the toggle on and off again, so the signal carries true, then false.
    click(bar->auto_btn()->screen_rect().center());
    click(bar->auto_btn()->screen_rect().center());
    click(bar->mount_btn()->screen_rect().center());
    EXPECT_EQ(autos, (std::vector<bool>{true, false}));
    EXPECT_EQ(mounts, 1);
    // Setting the state from code must not be reported as the player's choice, so the count stays
    // at the two clicks.
    bar->auto_btn()->set_pressed_no_signal(true);
    EXPECT_EQ(autos.size(), 2u);
    bar->mount_btn()->hide();
    // The button's parent is the column that also holds the key label, so hiding the button must
    // hide the column or the key would be left standing alone.
    EXPECT_FALSE(Control::cast(bar->mount_btn()->parent())->is_visible());
    bar->mount_btn()->show();
    EXPECT_TRUE(Control::cast(bar->mount_btn()->parent())->is_visible());
}

}  // namespace
}  // namespace olg::ui
