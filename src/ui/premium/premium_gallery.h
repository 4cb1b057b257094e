// PremiumGallery: the style gallery, a development scene of its own (the program olgrima-gallery).
// It shows the premium look's sample windows over a painted backdrop inside an emulated device
// screen, with switches for the stage's theme, the device and the safe-area overlay. Nothing on it
// reaches a server, a hero or a preference.
//
//   root->make_child<PremiumGallery>(PremiumGallery::Options::parse(args, max_side), &window);
//
// With "--shot=" it lays itself out, saves the window as a PNG, prints "PG " lines and quits:
// exit 1 when the picture was not written, else 0.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/task.h"
#include "engine/ui/check_box.h"
#include "engine/ui/control.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/option_button.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/theme.h"
#include "ui/parts/item_art.h"
#include "ui/premium/device_view.h"
#include "ui/premium/p.h"
#include "ui/premium/parts.h"

namespace olg {
class Window;
}

namespace olg::ui {

class PCell;

// The cut-out and safe-area bands of a phone over the stage, with their caption; it never takes
// the pointer and draws nothing while off.
class SafeBands : public Control {
public:
    static constexpr int TOP = 47, BOTTOM = 34;
    static constexpr Color TINT = Color{1.0f, 0.2f, 0.2f, 0.28f};
    static constexpr const char* CAPTION = "вырез / безопасная зона (условно)";
    static constexpr float CAPTION_SIZE = 13, CAPTION_X = 8, CAPTION_LIFT = 10;

    explicit SafeBands(std::string name = "Safe");
    void set_on(bool on);
    bool on() const { return on_; }

protected:
    void draw(Canvas& canvas) override;
    void size_changed() override { queue_redraw(); }

private:
    bool on_ = false;
};

class PremiumGallery : public Node {
public:
    struct ThemeRec {
        const char* id;
        const char* name;
        const char* file;
    };
    static constexpr ThemeRec THEMES[] = {{"premium", "Премиум", "ui/premium/theme_premium.json"},
                                          {"real", "Медовый сот", "ui/theme.json"},
                                          {"night", "Ночной лес", "ui/theme_night.json"},
                                          {"terem", "Княжий терем", "ui/theme_terem.json"},
                                          {"forge", "Каменная кузня", "ui/theme_forge.json"}};
    struct Safe {
        int top, bottom;
    };
    static constexpr Safe SAFE{SafeBands::TOP, SafeBands::BOTTOM};
    static constexpr float MARGIN = 12, GAP = 16;
    static constexpr int MAX_COLUMNS = 4;
    static constexpr int WAIT_SHOT = 12, WAIT_SCROLL = 3, WAIT_MODAL = 4;
    static constexpr float WIDE_FROM = 250, WIDE_BELOW = 600;

    struct Options {
        std::string th = "premium";
        glm::ivec2 dev{0, 0};
        bool safe = false;
        std::string shot;
        int scroll = 0;  // acts only above 0, in the picture run
        bool dbg = false;
        std::vector<std::string> warnings;  // one line per refused value, naming it

        // User arguments in any order, a later one of a kind winning.
        static Options parse(const std::vector<std::string>& args, int max_side);
    };

    // The stage grid's columns at a stage width: one window column of P::WIN_COL each, within
    // the margins, one to four.
    static int columns(float stage_w);
    // The theme file of an id; the premium file for an id not in THEMES.
    static std::string_view _th_file(std::string_view id);
    // Whether a picture path asks for the open modal: it holds "modal", in small letters.
    static bool wants_modal(std::string_view path);
    // The index in THEMES of an id, -1 when it is none of them.
    static int theme_index(std::string_view id);
    // A stage theme from its file; the fallback, with a warning line naming the file, when it is
    // missing or does not load.
    static std::shared_ptr<Theme> load_theme(std::string_view file, const std::shared_ptr<Theme>& fallback);

    // Digit grouping of a whole number of 0 or more: 128450 gives "128 450".
    static std::string _fmt(long long n);
    // A tray cell's hover text for a demo record: the name, the tier, the quality, "(демо)".
    static std::string _tip_text(const nlohmann::json& rec);
    // The bag window's tray at a stage width: the cell side and the columns (three at least).
    struct TrayFit {
        float side;
        int columns;
    };
    static TrayFit tray_fit(float stage_w);
    // The tiers section's cell side, chosen from the build-time stage width.
    static float tier_side(float stage_w) { return stage_w >= P::PHONE_W ? 88.0f : 72.0f; }
    // Key caps on the technique orbs, chosen from the build-time stage width.
    static bool key_caps(float stage_w) { return stage_w >= P::PHONE_W; }
    // The hero window's stat grid at a window width, the button grid at a stage width.
    static int stat_columns(float window_w) { return window_w < 420.0f ? 2 : 3; }
    static int button_columns(float stage_w) { return stage_w < 480.0f ? 1 : 2; }

    // The game's cells take their pictures from D: a picture path is read as a picture key.
    class DemoArt {
    public:
        Task<std::shared_ptr<CanvasTexture>> tex(std::string path) const;
        ItemArt art() const;
    };

    // ---- the sample windows ----
    // The sample item tip of a demo record: name, kind, tier, quality, power with its comparison,
    // property rows. A loss keeps the number's own hyphen-minus.
    static std::unique_ptr<PanelContainer> _tip(const nlohmann::json& rec);
    // A key-value row: the key taking the free width, the value in the colour.
    static std::unique_ptr<HBoxContainer> _kv(const std::string& key, const std::string& value, const Color& color);
    // A coloured dot with a caption.
    static std::unique_ptr<HBoxContainer> _dot_label(const std::string& text, const Color& color);
    std::unique_ptr<Parts::Window> _win_bag();
    std::unique_ptr<Parts::Window> _win_hero();
    std::unique_ptr<Parts::Window> _win_buttons();
    std::unique_ptr<Parts::Window> _win_misc();
    std::unique_ptr<PanelContainer> _tiers_section();
    // Opens one more confirmation layer over the stage, the safe bands brought over it.
    void _confirm();

    explicit PremiumGallery(Options options, Window* window = nullptr);

    // ---- what the sample windows and the tests use ----
    const Options& options() const { return opt_; }
    const std::string& th_id() const { return opt_.th; }
    glm::ivec2 dev() const { return opt_.dev; }
    bool safe() const { return opt_.safe; }
    Control* stage() const { return stage_; }
    ScrollContainer* scroll() const { return scroll_; }
    GridContainer* grid() const { return grid_; }
    SafeBands* overlay() const { return overlay_; }
    DeviceView* device() const { return device_; }
    Control* screen() const { return screen_; }
    OptionButton* themes_list() const { return themes_; }
    OptionButton* devices_list() const { return devs_; }
    CheckBox* safe_box() const { return safe_box_; }
    const std::shared_ptr<Theme>& premium_theme() const { return premium_; }
    // The theme the stage wears now (the premium one when the file did not load).
    const std::shared_ptr<Theme>& stage_theme() const { return stage_theme_; }
    // The build-time stage width: the device's, or the gallery window's when following it.
    float _stage_w() const;

    void set_theme_id(const std::string& id);
    void set_device(glm::ivec2 dev);
    void set_safe(bool on);

    // The bag window's tray cells in record order, its sample tip and the five tier cells.
    const std::vector<PCell*>& tray_cells() const { return tray_; }
    PanelContainer* sample_tip() const { return tip_; }
    const std::vector<PCell*>& tier_cells() const { return tiers_; }
    // A press on a tray cell: an enabled one becomes the only selected cell and its record's
    // tip replaces the sample tip in its place; a disabled one changes nothing.
    void pick(PCell* cell);
    // The open confirmation layers, oldest first.
    std::vector<Control*> modal_layers() const;
    // The sample that takes the focus once the stage is built.
    Button* focus_sample() const { return focus_; }

    // The lines of the picture run after "PG shot": "PG wide" (with "--dbg"), "PG cells", "PG stage".
    std::vector<std::string> report() const;
    static Task<void> frames(int n);
    // The picture run's scroll step: the stage scrolled down by "--scroll=" when above 0.
    bool scroll_for_shot();
    // The picture run; the exit code it ends with.
    Task<int> _take_shot();

protected:
    void ready() override;

private:
    Task<void> start();
    void _toolbar(Control* flow);
    void _build();
    void _fit();
    void _world_bg(Control* stage);
    void fit_tray();

    // Set up on each build, for the controls that need the stage's tree (the game's cells, the
    // focus) or its size.
    std::vector<std::function<void()>> after_build_;
    std::vector<PCell*> tray_, tiers_;
    GridContainer* tray_grid_ = nullptr;
    PanelContainer* tip_ = nullptr;
    Button* focus_ = nullptr;

    Options opt_;
    Window* window_;
    std::shared_ptr<Theme> premium_, stage_theme_;
    DeviceView* device_ = nullptr;
    Control* screen_ = nullptr;
    OptionButton* themes_ = nullptr;
    OptionButton* devs_ = nullptr;
    CheckBox* safe_box_ = nullptr;
    Control* stage_ = nullptr;
    ScrollContainer* scroll_ = nullptr;
    GridContainer* grid_ = nullptr;
    SafeBands* overlay_ = nullptr;
};

}  // namespace olg::ui
