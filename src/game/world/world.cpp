#include "game/world/world.h"

#include <SDL2/SDL_scancode.h>

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/app/window.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/io/content_fs.h"
#include "engine/io/json_read.h"
#include "engine/io/user_dir.h"
#include "engine/scene3d/camera3d.h"
#include "engine/scene3d/colour.h"
#include "engine/scene3d/environment.h"
#include "engine/scene3d/light3d.h"
#include "engine/scene3d/mesh_instance3d.h"
#include "engine/scene3d/primitives.h"
#include "engine/scene3d/standard_material.h"
#include "engine/scene3d/world_environment.h"
#include "engine/ui/canvas_layer.h"
#include "engine/ui/control.h"
#include "engine/ui/input_router.h"
#include "engine/ui/text_utf8.h"
#include "engine/ui/ui_root.h"
#include "game/fight.h"
#include "game/ui/fight_hud.h"
#include "game/hero.h"
#include "game/launch_options.h"
#include "game/launch_string.h"
#include "game/main.h"
#include "game/net/world_net.h"
#include "engine/scene3d/label3d.h"
#include "engine/scene3d/label_font.h"
#include "game/world/actor.h"
#include "game/world/atmo.h"
#include "game/world/gr.h"
#include "game/world/grass.h"
#include "game/world/level.h"
#include "game/world/map_fx.h"
#include "game/world/models.h"
#include "game/world/mount.h"
#include "game/world/pet.h"
#include "game/world/hud.h"
#include "game/world/arena_view.h"
#include "game/world/loot_view.h"
#include "game/world/plants_view.h"
#include "game/world/room_view.h"
#include "game/world/fight_link.h"
#include "game/world/fight_map.h"
#include "game/world/fight_map_view.h"
#include "game/world/flat_look.h"
#include "game/world/minimap.h"
#include "game/world/quality.h"
#include "game/world/world_model.h"
#include "ui/t.h"

namespace olg::game {
namespace {

using nlohmann::json;

const json& empty_object() {
    static const json e = json::object();
    return e;
}

constexpr const char* LABEL_FONT = "fonts/PTS55F.ttf";
constexpr const char* LABEL_FALLBACK = "fonts/DejaVuSans.ttf";

// Name tags, bubbles and bag labels in the world draw with the interface's font; loaded once.
void label_font() {
    if (Label3D::default_font()) return;
    const auto main = ContentFs::read(LABEL_FONT);
    if (!main) {
        log_error(fmt::format("G0 no label font {}", LABEL_FONT));
        return;
    }
    std::vector<std::vector<uint8_t>> fallbacks;
    if (auto extra = ContentFs::read(LABEL_FALLBACK)) fallbacks.push_back(std::move(*extra));
    Label3D::set_default_font(LabelFont::create(*main, std::move(fallbacks)));
}

Task<void> tick(Weak<Fight> fight) {
    Fight* f = fight.get();
    if (!f) co_return;
    Task<bool> asking = f->op("tick");
    co_await asking;
}


// A request (a fight's, a question's) run as a task of the world; `done` gets its result (false
// when what answers it was freed).
Task<void> then_done(Task<bool> call, std::function<void(bool)> done) {
    const bool ok = co_await call;
    if (done) done(ok);
}

}  // namespace

World::World(Main* main) : Node("World"), main_(main), input_(*this) {}

World::~World() = default;

// ---- members ----

Hud* World::hud() const { return hud_.get(); }
Quality* World::quality() const { return quality_.get(); }

Atmo* World::atmo() const { return atmo_.get(); }

Level* World::level() const { return level_.get(); }

Grass* World::grass() const { return grass_.get(); }

RenderSettings World::render_settings() const {
    const Atmo* a = atmo_.get();
    return a ? a->render_settings() : RenderSettings{};
}
Camera3D* World::cam() const { return cam_.get(); }
Actor* World::hero() const { return hero_.get(); }
MapFx* World::fx() const { return fx_.get(); }
RoomView* World::room_view() const { return room_.get(); }
WorldNet* World::net() const { return main_ ? main_->net : nullptr; }
const json& World::data() const { return model_ ? model_->data : empty_object(); }
const std::string& World::scene_id() const {
    static const std::string none;
    return model_ ? model_->scene_id : none;
}
const json& World::sc() const { return model_ ? model_->sc : empty_object(); }
const std::string& World::in_door() const {
    static const std::string none;
    return model_ ? model_->in_door : none;
}
const json& World::me() const { return model_ ? model_->me : empty_object(); }
const std::map<std::string, WorldModel::Other>& World::others() const {
    static const std::map<std::string, WorldModel::Other> none;
    return model_ ? model_->others : none;
}
const json& World::party() const { return model_ ? model_->party : empty_object(); }
glm::vec2 World::pos() const { return model_ ? model_->pos : glm::vec2(0.0f); }
const json& World::target() const {
    using Kind = WorldModel::Target::Kind;
    if (!model_ || model_->target.k == Kind::none) {
        target_j_ = json::object();
    } else if (model_->target.k == Kind::mon) {
        target_j_ = {{"k", "mon"}, {"i", model_->target.i}};
    } else {
        target_j_ = {{"k", "hero"}, {"id", model_->target.id}};
    }
    return target_j_;
}
bool World::riding() const { return model_ && model_->riding; }
bool World::fight_end() const { return model_ && model_->fight_end; }
bool World::mate(const std::string& id) const { return model_ && model_->mate(id); }

// ---- operations ----

void World::party_send(const std::string& t, const std::string& id) {
    if (model_) model_->party_send(t, id);
}

void World::attack(const std::string& id) {
    logf("G4 attack {}", escape_log(id));
    if (model_) model_->attack(id);
}

std::string World::hero_can(const std::string& id) const { return model_ ? model_->hero_can(id) : "Герой уже ушёл"; }

void World::fight_out() {
    if (model_) model_->fight_out();
}


const json& World::scene_of(const std::string& id) { return model_ ? model_->scene_of(id) : empty_object(); }

json World::door_near(float r) const { return model_ ? model_->door_near(r) : json::object(); }

void World::door_go(const json& d) {
    if (model_) model_->door_go(d);
}

void World::venue_out(const std::string& id) {
    if (model_) model_->venue_out(id);
}

void World::cave_in(const std::string& d, const std::string& key, const int trial) {
    if (model_) model_->cave_in(d, key, trial);
}

void World::raid_in() {
    if (model_) model_->raid_in();
}

void World::set_pk(const bool on) {
    if (model_) model_->set_pk(on);
}

void World::walk_to(glm::vec2 p) {
    if (model_) model_->walk_to(p);
}

void World::stand() {
    if (model_) model_->stand();
}

std::optional<glm::vec2> World::ground_at(glm::vec2 window_pt) const {
    const Camera3D* cam = cam_.get();
    if (!cam) return std::nullopt;
    return CameraRig::ground_hit(cam->screen_ray_origin(window_pt), cam->screen_ray_direction(window_pt));
}

std::optional<glm::vec2> World::mouse_ground() const {
    const SceneTree* t = tree();
    const UiRoot* ui = t ? UiRoot::of(t) : nullptr;
    if (!t) return std::nullopt;
    const glm::vec2 at = t->input().pointer();
    if (ui && ui->control_at(at).control) return std::nullopt;
    return ground_at(at);
}

std::string World::g_text(const std::string& os, const std::string& gpu) {
    return utf8_prefix(std::string(ENGINE) + " " + os + " " + gpu, G_CHARS);
}

// ---- start and teardown ----

void World::ready() {
    Main* main = main_.get();
    if (!main) return;
    const LaunchOptions& options = launch_options();
    const LaunchString ls = LaunchString::parse(options.hash);
    model_ = std::make_unique<WorldModel>(static_cast<WorldOut&>(*this), main->data, main->char_id,
                                          WorldModel::Options{.calm = ls.calm, .demo = options.g0_demo, .reports = ls.reports,
                                                              .save_path = user_path(SavedSpot::FILE)});
    auto* quality = make_child<Quality>();
    quality->set_rate_source([this] { return rate_.fps(); });
    quality->toast = [this](const std::string& text) {
        if (Hud* h = hud_.get()) h->toast(text);
    };
    quality_ = quality;
    make_surroundings();
    quality->changed.connect(this, [this](int lv) { quality_changed(lv); });

    auto hud = std::make_unique<Hud>();
    hud->set_world(this);
    if (main->theme) hud->set_theme(main->theme);
    hud_ = main->ui->add_child(std::move(hud));

    main->net->message.connect(this, [this](const json& m) { on_message(m); });
    main->net->state.connect(this, [this](bool up) {
        if (model_) model_->link_state(up);
        set_net(up);
    });
    if (Fight* f = main->fight.get()) {
        f->changed.connect(this, [this](const FightView& v) {
            if (model_) model_->fight_view(v);
        });
        f->done.connect(this, [this](const FightView& v) {
            if (model_) model_->fight_done(v);
        });
    }
    if (Hero* h = main->hero.get()) {
        h->changed.connect(this, [this](const HeroView&) {
            if (model_) model_->hero_changed();
            bar_me();
        });
    }
    main->net->open();
    spawn(this, start());
}

void World::make_surroundings() {
    label_font();
    auto* atmo = make_child<Atmo>();
    if (const Quality* q = quality_.get()) atmo->set_q(q->get_q());
    atmo_ = atmo;

    auto* cam = make_child<Camera3D>("Camera");
    cam->set_fov(CameraRig::FOV);
    cam->set_near(CameraRig::NEAR);
    cam->set_far(CameraRig::FAR);
    cam->make_current();
    cam_ = cam;

    mark_look_ = flat_look(ui::T::MARK);
    auto* ring = make_child<MeshInstance3D>("Mark");
    ring->set_mesh(torus_mesh(MARK_IN, MARK_OUT, 24, 6));
    ring->set_material_override(mark_look_);
    ring->hide();
    mark_ = ring;

    auto* tgt = make_child<MeshInstance3D>("TargetRing");
    tgt->set_mesh(torus_mesh(TGT_IN, TGT_OUT, 48, 6));
    tgt->set_material_override(flat_look(ui::T::TGT_RING));
    tgt->set_cast_shadow(false);
    tgt->hide();
    tgt_ring_ = tgt;
    room_ = make_child<RoomView>();
    loot_ = make_child<LootView>();
    arena_ = make_child<ArenaView>();
    auto* fx = make_child<MapFx>();
    fx->host = this;
    fx_ = fx;
    make_fight_map();
}

void World::make_fight_map() {
    Main* main = main_.get();
    Fight* fight = main ? main->fight.get() : nullptr;
    auto* view = make_child<FightMapView>();
    view->sparks_to = [fx = fx_](const std::string& kind, Node3D& from, Node3D& to) {
        if (MapFx* f = fx.get()) f->hit(to.global_position(), from.global_position(), kind);
    };
    fview_ = view;
    flink_ = std::make_unique<WorldFightLink>(*this, fight);
    fmap_ = std::make_unique<FightMap>(*flink_, *view);
    if (!fight) return;
    fight->changed.connect(this, [this](const FightView& v) { fmap_->view(v); });
    fight->done.connect(this, [this](const FightView& v) { fmap_->done(v); });
    fmap_->view(fight->v);
}

Task<void> World::start() {
    const LaunchString ls = LaunchString::parse(launch_options().hash);
    const StartKeys::Point at = model_->start_point(ls);
    const uint64_t n = model_->enter_scene(at.scene, at.at, at.r);
    while (n != 0 && built_ < n) co_await next_frame();
    if (Main* main = main_.get()) spawn(this, tick(main->fight));
    if (!at.goal) co_return;
    co_await wait(StartKeys::GOAL_WAIT);
    model_->walk_to(*at.goal);
}

void World::exit_tree() {
    if (Hud* h = hud_.get()) h->queue_free();
}

// ---- scenes ----

void World::scene_entered(uint64_t n) {
    const json& look = obj(obj(model_->data, "look"), str(model_->sc, "look"));
    if (Atmo* a = atmo_.get()) a->set_look(look);
    if (Level* old = level_.get()) old->queue_free();
    level_.reset();
    if (Actor* old = sage_.get()) old->queue_free();
    sage_.reset();
    if (PlantsView* old = plants_.get()) old->queue_free();
    auto* bushes = make_child<PlantsView>();
    bushes->build(model_->plants);
    plants_ = bushes;
    auto* level = make_child<Level>();
    level_ = level;
    if (!hero_) make_hero();
    model_->hero_yaw = model_->rot;
    place_hero();
    rig_.snap(model_->pos, model_->zoom, viewport());
    if (Camera3D* cam = cam_.get()) cam->look_at_from_position(rig_.eye(), rig_.target());
    if (Hud* h = hud_.get()) {
        h->set_scene(str(model_->sc, "name", model_->scene_id), model_->sc.contains("land") ? model_->sc["land"] : json());
        if (Minimap* mini = h->mini()) mini->set_scene(model_->sc);
    }
    spawn(level, build_level(n));
}

// The level is a child of the world and owns this task: a newer entry frees it, and with it the
// older entry's remaining steps.
Task<void> World::build_level(uint64_t n) {
    Main* main = main_.get();
    const json& data = model_->data;
    const std::string look_id = str(model_->sc, "look");
    Task<void> building = level_->build(main ? main->models : nullptr, model_->sc, obj(obj(data, "look"), look_id), obj(data, "nat"));
    co_await building;
    Quality* q = quality_.get();
    const int lv = q ? q->lv() : 1;
    level_->set_q(lv);
    co_await next_frame();  // its pictures go up with the next drawn frame
    if (n != model_->entry()) co_return;
    built_ = n;
    if (MapFx* fx = fx_.get(); fx && q) fx->set_scene(model_->sc, obj(obj(data, "look"), look_id), q->get_q());
    model_->entered(n);
    grow_grass();
    sage_put();
    const QualityParams qp = QualityParams::of(lv, Quality::mobile());
    const Grass* grass = grass_.get();
    const MapFx* fx = fx_.get();
    logf("G6 look {} {} {} {} {} {}", escape_log(look_id.empty() ? model_->scene_id : look_id), lv,
         grass ? grass->placed() : 0, qp.pp, fx ? fx->k : qp.px, escape_log(Quality::gpu()));
}

void World::quality_changed(const int lv) {
    const Quality* q = quality_.get();
    logf("G6 q {}", lv);
    if (Atmo* a = atmo_.get(); a && q) a->set_q(q->get_q());
    if (Level* l = level_.get()) l->set_q(lv);
    grow_grass();
    if (MapFx* fx = fx_.get(); fx && q && built_ != 0 && built_ == model_->entry())
        fx->set_scene(model_->sc, obj(obj(model_->data, "look"), str(model_->sc, "look")), q->get_q());
}

void World::grow_grass() {
    Level* level = level_.get();
    const Quality* q = quality_.get();
    if (!level || !q) {
        if (Grass* old = grass_.get()) old->queue_free();
        grass_.reset();
        return;
    }
    const json& look = obj(obj(model_->data, "look"), str(model_->sc, "look"));
    grass_ = Grass::regrow(grass_.get(), *level, model_->sc, look, q->get_q().grass);
}

void World::sage_put() {
    const json& at = model_->sc.contains("sage") ? model_->sc["sage"] : json();
    const json& rec = obj(model_->data, "sage");
    Main* main = main_.get();
    if (!main || !at.is_array() || at.size() < 3 || !at[0].is_number() || !at[1].is_number() || !at[2].is_number() ||
        !model_->data.contains("sage") || !model_->data["sage"].is_object())
        return;
    auto* sage = make_child<Actor>("Sage");
    sage->follow = false;
    sage->set_meta("who", "sage");
    sage->set_position({at[0].get<float>(), 0.0f, at[1].get<float>()});
    sage->set_rotation({0.0f, at[2].get<float>(), 0.0f});
    sage_ = sage;
    spawn(sage, sage->wear(obj(rec, "look"), obj(model_->data, "dress")));
    spawn(sage, sage->setup(main->models, Actor::KNIGHT, ui::T::SAGE_H));
    sage->set_tag(str(rec, "n"), ui::T::NAME_SAGE, str(rec, "s"));
    spawn(sage, sage_report());
}

Task<void> World::sage_report() {
    co_await wait(SAGE_REPORT_S);
    const Actor* sage = sage_.get();
    const Camera3D* cam = cam_.get();
    if (!sage || !cam) co_return;
    const glm::vec2 s = cam->world_to_screen(sage->position() + glm::vec3(0.0f, ui::T::SAGE_H * 0.5f, 0.0f));
    logf("Sv1 sage {} {}", int(std::lround(s.x)), int(std::lround(s.y)));
}

bool World::sage_at(const glm::vec2 window_pt) const {
    const Actor* sage = sage_.get();
    const Camera3D* cam = cam_.get();
    if (!sage || !cam) return false;
    const glm::vec3 mid = sage->position() + glm::vec3(0.0f, ui::T::SAGE_H * 0.5f, 0.0f);
    if (cam->is_behind(mid)) return false;
    const glm::vec2 at = cam->world_to_screen(mid);
    const glm::vec2 top = cam->world_to_screen(mid + glm::vec3(0.0f, ui::T::SAGE_H * 0.5f, 0.0f));
    return glm::distance(at, window_pt) < std::max(SAGE_PICK, glm::distance(at, top));
}

// ---- the link ----

void World::on_message(const json& m) {
    if (!model_) return;
    const size_t heroes = model_->others.size();
    const std::string t = str(m, "t");
    const bool room = t == "room" && str(m, "scene") == model_->scene_id;
    model_->on_msg(m);
    if (room || (t == "in" && model_->others.size() > heroes)) spawn(this, report_later(model_->entry()));
}

// Screen points are whole window pixels; a point behind the camera or off the view is none.
bool World::on_screen(const glm::vec3 p, glm::vec2& at) const {
    const Camera3D* cam = cam_.get();
    if (!cam || cam->is_behind(p)) return false;
    at = cam->world_to_screen(p);
    const glm::vec2 size = viewport();
    return at.x >= 0.0f && at.y >= 0.0f && at.x < size.x && at.y < size.y;
}

// The lines belong to the scene they were asked for: a newer entry drops them.
Task<void> World::report_later(const uint64_t entry) {
    co_await wait(REPORT_S);
    const Camera3D* cam = cam_.get();
    if (!cam || !model_ || model_->entry() != entry) co_return;
    for (size_t i = 0; i < model_->plants.size(); ++i) {
        glm::vec2 s;
        const glm::vec2 b = model_->plants.at(int(i));
        if (model_->plants.up(int(i)) && on_screen({b.x, Plants::PICK_UP, b.y}, s))
            logf("G4 bush {} {} {}", i, int(std::lround(s.x)), int(std::lround(s.y)));
    }
    for (const auto& [id, o] : model_->others) {
        const json& p = o.p;
        const glm::vec2 s = cam->world_to_screen({num(p, "x", 0.0f), OTHER_MID, num(p, "y", 0.0f)});
        logf("G4 oth {} {} {}", escape_log(id), int(std::lround(s.x)), int(std::lround(s.y)));
    }
    const Hud* h = hud_.get();
    if (const Minimap* mini = h ? h->mini() : nullptr) {
        const glm::vec2 c = mini->window_centre();
        logf("G4 mini {} {}", int(std::lround(c.x)), int(std::lround(c.y)));
    }
}

// ---- the frame ----

glm::vec2 World::viewport() const {
    const SceneTree* t = tree();
    const UiRoot* ui = t ? UiRoot::of(t) : nullptr;
    return ui ? ui->window_size() : glm::vec2(cam_ ? glm::vec2(cam_->viewport_size()) : glm::vec2(1280, 720));
}

glm::vec2 World::direction() {
    const SceneTree* t = tree();
    const UiRoot* ui = UiRoot::of(t);
    const Control* focused = ui ? ui->router().focused() : nullptr;
    // Typing in a text field is no walking (the Russian layout puts "цфыв" on WASD).
    if (!focused || focused->focus_mode() != FocusMode::click) {
        const InputState& in = t->input();
        const glm::vec2 keys = WorldInput::key_dir(in.key_down(SDL_SCANCODE_W) || in.key_down(SDL_SCANCODE_UP),
                                                   in.key_down(SDL_SCANCODE_A) || in.key_down(SDL_SCANCODE_LEFT),
                                                   in.key_down(SDL_SCANCODE_S) || in.key_down(SDL_SCANCODE_DOWN),
                                                   in.key_down(SDL_SCANCODE_D) || in.key_down(SDL_SCANCODE_RIGHT));
        if (keys != glm::vec2(0.0f)) return keys;
    }
    if (input_.joy() != glm::vec2(0.0f)) return input_.joy();
    const InputState& in = t->input();
    const bool pursuing = model_->atk_pending() || model_->foe_pending() || model_->pick_i() >= 0 || model_->bag_i() >= 0;
    const glm::vec2 d = input_.mouse_dir(clock().ticks_ms(), in.button_down(MouseButton::left),
                                         ground_at(in.pointer()), model_->pos, pursuing);
    if (d != glm::vec2(0.0f)) hide_mark();
    return d;
}

void World::process(double dt) {
    rate_.tick();
    if (!model_ || model_->scene_id.empty() || !hero_) return;
    const double capped = std::min(dt, WorldModel::DT_MAX);
    model_->life(capped);
    sync_parked();
    sync_riders(capped);
    const WorldModel::Frame f = model_->step(capped, direction());
    sync_views(capped, f == WorldModel::Frame::walk);
    sync_room(capped);
    if (fmap_) fmap_->step(capped);
    if (FightMapView* fv = fview_.get()) fv->step(capped);
    if (MapFx* fx = fx_.get()) fx->frame(capped);
    mon_report(capped);
    fig_report(capped);
    services(capped);
}

// The world moves its own hero itself; the actor only shows where the model put it.
void World::place_hero() {
    Actor* hero = hero_.get();
    hero->set_position({model_->pos.x, 0.0f, model_->pos.y});
    hero->set_rotation({0.0f, model_->hero_yaw, 0.0f});
}

void World::make_hero() {
    Main* main = main_.get();
    auto* hero = make_child<Actor>("Hero");
    hero->follow = false;
    hero->set_meta("who", "me");
    hero_ = hero;
    if (Atmo* a = atmo_.get()) a->attach(hero);
    if (main) spawn(hero, hero->setup(main->models, Actor::KNIGHT, HERO_H));
    wear_me();
}

// The own record's look and name, as the last "room" or own "upd" gave them.
void World::wear_me() {
    Actor* hero = hero_.get();
    Main* main = main_.get();
    if (!hero || !main || !model_) return;
    spawn(hero, hero->wear(obj(model_->me, "w"), obj(main->data, "dress")));
    const std::string name = str(model_->me, "name");
    if (name.empty()) return;
    hero->set_tag(name, ui::T::NAME_ME);
    hero->tag()->hide();  // the player's own name is not shown over its head
    hero->sub()->hide();
    bar_me();
}

// The hero's idle health bar: the hero view's health, none while the view has no "hp". The fight
// on the map draws its own bars and comes with the fights.
void World::bar_me() {
    Actor* hero = hero_.get();
    const Main* main = main_.get();
    const Hero* h = main ? main->hero.get() : nullptr;
    if (!hero || !h) return;
    const json& v = h->v.raw();
    // Below 0 health is an empty bar; a negative fraction would hide it.
    hero->set_hp(v.contains("hp") ? std::max(0.0f, float(h->v.hp()) / float(std::max(1, h->v.hp_max()))) : -1.0f, true);
}

void World::sync_parked() {
    const auto& want = model_->parked;
    Mount* view = parked_.get();
    const bool same = view && want && view->id == want->id &&
                      glm::distance(glm::vec2(view->position().x, view->position().z), want->at) < 1e-4f;
    if (!same && view) {
        view->queue_free();
        parked_.reset();
        view = nullptr;
    }
    if (want && !view) {
        Main* main = main_.get();
        view = make_child<Mount>();
        view->set_position({want->at.x, 0.0f, want->at.y});
        view->set_rotation({0.0f, want->r, 0.0f});
        parked_ = view;
        spawn(view, view->build(main ? main->models : nullptr, want->id,
                                obj(obj(obj(model_->data, "dress"), "mnt"), want->id)));
    }
    if (view) view->step(0.0, 0.0f);
}

void World::sync_riders(const double dt) {
    Actor* hero = hero_.get();
    const json& dress = obj(model_->data, "dress");
    const Mount* now = hero->mount();
    if ((now ? now->id : "") != model_->mount_id) spawn(hero, hero->ride(model_->mount_id, dress));
    if (Mount* m = hero->mount()) m->step(dt, model_->running ? model_->speed * model_->ride_k() : 0.0f);
    sync_pet(model_->char_id, hero, obj(model_->me, "w"), "me");
    for (auto it = pets_.begin(); it != pets_.end();) {
        it = it->second.get() ? std::next(it) : pets_.erase(it);
    }
}

void World::sync_pet(const std::string& id, Actor* host, const json& look, const char* role) {
    const auto k = model_->pets.find(id);
    const std::string key = k == model_->pets.end() ? "" : k->second;
    Pet* pet = pets_.count(id) ? pets_[id].get() : nullptr;
    if (pet && pet->key == key) return;
    if (pet) pet->queue_free();
    pets_.erase(id);
    if (key.empty()) return;
    Main* main = main_.get();
    const Pet::Pick pick = Pet::pick(obj(obj(model_->data, "dress"), "pet"), look);
    auto* fresh = make_child<Pet>();
    fresh->host = host;
    fresh->world = this;
    fresh->walkable = [this](float x, float y) { return model_ && model_->walk(x, y); };
    pets_[id] = fresh;
    spawn(fresh, fresh->build(main ? main->models : nullptr, key, pick.entry));
    logf("G6 pet {} {}", role, escape_log(key));
}

void World::sync_room(const double dt) {
    Main* main = main_.get();
    const json& dress = obj(model_->data, "dress");
    if (RoomView* room = room_.get()) {
        room->sync(*model_, main ? main->models : nullptr, dress, hero_.get());
        for (const auto& [id, o] : model_->others) {
            if (Actor* a = room->hero_of(id)) sync_pet(id, a, obj(o.p, "w"), "oth");
        }
    }
    if (PlantsView* p = plants_.get()) p->sync(model_->plants);
    if (LootView* l = loot_.get()) l->sync(model_->loot, dt);
    if (ArenaView* a = arena_.get()) a->sync(*model_);
}

void World::mon_report(const double dt) {
    if (!model_->options().reports) return;
    mon_report_t_ += dt;
    if (mon_report_t_ < 1.0) return;
    mon_report_t_ = 0.0;
    const RoomView* room = room_.get();
    for (const auto& [i, m] : model_->mons) {
        const Actor* a = room ? room->mon_of(i) : nullptr;
        glm::vec2 s;
        if (!a || !m.shown || m.s == 5 || !on_screen(a->position() + glm::vec3(0.0f, m.height * 0.5f, 0.0f), s)) continue;
        const float d = glm::distance(glm::vec2(a->position().x, a->position().z), model_->pos);
        const bool moving = glm::distance(a->position(), a->target()) > 0.05f;
        logf("G3 mon {} {} {} {:.1f} s{}", i, int(std::lround(s.x)), int(std::lround(s.y)), d, moving ? 9 : m.s);
    }
}

// The arena's figures where the screen shows them: standing ones once a second, a tomato every
// frame of its short flight.
void World::fig_report(const double dt) {
    if (!model_->options().reports) return;
    glm::vec2 s;
    for (const WorldModel::Tomato& t : model_->tomatoes) {
        const std::optional<glm::vec3> at = model_->tomato_at(t);
        if (at && on_screen(*at, s)) logf("G4 fig tom {} {}", int(std::lround(s.x)), int(std::lround(s.y)));
    }
    fig_report_t_ += dt;
    if (fig_report_t_ < 1.0) return;
    fig_report_t_ = 0.0;
    const ArenaView* arena = arena_.get();
    if (!arena) return;
    for (size_t i = 0; i < 2; ++i) {
        const Node3D* f = arena->flag(i);
        if (f && on_screen(f->position() + f->scale() * ArenaView::FLAG_CLOTH_AT, s))
            logf("G4 fig flag {} {} {}", i, int(std::lround(s.x)), int(std::lround(s.y)));
    }
    if (const Node3D* r = arena->rune(); r && on_screen(r->position(), s))
        logf("G4 fig rune {} {}", int(std::lround(s.x)), int(std::lround(s.y)));
}

void World::sync_views(double dt, bool walking) {
    place_hero();
    if (MeshInstance3D* tgt = tgt_ring_.get()) {
        if (const auto& at = model_->ring_at) {
            tgt->set_position(*at);
            tgt->set_scale({TGT_SCALE, 1.0f, TGT_SCALE});
            tgt->show();
        } else {
            tgt->hide();
        }
    }
    hero_->move_anim(walking && model_->running ? model_->hv : 0.0f);
    if (MeshInstance3D* ring = mark_.get(); ring && walking && ring->visible()) {
        mark_t_ += dt;
        const float t = float(mark_t_);
        ring->set_scale(glm::vec3(1.0f + t));
        mark_look_->albedo.a = std::max(0.0f, ui::T::MARK.a - MARK_FADE * t);
        if (mark_t_ >= MARK_S) ring->hide();
    }
    rig_.step(dt, model_->pos, model_->zoom, viewport());
    if (Camera3D* cam = cam_.get()) cam->look_at_from_position(rig_.eye(), rig_.target());
}

void World::services(double dt) {
    if (Atmo* a = atmo_.get()) {
        const Camera3D* cam = cam_.get();
        const glm::vec3 above(model_->pos.x, 1.0f, model_->pos.y);
        a->frame(dt, cam ? glm::distance(cam->global_position(), above) : AtmoLook::CAM_D);
    }
    Gr::hero_at(model_->pos.x, model_->pos.y);
    if (Quality* q = quality_.get()) q->frame(dt);
    const double fps = rate_.fps();
    if (Hud* h = hud_.get()) h->set_fps(fps);
    const Quality* q = quality_.get();
    model_->frame_rate(dt, fps, q ? q->lv() : 1, Quality::mobile() ? 1 : 0, g_text(Window::os_name(), Quality::gpu()));
}

// ---- input ----

void World::unhandled_input(InputEvent& e) {
    const int64_t now = clock().ticks_ms();
    // Events come in window pixels; the joystick's sizes are the interface's logical ones.
    if (const UiRoot* ui = UiRoot::of(tree())) input_.set_scale(ui->interface_scale());
    switch (e.kind) {
        case InputEvent::Kind::mouse_button:
            input_.mouse_button(e.button, e.pressed, e.position, e.emulated_from_touch, now);
            e.handled = true;
            break;
        case InputEvent::Kind::touch:
            input_.touch(e.touch_index, e.pressed, e.position, now);
            e.handled = true;
            break;
        case InputEvent::Kind::touch_drag:
            input_.touch_drag(e.touch_index, e.position);
            e.handled = true;
            break;
        default: break;
    }
}

void World::tap(glm::vec2 window_pt) {
    if (!model_ || model_->taps_off()) return;
    const Camera3D* cam = cam_.get();
    if (!cam) return;
    if (fmap_ && fmap_->tap(window_pt)) return;
    if (!fighting()) {
        if (model_->tap_mon(window_pt) || model_->tap_pickup(window_pt)) return;
        if (sage_at(window_pt)) {
            model_->path.clear();
            if (Hud* h = hud_.get()) h->open_section("svod");
            return;
        }
        if (model_->tap_hero(window_pt)) return;
    }
    const glm::vec3 from = cam->screen_ray_origin(window_pt), dir = cam->screen_ray_direction(window_pt);
    const std::optional<glm::vec2> ground = CameraRig::ground_hit(from, dir);
    if (!ground || !model_->tap_ground(*ground) || model_->path.empty()) return;
    if (MeshInstance3D* ring = mark_.get()) {
        const glm::vec2 end = model_->path.back();
        ring->set_position({end.x, MARK_UP, end.y});
        ring->set_scale(glm::vec3(1.0f));
        mark_look_->albedo.a = ui::T::MARK.a;
        mark_t_ = 0.0;
        ring->show();
    }
}

void World::more_at(const glm::vec2 window_pt) {
    if (!model_ || !model_->in_door.empty()) return;
    const int i = model_->mon_at(window_pt);
    if (i < 0) return;
    const WorldModel::Target t{WorldModel::Target::Kind::mon, i, ""};
    if (!fighting() && !(model_->target == t)) model_->target_set(t);
    logf("L11d more {}", i);
    model_->target_more();
}

void World::zoom_by(float factor) {
    if (model_) model_->zoom_by(factor);
}

void World::empty_path() {
    if (model_) model_->path.clear();
}

void World::joy(bool on, glm::vec2 a, glm::vec2 b) {
    if (Hud* h = hud_.get()) h->joy(on, a, b);
}

glm::vec2 World::joy_home() const {
    const Hud* h = hud_.get();
    return h ? h->joy_home() : glm::vec2(0.0f);
}

bool World::land() const {
    const Hud* h = hud_.get();
    return h && h->phone() && h->land();
}

// ---- WorldOut ----

bool World::send(const json& m) {
    WorldNet* n = net();
    return n && n->send(m);
}

void World::act(const json& a, std::function<void(bool)> done) {
    Main* main = main_.get();
    Hero* h = main ? main->hero.get() : nullptr;
    if (!h) {
        if (done) done(false);
        return;
    }
    const auto run = [](Weak<Hero> hero, json action, std::function<void(bool)> then) -> Task<void> {
        Hero* acting = hero.get();
        bool ok = false;
        if (acting) {
            Task<bool> call = acting->act(std::move(action));
            ok = co_await call;
        }
        if (then) then(ok);
    };
    spawn(this, run(Weak<Hero>(h), a, std::move(done)));
}

bool World::acting() const {
    const Main* main = main_.get();
    const Hero* h = main ? main->hero.get() : nullptr;
    return h && h->busy;
}

bool World::fighting() const {
    const Main* main = main_.get();
    const Fight* f = main ? main->fight.get() : nullptr;
    return f && f->on();
}

std::string World::hero_cave() const {
    const Main* main = main_.get();
    const Hero* h = main ? main->hero.get() : nullptr;
    return h ? str(h->v.raw(), "cave") : "";
}

void World::close_link() {
    if (WorldNet* n = net()) n->close();
}

void World::after_reset() {
    if (Main* main = main_.get()) spawn(main, main->after_reset());
}

void World::toast(const std::string& text, bool err, double sec) {
    if (Hud* h = hud_.get()) h->toast(text, err, sec);
}

void World::open_venue(const std::string& id, const std::string& title) {
    if (Hud* h = hud_.get()) h->open_venue(id, title);
}

void World::set_net(bool on) {
    if (Hud* h = hud_.get()) h->set_net(on);
}

void World::me_changed() {
    if (Hud* h = hud_.get()) h->set_hero(str(model_->me, "name"), num(model_->me, "gz", 0));
    wear_me();
}

void World::zero_joy() { input_.zero_joy(); }

void World::hide_mark() {
    if (MeshInstance3D* ring = mark_.get()) ring->hide();
}

void World::chat_add(const std::string& n, const std::string& t, bool me) {
    if (Hud* h = hud_.get()) h->chat_add(n, t, me);
}

void World::party_invite(const json& m) {
    if (Hud* h = hud_.get()) h->party_invite(m);
}

void World::roll_bag(const json& b) {
    if (Hud* h = hud_.get()) h->roll_bag(b);
}

void World::hero_one(const std::string& clip, double sec, const std::string& fallback) {
    if (Actor* a = hero_.get()) a->one(clip, sec, fallback);
}

std::optional<glm::vec2> World::project(const glm::vec3 p) const {
    const Camera3D* cam = cam_.get();
    if (!cam || cam->is_behind(p)) return std::nullopt;
    return cam->world_to_screen(p);
}

int World::hero_limit() const {
    const Quality* q = quality_.get();
    return q ? q->get_q().heroes : WorldModel::HEROES_DEFAULT;
}

std::string World::hero_name() const {
    const Main* main = main_.get();
    const Hero* h = main ? main->hero.get() : nullptr;
    return h ? h->v.name() : "";
}

// ---- WorldOut: fights ----

const json& World::ring() const {
    const Main* main = main_.get();
    const Hero* h = main ? main->hero.get() : nullptr;
    return h ? obj(h->v.raw(), "ring") : empty_object();
}

double World::hero_reach() const { return num(ring(), "hr", 2.2); }

double World::hero_pull() const { return num(ring(), "pull", 10.0); }

int World::hero_gz() const { return num(ring(), "gz", 0); }

void World::go_mon(const int i, std::function<void(bool)> done) {
    Main* main = main_.get();
    Fight* f = main ? main->fight.get() : nullptr;
    if (!f) return done(false);
    spawn(this, then_done(f->go_mon(i), std::move(done)));
}

void World::fight_op(const std::string& op, const json& arg, std::function<void(bool)> done) {
    Main* main = main_.get();
    Fight* f = main ? main->fight.get() : nullptr;
    if (!f) return done(false);
    spawn(this, then_done(f->op(op, arg), std::move(done)));
}

void World::fight_start(const std::string& arg, std::function<void(bool)> done) {
    Main* main = main_.get();
    Fight* f = main ? main->fight.get() : nullptr;
    if (!f) return done(false);
    spawn(this, then_done(f->start(arg), std::move(done)));
}

bool World::fight_busy() const {
    const Main* main = main_.get();
    const Fight* f = main ? main->fight.get() : nullptr;
    return f && f->busy;
}

void World::hero_menu(const std::string& id) {
    if (Hud* h = hud_.get()) h->hero_menu(id);
}

void World::open_section(const std::string& kind, const json& sel) {
    if (Hud* h = hud_.get()) h->open_section(kind, sel);
}

json World::hero_ftue() const {
    const Main* main = main_.get();
    const Hero* h = main ? main->hero.get() : nullptr;
    if (!h || !h->v.raw().contains("ftue")) return nullptr;
    return h->v.raw()["ftue"];
}

void World::hero_patch(const json& hv) {
    Main* main = main_.get();
    if (Hero* h = main ? main->hero.get() : nullptr) h->patch(hv);
}

void World::hero_refresh(std::function<void()> done) {
    Main* main = main_.get();
    Hero* h = main ? main->hero.get() : nullptr;
    if (!h) {
        if (done) done();
        return;
    }
    spawn(this, then_done(h->refresh(), [done = std::move(done)](bool) {
        if (done) done();
    }));
}

void World::after_fight() {
    if (Hud* h = hud_.get()) h->after_fight();
}

void World::close_win() {
    if (Hud* h = hud_.get()) h->close_win();
}

void World::ask(const std::string& title, const std::string& text, const std::string& btn,
                std::function<void(bool)> done) {
    Hud* h = hud_.get();
    if (!h) {
        if (done) done(false);
        return;
    }
    spawn(this, then_done(h->ask(title, text, btn), std::move(done)));
}

void World::refresh_wins() {
    if (Hud* h = hud_.get()) h->refresh_wins();
}

void World::set_scene(const std::string& name, const json& land) {
    if (Hud* h = hud_.get()) h->set_scene(name, land);
}

void World::watch_set(const json& a, const json& b) {
    if (Hud* h = hud_.get()) h->watch_set(a, b);
}

void World::watch_clear() {
    if (Hud* h = hud_.get()) h->watch_clear();
}

void World::hero_idle() {
    if (Actor* a = hero_.get()) a->one_stop();
}

std::optional<glm::vec2> World::foe_pos() const { return fmap_ ? fmap_->target_pos() : std::nullopt; }
std::optional<glm::vec2> World::foe_home() const { return fmap_ ? fmap_->target_home() : std::nullopt; }
bool World::has_mon(const int i) const { return fmap_ && fmap_->has_mon(i); }
bool World::fight_mv() const { return fmap_ && fmap_->live() && fmap_->has_mv(); }
std::optional<float> World::fight_hr() const { return fmap_ && fmap_->live() ? fmap_->hr() : std::nullopt; }

void World::say(const std::string& text) {
    if (fmap_) fmap_->say(text);
}

void World::swing_first() {
    if (fmap_) fmap_->swing_first();
}

void World::swing_free(const bool big) {
    if (fmap_) fmap_->swing_now(big, true);
}

void World::press_op(const nlohmann::json& then) {
    if (Hud* h = hud_.get())
        if (FightHud* f = h->fight_ui()) f->press_op(then);
}

// ---- MapFx::Host ----

Actor* World::fx_hero() const { return hero_.get(); }

bool World::fx_running() const { return model_ && model_->running; }

std::vector<Actor*> World::fx_others() const {
    std::vector<Actor*> out;
    const RoomView* room = room_.get();
    if (!room || !model_) return out;
    for (const auto& [id, o] : model_->others) {
        if (Actor* a = room->hero_of(id)) out.push_back(a);
    }
    return out;
}

void World::log(const std::string& line, bool err) {
    if (err)
        log_error(line);
    else
        log_info(line);
}

}  // namespace olg::game
