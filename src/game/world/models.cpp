/*
 * Loads model files on demand, keeps one template tree per key and hands out duplicates. Requests
 * for a copy, a part or a body's clips go through tpl, which runs load when templates_ has no
 * entry for the key and then reads the result from that map. The coroutines suspend during a load,
 * so they hold a weak reference to the registry and test it before touching members again. A
 * failure is logged once per key, and callers get nullptr.
 */
#include "game/world/models.h"

#include "engine/core/log.h"
#include "engine/io/json_read.h"
#include "engine/scene3d/animation_player.h"
#include "engine/scene3d/gltf_import.h"
#include "engine/scene3d/skeleton.h"
#include "game/net/api.h"
#include "game/net/disk_cache.h"
#include "game/world/gr.h"
#include "game/world/style.h"

namespace olg::game {
namespace {

constexpr const char* HIPS = "mixamorig_Hips";

// Only names below the template's root: no empty name, no absolute path, no step upwards.
bool is_relative_name(const std::string& name) {
    if (name.empty() || name.front() == '/') return false;
    size_t start = 0;
    // With <= a trailing slash still gives a last, empty step: for "A/" the second round starts at
    // 2, the size, and the name is refused. A double slash fails the same way.
    while (start <= name.size()) {
        const size_t end = std::min(name.find('/', start), name.size());
        const std::string_view step(name.data() + start, end - start);
        if (step.empty() || step == "..") return false;
        start = end + 1;
    }
    return true;
}

Node* find_named(const Node& node, std::string_view name) {
    for (const auto& child : node.children()) {
        if (child->name() == name) return child.get();
        if (Node* deeper = find_named(*child, name)) return deeper;
    }
    return nullptr;
}

// "A/B/Skeleton" from root to node, or "" when node is root.
std::string path_below(const Node& root, const Node& node) {
    std::string path;
    for (const Node* at = &node; at && at != &root; at = at->parent()) {
        path = path.empty() ? at->name() : at->name() + "/" + path;
    }
    return path;
}

// A colon wins over slashes: "A/Skeleton:Hips" and "A/Hips" both give "Hips", and a bare name
// comes back whole.
std::string last_element(const std::string& path) {
    const size_t colon = path.rfind(':');
    if (colon != std::string::npos) return path.substr(colon + 1);
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

Models::Models(Api* api, nlohmann::json files)
    : Node("Models"), api_(api), files_(files.is_object() ? std::move(files) : nlohmann::json::object()) {}

bool Models::has(const std::string& key) const {
    const auto it = files_.find(key);
    return it != files_.end() && it->is_string() && !it->get<std::string>().empty();
}

// nullptr stands both for a key never loaded and for one whose load failed; tpl tells them apart
// by templates_.count.
const Node3D* Models::loaded(const std::string& key) const {
    const auto it = templates_.find(key);
    return it == templates_.end() ? nullptr : it->second.get();
}

void Models::missing(const std::string& key, const std::string& why) {
    if (told_.insert(key).second) logf_error("G0 model {} {}", escape_log(key), why);
}

Task<bool> Models::load(std::string key) {
    Weak<Models> self(this);
    const std::string path = str(files_, key);
    std::unique_ptr<Node3D> root;
    // A stored file that no longer imports is dropped and fetched once more.
    if (auto stored = DiskCache::read(path)) {
        root = import_gltf(*stored, key);
        if (!root) DiskCache::remove(path);
    }
    if (!root) {
        Api* api = api_.get();
        std::vector<uint8_t> bytes;
        if (api) {
            Task<std::vector<uint8_t>> download = api->get_bytes(path, MAX_MODEL_BYTES);
            bytes = co_await download;
            if (!self) co_return false;
        }
        if (bytes.empty()) {
            missing(key, "download failed");
        } else if ((root = import_gltf(bytes, key))) {
            DiskCache::write(path, bytes);  // only a download that imports is kept
        } else {
            missing(key, "does not import");
        }
    }
    // Styling the template once is enough, since the copies share its materials.
    if (root && Gr::on()) Style::apply(*root, key);
    const bool ok = root != nullptr;
    // A failed load stores nullptr as well, so the key counts as present and tpl does not load it
    // again. ok is taken before the move empties root.
    templates_[key] = std::move(root);
    co_return ok;
}

Task<const Node3D*> Models::tpl(std::string key) {
    if (!has(key)) {
        missing(key, "not listed");
        co_return nullptr;
    }
    if (!templates_.count(key)) {
        Weak<Models> self(this);
        Task<bool> loading = loads_.get(this, key, &Models::load);
        // The bool is not needed: loaded below reads the outcome from templates_.
        co_await loading;
        if (!self) co_return nullptr;
    }
    co_return loaded(key);
}

Task<std::unique_ptr<Node3D>> Models::make(std::string key) {
    Weak<Models> self(this);
    Task<const Node3D*> template_of = tpl(key);
    const Node3D* t = co_await template_of;
    // The template belongs to the registry, so t may be used only once self is known to be alive.
    if (!self || !t) co_return nullptr;
    co_return t->duplicate();
}

Task<std::unique_ptr<Node3D>> Models::part(std::string key, std::string name) {
    // Checked before the await, so a bad name costs no load.
    if (!is_relative_name(name)) co_return nullptr;
    Weak<Models> self(this);
    Task<const Node3D*> template_of = tpl(key);
    const Node3D* t = co_await template_of;
    if (!self || !t) co_return nullptr;
    const auto* found = dynamic_cast<const Node3D*>(t->get_node(name));
    co_return found ? found->duplicate() : nullptr;
}

Task<std::shared_ptr<AnimationLibrary>> Models::body_anims(std::string key) {
    if (const auto it = libraries_.find(key); it != libraries_.end()) co_return it->second;
    Weak<Models> self(this);
    Task<const Node3D*> pack_of = tpl(ANIM_MX);
    const Node3D* pack = co_await pack_of;
    if (!self) co_return nullptr;
    Task<const Node3D*> body_of = tpl(key);
    const Node3D* body = co_await body_of;
    if (!self) co_return nullptr;
    // Another call for the same key may have finished during the two awaits; its library is then
    // returned, so the callers share one.
    if (const auto it = libraries_.find(key); it != libraries_.end()) co_return it->second;
    if (!pack || !body) co_return nullptr;

    const auto* player = pack->find_first<AnimationPlayer>();
    const auto* skeleton = body->find_first<Skeleton>();
    const auto* pack_hips = dynamic_cast<const Node3D*>(find_named(*pack, HIPS));
    const int hips = skeleton ? skeleton->find_bone(HIPS) : -1;
    if (!player || !skeleton || hips < 0 || !pack_hips) co_return nullptr;

    const std::string skeleton_path = path_below(*body, *skeleton);
    const glm::vec3 rest = skeleton->bone_rest(hips).position;
    const glm::vec3 pack_rest = pack_hips->position();
    // Fits the hips' movement to the body's height. With rest.y 0.9 and pack_rest.y 1.0 the ratio
    // is 0.9, so a key 0.1 above the pack's rest lands 0.09 above the body's. The floor of 0.01
    // keeps the divisor above zero.
    const float ratio = rest.y / std::max(pack_rest.y, 0.01f);

    auto library = std::make_shared<AnimationLibrary>();
    for (const std::string& name : player->clip_names()) {
        const auto source = player->clip(name);
        if (!source) continue;
        auto clip = source->duplicate();
        // Runs from the last track down, because removing one shifts the indexes of those after
        // it.
        for (size_t i = clip->track_count(); i-- > 0;) {
            const AnimationTrack& track = clip->track(i);
            const std::string bone = last_element(track.path);
            const bool is_hips = bone == HIPS;
            // Tracks for bones the body lacks go, and so do position tracks except the hips',
            // which leaves the body its own bone lengths.
            if (skeleton->find_bone(bone) < 0 || (track.kind == TrackKind::position && !is_hips)) {
                clip->remove_track(i);
                continue;
            }
            clip->set_track_path(i, skeleton_path + ":" + bone);
            if (track.kind != TrackKind::position) continue;
            for (size_t k = 0; k < clip->track(i).key_count(); ++k) {
                const glm::vec3 v = clip->track(i).key_vector(k);
                clip->set_key_value(i, k, glm::vec4(rest + (v - pack_rest) * ratio, 0.0f));
            }
        }
        library->add(name, std::move(clip));
    }
    libraries_[key] = library;
    co_return library;
}

}  // namespace olg::game
