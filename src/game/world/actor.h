// Actor: every character in 3D — the hero, other heroes, monsters, the dummy, the sage, pets and the
// hero previews. Its origin stands at the feet and its yaw is its facing. It loads its body from the
// model registry, fits it to a height, dresses it in a look, maps the body's clips to ten kinds and
// plays them, follows the point its owner gives it, carries a ground shadow, a name tag, a threat
// mark and a health bar, and sits on a Mount with its thighs bent by RideLegs. It knows nothing of
// the world: owners drive it.
//
//   auto* a = parent->make_child<Actor>("Hero");
//   spawn(a, a->setup(models, Actor::KNIGHT, 1.9f));   // owners need not wait
//   spawn(a, a->wear(look, dress));
//   a->pos_to(x, y, yaw);                              // followed smoothly every frame
//   a->one("1H_Melee_Attack_Chop");                    // a one-shot holds off idle/walk/run
//   spawn(a, a->ride("gnedko", dress));                // "" dismounts
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/task.h"
#include "engine/scene3d/aabb.h"
#include "engine/scene3d/node3d.h"
#include "ui/t.h"

namespace olg {
class AnimationPlayer;
class ImageTexture;
class Label3D;
class MeshInstance3D;
}  // namespace olg

namespace olg::game {

class Models;
class Mount;
class RideLegs;

class Actor : public Node3D {
public:
    static constexpr const char* KNIGHT = "kk_knight";
    static constexpr float FOLLOW_JUMP = 8.0f;
    static constexpr float IDLE_BELOW = 0.35f;
    static constexpr float ONE_FADE = 0.1f;
    static constexpr float LOOP_FADE = 0.18f;
    static constexpr float LABEL_PX = 0.0012f;

    struct ClipKind {
        const char* kind;
        const char* exact;
        const char* pattern;
    };
    static const std::array<ClipKind, 10>& CLIP();
    // The kind played instead of one without a clip; "" ends the chain.
    static std::string_view fall(std::string_view kind);
    static bool is_loop(std::string_view kind);
    // Kind → clip name for a body's clips: the exact name, else the first (sorted) that the pattern
    // matches; a look's idle of "2H_Melee_Idle" takes over when the body has that clip.
    static std::map<std::string, std::string> clip_map(std::vector<std::string> names, const std::string& idle = "");

    explicit Actor(std::string name = "Actor");
    ~Actor() override;

    // Loads and places the body; "kk_knight" stands for the look's own body. Resumes once placed.
    Task<void> setup(Models* models, std::string key, float height, std::string fallback = "");
    Task<void> wear(nlohmann::json look, nlohmann::json dress);

    void play(const std::string& kind);
    void move_anim(float speed);
    void one(const std::string& name, double sec = 0.7, std::string fallback = "attack");
    void one_stop();

    void pos_to(float x, float y, float yaw);
    void snap();

    void set_tag(const std::string& text, Color colour, const std::string& sub = "");
    void set_threat(bool on);
    void set_hp(float fraction, bool mine = false);

    // Mounts the mount id (its "mnt" entry in dress), or dismounts for ""; nothing when it already rides it.
    Task<void> ride(std::string mount_id, nlohmann::json dress);
    // The mount now under the actor; null once dismounted or replaced, even before it is freed.
    Mount* mount() const;
    // How far the seat lifts the body above its base height while mounted; 0 on foot.
    float seat_offset() const;
    RideLegs* legs() const;

    // The box round every visible mesh below node, in node's own space (node itself not counted).
    static Aabb aabb_of(const Node3D& node);
    static std::shared_ptr<ImageTexture> blob_tex();
    // Side of the ground shadow for a height.
    static float blob_side(float height);

    // State owners read or set.
    float height = 1.9f;
    float speed = 0.0f;
    bool follow = true;
    bool dead = false;
    const std::string& cur() const { return cur_; }
    Node3D* model() const;
    AnimationPlayer* ap() const;
    const std::map<std::string, std::string>& anims() const { return anims_; }
    const nlohmann::json& look() const { return look_; }
    Label3D* tag() const;
    Label3D* sub() const;
    Label3D* threat() const;
    MeshInstance3D* hp_bar() const;
    MeshInstance3D* blob() const;
    glm::vec3 target() const { return target_; }
    float target_r() const { return target_r_; }
    double playback_rate() const;

protected:
    void process(double dt) override;
    // Places a body built in code as setup places a loaded one, fitted to height.
    void place(Models* models, std::unique_ptr<Node3D> body, float height);

private:
    Task<void> put(std::unique_ptr<Node3D> body);
    Task<void> land(std::unique_ptr<Node3D> body, bool look_chooses);
    // Swaps until the placed body is the newest look's own body, then dresses it.
    Task<void> settle_body();
    Task<void> dress_body();
    void resize();
    Task<void> borrow();
    void map_clips();
    void set_cur(const std::string& kind);
    void start_clip(const std::string& clip, double fade, double rate);
    std::unique_ptr<Node3D> dummy() const;
    static std::unique_ptr<Node3D> placeholder();
    void seat();
    float hip() const;
    double now_s() const;
    std::string who() const;

    Weak<Models> models_;
    Weak<Node3D> model_;
    Weak<AnimationPlayer> ap_;
    Weak<Label3D> tag_, sub_, threat_;
    Weak<MeshInstance3D> hp_bar_, blob_;
    Weak<Mount> mount_;
    Weak<RideLegs> legs_;
    nlohmann::json ride_d_ = nlohmann::json::object();
    std::map<std::string, std::string> anims_;
    std::string cur_;
    nlohmann::json look_ = nlohmann::json::object();
    nlohmann::json dress_ = nlohmann::json::object();
    glm::vec3 target_{0.0f};
    float target_r_ = 0.0f;
    int gen_ = 0;
    int dgen_ = 0;
    double one_t_ = 0.0;
    float base_y_ = 0.0f;
    bool swapping_ = false;
    float h0_ = 1.9f;
    float k0_ = 1.0f;
    float y0_ = 0.0f;
};

}  // namespace olg::game
