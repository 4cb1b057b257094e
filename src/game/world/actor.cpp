/*
 * Puts a character's body into the scene and keeps it dressed, animated, moving and marked. A body
 * arrives through setup or place; put then scales it to the wanted height, dresses it, finds its
 * clips and starts the idle, while wear and ride change it later. Loading suspends these
 * coroutines, so after a wait they test that the actor still exists and, where it matters, that no
 * newer request has overtaken them. Each frame, process eases towards the target that pos_to left
 * and picks the gait from the smoothed speed.
 */
#include "game/world/actor.h"

#include <algorithm>
#include <cmath>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/regex.h"
#include "engine/io/content_fs.h"
#include "engine/io/image.h"
#include "engine/io/json_read.h"
#include "engine/scene3d/animation_player.h"
#include "engine/scene3d/bone_attachment.h"
#include "engine/scene3d/image_texture.h"
#include "engine/scene3d/label3d.h"
#include "engine/scene3d/mesh_instance3d.h"
#include "engine/scene3d/primitives.h"
#include "engine/scene3d/shader3d.h"
#include "engine/scene3d/shader_material.h"
#include "engine/scene3d/skeleton.h"
#include "engine/scene3d/standard_material.h"
#include "game/launch_options.h"
#include "game/world/dress.h"
#include "game/world/models.h"
#include "game/world/mount.h"
#include "game/world/ride_legs.h"

namespace olg::game {
namespace {

using ui::T;

constexpr float BLOB_LIFT = 0.03f;
constexpr float BLOB_ALPHA = 0.42f;
constexpr float TAG_LIFT = 0.3f;
constexpr float THREAT_LIFT = 1.0f;
// With a visible name at height + 0.3 the bar goes above it at + 0.62; without one it drops to +
// 0.25.
constexpr float HP_LIFT_TAGGED = 0.62f;
constexpr float HP_LIFT = 0.25f;
constexpr const char* SUB_COLOUR = "#e8d4a8";
constexpr const char* PLACEHOLDER_COLOUR = "#8a6a4a";
constexpr const char* TWO_HANDED_IDLE = "2H_Melee_Idle";
constexpr float SIT_HIP = 0.3f;      // hip height of riders without the humanoid thigh
constexpr float HIP_SINK = 0.02f;    // the humanoid thigh's rest sits this far above the saddle
constexpr float BLOB_MOUNTED = 1.6f;

// Each row holds a kind, the clip name tried first and the pattern tried when no clip has that
// name.
const std::array<Actor::ClipKind, 10> kClips = {{
    {"idle", "Idle", "(?i)^idle$|idle"},
    {"walk", "Walking_A", "(?i)walk"},
    {"run", "Running_A", "(?i)run|gallop|fly"},
    {"attack", "1H_Melee_Attack_Chop", "(?i)attack|punch|bite|slash|headbutt|kick|sting|swipe|claw"},
    {"death", "Death_A", "(?i)death|die|dead"},
    {"hit", "Hit_A", "(?i)hit|hurt|damage"},
    {"block", "Block", "(?i)block|defend"},
    {"cheer", "Cheer", "(?i)cheer|victory|jump|yes|laugh"},
    {"dodge", "Dodge_Forward", "(?i)dodge|roll"},
    {"sit", "Sit_Chair_Idle", "(?i)sit"},
}};

// Compiled once for the whole program.
const Regex& pattern_of(size_t kind) {
    static const std::array<Regex, 10> compiled = [] {
        // A new row in kClips needs its own entry here, and the size of both arrays raised.
        return std::array<Regex, 10>{Regex(kClips[0].pattern), Regex(kClips[1].pattern), Regex(kClips[2].pattern),
                                     Regex(kClips[3].pattern), Regex(kClips[4].pattern), Regex(kClips[5].pattern),
                                     Regex(kClips[6].pattern), Regex(kClips[7].pattern), Regex(kClips[8].pattern),
                                     Regex(kClips[9].pattern)};
    }();
    return compiled[kind];
}

std::shared_ptr<StandardMaterial> matte(Color colour) {
    auto m = std::make_shared<StandardMaterial>();
    m->albedo = colour.to_vec4();
    m->roughness = 1.0f;
    return m;
}

// The colour is set on the mesh, not on the instance, so one mesh passed to two calls would show
// the second colour on both parts.
MeshInstance3D* add_shape(Node3D& parent, const char* name, std::shared_ptr<Mesh> mesh, Color colour, glm::vec3 at,
                          glm::vec3 rotation = glm::vec3(0.0f)) {
    auto* part = parent.make_child<MeshInstance3D>(name);
    mesh->set_surface_material(0, matte(colour));
    part->set_mesh(std::move(mesh));
    part->set_position(at);
    part->set_rotation(rotation);
    return part;
}

// Visits the meshes below the node, depth first, but not the node itself. The callback must not
// add or remove children, since the loop runs over the live list.
template <typename F>
void each_mesh(Node& node, const F& f) {
    for (const auto& child : node.children()) {
        if (auto* mi = dynamic_cast<MeshInstance3D*>(child.get())) f(*mi);
        each_mesh(*child, f);
    }
}

// Looks two levels up, so it finds a mesh hung directly on a bone attachment and one wrapped in a
// single node between them.
bool under_attachment(const Node& mesh) {
    const Node* parent = mesh.parent();
    const Node* grand = parent ? parent->parent() : nullptr;
    return dynamic_cast<const BoneAttachment*>(parent) || dynamic_cast<const BoneAttachment*>(grand);
}

// Boxes come out in the space of the node first passed in, whose own transform is left out; put
// can therefore derive a scale from them. A hidden mesh adds no box of its own, yet its children
// are still measured.
Aabb merged_boxes(const Node& node, const Transform3D& above, bool& any) {
    Aabb box;
    for (const auto& child : node.children()) {
        const auto* n3 = dynamic_cast<const Node3D*>(child.get());
        if (!n3) continue;
        const Transform3D here = above * n3->transform();
        if (const auto* mi = dynamic_cast<const MeshInstance3D*>(n3); mi && mi->visible() && mi->mesh()) {
            const Aabb own = mi->mesh()->aabb().transformed(here);
            // The first box replaces the default one instead of merging with it. Merged with an
            // empty box at the origin, a mesh from y 1 to 2 would measure as 0 to 2.
            box = any ? box.merged(own) : own;
            any = true;
        }
        bool deeper_any = false;
        const Aabb deeper = merged_boxes(*n3, here, deeper_any);
        if (deeper_any) {
            box = any ? box.merged(deeper) : deeper;
            any = true;
        }
    }
    return box;
}

// Built on first use and shared by the health bars. A failed build is logged once, and the same
// shader object is still returned.
std::shared_ptr<const Shader3D> hp_shader() {
    static const std::shared_ptr<const Shader3D> shader = [] {
        const std::string code = ContentFs::read_text("shaders/hpbar.shader").value_or("");
        auto s = std::make_shared<Shader3D>("hpbar", code);
        if (!s->ok()) logf_error("G0 hpbar shader: {}", s->error());
        return s;
    }();
    return shader;
}

// With a fixed size and no depth test the text stays readable at a distance and shows through
// whatever stands in front of it.
Label3D* make_label(Node3D& parent, const char* name, int font_size, int outline) {
    auto* label = parent.make_child<Label3D>(name);
    label->font_size = font_size;
    label->outline_size = outline;
    label->outline_modulate = {0.0f, 0.0f, 0.0f, 0.85f};
    label->pixel_size = Actor::LABEL_PX;
    label->fixed_size = true;
    label->no_depth_test = true;
    return label;
}

}  // namespace

const std::array<Actor::ClipKind, 10>& Actor::CLIP() { return kClips; }

// One step down the chain that play follows until it meets a mapped kind: run, walk, idle, then
// "". Every chain must end in "", or play would loop for ever; kinds such as death have no
// substitute.
std::string_view Actor::fall(std::string_view kind) {
    if (kind == "walk" || kind == "attack" || kind == "sit") return "idle";
    if (kind == "run") return "walk";
    if (kind == "dodge") return "block";
    return "";
}

// In play these kinds wait for a running one-shot to end and turn into sitting on a mount; other
// kinds do neither.
bool Actor::is_loop(std::string_view kind) { return kind == "idle" || kind == "walk" || kind == "run"; }

Actor::Actor(std::string name) : Node3D(std::move(name)) {}
Actor::~Actor() = default;

Node3D* Actor::model() const { return model_.get(); }
AnimationPlayer* Actor::ap() const { return ap_.get(); }
Label3D* Actor::tag() const { return tag_.get(); }
Label3D* Actor::sub() const { return sub_.get(); }
Label3D* Actor::threat() const { return threat_.get(); }
MeshInstance3D* Actor::hp_bar() const { return hp_bar_.get(); }
MeshInstance3D* Actor::blob() const { return blob_.get(); }

double Actor::playback_rate() const {
    const AnimationPlayer* p = ap();
    return p ? p->speed_scale() : 1.0;
}

double Actor::now_s() const { return double(clock().ticks_ms()) / 1000.0; }

std::string Actor::who() const {
    const nlohmann::json& w = meta("who");
    return w.is_string() ? w.get<std::string>() : "";
}

// A height of 1.8 gives 0.99. The limits take over below a height of about 1.09 and above about
// 4.36.
float Actor::blob_side(float h) { return std::clamp(h * 0.55f, 0.6f, 2.4f); }

std::shared_ptr<ImageTexture> Actor::blob_tex() {
    static const std::shared_ptr<ImageTexture> texture = [] {
        constexpr int SIDE = 64;
        Image img;
        img.width = SIDE;
        img.height = SIDE;
        // White everywhere, so the material's albedo decides the colour and only the alpha written
        // below carries the shape.
        img.rgba.assign(size_t(SIDE * SIDE * 4), 255);
        for (int y = 0; y < SIDE; ++y) {
            for (int x = 0; x < SIDE; ++x) {
                // Measured at pixel centres: beside the middle r is about 0.02 and alpha 249,
                // while in the corners r passes 1 and the clamp gives 0.
                const float dx = (x + 0.5f) / SIDE - 0.5f, dy = (y + 0.5f) / SIDE - 0.5f;
                const float r = std::sqrt(dx * dx + dy * dy) * 2.0f;  // 1 at the rim
                img.rgba[size_t((y * SIDE + x) * 4 + 3)] = uint8_t(std::lround(std::clamp(1.0f - r, 0.0f, 1.0f) * 255.0f));
            }
        }
        return ImageTexture::create(std::move(img));
    }();
    return texture;
}

// Without a visible mesh the result is an empty box, which put recognises by its height.
Aabb Actor::aabb_of(const Node3D& node) {
    bool any = false;
    const Aabb box = merged_boxes(node, Transform3D(), any);
    return any ? box : Aabb{};
}

std::unique_ptr<Node3D> Actor::placeholder() {
    auto figure = std::make_unique<Node3D>("Placeholder");
    add_shape(*figure, "Body", capsule_mesh(0.3f, 1.5f, 12, 4), Color::hex(PLACEHOLDER_COLOUR), {0.0f, 0.75f, 0.0f});
    return figure;
}

std::unique_ptr<Node3D> Actor::dummy() const {
    constexpr float QUARTER = 1.5707964f;
    auto figure = std::make_unique<Node3D>("Dummy");
    add_shape(*figure, "Pole", cylinder_mesh(0.05f, 0.06f, 2.0f), T::DUMMY_WOOD, {0, 1.0f, 0});
    // The quarter turn about z lays the upright cylinder along x.
    add_shape(*figure, "Bar", cylinder_mesh(0.045f, 0.045f, 1.5f), T::DUMMY_WOOD, {0, 1.45f, 0}, {0, 0, QUARTER});
    add_shape(*figure, "Sack", capsule_mesh(0.27f, 0.85f), T::DUMMY_SACK, {0, 1.1f, 0});
    add_shape(*figure, "Head", sphere_mesh(0.22f), T::DUMMY_HEAD, {0, 1.82f, 0});
    add_shape(*figure, "Brim", cylinder_mesh(0.36f, 0.36f, 0.04f), T::DUMMY_HAT, {0, 1.98f, 0});
    add_shape(*figure, "Hat", cylinder_mesh(0.03f, 0.22f, 0.3f), T::DUMMY_HAT, {0, 2.15f, 0});
    // The narrow ends of the straw point outwards along the bar and down below the sack.
    add_shape(*figure, "StrawL", cylinder_mesh(0.02f, 0.1f, 0.32f), T::DUMMY_STRAW, {-0.78f, 1.42f, 0}, {0, 0, QUARTER});
    add_shape(*figure, "StrawR", cylinder_mesh(0.02f, 0.1f, 0.32f), T::DUMMY_STRAW, {0.78f, 1.42f, 0}, {0, 0, -QUARTER});
    add_shape(*figure, "StrawD", cylinder_mesh(0.02f, 0.1f, 0.32f), T::DUMMY_STRAW, {0, 0.62f, 0}, {2 * QUARTER, 0, 0});
    return figure;
}

// ---- Body.

Task<void> Actor::setup(Models* models, std::string key, float h, std::string fallback) {
    models_ = models;
    height = h;
    h0_ = h;
    // The newest setup or place wins: both raise gen_, and a load that returns to a different
    // number drops its body.
    const int gen = ++gen_;
    Weak<Actor> self(this);
    // Remembered before key may be replaced by the look's own body, because land swaps bodies only
    // when the look was free to choose.
    const bool asked_knight = key == KNIGHT;
    if (key == KNIGHT && models) {
        if (std::string own = Dress::body_key(look_, *models); !own.empty()) key = own;
    }
    std::unique_ptr<Node3D> body;
    if (key == "dummy") {
        body = dummy();
    } else if (models) {
        Task<std::unique_ptr<Node3D>> making = models->make(key);
        body = co_await making;
        // Members may be touched only after this test, as the actor can be destroyed during the
        // wait.
        if (!self) co_return;
        // models_ is read again instead of using the parameter, which may have gone stale while
        // the first load ran.
        if (!body && !fallback.empty() && models_.get()) {
            Task<std::unique_ptr<Node3D>> second = models_.get()->make(fallback);
            body = co_await second;
            if (!self) co_return;
        }
    }
    if (!is_inside_tree() || gen != gen_) co_return;
    if (!body) {
        body = placeholder();
    } else if (key.starts_with("m3_body_")) {
        // Later steps depend on this mark: resize reads the race from it, borrow picks the
        // animations by it, and settle_body compares it with the key the look wants.
        body->set_meta("bkey", key);
    }
    spawn(this, land(std::move(body), asked_knight));
}

// A look that named another own body while this one loaded gets that body now.
Task<void> Actor::land(std::unique_ptr<Node3D> body, const bool look_chooses) {
    Weak<Actor> self(this);
    Task<void> placing = put(std::move(body));
    co_await placing;
    // A body asked for by any other key stays as it is, and a swap already under way follows the
    // newest look by itself.
    if (!self || !look_chooses || swapping_) co_return;
    const Models* models = models_.get();
    const Node3D* placed = model_.get();
    if (!models || !placed) co_return;
    const std::string key = Dress::body_key(look_, *models);
    if (key.empty() || placed->meta("bkey") == nlohmann::json(key)) co_return;
    Task<void> settling = settle_body();
    co_await settling;
}

// Takes a finished body, so nothing is loaded here; raising gen_ makes a setup that is still
// loading discard its result.
void Actor::place(Models* models, std::unique_ptr<Node3D> body, const float h) {
    models_ = models;
    height = h;
    h0_ = h;
    ++gen_;
    spawn(this, put(std::move(body)));
}

Task<void> Actor::put(std::unique_ptr<Node3D> fresh) {
    Weak<Actor> self(this);
    if (Node3D* old = model_.get()) old->queue_free();
    // Forgetting the current kind lets the idle at the end start on the new body; play would
    // otherwise take it as already running.
    cur_.clear();
    Node3D* body = add_child(std::move(fresh));
    model_ = body;
    // The ground shadow is made with the first body and kept through later swaps.
    if (!blob_.get()) {
        const float side = blob_side(height);
        auto* blob = make_child<MeshInstance3D>("Blob");
        blob->set_mesh(plane_mesh({side, side}));
        auto m = std::make_shared<StandardMaterial>();
        m->unshaded = true;
        m->transparency = Transparency::alpha_blend;
        m->albedo = {0.0f, 0.0f, 0.0f, BLOB_ALPHA};
        m->albedo_texture = blob_tex();
        m->render_priority = -1;
        blob->set_material_override(m);
        blob->set_cast_shadow(false);
        blob->set_position({0.0f, BLOB_LIFT, 0.0f});
        blob_ = blob;
    }
    each_mesh(*body, [](MeshInstance3D& mi) {
        mi.set_cast_shadow(true);
        // Hidden before the measuring below, which skips hidden meshes; a long item on a bone
        // would otherwise count towards the height and shrink the body.
        if (under_attachment(mi)) mi.hide();
    });
    const Aabb box = aabb_of(*body);
    // Scales the body to h0_ and puts its lowest point on the ground. A box 2 high that starts at
    // y -0.1, with h0_ 1.8, gives k0_ 0.9 and y0_ 0.09. The threshold keeps a flat or missing box
    // out of the division.
    if (box.size.y > 0.01f) {
        k0_ = h0_ / box.size.y;
        y0_ = -box.position.y * k0_;
        body->set_scale(glm::vec3(k0_));
    } else {
        y0_ = 0.0f;
    }
    body->set_position({0.0f, y0_, 0.0f});
    base_y_ = y0_;
    height = h0_;
    // Needs base_y_ from above, since seat adds the mount's lift to it.
    if (mount()) seat();
    Weak<Node3D> placed(body);

    if (!look_.empty()) {
        Task<void> dressing = dress_body();
        co_await dressing;
        // If another body was placed during the wait, that call finishes its own body and this one
        // must not touch the shared state.
        if (!self || model_.get() != placed.get() || !placed) co_return;
        resize();
    }
    auto* player = body->find_first<AnimationPlayer>();
    ap_ = player;
    const bool has_skeleton = body->find_first<Skeleton>() != nullptr;
    // Only a body with bones can use borrowed clips; a figure without a skeleton, such as the
    // dummy, goes on without any.
    if ((!player || player->clip_names().empty()) && has_skeleton) {
        Task<void> borrowing = borrow();
        co_await borrowing;
        if (!self || model_.get() != placed.get() || !placed) co_return;
    }
    map_clips();
    if (anims_.empty() && has_skeleton) logf("G0 noanim {}", escape_log(body->name()));
    play("idle");
}

// Dressings can overlap. Each takes a new number, stores it on the body and hands it to
// Dress::apply; on return, one that no longer holds the latest number stops.
Task<void> Actor::dress_body() {
    Weak<Actor> self(this);
    Node3D* body = model_.get();
    if (!body) co_return;
    const int gen = ++dgen_;
    body->set_meta("wear", gen);
    Weak<Node3D> dressed(body);
    Task<void> applying = Dress::apply(body, look_, dress_, models_.get(), gen);
    co_await applying;
    if (!self || gen != dgen_ || !dressed) co_return;
    std::string pieces;
    each_mesh(*dressed.get(), [&](MeshInstance3D& mi) {
        mi.set_cast_shadow(true);
        // A mesh queued for deletion is still in the tree at this point but no longer belongs to
        // the outfit.
        if (mi.is_queued_for_deletion()) return;
        // Climbs to the node just below the body, a skeleton or a bone attachment, so a mesh
        // nested inside a piece is logged under that piece's name.
        const Node* top = &mi;
        while (top->parent() && top->parent() != dressed.get() && !dynamic_cast<const Skeleton*>(top->parent()) &&
               !dynamic_cast<const BoneAttachment*>(top->parent())) {
            top = top->parent();
        }
        if (!pieces.empty()) pieces += ",";
        pieces += top->name();
    });
    logf("G1b wear {} {}", escape_log(who()), escape_log(pieces));
}

void Actor::resize() {
    Node3D* body = model_.get();
    if (!body || !body->meta("bkey").is_string()) return;
    const std::string key = body->meta("bkey").get<std::string>();
    // The key must begin with this prefix; the race is what follows, up to the next underscore or
    // the end.
    std::string race = key.substr(std::string_view("m3_body_").size());
    race = race.substr(0, race.find('_'));
    double factor = num(obj(obj(dress_, "body"), race), "h", 1.0);
    // A factor that would shrink the body to nothing or mirror it is no factor.
    if (!std::isfinite(factor) || factor <= 0.0) factor = 1.0;
    const auto f = float(factor);
    body->set_scale(glm::vec3(k0_ * f));
    // The ground offset grows with the scale, or the feet would leave the ground.
    base_y_ = y0_ * f;
    body->set_position({0.0f, base_y_, 0.0f});
    height = h0_ * f;
    for (Label3D* label : {tag(), sub()}) {
        if (label) label->set_position({0.0f, height + TAG_LIFT, 0.0f});
    }
    // Comes last because the body and labels were just placed as if on foot; seat puts the lift
    // back.
    if (mount()) seat();
}

// Gives a body without clips an animation library: the one for its own key if it is marked,
// otherwise the knight's. If none is found the body stays as it was.
Task<void> Actor::borrow() {
    Weak<Actor> self(this);
    Weak<Node3D> body(model_.get());
    Models* models = models_.get();
    if (!body || !models) co_return;
    std::shared_ptr<AnimationLibrary> library;
    if (body->meta("bkey").is_string()) {
        Task<std::shared_ptr<AnimationLibrary>> carried = models->body_anims(body->meta("bkey").get<std::string>());
        library = co_await carried;
    } else {
        Task<std::unique_ptr<Node3D>> knight_of = models->make(KNIGHT);
        // This knight is never placed and goes away with the block; the shared pointer keeps its
        // clips alive.
        std::unique_ptr<Node3D> knight = co_await knight_of;
        const auto* donor = knight ? knight->find_first<AnimationPlayer>() : nullptr;
        if (donor) library = donor->library();
    }
    if (!self || !body || !library) co_return;
    if (auto* old = body->find_first<AnimationPlayer>()) old->queue_free();
    auto* player = body->make_child<AnimationPlayer>();
    player->add_library("", library);
    ap_ = player;
}

// An exact name beats a pattern, and sorting makes the pattern's choice independent of the
// incoming order: with "Run_Fast" and "Gallop", run becomes "Gallop". Kinds without a match stay
// out of the map, and play then turns to fall.
std::map<std::string, std::string> Actor::clip_map(std::vector<std::string> names, const std::string& idle) {
    std::map<std::string, std::string> map;
    std::sort(names.begin(), names.end());
    for (size_t k = 0; k < kClips.size(); ++k) {
        const ClipKind& c = kClips[k];
        if (std::find(names.begin(), names.end(), c.exact) != names.end()) {
            map[c.kind] = c.exact;
            continue;
        }
        for (const std::string& n : names) {
            if (pattern_of(k).search(n)) {
                map[c.kind] = n;
                break;
            }
        }
    }
    // The look may ask for the two-handed idle, which replaces the ordinary one only if the body
    // has that clip.
    if (idle == TWO_HANDED_IDLE && std::find(names.begin(), names.end(), idle) != names.end()) map["idle"] = idle;
    return map;
}

void Actor::map_clips() {
    anims_.clear();
    const AnimationPlayer* player = ap();
    if (!player) return;
    anims_ = clip_map(player->clip_names(), str(look_, "idle"));
    for (const char* kind : {"idle", "walk", "run"}) {
        if (const auto it = anims_.find(kind); it != anims_.end()) {
            if (auto clip = player->clip(it->second)) clip->set_loop(true);
        }
    }
}

Task<void> Actor::wear(nlohmann::json look, nlohmann::json dress) {
    if (!look.is_object()) look = nlohmann::json::object();
    // Only the look is compared, so an unchanged look returns before a new dress is stored.
    // Without a body the call continues.
    if (look.dump() == look_.dump() && model_.get()) co_return;  // nlohmann keeps keys sorted
    look_ = std::move(look);
    dress_ = dress.is_object() ? std::move(dress) : nlohmann::json::object();
    if (swapping_) co_return;  // the swap under way dresses its body in the newest look
    // Before a body is placed this finds nothing to do; put dresses the body in the stored look
    // when it arrives.
    Task<void> settling = settle_body();
    co_await settling;
}

Task<void> Actor::settle_body() {
    Weak<Actor> self(this);
    // Swap until the placed body is the one the newest look asks for: a look that changes body
    // again while a body loads still ends on its own body.
    while (true) {
        Models* models = models_.get();
        Node3D* body = model_.get();
        const std::string key = models ? Dress::body_key(look_, *models) : "";
        if (!body || key.empty() || body->meta("bkey") == nlohmann::json(key)) break;
        // While this is set, wear only stores the look and land leaves the body alone, so two
        // swaps never load at once.
        swapping_ = true;
        Task<std::unique_ptr<Node3D>> fetching = models->make(key);
        std::unique_ptr<Node3D> fresh = co_await fetching;
        if (!self) co_return;
        // Cleared before put, so that a look arriving while put waits can start its own pass.
        swapping_ = false;
        // After a failed load the old body stays and is dressed in the new look below.
        if (!fresh || !is_inside_tree()) break;
        fresh->set_meta("bkey", key);
        Task<void> placing = put(std::move(fresh));
        co_await placing;
        if (!self) co_return;
        Node3D* placed = model_.get();
        // put has already dressed and animated the new body, so a match ends here; a mismatch goes
        // round again.
        if (!placed || !models_.get() || placed->meta("bkey") == nlohmann::json(Dress::body_key(look_, *models_.get())))
            co_return;
    }
    Node3D* body = model_.get();
    if (body && body->find_first<Skeleton>()) {
        Weak<Node3D> dressed(body);
        Task<void> dressing = dress_body();
        co_await dressing;
        if (!self || !dressed || model_.get() != dressed.get()) co_return;
        resize();
        map_clips();
        // The new look may map idle to another clip, and play would skip a kind that is still
        // current.
        cur_.clear();
        play("idle");
    }
}

// ---- Clips.

void Actor::set_cur(const std::string& kind) {
    // The repeat check also keeps the log to one line per change.
    if (kind == cur_) return;
    cur_ = kind;
    const std::string w = who();
    if (!w.empty() && !launch_options().drive.empty()) logf("G1b anim {} {}", escape_log(w), kind);
}

void Actor::start_clip(const std::string& clip, double fade, double rate) {
    AnimationPlayer* player = ap();
    if (!player) return;
    player->set_speed_scale(rate);
    player->play(clip, fade);
}

// Called every frame through move_anim. A looping kind gives way until one_t_ passes, while
// others, such as death, cut in at once.
void Actor::play(const std::string& kind) {
    if (is_loop(kind) && now_s() < one_t_) return;
    std::string k = is_loop(kind) && mount() ? "sit" : kind;
    while (!k.empty() && !anims_.count(k)) k = std::string(fall(k));
    // Starting the current kind again would restart its clip on every frame.
    if (k.empty() || !ap() || k == cur_) return;
    set_cur(k);
    start_clip(anims_.at(k), LOOP_FADE, 1.0);
}

void Actor::move_anim(float v) {
    if (v <= IDLE_BELOW) {
        play("idle");
        return;
    }
    play(v > T::RUN_AT ? "run" : "walk");
    // Goes by cur_, not by the kind asked for: without a run clip the walk is playing and needs
    // the walk's rate. While sitting or during a one-shot the rate is left alone.
    if ((cur_ == "walk" || cur_ == "run") && ap()) {
        // Moving at exactly WALK_V or RUN_V plays the clip at rate 1; half that speed gives 0.5
        // before the clamp.
        const float rate = v / (cur_ == "run" ? T::RUN_V : T::WALK_V);
        ap()->set_speed_scale(std::clamp(rate, T::ANIM_K.x, T::ANIM_K.y));
    }
}

// Tries name as a clip, then as a kind, then the fallback kind; if all fail the current animation
// goes on. sec, not the clip's length, decides how long looping kinds are held off.
void Actor::one(const std::string& name, double sec, std::string fallback) {
    AnimationPlayer* player = ap();
    if (!player) return;
    if (name.starts_with("Dodge") && anims_.count("dodge")) fallback = "dodge";
    std::string clip;
    if (player->has_clip(name)) {
        clip = name;
    } else if (const auto it = anims_.find(name); it != anims_.end()) {
        clip = it->second;
    } else if (const auto fb = anims_.find(fallback); fb != anims_.end()) {
        clip = fb->second;
    }
    if (clip.empty()) return;
    start_clip(clip, ONE_FADE, 1.0);
    // Playing the same one-shot twice in a row must start from its first frame again.
    player->seek(0.0);
    // "one" is no mapped kind, so the next play always differs from it and can take over.
    set_cur("one");
    one_t_ = now_s() + sec;
}

void Actor::one_stop() {
    one_t_ = 0.0;
    cur_.clear();
    play("idle");
}

// ---- Following.

void Actor::pos_to(float x, float y, float yaw) {
    // The map's y becomes the scene's z, and the target height is always 0.
    target_ = {x, 0.0f, y};
    target_r_ = yaw;
}

void Actor::snap() {
    set_position(target_);
    set_rotation({0.0f, target_r_, 0.0f});
}

void Actor::process(double dt) {
    if (!follow) return;
    const glm::vec3 at = position();
    const glm::vec3 d = target_ - at;
    // A distance this large is taken as a jump: the actor goes there at once, and zero speed
    // avoids a burst of running.
    if (glm::length(d) > FOLLOW_JUMP) {
        set_position(target_);
        speed = 0.0f;
    } else {
        // The exponential makes the easing independent of the frame rate: at 60 frames a second it
        // covers about 14% of the gap, the same as two steps at 120.
        const glm::vec3 step = d * float(1.0 - std::exp(-9.0 * dt));
        set_position(at + step);
        // The lower limit avoids a division by zero when no time has passed.
        const float moved = glm::length(step) / float(std::max(dt, 0.001));
        speed += (moved - speed) * float(1.0 - std::exp(-6.0 * dt));
    }
    const float yaw = rotation().y;
    // Takes the short way round: from 3.0 to -3.0 the difference of -6.0 becomes about 0.28.
    float turn = std::remainder(target_r_ - yaw, 6.2831853f);
    set_rotation({0.0f, yaw + turn * float(1.0 - std::exp(-10.0 * dt)), 0.0f});
    if (Mount* m = mount()) m->step(dt, speed);
    // The dead still follow their target and their mount still steps, but no gait may replace
    // their last pose.
    if (dead) return;
    move_anim(speed);
}

// ---- Riding.

Mount* Actor::mount() const { return mount_.get(); }
RideLegs* Actor::legs() const { return legs_.get(); }

// An empty id means dismounting, and the id already ridden changes nothing.
Task<void> Actor::ride(std::string mount_id, nlohmann::json dress) {
    const std::string now = mount() ? mount()->id : "";
    if (now == mount_id) co_return;
    ride_d_ = dress.is_object() ? std::move(dress) : nlohmann::json::object();
    // Forgotten at once, so seating below and every reader this frame see the rider on foot.
    if (Mount* old = mount()) {
        old->hide();
        old->queue_free();
    }
    mount_.reset();
    Weak<Actor> self(this);
    if (!mount_id.empty()) {
        auto* m = make_child<Mount>();
        mount_ = m;
        Weak<Mount> built(m);
        Task<void> building = m->build(models_.get(), mount_id, obj(obj(ride_d_, "mnt"), mount_id));
        co_await building;
        // Another ride during the build has replaced this mount and does the seating itself.
        if (!self || !built || mount_.get() != built.get()) co_return;
    }
    seat();
    cur_.clear();
    play("idle");
    logf("G6 ride {} {}", escape_log(who()), escape_log(mount_id));
}

// Height of the hip above the body's origin, which seat_offset matches to the saddle. Without the
// thigh bone it comes from "sit" in the ride data, then in the dress data, then SIT_HIP.
float Actor::hip() const {
    const Node3D* body = model_.get();
    const Skeleton* skel = body ? body->find_first<Skeleton>() : nullptr;
    const int thigh = skel ? skel->find_bone("mixamorig_LeftUpLeg") : -1;
    if (thigh < 0) {
        const double sit = num(ride_d_, "sit", num(dress_, "sit", double(SIT_HIP)));
        return std::isfinite(sit) ? float(sit) : SIT_HIP;
    }
    // The rest height is in the skeleton's units, hence the body's scale: a thigh at 0.95 and
    // scale 0.9 give 0.837.
    return (skel->bone_global_rest(thigh)[3].y - HIP_SINK) * body->scale().y;
}

// A saddle at 1.2 and a hip at 0.84 lift the rider by 0.36.
float Actor::seat_offset() const {
    const Mount* m = mount();
    return m ? m->seat - hip() : 0.0f;
}

// Works from base_y_, not from the current position, so it can be called again at any time without
// lifting the rider twice.
void Actor::seat() {
    Node3D* body = model_.get();
    if (!body) return;
    const float lift = seat_offset();
    body->set_position({0.0f, base_y_ + lift, 0.0f});
    Skeleton* skel = body->find_first<Skeleton>();
    // A bender on another skeleton (the body placed before) or on foot goes now, not at the frame's end.
    if (RideLegs* old = legs_.get(); old && (!mount() || old->parent() != skel)) {
        old->parent()->remove_child(old);
        legs_.reset();
    }
    if (mount() && skel && !legs_.get()) legs_ = skel->make_child<RideLegs>();
    if (MeshInstance3D* b = blob()) b->set_scale(glm::vec3(mount() ? BLOB_MOUNTED : 1.0f));
    for (Label3D* label : {tag(), sub()}) {
        if (label) label->set_position({0.0f, height + TAG_LIFT + lift, 0.0f});
    }
}

// ---- Marks over the head.

void Actor::set_tag(const std::string& text, Color colour, const std::string& second) {
    if (!tag_.get()) {
        Label3D* name = make_label(*this, "Tag", int(T::TAG_FS), 8);
        Label3D* line = make_label(*this, "Sub", int(T::TAG_FS * 0.75f), 8);
        line->modulate = Color::hex(SUB_COLOUR).to_vec4();
        tag_ = name;
        sub_ = line;
    }
    Label3D* name = tag();
    Label3D* line = sub();
    const glm::vec3 anchor{0.0f, height + TAG_LIFT + seat_offset(), 0.0f};
    name->set_text(text);
    name->modulate = colour.to_vec4();
    name->set_position(anchor);
    // Both lines share one anchor; the name moves up by its font size only when there is a second
    // line to make room for.
    name->offset = {0.0f, second.empty() ? 0.0f : T::TAG_FS};
    line->set_text(second);
    line->set_position(anchor);
    line->set_visible(!second.empty());
}

void Actor::set_threat(bool on) {
    if (!on) {
        if (Label3D* mark = threat()) mark->hide();
        return;
    }
    if (!threat_.get()) {
        Label3D* mark = make_label(*this, "Threat", 44, 12);
        mark->set_text("!");
        mark->modulate = T::THREAT.to_vec4();
        threat_ = mark;
    }
    // Placed on every call, since resize may have changed the height.
    threat()->set_position({0.0f, height + THREAT_LIFT, 0.0f});
    threat()->show();
}

// A negative fraction hides the bar, while 0 shows it empty.
void Actor::set_hp(float fraction, bool mine) {
    if (fraction < 0.0f) {
        if (MeshInstance3D* bar = hp_bar()) bar->hide();
        return;
    }
    if (!hp_bar_.get()) {
        auto* bar = make_child<MeshInstance3D>("HpBar");
        bar->set_mesh(plane_mesh(T::HPBAR));
        auto m = std::make_shared<ShaderMaterial>(hp_shader());
        m->unshaded = true;
        m->transparency = Transparency::alpha_blend;
        m->render_priority = 10;
        m->set("back", T::HPBAR_BACK.to_vec4());
        m->set("edge", T::SAY_EDGE.to_vec4());
        bar->set_material_override(m);
        bar->set_cast_shadow(false);
        hp_bar_ = bar;
    }
    MeshInstance3D* bar = hp_bar();
    const bool tagged = tag() && tag()->visible();
    bar->set_position({0.0f, height + (tagged ? HP_LIFT_TAGGED : HP_LIFT) + seat_offset(), 0.0f});
    // The cast holds because the bar gets its override only above, and always as a ShaderMaterial.
    auto* m = static_cast<ShaderMaterial*>(bar->material_override().get());
    m->set("fill", std::clamp(fraction, 0.0f, 1.0f));
    m->set("col", (mine ? T::HPBAR_ME : T::HP).to_vec4());
    bar->show();
}

}  // namespace olg::game
