/*
 * Runs the map's particles around one central call, frame(), which keeps the ambient box over the
 * hero and switches the foot emitters of runners on and off. set_scene() must come first: it
 * stores the factor k, the look, the dust colour and the water mask that later steps read, and
 * drops emitters built from the old values. Emitters come from make_emitter(), which shares two
 * materials between them, and are held through weak pointers because the scene tree frees them.
 * hit() stands apart from the frame and makes a burst that frees itself when it finishes.
 */
#include "game/world/map_fx.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "engine/core/clock.h"
#include "engine/io/json_read.h"
#include "engine/scene3d/particles3d.h"
#include "engine/scene3d/standard_material.h"
#include "game/world/actor.h"
#include "game/world/level.h"

namespace olg::game {
namespace {

using nlohmann::json;

// One land look with its ambient row for day and for night. A look that should not change at dusk
// repeats the same row twice.
struct LookRow {
    std::string_view id;
    MapFx::AmbientRow day, night;
};

// The second row must stay "forest", because ambient_of() falls back to it by index. "caves" and
// "cave" are separate looks with different dust.
constexpr LookRow LOOKS[] = {
    {"city", {MapFx::Kind::pollen, 90, 0xFFE8A0}, {MapFx::Kind::fireflies, 50, 0xD8FF70}},
    {"forest", {MapFx::Kind::pollen, 140, 0xFFF0B0}, {MapFx::Kind::fireflies, 70, 0xC8FF60}},
    {"caves", {MapFx::Kind::dust, 70, 0xD8C8B0}, {MapFx::Kind::dust, 70, 0xD8C8B0}},
    {"swamp", {MapFx::Kind::fireflies, 40, 0xB8FF60}, {MapFx::Kind::fireflies, 80, 0xB8FF60}},
    {"mountains", {MapFx::Kind::pollen, 50, 0xFFFFFF}, {MapFx::Kind::fireflies, 25, 0xD0F0FF}},
    {"bog", {MapFx::Kind::fireflies, 35, 0xE0FF70}, {MapFx::Kind::fireflies, 80, 0xE0FF70}},
    {"desert", {MapFx::Kind::dust, 80, 0xF0D8A0}, {MapFx::Kind::fireflies, 20, 0xFFD080}},
    {"cave", {MapFx::Kind::dust, 90, 0xFFC890}, {MapFx::Kind::dust, 90, 0xFFC890}},
};

constexpr float AMBIENT_V_MIN = 0.15f, AMBIENT_V_MAX = 0.45f;
constexpr float AMBIENT_S_MIN = 0.7f, AMBIENT_S_MAX = 1.3f;
// Not of unit length; build_ambient() normalizes it before use.
const glm::vec3 DRIFT(1.0f, 0.1f, 0.3f);
const glm::vec4 SPLASH(0.75f, 0.88f, 1.0f, 0.9f);
const glm::vec3 DUST_TOWARD(1.0f, 0.95f, 0.85f);
constexpr float DUST_MIX = 0.4f;

// Yaw 0 faces +z and a quarter turn faces +x, both on the ground plane, so the result has unit
// length.
glm::vec3 forward_of(const float yaw) { return {std::sin(yaw), 0.0f, std::cos(yaw)}; }

// The factor scales the three colour channels but not alpha, and nothing is clamped: 0xD8FF70 at
// 2.6 gives a green of 2.6.
glm::vec4 of_rgb(const uint32_t rgb, const float bright) {
    return {float((rgb >> 16) & 0xff) / 255.0f * bright, float((rgb >> 8) & 0xff) / 255.0f * bright,
            float(rgb & 0xff) / 255.0f * bright, 1.0f};
}

// Takes the hour in the machine's local time zone, so day and night on the map follow the player's
// own clock.
int hour_now() {
    const std::time_t t = std::time_t(clock().unix_ms() / 1000);
    std::tm local{};
    localtime_r(&t, &local);
    return local.tm_hour;
}

}  // namespace

MapFx::~MapFx() = default;

// ---- decisions ----

bool MapFx::night_at(const int hour) { return hour >= NIGHT_FROM || hour < NIGHT_TO; }

bool MapFx::night() { return night_at(hour_now()); }

// Scans the whole table and keeps the forest row when no id matches, so an unknown or empty look
// still has particles.
MapFx::AmbientRow MapFx::ambient_of(const std::string_view look, const bool at_night) {
    const LookRow* row = &LOOKS[1];
    for (const LookRow& r : LOOKS) {
        if (r.id == look) row = &r;
    }
    return at_night ? row->night : row->day;
}

MapFx::KindRow MapFx::kind_of(const Kind kind, const std::string_view look) {
    switch (kind) {
        case Kind::fireflies: return {0.16f, 5.0f, 1.25f, 0.4f, 2.6f};
        case Kind::pollen: return {0.1f, 7.0f, 2.5f, 0.2f, 1.6f};
        case Kind::dust: break;
    }
    // Dust leaves the switch by its break and is built here, since its brightness alone depends on
    // the look. The match is exact, so "caves" gets 0.9.
    return {0.07f, 7.0f, 2.5f, 0.2f, look == "cave" ? CAVE_DUST_BRIGHT : 0.9f};
}

// Halves round away from zero: 25 at 0.5 is 12.5 and gives 13, while 12 at 0.04 is 0.48 and gives
// 0. Callers must expect that 0.
int MapFx::scaled(const int count, const float k) {
    // Rounding a NaN or an infinity has no defined integer result, so such a factor counts as no
    // particles.
    if (!std::isfinite(k)) return 0;
    return int(std::lround(double(count) * double(k)));
}

int MapFx::spark_count(const std::string_view kind) {
    if (kind == "crit") return 26;
    if (kind == "block") return 12;
    return 16;
}

glm::vec4 MapFx::spark_colour(const std::string_view kind) {
    if (kind == "crit") return {3.0f, 2.2f, 0.8f, 1.0f};
    if (kind == "block") return {1.6f, 1.9f, 2.4f, 1.0f};
    return {2.4f, 1.5f, 0.6f, 1.0f};
}

// Moves each channel 40 % of its way to the pale target: the default's red, 138/255 = 0.54,
// becomes 0.54 + 0.46 * 0.4 = 0.72. The alpha of the look's colour is dropped for 1.
glm::vec4 MapFx::dust_of(const json& look) {
    const glm::vec4 d = Level::col(look, "d", Level::hex(DUST_DEFAULT));
    const glm::vec3 mixed = glm::vec3(d) + (DUST_TOWARD - glm::vec3(d)) * DUST_MIX;
    return {mixed, 1.0f};
}

// Height is ignored: from (0, 0, 0) to (3, 1, 4) the length is 5 and the result (0.6, 0, 0.8).
// With neither a usable vector nor a finite yaw it returns +z, so callers can rely on a unit
// vector.
glm::vec3 MapFx::spark_dir(const glm::vec3 to, const glm::vec3 from, const float facing_yaw) {
    const glm::vec3 d(to.x - from.x, 0.0f, to.z - from.z);
    const float len = std::sqrt(d.x * d.x + d.z * d.z);
    if (std::isfinite(len) && len >= FACE_MIN) return d / len;
    return std::isfinite(facing_yaw) ? forward_of(facing_yaw) : glm::vec3(0.0f, 0.0f, 1.0f);
}

// Tests five points, p itself and one on each side along both axes; water lying only diagonally is
// not seen. Points off the map count as dry.
bool MapFx::wet(const LevelMask& mask, const glm::vec2 p) {
    const glm::vec2 around[] = {p, p + glm::vec2(WET_R, 0.0f), p - glm::vec2(WET_R, 0.0f), p + glm::vec2(0.0f, WET_R),
                                p - glm::vec2(0.0f, WET_R)};
    for (const glm::vec2 q : around) {
        // The finite test and the range test come before the casts to int, which are undefined for
        // values that do not fit.
        if (!std::isfinite(q.x) || !std::isfinite(q.y)) continue;
        const float i = std::floor(q.x), j = std::floor(q.y);
        if (i < 0.0f || j < 0.0f || i >= float(LevelMask::SIZE) || j >= float(LevelMask::SIZE)) continue;
        if (mask.at(int(i), int(j)) == '~') return true;
    }
    return false;
}

// ---- scene ----

void MapFx::set_scene(const json& sc, const json& look, const QualityParams& q) {
    // k, the look and the dust colour are set before the emitters are rebuilt, since
    // build_ambient() and step_feet() read them only when creating one.
    k = q.px;
    look_id_ = str(sc, "look");
    if (look_id_.empty()) look_id_ = "forest";
    dust_ = dust_of(look);
    mask_ = LevelMask(sc.contains("mask") ? sc["mask"] : json());
    // Foot emitters keep the colour and amount they were made with, so they are dropped here and
    // made again at the next running step.
    free_feet();
    build_ambient();
}

Particles3D* MapFx::make_emitter(const char* name, const bool additive) {
    // A reference to the member, so the material made on the first call stays cached for later
    // emitters of the same blend.
    std::shared_ptr<StandardMaterial>& look = additive ? add_look_ : mix_look_;
    if (!look) {
        look = std::make_shared<StandardMaterial>();
        look->albedo_texture = Actor::blob_tex();
        look->unshaded = true;
        look->transparency = Transparency::alpha_blend;
        look->blend = additive ? BlendMode3D::add : BlendMode3D::mix;
        look->fog = false;
        look->depth_test = true;
        look->receive_shadows = false;
    }
    // Each emitter takes the next seed, so two with equal settings do not share one.
    auto* p = make_child<Particles3D>(name, seed_++);
    p->material = look;
    p->set_cast_shadow(false);
    return p;
}

void MapFx::build_ambient() {
    if (Particles3D* old = ambient_.get()) old->queue_free();
    // Cleared at once because the early return below may leave no successor, and the old node,
    // only queued for deletion, must no longer be reached through ambient_.
    ambient_.reset();
    ambient_night_ = night();
    const AmbientRow row = ambient_of(look_id_, ambient_night_);
    const int count = scaled(row.count, k);
    if (count <= 0) return;
    const KindRow kind = kind_of(row.kind, look_id_);
    Particles3D* p = make_emitter("Ambient", true);
    p->amount = count;
    p->lifetime = kind.life;
    p->preprocess = kind.life;
    p->quad_size = kind.quad;
    // Extents are half sizes, hence the halved box sides.
    p->emission_box_extents = {BOX_X * 0.5f, kind.half_h, BOX_Y * 0.5f};
    p->gravity = glm::vec3(0.0f);
    p->velocity_min = AMBIENT_V_MIN;
    p->velocity_max = AMBIENT_V_MAX;
    p->scale_min = AMBIENT_S_MIN;
    p->scale_max = AMBIENT_S_MAX;
    p->colour = of_rgb(row.rgb, kind.bright);
    if (row.kind == Kind::fireflies) {
        p->direction = {0.0f, 1.0f, 0.0f};
        p->spread = 180.0f;
        // Pairs of life fraction and alpha that make two flashes. In a 5 s life the first peaks at
        // 1 s and is out by 1.75 s, the second peaks at 3.5 s and is out by 4.25 s.
        p->alpha_ramp = {{0.0f, 0.0f}, {0.2f, 1.0f}, {0.35f, 0.0f}, {0.5f, 0.0f}, {0.7f, 0.9f}, {0.85f, 0.0f}, {1.0f, 0.0f}};
    } else {
        p->direction = glm::normalize(DRIFT);
        p->spread = 40.0f;
        p->alpha_ramp = {{0.0f, 0.0f}, {0.15f, 0.8f}, {0.5f, 0.5f}, {0.85f, 0.8f}, {1.0f, 0.0f}};
    }
    // Lifts the box so that its floor lies kind.lift above the hero: for fireflies the centre is
    // at 1.25 + 0.4 = 1.65 and the box spans 0.4 to 2.9.
    ambient_up_ = kind.half_h + kind.lift;
    ambient_ = p;
    // Placed at once, so the new box does not wait at the origin for the next frame().
    if (host)
        if (const Actor* hero = host->fx_hero()) move_ambient(*hero);
}

void MapFx::move_ambient(const Actor& hero) {
    if (Particles3D* p = ambient_.get()) {
        const glm::vec3 at = hero.position();
        p->set_position({at.x, at.y + ambient_up_, at.z});
    }
}

// ---- the frame ----

void MapFx::frame(const double dt) {
    Actor* hero = host ? host->fx_hero() : nullptr;
    if (!hero) return;
    night_t_ += dt;
    // The clock is read about twice a minute, and the particles are rebuilt only when day and
    // night have actually swapped.
    if (night_t_ > NIGHT_CHECK_S) {
        night_t_ = 0.0;
        if (night() != ambient_night_) build_ambient();
    }
    move_ambient(*hero);
    if (k <= 0.0f) return;
    // Frees the emitters of actors that no longer exist. They are children of this node, so they
    // would not go with their actor.
    for (auto it = feet_.begin(); it != feet_.end();) {
        if (it->actor.get()) {
            ++it;
            continue;
        }
        if (Particles3D* d = it->dust.get()) d->queue_free();
        if (Particles3D* s = it->splash.get()) s->queue_free();
        it = feet_.erase(it);
    }
    step_feet(*hero, host->fx_running());
    const glm::vec3 me = hero->position();
    // Everyone is stepped, even those standing or far away, because step_feet() must be told false
    // to switch emitters off.
    for (Actor* other : host->fx_others()) {
        if (!other) continue;
        const glm::vec3 at = other->position();
        const float away = glm::distance(glm::vec2(at.x, at.z), glm::vec2(me.x, me.z));
        step_feet(*other, other->speed > OTHER_RUN && away < OTHER_NEAR);
    }
}

void MapFx::step_feet(Actor& actor, const bool running) {
    Feet* f = nullptr;
    for (Feet& e : feet_) {
        if (e.actor.get() == &actor) f = &e;
    }
    // Emitters are made only when an actor first runs; one that has never run costs nothing.
    if (!f && !running) return;
    if (!f) {
        Particles3D* dust = make_emitter("Dust", false);
        // A small k may round to 0, yet a runner keeps at least one particle: 22 * 0.02 = 0.44
        // becomes 1.
        dust->amount = std::max(1, scaled(22, k));
        dust->quad_size = 0.32f;
        dust->lifetime = 0.9f;
        dust->lifetime_randomness = 0.3f;
        dust->direction = {0.0f, 1.0f, 0.0f};
        dust->spread = 50.0f;
        dust->velocity_min = 0.35f;
        dust->velocity_max = 0.75f;
        dust->gravity = {0.0f, -0.15f, 0.0f};
        dust->damping_min = dust->damping_max = 2.0f;
        dust->scale_min = 0.7f;
        dust->scale_max = 1.4f;
        dust->alpha_ramp = {{0.0f, 0.0f}, {0.15f, 0.5f}, {1.0f, 0.0f}};
        dust->colour = dust_;
        Particles3D* splash = make_emitter("Splash", false);
        splash->amount = std::max(1, scaled(36, k));
        splash->quad_size = 0.14f;
        splash->lifetime = 0.55f;
        splash->direction = {0.0f, 1.0f, 0.0f};
        splash->spread = 25.0f;
        splash->velocity_min = 2.2f;
        splash->velocity_max = 4.0f;
        splash->gravity = {0.0f, -10.0f, 0.0f};
        splash->alpha_ramp = {{0.0f, 1.0f}, {0.8f, 1.0f}, {1.0f, 0.0f}};
        splash->colour = SPLASH;
        feet_.push_back({Weak<Actor>(&actor), Weak<Particles3D>(dust), Weak<Particles3D>(splash)});
        f = &feet_.back();
    }
    const glm::vec3 on = actor.position();
    const glm::vec3 at = on - forward_of(actor.rotation().y) * FEET_BACK;
    // Water is tested under the actor itself, not at the point behind it where the emitters sit. A
    // runner has either dust or splash on, never both.
    const bool in_water = running && wet(mask_, {on.x, on.z});
    if (Particles3D* d = f->dust.get()) {
        d->set_position({at.x, FEET_UP, at.z});
        d->set_emitting(running && !in_water);
    }
    if (Particles3D* s = f->splash.get()) {
        s->set_position({at.x, FEET_UP, at.z});
        s->set_emitting(in_water);
    }
}

void MapFx::free_feet() {
    for (const Feet& f : feet_) {
        if (Particles3D* d = f.dust.get()) d->queue_free();
        if (Particles3D* s = f.splash.get()) s->queue_free();
    }
    feet_.clear();
}

// ---- sparks ----

void MapFx::hit(const glm::vec3 to, const glm::vec3 from, const std::string_view kind) {
    // Only the target must be finite; spark_dir() copes with a bad origin.
    if (k <= 0.0f || !std::isfinite(to.x) || !std::isfinite(to.y) || !std::isfinite(to.z)) return;
    const int count = scaled(spark_count(kind), k);
    if (count <= 0) return;
    const Actor* hero = host ? host->fx_hero() : nullptr;
    const glm::vec3 d = spark_dir(to, from, hero ? hero->rotation().y : 0.0f);
    Particles3D* p = make_emitter("Sparks", true);
    // d points from striker to target, so subtracting it starts the burst on the striker's side of
    // the body.
    p->set_position(to + glm::vec3(0.0f, SPARK_UP, 0.0f) - d * SPARK_BACK);
    p->amount = count;
    p->quad_size = 0.16f;
    p->one_shot = true;
    p->explosiveness = 1.0f;
    p->lifetime = 0.6f;
    p->lifetime_randomness = 0.5f;
    // d is a horizontal unit vector, so the sum cannot be zero; the added half tilts the burst
    // about 27 degrees upward.
    p->direction = glm::normalize(d + glm::vec3(0.0f, 0.5f, 0.0f));
    p->spread = 60.0f;
    p->velocity_min = 3.0f;
    p->velocity_max = 7.0f;
    p->gravity = {0.0f, -9.0f, 0.0f};
    p->damping_min = 2.0f;
    p->damping_max = 3.0f;
    p->scale_min = 0.75f;
    p->scale_max = 1.25f;
    p->alpha_ramp = {{0.0f, 0.0f}, {0.15f, 1.0f}, {1.0f, 0.0f}};
    p->colour = spark_colour(kind);
    p->finished.connect(p, [p] { p->queue_free(); });
    // Restarted only once the settings above are in place.
    p->restart();
    // Dropping dead entries before each addition keeps the list from growing with every strike.
    std::erase_if(sparks_, [](const Weak<Particles3D>& w) { return !w.get(); });
    sparks_.emplace_back(p);
}

std::vector<Particles3D*> MapFx::sparks() const {
    std::vector<Particles3D*> out;
    for (const Weak<Particles3D>& w : sparks_) {
        // A finished burst is queued before it is destroyed and may still resolve here, so it is
        // filtered out.
        if (Particles3D* p = w.get(); p && !p->is_queued_for_deletion()) out.push_back(p);
    }
    return out;
}

}  // namespace olg::game
