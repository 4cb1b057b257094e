// PremiumBagTest: the bag bench, a development scene of its own (the program olgrima-bagbench).
// It shows the premium bag, the game's bag or both, each in a premium window, inside an emulated
// device screen over a painted backdrop, on stub game objects (Stub) with the demo hero (Data):
// every action a bag sends is only written to the action line. It names itself "Main", so both
// bags find the stubs through WinServices where the game keeps the real services.
//
//   root->make_child<PremiumBagTest>(PremiumBagTest::Options::parse(args, max_side), &window);
//
// With "--shot=" or "--selftest" it plays a script (tab, self test, selection, tip, hover),
// prints "BT " lines, saves the window as a PNG when asked and quits: exit 1 after a failed self
// test or a picture that was not written, else 0.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/task.h"
#include "engine/core/weak.h"
#include "engine/ui/check_box.h"
#include "engine/ui/control.h"
#include "engine/ui/label.h"
#include "engine/ui/option_button.h"
#include "engine/ui/theme.h"
#include "game/ui/win_services.h"
#include "ui/premium/device_view.h"
#include "ui/premium/parts.h"
#include "ui/premium/stub.h"

namespace olg {
class BaseButton;
class Window;
}  // namespace olg

namespace olg::ui {

class PremiumBagTest : public Node, public game::WinServices {
public:
    struct Mode {
        const char* key;
        const char* label;
    };
    static constexpr Mode MODES[] = {{"premium", "Premium (адаптер)"},
                                     {"real", "Настоящая"},
                                     {"realp", "Настоящая · тема Premium"},
                                     {"both", "Рядом: настоящая | Premium"}};
    static constexpr const char* NO_ACTION = "Действие (в сеть не уходит): —";

    struct Options {
        std::string mode = "premium";
        glm::ivec2 dev{0, 0};
        std::string shot;
        int sel = -1, tip = -1, hov = -1, cat = 0;
        bool shop = false, selftest = false, nowood = false, dbg = false;
        std::vector<std::string> warnings;  // one line per refused value, naming it

        bool script() const { return !shot.empty() || selftest; }
        // User arguments in order, a later one of a kind winning; `tabs` bounds "--cat=".
        static Options parse(const std::vector<std::string>& args, int max_side, int tabs);
    };

    // One window of the stage: what it is titled, which bag, in which theme.
    struct WinPlan {
        std::string title;
        bool real = false;
        bool premium_theme = false;
    };
    // The windows a mode shows on a stage, and whether that stage wears the premium theme.
    static std::vector<WinPlan> plan(const std::string& mode, bool phone_stage);
    static bool premium_stage(const std::string& mode);

    struct BagRec {
        bool real = false;
        Weak<Control> node;
        Weak<Parts::Window> win;
    };

    explicit PremiumBagTest(Options options, Window* window = nullptr);

    // ---- services for the bags ----
    game::HeroSession* hero_session() const override { return hero.get(); }
    ItemArt item_art() const override;
    game::WinHost* win_host() const override;

    // ---- what the script and the self test use ----
    Weak<Stub::Hero> hero;
    Weak<Stub::Art> art;
    Weak<Stub::World> world;
    std::vector<BagRec> _bags;
    const Options& options() const { return opt_; }
    // The device width when one is set, else the area's, else the window's.
    float stage_width() const;
    bool phone_stage() const;
    // The cells of a bag (premium or game cells), and the entry a cell carries.
    static std::vector<BaseButton*> cells(const BagRec& bag);
    static const nlohmann::json& entry(const BagRec& bag, const BaseButton* cell);
    Stub::Hud* hud() const;
    DeviceView* device() const { return device_; }
    Label* action_line() const { return action_; }
    Control* stage() const { return stage_; }
    // The bench's own screen (toolbar, device view, action line) on its interface layer.
    Control* screen() const { return screen_; }
    const std::shared_ptr<Theme>& premium_theme() const { return premium_; }
    void set_mode(const std::string& mode);
    void set_device(glm::ivec2 dev);
    // "BT <tag> окно …" for every bag; the small buttons too with "--dbg".
    std::vector<std::string> report() const;
    // Waits n frames.
    static Task<void> frames(int n);
    // Runs the script; the exit code it ends with.
    Task<int> script();

protected:
    void ready() override;

private:
    Task<void> start();
    void build_screen();
    void build();
    void add_window(Control* row, const WinPlan& plan, bool phone, float row_h);

    Options opt_;
    Window* window_;
    bool shop_ = false;
    std::shared_ptr<Theme> premium_, game_;
    DeviceView* device_ = nullptr;
    Label* action_ = nullptr;
    OptionButton* modes_ = nullptr;
    OptionButton* devs_ = nullptr;
    CheckBox* shop_box_ = nullptr;
    Control* stage_ = nullptr;
    Control* screen_ = nullptr;
};

}  // namespace olg::ui
