/*
 * Builds a grid of demo windows on an emulated device stage, so that themes can be compared by eye
 * or by picture. The options hold the current choices: a new theme rebuilds the stage in _build(),
 * while a new device or the cutout switch adjusts the stage that stands. Columns and tray cells
 * are worked out from the stage width, and a resize of the stage works them out again. With a shot
 * path start() continues into _take_shot(), which saves the picture, logs report() and yields the
 * exit code.
 */
#include "ui/premium/premium_gallery.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/app/window.h"
#include "engine/core/log.h"
#include "engine/core/node_find.h"
#include "engine/core/scene_tree.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_layer.h"
#include "engine/ui/flow_container.h"
#include "engine/ui/label.h"
#include "engine/ui/margin_container.h"
#include "engine/ui/panel_container.h"
#include "ui/game_theme.h"
#include "ui/premium/backdrop.h"
#include "ui/premium/p.h"
#include "ui/premium/p_cell.h"
#include "ui/premium/premium_theme.h"
#include "ui/premium/window_shot.h"
#include "ui/screen.h"

namespace olg::ui {

namespace {

std::string text_of(const Control* c) {
    if (const auto* l = dynamic_cast<const Label*>(c)) return l->text();
    if (const auto* b = dynamic_cast<const Button*>(c)) return b->text();
    return "";
}

int whole_px(const float v) { return int(std::lround(v)); }

}  // namespace

// ---- the safe-area bands ----

SafeBands::SafeBands(std::string name) : Control(std::move(name)) { set_mouse_filter(MouseFilter::ignore); }

// An unchanged state returns early, so repeated calls cost no redraw.
void SafeBands::set_on(const bool on) {
    if (on_ == on) return;
    on_ = on;
    queue_redraw();
}

void SafeBands::draw(Canvas& canvas) {
    if (!on_) return;
    const float w = size().x, h = size().y;
    canvas.draw_rect({0.0f, 0.0f, w, float(TOP)}, TINT);
    canvas.draw_rect({0.0f, h - float(BOTTOM), w, float(BOTTOM)}, TINT);
    if (const auto font = theme_font())
        canvas.draw_text(*font, {CAPTION_X, float(TOP) - CAPTION_LIFT}, CAPTION, CAPTION_SIZE, Color::white());
}

// ---- options and tables ----

PremiumGallery::Options PremiumGallery::Options::parse(const std::vector<std::string>& args, const int max_side) {
    Options o;
    for (const std::string& arg : args) {
        const std::string_view a = arg;
        if (a.starts_with("--th=")) {
            o.th = arg.substr(5);
        } else if (a.starts_with("--dev=")) {
            if (auto warning = DeviceView::apply_dev(arg, max_side, o.dev, "PG")) o.warnings.push_back(*warning);
        } else if (a == "--sa=1") {
            o.safe = true;
        } else if (a.starts_with("--shot=")) {
            o.shot = arg.substr(7);
        } else if (a.starts_with("--scroll=")) {
            int v = 0;
            if (DeviceView::whole(a.substr(9), v))
                o.scroll = v;
            else
                o.warnings.push_back(
                    fmt::format("PG предупреждение: {} — не целое число, прокрутки нет", escape_log(arg)));
        } else if (a == "--dbg") {
            o.dbg = true;
        }
    }
    return o;
}

// Looks anywhere in the shot path, folders included, and minds the case: "out/modal_2.png" opens
// the dialog, "out/Modal.png" does not.
bool PremiumGallery::wants_modal(const std::string_view path) {
    return path.find("modal") != std::string_view::npos;
}

// Counts how many widths of P::WIN_COL fit between the two margins. The clamp gives one column
// even to a stage narrower than that, which also keeps tray_fit() from dividing by zero.
int PremiumGallery::columns(const float stage_w) {
    return std::clamp(int(std::floor((stage_w - 2.0f * MARGIN) / P::WIN_COL)), 1, MAX_COLUMNS);
}

int PremiumGallery::theme_index(const std::string_view id) {
    for (size_t i = 0; i < std::size(THEMES); ++i)
        if (id == THEMES[i].id) return int(i);
    return -1;
}

// An unknown id falls back to the first theme, so a mistyped "--th=" still shows a stage; the
// toolbar list is handed the plain -1.
std::string_view PremiumGallery::_th_file(const std::string_view id) {
    const int i = theme_index(id);
    return THEMES[i < 0 ? 0 : i].file;
}

std::string PremiumGallery::_fmt(const long long n) {
    const std::string digits = std::to_string(std::max(0LL, n));
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A space goes in where the number of digits left is a multiple of three: for 1234567 that
        // is at i = 1 (6 left) and i = 4 (3 left), giving 1 234 567. Negative amounts come out as
        // 0.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ' ';
        out += digits[i];
    }
    return out;
}

// The record must be a JSON object, since value() throws on other kinds. A tier or quality that is
// missing or 0 adds no line.
std::string PremiumGallery::_tip_text(const nlohmann::json& rec) {
    std::string out = rec.value("n", "");
    const int t = rec.value("t", 0), q = rec.value("q", 0);
    if (t > 0) out += fmt::format("\nТир {} · {}", P::tier_roman(t), P::tier_name(t));
    if (q > 0) out += fmt::format("\nКачество: {}", P::quality_name(q));
    return out + "\n(демо)";
}

PremiumGallery::TrayFit PremiumGallery::tray_fit(const float stage_w) {
    const int n = columns(stage_w);
    // The room inside one window: the stage less its margins and the gaps between n columns, split
    // n ways, less the window padding and a further margin on both sides.
    const float inner = (stage_w - 2.0f * MARGIN - GAP * float(n - 1)) / float(n) - 2.0f * P::PAD_WIN - 2.0f * MARGIN;
    const float side = P::is_phone(stage_w) ? P::CELL_PHONE : P::CELL;
    // A row of k cells needs k sides but k - 1 gaps, so one gap is added to the room before
    // dividing. Room 300, side 64 and gap 6 would give 306 / 70, so 4 cells: they take 274, and a
    // fifth would need 344. A narrower window still gets 3.
    return {side, std::max(3, int(std::floor((inner + P::CELL_GAP) / (side + P::CELL_GAP))))};
}

// ---- the gallery ----

PremiumGallery::PremiumGallery(Options options, Window* window)
    : Node("Main"), opt_(std::move(options)), window_(window) {}

// Reads the options and not the device view, so _build() can choose its columns before the first
// _fit().
float PremiumGallery::_stage_w() const {
    if (opt_.dev.x > 0 && opt_.dev.y > 0) return float(opt_.dev.x);
    return screen_ ? Screen::size(screen_).x : 0.0f;
}

void PremiumGallery::ready() {
    premium_ = PremiumTheme::load();
    screen_ = make_child<CanvasLayer>("Ui")->make_child<Control>("Gallery");
    screen_->set_anchors_and_offsets_preset(LayoutPreset::full_rect);
    screen_->set_theme(premium_);  // the toolbar keeps the premium look under every stage theme
    for (const std::string& w : opt_.warnings) log_info(w);

    auto* col = screen_->make_child<VBoxContainer>("Column");
    col->set_anchors_and_offsets_preset(LayoutPreset::full_rect);
    col->add_theme_constant_override("separation", 0);
    auto* bar = col->make_child<PanelContainer>("Toolbar");
    bar->set_theme_type_variation("Dock");
    auto* flow = bar->make_child<FlowContainer>("Flow");
    flow->add_theme_constant_override("h_separation", 8);
    flow->add_theme_constant_override("v_separation", 4);
    _toolbar(flow);

    device_ = col->make_child<DeviceView>();
    device_->set_v_size_flags(SizeFlags::expand_fill);
    device_->set_h_size_flags(SizeFlags::expand_fill);
    device_->set_device(opt_.dev);
    spawn(this, start());
}

void PremiumGallery::_toolbar(Control* flow) {
    flow->make_child<Label>("ДЕМО · тема:", "ThemeCaption")->set_theme_type_variation("Small");
    themes_ = flow->make_child<OptionButton>("Themes");
    for (const ThemeRec& t : THEMES) themes_->add_item(t.name);
    themes_->select(theme_index(opt_.th));
    themes_->item_selected.connect(this, [this](const int i) { set_theme_id(THEMES[i].id); });
    flow->make_child<Label>("экран:", "DeviceCaption")->set_theme_type_variation("Small");
    devs_ = flow->make_child<OptionButton>("Devices");
    for (const auto& d : DeviceView::DEVS) devs_->add_item(d.name);
    devs_->select(DeviceView::dev_index(opt_.dev));
    devs_->item_selected.connect(this, [this](const int i) { set_device(DeviceView::DEVS[i].size); });
    safe_box_ = flow->make_child<CheckBox>("Вырез", "Cutout");
    safe_box_->set_pressed_no_signal(opt_.safe);
    safe_box_->toggled.connect(this, [this](const bool on) { set_safe(on); });
}

Task<void> PremiumGallery::start() {
    if (opt_.dev.x <= 0 || opt_.dev.y <= 0) {
        Task<void> settle = frames(2);  // the area gets its size
        co_await settle;
    }
    _build();
    _fit();
    if (opt_.shot.empty()) co_return;
    co_await next_frame();
    Task<int> shooting = _take_shot();
    const int code = co_await shooting;
    if (SceneTree* t = tree()) t->quit(code);
}

void PremiumGallery::_fit() { device_->fit(); }

void PremiumGallery::set_theme_id(const std::string& id) {
    opt_.th = id;
    _build();
}

// The stage is kept, unlike in set_theme_id(): when its size changes, its resized signal sets the
// columns and the tray again.
void PremiumGallery::set_device(const glm::ivec2 dev) {
    opt_.dev = dev;
    device_->set_device(dev);
    _fit();
}

// The checkbox calls this as well, so its state is set without a signal; otherwise a call from
// code would come back in here. Before the first _build() there is no overlay, and _build() reads
// opt_.safe itself.
void PremiumGallery::set_safe(const bool on) {
    opt_.safe = on;
    if (safe_box_) safe_box_->set_pressed_no_signal(on);
    if (overlay_) overlay_->set_on(on);
}

std::shared_ptr<Theme> PremiumGallery::load_theme(const std::string_view file, const std::shared_ptr<Theme>& fallback) {
    // Each stage theme may style boxes of either look, so both kinds are known before it loads.
    PremiumTheme::register_kinds();
    std::shared_ptr<Theme> theme = GameTheme::load(file);
    if (theme) return theme;
    log_info(fmt::format("PG предупреждение: тема {} не загружена; показана премиум-тема", escape_log(file)));
    return fallback;
}

void PremiumGallery::_world_bg(Control* stage) {
    stage->make_child<Backdrop>(true)->set_anchors_and_offsets_preset(LayoutPreset::full_rect);
}

void PremiumGallery::_build() {
    // Members that point into the stage are emptied as soon as it is freed, so nothing built below
    // can reach an old node through them. A new member of that sort has to be reset here too.
    if (stage_) device_->view()->screen_tree().free_now(stage_);
    tray_.clear();
    tiers_.clear();
    tray_grid_ = nullptr;
    tip_ = nullptr;
    focus_ = nullptr;
    after_build_.clear();
    const std::string_view file = _th_file(opt_.th);
    stage_theme_ = file == PremiumTheme::PATH ? premium_ : load_theme(file, premium_);
    stage_ = device_->screen()->make_child<Control>("Stage");
    stage_->set_anchors_and_offsets_preset(LayoutPreset::full_rect);
    stage_->set_theme(stage_theme_);
    _world_bg(stage_);

    scroll_ = stage_->make_child<ScrollContainer>("Scroll");
    scroll_->set_anchors_and_offsets_preset(LayoutPreset::full_rect);
    auto* margins = scroll_->make_child<MarginContainer>("Margins");
    margins->set_margins({MARGIN, MARGIN, MARGIN, MARGIN});
    grid_ = margins->make_child<GridContainer>(columns(_stage_w()), "Grid");
    grid_->add_theme_constant_override("h_separation", int(GAP));
    grid_->add_theme_constant_override("v_separation", int(GAP));
    // The callback captures this build's own stage and grid instead of the members, so a resize of
    // this stage cannot set the columns of a later grid.
    Control* stage = stage_;
    GridContainer* grid = grid_;
    stage_->resized.connect(stage_, [this, stage, grid] {
        grid->set_columns(columns(stage->size().x));
        fit_tray();
    });
    using Make = std::unique_ptr<Parts::Window> (PremiumGallery::*)();
    for (const Make make : {&PremiumGallery::_win_bag, &PremiumGallery::_win_hero, &PremiumGallery::_win_buttons,
                            &PremiumGallery::_win_misc}) {
        std::unique_ptr<Parts::Window> win = (this->*make)();
        win->set_h_size_flags(SizeFlags::expand_fill);
        grid_->add_child(std::move(win));
    }

    // Added after the scroll area so that the bands lie over the windows; they ignore the mouse,
    // which leaves the windows usable beneath them.
    overlay_ = stage_->make_child<SafeBands>();
    overlay_->set_anchors_and_offsets_preset(LayoutPreset::full_rect);
    overlay_->set_on(opt_.safe);
    fit_tray();
    // These callbacks wait until the stage is whole, with the windows in the tree and the tray
    // sized. The list is emptied afterwards so that none runs twice.
    for (const auto& then : after_build_) then();
    after_build_.clear();
}

// ---- the picture run ----

Task<void> PremiumGallery::frames(const int n) {
    for (int i = 0; i < n; ++i) co_await next_frame();
}

std::vector<std::string> PremiumGallery::report() const {
    std::vector<std::string> lines;
    if (!stage_) return lines;
    if (opt_.dbg) {
        std::vector<const Control*> all;
        live_below(stage_, all);
        for (const Control* c : all) {
            const float least = c->combined_minimum_size().x;
            // Both bounds are exclusive. The minimum width is tested and not the actual one,
            // because it is what can push a window wider than its column.
            if (least > WIDE_FROM && least < WIDE_BELOW)
                lines.push_back(fmt::format("PG wide {} {} {} {}", escape_log(c->name()), c->kind(),
                                            escape_log(text_of(c)), whole_px(least)));
        }
    }
    std::vector<const PCell*> cells;
    live_below(stage_, cells);
    const auto overlaps = std::count_if(cells.begin(), cells.end(), [](const PCell* c) { return c->overlap(); });
    lines.push_back(fmt::format("PG cells {} перекрытий цифры тира и числа: {}", cells.size(), overlaps));
    std::vector<const PanelContainer*> panels;
    live_below(stage_, panels);
    std::vector<std::string> notes;
    // Each note sets the actual width against the least one, so 620/мин 480 tells of a window with
    // 140 to spare.
    for (const PanelContainer* p : panels)
        if (p->theme_type_variation() == "Win")
            notes.push_back(fmt::format("{}/мин {}", whole_px(p->size().x), whole_px(p->combined_minimum_size().x)));
    lines.push_back(fmt::format("PG stage {} окна [{}]", whole_px(stage_->size().x), fmt::join(notes, ", ")));
    return lines;
}

// Tells the caller whether the view moved and needs more frames. It is called after the first
// wait, when layout has had time to give the content its height.
bool PremiumGallery::scroll_for_shot() {
    if (opt_.scroll <= 0 || !scroll_) return false;
    scroll_->set_scroll_vertical(float(opt_.scroll));
    return true;
}

Task<int> PremiumGallery::_take_shot() {
    Task<void> waiting = frames(WAIT_SHOT);
    co_await waiting;
    if (scroll_for_shot()) {
        waiting = frames(WAIT_SCROLL);
        co_await waiting;
    }
    // The dialog opens after the scrolling and gets a wait of its own, so that it has time to
    // settle before the picture is taken.
    if (wants_modal(opt_.shot)) {
        _confirm();
        waiting = frames(WAIT_MODAL);
        co_await waiting;
    }
    // Where the emulated screen stands in the window, for tests that read the picture.
    const Rect2 shown = device_->view()->screen_rect();
    const glm::ivec2 at = Screen::px(device_, shown.position), size = Screen::px(device_, shown.size);
    log_info(fmt::format("PG экран {} {} {} {}", at.x, at.y, size.x, size.y));
    Task<bool> saving = WindowShot::save(window_, opt_.shot);
    const bool saved = co_await saving;
    if (saved) {
        const glm::ivec2 px = window_->drawable_size();
        log_info(fmt::format("PG shot {} {}x{}", escape_log(opt_.shot), px.x, px.y));
    } else {
        log_error(fmt::format("PG ошибка: снимок не записан: {}", escape_log(opt_.shot)));
    }
    // The report is logged even when the picture was not written; that failure shows in the exit
    // code.
    for (const std::string& line : report()) log_info(line);
    co_return saved ? 0 : 1;
}

}  // namespace olg::ui
