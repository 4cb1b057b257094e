/*
 * Runs a bench that puts one or two bag windows on an emulated device stage and can test and
 * photograph them unattended. ready() creates the themes, stub services and toolbar, then start()
 * sizes the device and builds the first stage. The mode and device callbacks change the shared
 * options and call build(), which throws the stage away and makes it again from plan(). In a
 * scripted run start() goes on into script() and quits with its exit code. The _bags records are
 * the link from the stage to the script and report().
 */
#include "ui/premium/premium_bag_test.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/app/window.h"
#include "engine/core/log.h"
#include "engine/core/node_find.h"
#include "engine/core/scene_tree.h"
#include "engine/io/json_read.h"
#include "engine/ui/box_container.h"
#include "engine/ui/canvas_layer.h"
#include "engine/ui/flow_container.h"
#include "engine/ui/panel_container.h"
#include "game/ui/bag.h"
#include "ui/game_theme.h"
#include "ui/parts/cell.h"
#include "ui/parts/dock.h"
#include "ui/parts/item_record.h"
#include "ui/parts/tabs.h"
#include "ui/parts/tray.h"
#include "ui/premium/backdrop.h"
#include "ui/premium/bag_self_test.h"
#include "ui/premium/d.h"
#include "ui/premium/data.h"
#include "ui/premium/p.h"
#include "ui/premium/p_bag.h"
#include "ui/premium/premium_theme.h"
#include "ui/premium/pt.h"
#include "ui/premium/window_shot.h"
#include "ui/screen.h"

namespace olg::ui {

namespace {

constexpr std::string_view BAG_ICON = "ui/icons/ic_inventory.png";
constexpr int WAIT_TAB = 14, WAIT_SELFTEST = 6, WAIT_REPORT = 20;

std::string caption(const BaseButton* b) {
    const auto* button = dynamic_cast<const Button*>(b);
    return button ? button->text() : "";
}

std::string size_text(const glm::vec2 s) { return fmt::format("{}x{}", int(std::lround(s.x)), int(std::lround(s.y))); }

}  // namespace

// ---- options ----

PremiumBagTest::Options PremiumBagTest::Options::parse(const std::vector<std::string>& args, const int max_side,
                                                       const int tabs) {
    Options o;
    // Writes into the option after the value has parsed, so "--sel=2" followed by "--sel=x" keeps
    // 2 and adds a warning.
    const auto number = [&o](const std::string& arg, const std::string_view value, int& into) {
        int v = 0;
        if (DeviceView::whole(value, v))
            into = v;
        else
            o.warnings.push_back(fmt::format("BT предупреждение: {} — не целое число, значение прежнее", escape_log(arg)));
    };
    for (const std::string& arg : args) {
        const std::string_view a = arg;
        if (a.starts_with("--mode=")) {
            o.mode = arg.substr(7);
        } else if (a.starts_with("--dev=")) {
            if (auto warning = DeviceView::apply_dev(arg, max_side, o.dev, "BT")) o.warnings.push_back(*warning);
        } else if (a.starts_with("--shot=")) {
            o.shot = arg.substr(7);
        } else if (a.starts_with("--sel=")) {
            number(arg, a.substr(6), o.sel);
        } else if (a.starts_with("--tip=")) {
            number(arg, a.substr(6), o.tip);
        } else if (a.starts_with("--hov=")) {
            number(arg, a.substr(6), o.hov);
        } else if (a.starts_with("--cat=")) {
            number(arg, a.substr(6), o.cat);
        } else if (a == "--shop=1") {
            o.shop = true;
        } else if (a == "--selftest") {
            o.selftest = true;
        } else if (a == "--nowood") {
            o.nowood = true;
        } else if (a == "--dbg") {
            o.dbg = true;
        }
    }
    // Checked after the loop, so it judges the last "--cat=" and not each one. With tabs = 5 the
    // range is 0 to 4, and 5 falls back to 0 with a warning.
    if (o.cat < 0 || o.cat >= tabs) {
        o.warnings.push_back(fmt::format("BT предупреждение: --cat={} — вкладки от 0 до {}; остаётся 0", o.cat, tabs - 1));
        o.cat = 0;
    }
    return o;
}

// ---- modes ----

bool PremiumBagTest::premium_stage(const std::string& mode) { return mode == "premium" || mode == "realp"; }

// The windows stand in the row in the order returned here, because build() adds them one by one.
// The phone title of "both" tells the user why a single window is shown.
std::vector<PremiumBagTest::WinPlan> PremiumBagTest::plan(const std::string& mode, const bool phone_stage) {
    if (mode == "premium") return {{"Котомка", false, true}};
    if (mode == "real") return {{"Котомка", true, false}};
    if (mode == "both") {
        if (phone_stage) return {{"Котомка · Premium (на телефоне «Рядом» не помещается)", false, true}};
        return {{"Котомка · настоящая", true, false}, {"Котомка · Premium (адаптер)", false, true}};
    }
    return {{"Котомка", true, true}};  // "realp" and any other key
}

// ---- the bench ----

PremiumBagTest::PremiumBagTest(Options options, Window* window)
    : Node("Main"), opt_(std::move(options)), window_(window), shop_(opt_.shop) {}

ItemArt PremiumBagTest::item_art() const { return D::art(); }

game::WinHost* PremiumBagTest::win_host() const { return hud(); }

Stub::Hud* PremiumBagTest::hud() const {
    const Stub::World* w = world.get();
    return w ? w->hud.get() : nullptr;
}

float PremiumBagTest::stage_width() const {
    if (device_ && device_->device().x > 0 && device_->device().y > 0) return float(device_->device().x);
    if (device_ && device_->size().x > 0) return device_->size().x;
    return screen_ ? Screen::size(screen_).x : 0.0f;
}

bool PremiumBagTest::phone_stage() const { return P::is_phone(stage_width()); }

// The order is that of the bag's own cell list, and "--sel=", "--tip=" and "--hov=" are indexes
// into it. A bag whose node is gone yields an empty list. The pointers are not owned and hold only
// while the cells live.
std::vector<BaseButton*> PremiumBagTest::cells(const BagRec& bag) {
    std::vector<BaseButton*> out;
    if (Control* node = bag.node.get()) {
        if (auto* real = dynamic_cast<game::Bag*>(node)) {
            for (Cell* c : real->tray()->cells()) out.push_back(c);
        } else if (auto* premium = dynamic_cast<PBag*>(node)) {
            for (PCell* c : premium->_cells()) out.push_back(c);
        }
    }
    return out;
}

// Hands out a reference, so the empty answer needs a static null record that outlives the call.
const nlohmann::json& PremiumBagTest::entry(const BagRec& bag, const BaseButton* cell) {
    static const nlohmann::json none;
    if (bag.real) {
        const auto* c = dynamic_cast<const Cell*>(cell);
        return c ? c->data() : none;
    }
    return PBag::entry_of(dynamic_cast<const PCell*>(cell));
}

// The stubs are added before the coroutine starts, so the services a bag asks for exist by the
// time build() creates one. Parse warnings are logged here because parse() only collects them.
void PremiumBagTest::ready() {
    premium_ = PremiumTheme::load();
    game_ = GameTheme::load();
    screen_ = make_child<CanvasLayer>("Ui")->make_child<Control>("Bench");
    screen_->set_anchors_and_offsets_preset(LayoutPreset::full_rect);
    screen_->set_theme(premium_);
    for (const std::string& w : opt_.warnings) log_info(w);

    auto* h = make_child<Stub::Hero>();
    h->on_act = [this](const nlohmann::json& a) {
        // An action is expected as [name, args]: ["use", [3]] shows as use [3]. A missing name
        // becomes an empty text and missing args an empty array, so a malformed action still shows
        // a line.
        const std::string name = a.is_array() && !a.empty() && a[0].is_string() ? a[0].get<std::string>() : "";
        const nlohmann::json args = a.is_array() && a.size() > 1 ? a[1] : nlohmann::json::array();
        action_->set_text(fmt::format("Действие (в сеть не уходит): {} {}", name, args.dump()));
    };
    hero = h;
    art = make_child<Stub::Art>();
    world = make_child<Stub::World>();
    build_screen();
    spawn(this, start());
}

void PremiumBagTest::build_screen() {
    auto* col = screen_->make_child<VBoxContainer>("Column");
    col->set_anchors_and_offsets_preset(LayoutPreset::full_rect);
    col->add_theme_constant_override("separation", 0);

    auto* bar = col->make_child<PanelContainer>("Toolbar");
    bar->set_theme_type_variation("Dock");
    auto* flow = bar->make_child<FlowContainer>("Flow");
    flow->add_theme_constant_override("h_separation", 8);
    flow->add_theme_constant_override("v_separation", 4);
    flow->make_child<Label>("ДЕМО · вид:", "Caption")->set_theme_type_variation("Small");
    modes_ = flow->make_child<OptionButton>("Modes");
    int mode_at = -1;
    for (size_t i = 0; i < std::size(MODES); ++i) {
        modes_->add_item(MODES[i].label);
        if (opt_.mode == MODES[i].key) mode_at = int(i);
    }
    modes_->select(mode_at);
    modes_->item_selected.connect(this, [this](const int i) { set_mode(MODES[i].key); });
    devs_ = flow->make_child<OptionButton>("Devices");
    for (const auto& d : DeviceView::DEVS) devs_->add_item(d.name);
    devs_->select(DeviceView::dev_index(opt_.dev));
    devs_->item_selected.connect(this, [this](const int i) { set_device(DeviceView::DEVS[i].size); });
    shop_box_ = flow->make_child<CheckBox>("Лавка открыта (ПКМ — продать)", "Shop");
    shop_box_->set_pressed_no_signal(shop_);
    // The state is kept in shop_ as well as in the live Hud, because build() makes a new Hud and
    // starts it from shop_.
    shop_box_->toggled.connect(this, [this](const bool on) {
        shop_ = on;
        if (Stub::Hud* h = hud()) h->shop_open = on;
    });

    device_ = col->make_child<DeviceView>();
    device_->set_v_size_flags(SizeFlags::expand_fill);
    device_->set_h_size_flags(SizeFlags::expand_fill);
    device_->set_device(opt_.dev);

    action_ = col->make_child<Label>(NO_ACTION, "Action");
    action_->set_theme_type_variation("Muted");
    action_->set_autowrap(true);
}

Task<void> PremiumBagTest::start() {
    if (opt_.dev.x <= 0 || opt_.dev.y <= 0) {
        Task<void> settle = frames(2);  // the area gets its size
        co_await settle;
    }
    // fit() has to precede build(), which takes the stage height from last_fit() to work out how
    // tall the bag may be.
    device_->fit();
    build();
    if (!opt_.script()) co_return;
    co_await next_frame();
    Task<int> playing = script();
    const int code = co_await playing;
    if (SceneTree* t = tree()) t->quit(code);
}

void PremiumBagTest::set_mode(const std::string& mode) {
    opt_.mode = mode;
    device_->fit();
    build();
}

void PremiumBagTest::set_device(const glm::ivec2 dev) {
    opt_.dev = dev;
    device_->set_device(dev);
    build();
}

void PremiumBagTest::build() {
    // The old stage goes first, together with the records of its bags. stage_ gets a new node just
    // below and add_window() refills _bags, so a cell or window pointer taken before a rebuild
    // must not be used after it.
    if (stage_) device_->view()->screen_tree().free_now(stage_);
    _bags.clear();
    const bool premium = premium_stage(opt_.mode);
    stage_ = device_->screen()->make_child<Control>("Stage");
    stage_->set_anchors_and_offsets_preset(LayoutPreset::full_rect);
    stage_->set_theme(premium ? premium_ : game_);
    stage_->make_child<Backdrop>()->set_anchors_and_offsets_preset(LayoutPreset::full_rect);

    // The Hud is registered with the world before a bag is made, so win_host() can already answer
    // while the windows are set up. It joins the stage at the very end; until then the unique_ptr
    // owns it.
    auto hud_node = std::make_unique<Stub::Hud>(hero);
    hud_node->shop_open = shop_;
    if (Stub::World* w = world.get()) w->hud = hud_node.get();

    const bool phone = phone_stage();
    auto* col = stage_->make_child<VBoxContainer>("Column");
    col->set_anchors_and_offsets_preset(LayoutPreset::full_rect);
    col->set_offset(Side::left, 8);
    // The top and bottom offsets, 56 or 12 and 8, return in the row_h sum below; change them
    // together.
    col->set_offset(Side::top, phone ? 56 : 12);
    col->set_offset(Side::right, -8);
    col->set_offset(Side::bottom, -8);
    col->add_theme_constant_override("separation", 8);
    auto* row = col->make_child<HBoxContainer>("Row");
    row->set_v_size_flags(SizeFlags::expand_fill);
    row->set_alignment(ContainerAlignment::center);
    row->add_theme_constant_override("separation", 16);
    Dock* dock = nullptr;
    if (phone) {
        dock = col->make_child<Dock>();
        const auto ic = [](const char* name) { return CanvasTexture::load(fmt::format("ui/icons/{}.png", name)); };
        dock->set_items({{"world", "Мир", ic("ic_map")},
                         {"hero", "Герой", ic("ic_hero")},
                         {"bag", "Котомка", ic("ic_inventory")},
                         {"journal", "Летопись", ic("ic_journal")},
                         {"chat", "Общение", ic("ic_chat")}},
                        "bag");
    }
    // A low phone (sideways) cannot hold a 240 px bag with the window, the margins and the dock:
    // the bag gives way rather than push the dock off the screen.
    const float stage_h = device_->last_fit().want.y;
    // The height left for the window row: a phone stage 360 high with a dock of 60 gives 360 - 56
    // - 8 - (60 + 8) = 228. The 8 beside the dock is the column separation, which falls away when
    // there is no dock.
    const float row_h = stage_h - (phone ? 56.0f : 12.0f) - 8.0f - (dock ? dock->combined_minimum_size().y + 8.0f : 0.0f);
    for (const WinPlan& p : plan(opt_.mode, phone)) add_window(row, p, phone, row_h);
    Stub::Hud* h = stage_->add_child(std::move(hud_node));
    h->set_anchors_and_offsets_preset(LayoutPreset::full_rect);
}

void PremiumBagTest::add_window(Control* row, const WinPlan& p, const bool phone, const float row_h) {
    const std::shared_ptr<Theme>& theme = p.premium_theme ? premium_ : game_;
    auto win = Parts::window(p.title, CanvasTexture::load(BAG_ICON), phone && p.premium_theme,
                             p.premium_theme && !opt_.nowood);
    win->set_theme(theme);
    if (phone) {
        win->set_h_size_flags(SizeFlags::expand_fill);
        win->set_v_size_flags(SizeFlags::fill);
    } else if (opt_.mode != "both") {
        win->set_h_size_flags(SizeFlags::expand | SizeFlags::shrink_center);
        win->set_v_size_flags(SizeFlags::shrink_begin);
        // A lone desktop window is centred and capped in width: a stage of 1280 gives min(1240,
        // 1100) = 1100, and one of 1000 gives 960.
        win->set_custom_minimum_size({std::min(stage_width() - 40.0f, 1100.0f), 0.0f});
    } else {
        win->set_h_size_flags(SizeFlags::expand_fill);
        win->set_v_size_flags(SizeFlags::shrink_begin);
    }
    std::unique_ptr<Control> bag;
    if (p.real)
        bag = std::make_unique<game::Bag>();
    else
        bag = std::make_unique<PBag>();
    bag->set_v_size_flags(SizeFlags::expand_fill);
    bag->set_h_size_flags(SizeFlags::expand_fill);
    Control* node = win->body()->add_child(std::move(bag));
    Parts::Window* w = row->add_child(std::move(win));
    // Measured with the bag inside but before its own least height is set, so that height is not
    // counted twice. With row_h 228 and a window minimum of 100 the bag gets 128. A tall row stops
    // at 240, and a row that is too short gives 0 instead of a negative height. Off the phone the
    // height is a fixed 480.
    const float least = phone ? std::clamp(row_h - w->combined_minimum_size().y, 0.0f, 240.0f) : 480.0f;
    node->set_custom_minimum_size({0.0f, least});
    _bags.push_back({p.real, node, w});
}

// ---- the script ----

Task<void> PremiumBagTest::frames(const int n) {
    for (int i = 0; i < n; ++i) co_await next_frame();
}

std::vector<std::string> PremiumBagTest::report() const {
    std::vector<std::string> lines;
    for (const BagRec& b : _bags) {
        const Control* node = b.node.get();
        const Parts::Window* win = b.win.get();
        if (!node || !win) continue;
        const std::string tag = b.real ? "настоящая" : "Premium";
        const std::vector<BaseButton*> cs = cells(b);
        // A bag without cells keeps this starting value, so 9999 in the report means an empty bag
        // and not a huge cell.
        float least = 9999;
        int overlaps = 0, mismatched = 0;
        for (const BaseButton* c : cs) {
            least = std::min(least, c->size().x);
            if (const auto* pc = dynamic_cast<const PCell*>(c)) {
                if (pc->overlap()) ++overlaps;
                // The tier held by the premium cell is compared with the one resolved afresh from
                // its entry, so a count above 0 means that cell and data disagree.
                if (pc->tier != PT::resolve(entry(b, c)).t) ++mismatched;
            }
        }
        std::vector<const BaseButton*> buttons;
        live_below(node, buttons);
        const float right = win->screen_rect().end().x;
        int small = 0, past = 0;
        for (const BaseButton* btn : buttons) {
            if (!btn->is_visible_in_tree()) continue;
            // The edge test comes before the exemption below, so premium cells and option lists
            // count when they pass the window's edge but not as small buttons. One pixel of
            // overrun is tolerated.
            if (btn->screen_rect().end().x > right + 1.0f) ++past;
            if (dynamic_cast<const PCell*>(btn) || dynamic_cast<const OptionButton*>(btn)) continue;
            const glm::vec2 s = btn->size();
            // Half a pixel of slack leaves a button that falls just under the limit out of the
            // count, and one without width is skipped.
            if (s.y < P::TAP_MIN - 0.5f && s.x > 0.0f) {
                ++small;
                if (opt_.dbg)
                    lines.push_back(fmt::format("BT мелкая кнопка: {} «{}» {} {}", btn->kind(), escape_log(caption(btn)),
                                                size_text(s), btn->theme_type_variation()));
            }
        }
        lines.push_back(fmt::format("BT {} окно {} вещей {} мин.отсек {} перекрытий {} разный_тир {} кнопок<44 {} "
                                    "за_правым_краем {}",
                                    tag, size_text(win->size()), cs.size(), int(std::lround(least)), overlaps,
                                    mismatched, small, past));
    }
    return lines;
}

// The steps build on each other. The tab goes first because it decides which cells the later
// indexes mean, and the self test runs before the selection, tip and hover so that these are still
// in place for the report and the picture. The waits between them let frames pass, so that layout
// can catch up with each change.
Task<int> PremiumBagTest::script() {
    Task<void> waiting = frames(WAIT_TAB);
    co_await waiting;
    if (opt_.cat > 0)
        for (const BagRec& b : _bags) {
            if (auto* real = dynamic_cast<game::Bag*>(b.node.get())) real->tabs()->_pick(opt_.cat);
            if (auto* premium = dynamic_cast<PBag*>(b.node.get())) premium->_tabs()->_pick(opt_.cat);
        }
    waiting = frames(WAIT_SELFTEST);
    co_await waiting;
    bool ok = true;
    if (opt_.selftest) {
        Task<bool> testing = BagSelfTest::run(*this);
        // The result is kept and not returned at once, so a failed test still yields the report
        // and the picture; the exit code turns 1 at the end.
        ok = co_await testing;
    }
    for (const BagRec& b : _bags) {
        const std::vector<BaseButton*> cs = cells(b);
        if (opt_.sel >= 0 && size_t(opt_.sel) < cs.size()) {
            BaseButton* c = cs[size_t(opt_.sel)];
            // The pressed look is set without its signal and _pick() is then called directly, so
            // the selection runs once. The static casts hold because cells() took the list from
            // this same bag.
            c->set_pressed_no_signal(true);
            if (auto* real = dynamic_cast<game::Bag*>(b.node.get())) real->_pick(static_cast<Cell*>(c));
            if (auto* premium = dynamic_cast<PBag*>(b.node.get())) premium->_pick(static_cast<PCell*>(c));
        }
        if (opt_.tip >= 0 && size_t(opt_.tip) < cells(b).size()) {
            // The cells are fetched again because _pick() may have run in between, and cs was
            // taken before it.
            const BaseButton* c = cells(b)[size_t(opt_.tip)];
            const nlohmann::json e = entry(b, c);
            const glm::vec2 at = c->screen_rect().center();
            if (b.real) {
                if (Stub::Hud* h = hud()) h->tip_item(e, at, true);
            } else if (auto* premium = dynamic_cast<PBag*>(b.node.get())) {
                int worn_g = -1;
                // Finds the hero's worn entry under the same "s" value as the cell's entry and
                // hands its g to the tip. The -1 stays when there is no hero or ItemPower gives
                // nothing for that entry.
                if (const Stub::Hero* h = hero.get())
                    if (const auto gz = ItemPower::of(obj(h->v.worn(), str(e, "s")))) worn_g = gz->g;
                premium->_tip()->show_tip(e, worn_g);
                premium->_tip()->popup_at(at);
            }
        }
    }
    // Hovering is imitated by a mouse motion at the cell's centre, sent through the device view
    // and not called on the cell, so it takes the input path. Game bags are left out, and an index
    // past the last cell does nothing.
    if (opt_.hov >= 0)
        for (const BagRec& b : _bags) {
            if (b.real) continue;
            const std::vector<BaseButton*> cs = cells(b);
            if (size_t(opt_.hov) >= cs.size()) continue;
            InputEvent e;
            e.kind = InputEvent::Kind::mouse_motion;
            e.position = cs[size_t(opt_.hov)]->screen_rect().center();
            device_->view()->push_input(e);
        }
    waiting = frames(WAIT_REPORT);
    co_await waiting;
    // Where the emulated screen stands in the window, for tests that read the picture.
    const Rect2 shown = device_->view()->screen_rect();
    const glm::ivec2 at = Screen::px(device_, shown.position), size = Screen::px(device_, shown.size);
    log_info(fmt::format("BT экран {} {} {} {}", at.x, at.y, size.x, size.y));
    for (const std::string& line : report()) log_info(line);
    // A run with "--selftest" alone ends here. With a picture wanted, failing to write it gives 1
    // even when the test passed.
    if (opt_.shot.empty()) co_return ok ? 0 : 1;
    Task<bool> shooting = WindowShot::save(window_, opt_.shot);
    const bool saved = co_await shooting;
    if (!saved) {
        log_error(fmt::format("BT ошибка: снимок не записан: {}", escape_log(opt_.shot)));
        co_return 1;
    }
    const glm::ivec2 px = window_->drawable_size();
    log_info(fmt::format("BT shot {} {}x{}", escape_log(opt_.shot), px.x, px.y));
    co_return ok ? 0 : 1;
}

}  // namespace olg::ui
