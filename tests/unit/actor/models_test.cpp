/*
 * Drives Models against the test server and checks what callers get, how many requests that costs
 * and what is left in the disk cache. Requests run as tasks owned by caller nodes, and the
 * fixture's helpers pump the tree until the answers are in. Further tests cover the look written
 * onto shared materials, the switch that turns it on, and the animation pack refitted to a body's
 * skeleton. Launch options and the Gr state are global, so a test that changes the options resets
 * Gr before reading it again.
 */
#include "game/world/models.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/scene_tree.h"
#include "engine/scene3d/animation_player.h"
#include "engine/scene3d/mesh_instance3d.h"
#include "engine/scene3d/skeleton.h"
#include "engine/scene3d/standard_material.h"
#include "game/launch_options.h"
#include "game/net/api.h"
#include "game/net/disk_cache.h"
#include "game/world/gr.h"
#include "game/world/style.h"
#include "tests/support/log_lines.h"
#include "tests/unit/actor/registry_fixture.h"

namespace olg::game {
namespace {

using test::Reply;
using test::SeenRequest;
using test::generated_model;

class ModelsTest : public test_support::RegistryFixture {
protected:
    void SetUp() override {
        RegistryFixture::SetUp();
        // "gone" and "bad" are the two ways to fail: no usable download, and a download that isn't
        // a model. "twin" has the same file name as kk_knight under another folder.
        nlohmann::json files = {{"kk_knight", "m/kk_knight.glb"},   {"m3_body_human_m", "m/m3_body_human_m.glb"},
                                {"m3_anim_mx", "m/m3_anim_mx.glb"}, {"m3_city2", "m/m3_city2.glb"},
                                {"gone", "m/gone.glb"},             {"bad", "m/bad.glb"},
                                {"twin", "other/kk_knight.glb"}};
        // The tree owns the registry and models_ only points at it, so a test can add a second one
        // and redirect the helpers to it.
        models_ = tree_.root()->add_child(std::make_unique<Models>(api_, files));
    }

    // Only the two special paths are answered here; the rest goes to the base fixture.
    Reply serve(const SeenRequest& r) override {
        if (r.target == "/m/bad.glb") return Reply{.body = "not a model"};
        if (r.target == "/other/kk_knight.glb") return Reply{.body = generated_model("m3_city2")};
        return RegistryFixture::serve(r);
    }

    // make() for each key at once, each from its own caller node.
    std::vector<std::unique_ptr<Node3D>> make_all(const std::vector<std::string>& keys, bool free_first = false) {
        // An empty optional means no answer yet, while one holding null means the answer was
        // nothing. The vector gets its full size up front because each task keeps a reference to
        // its slot, and growing it would leave those dangling.
        std::vector<std::optional<std::unique_ptr<Node3D>>> out(keys.size());
        std::vector<Node*> callers;
        for (size_t i = 0; i < keys.size(); ++i) {
            callers.push_back(tree_.root()->make_child<Node>("Caller"));
            // The lambda captures nothing and takes all it needs as parameters. Parameters live in
            // the coroutine frame, whereas captures would die with the temporary lambda while the
            // task is still suspended.
            spawn(callers.back(), [](Models* m, std::string k, std::optional<std::unique_ptr<Node3D>>& o) -> Task<void> {
                o = co_await m->make(k);
            }(models_, keys[i], out[i]));
        }
        // Assigning null fills the first slot, so the wait below doesn't hang on a caller that is
        // gone.
        if (free_first) {
            callers.front()->queue_free();
            out.front() = nullptr;
        }
        run_until([&] {
            for (const auto& o : out)
                if (!o) return false;
            return true;
        });
        std::vector<std::unique_ptr<Node3D>> r;
        // A slot left unanswered is handed back as null as well.
        for (auto& o : out) r.push_back(o ? std::move(*o) : nullptr);
        // Starts at 1 after free_first, since the first caller is already queued and must not be
        // queued again. The extra frame gives the queued nodes a turn to go before the test
        // continues.
        for (size_t i = free_first ? 1 : 0; i < callers.size(); ++i) callers[i]->queue_free();
        tree_.frame(0);
        return r;
    }

    std::unique_ptr<Node3D> make(const std::string& key) { return std::move(make_all({key})[0]); }
    // part() and anims() wait on the task directly, without a caller node of their own.
    std::unique_ptr<Node3D> part(const std::string& key, const std::string& name) { return wait_for(models_->part(key, name)); }
    std::shared_ptr<AnimationLibrary> anims(const std::string& key) { return wait_for(models_->body_anims(key)); }
    size_t requests() const { return server_.requests().size(); }

    Models* models_ = nullptr;
};

// Two calls but a single log line: the complaint is made once per key, not once per call.
TEST_F(ModelsTest, KeyNotListedGivesNothingWithoutARequestAndOneLine) {
    test::LogCapture log;
    EXPECT_FALSE(models_->has("m3_nope"));
    EXPECT_EQ(make("m3_nope"), nullptr);
    EXPECT_EQ(make("m3_nope"), nullptr);
    EXPECT_EQ(requests(), 0u);
    EXPECT_EQ(log.lines().errors(), std::vector<std::string>{"G0 model m3_nope not listed"});
}

// The pointers have to differ because each caller owns its tree and may change or free it, while
// the hit count shows that the bytes were fetched once.
TEST_F(ModelsTest, TwoCallersInOneFrameShareOneDownloadAndGetTwoCopies) {
    auto copies = make_all({"kk_knight", "kk_knight"});
    ASSERT_NE(copies[0], nullptr);
    ASSERT_NE(copies[1], nullptr);
    EXPECT_NE(copies[0].get(), copies[1].get());
    EXPECT_EQ(hits("/m/kk_knight.glb"), 1u);
    EXPECT_NE(copies[0]->find_first<MeshInstance3D>(), nullptr);
}

// The download must not belong to the caller that happened to start it, or the second would wait
// in vain or cause a second hit.
TEST_F(ModelsTest, FreedFirstCallerLeavesTheModelToTheSecond) {
    auto copies = make_all({"kk_knight", "kk_knight"}, true);
    EXPECT_NE(copies[1], nullptr);
    EXPECT_EQ(hits("/m/kk_knight.glb"), 1u);
}

TEST_F(ModelsTest, FailedLoadsAreAskedForOncePerRun) {
    test::LogCapture log;
    // A failure is remembered: the second call gets null again and the server sees no new request.
    EXPECT_EQ(make("gone"), nullptr);
    EXPECT_EQ(make("gone"), nullptr);
    EXPECT_EQ(hits("/m/gone.glb"), 1u);
    EXPECT_EQ(make("bad"), nullptr);
    EXPECT_FALSE(std::filesystem::exists(*DiskCache::file_for("m/bad.glb"))) << "a download that does not import is not kept";
    const auto errors = log.lines().errors();
    // Counts one exact line instead of comparing the whole list, so other errors logged on the way
    // don't matter.
    EXPECT_EQ(std::count(errors.begin(), errors.end(), "G0 model gone download failed"), 1);
    EXPECT_EQ(std::count(errors.begin(), errors.end(), "G0 model bad does not import"), 1);
}

TEST_F(ModelsTest, ADownloadIsKeptAndUsedByTheNextRun) {
    ASSERT_NE(make("kk_knight"), nullptr);
    EXPECT_TRUE(DiskCache::read("m/kk_knight.glb").has_value());
    // The new registry has loaded nothing itself, so a hit count still at 1 means its model came
    // from the disk. It takes over the file list of the first.
    auto* again = tree_.root()->add_child(std::make_unique<Models>(api_, models_->files()));
    models_ = again;
    EXPECT_NE(make("kk_knight"), nullptr);
    EXPECT_EQ(hits("/m/kk_knight.glb"), 1u);
}

// The files are planted before the first make(), so each case starts with a cache entry that can't
// be used. One hit shows that the entry was passed over, and the stored size shows that the good
// download replaced it.
TEST_F(ModelsTest, EmptyOrBrokenCacheFilesAreFetchedAgain) {
    const struct {
        const char* key;
        const char* path;
        std::vector<uint8_t> stored;
    } cases[] = {
        {"kk_knight", "m/kk_knight.glb", {}},
        {"m3_city2", "m/m3_city2.glb", {'g', 'l', 'T', 'F', 0, 1}},
    };
    for (const auto& c : cases) {
        const std::string file = *DiskCache::file_for(c.path);
        std::filesystem::create_directories(std::filesystem::path(file).parent_path());
        // The temporary stream closes at the end of this statement, so the file is complete on
        // disk before make() looks for it.
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(c.stored.data()), std::streamsize(c.stored.size()));
        EXPECT_NE(make(c.key), nullptr) << c.key;
        EXPECT_EQ(hits(std::string("/") + c.path), 1u) << c.key;
        const auto now = DiskCache::read(c.path);
        ASSERT_TRUE(now.has_value()) << c.key;
        EXPECT_EQ(now->size(), generated_model(c.key).size()) << c.key;
    }
}

// Each path is served different model bytes, so a cache that went by file name alone would let one
// download overwrite or stand in for the other.
TEST_F(ModelsTest, TwoPathsWithOneFileNameKeepTwoCacheFiles) {
    auto knight = make("kk_knight");
    auto twin = make("twin");
    ASSERT_NE(knight, nullptr);
    ASSERT_NE(twin, nullptr);
    EXPECT_NE(*DiskCache::file_for("m/kk_knight.glb"), *DiskCache::file_for("other/kk_knight.glb"));
    EXPECT_EQ(DiskCache::read("other/kk_knight.glb")->size(), generated_model("m3_city2").size());
    EXPECT_EQ(DiskCache::read("m/kk_knight.glb")->size(), generated_model("kk_knight").size());
}

TEST_F(ModelsTest, PartLooksOnlyBelowTheTemplateRoot) {
    auto town = make("m3_city2");
    ASSERT_NE(town, nullptr);
    ASSERT_GT(town->child_count(), 0u);
    // The name is taken from the model itself, so the test doesn't depend on how the generated
    // town names its pieces.
    const std::string first = town->child(0)->name();
    auto piece = part("m3_city2", first);
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->name(), first);
    // Covers an empty name, steps upward, an absolute path and an unknown name. The path that goes
    // down, up and down again would end at a real child, yet is refused as well.
    for (const std::string& bad : std::vector<std::string>{"", "..", "../m3_city2", "/" + first, first + "/../" + first, "no_such_part"}) {
        EXPECT_EQ(part("m3_city2", bad), nullptr) << bad;
    }
}

// "m3_mnt" gets the rim with or without a suffix. Bodies and the animation pack belong to no
// family and give an empty object, not null.
TEST_F(ModelsTest, FamiliesGoByKeyPrefix) {
    const struct {
        const char* key;
        nlohmann::json fam;
    } cases[] = {
        {"kk_x", {{"rim", true}}},     {"m3_city2", {{"flat", true}}},     {"m3_mnt_x", {{"rim", true}}},
        {"m3_mnt", {{"rim", true}}},   {"m3_mon_x", {{"rim", true}}},      {"m3_pet_x", {{"rim", true}}},
        {"m3_body_human_m", nlohmann::json::object()}, {"m3_anim_mx", nlohmann::json::object()},
    };
    for (const auto& c : cases) EXPECT_EQ(Style::fam(c.key), c.fam) << c.key;
}

// A one-triangle part painted with m.
void add_part(Node3D& root, const std::shared_ptr<StandardMaterial>& m) {
    // Each call builds its own mesh but stores the material pointer as given, so two parts painted
    // with one material really share it.
    auto mesh = std::make_shared<Mesh>();
    MeshSurface s;
    s.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    s.material = m;
    mesh->add_surface(std::move(s));
    root.make_child<MeshInstance3D>("Part")->set_mesh(mesh);
}

TEST(Style, EachSharedMaterialIsStyledOnceFromItsOwnColour) {
    auto shared = std::make_shared<StandardMaterial>();
    shared->albedo = {0.5f, 1.0f, 0.25f, 1.0f};
    auto own = std::make_shared<StandardMaterial>();
    Node3D root("Root");
    // shared sits on two parts, so Style::apply meets it twice in one walk. Its glow must still
    // come out as albedo times GLOW, for red 0.5 * GLOW, with nothing added by the second meeting.
    for (const auto& m : {shared, shared, own}) add_part(root, m);
    Style::apply(root, "kk_knight");
    for (const auto& m : {shared, own}) {
        EXPECT_FALSE(m->receive_shadows);
        EXPECT_TRUE(m->rim_enabled);
        EXPECT_FLOAT_EQ(m->rim, 0.45f);
        EXPECT_FLOAT_EQ(m->rim_tint, 0.55f);
        EXPECT_TRUE(m->emission_enabled);
    }
    EXPECT_FLOAT_EQ(shared->emission.r, 0.5f * Style::GLOW);
    EXPECT_FLOAT_EQ(shared->emission.g, 1.0f * Style::GLOW);

    // The flat family drops received shadows like the rim family, but gets neither rim nor glow.
    auto flat = std::make_shared<StandardMaterial>();
    Node3D town("Town");
    add_part(town, flat);
    Style::apply(town, "m3_city2");
    EXPECT_FALSE(flat->receive_shadows);
    EXPECT_FALSE(flat->rim_enabled);
    EXPECT_FALSE(flat->emission_enabled);
}

// Checks node itself and then everything below it, stopping at the first rim found. Instances
// without a mesh and materials of another class are passed over.
bool any_rim(const Node& node) {
    if (auto* mi = dynamic_cast<const MeshInstance3D*>(&node); mi && mi->mesh()) {
        for (size_t s = 0; s < mi->mesh()->surface_count(); ++s) {
            auto* m = dynamic_cast<StandardMaterial*>(mi->mesh()->surface_material(s).get());
            if (m && m->rim_enabled) return true;
        }
    }
    for (const auto& c : node.children())
        if (any_rim(*c)) return true;
    return false;
}

TEST_F(ModelsTest, StylesAreWrittenOnlyWithTheGraphicsSwitchOn) {
    auto styled = make("kk_knight");
    ASSERT_NE(styled, nullptr);
    EXPECT_TRUE(any_rim(*styled));

    // The order matters: options first, then the reset so that Gr reads them anew, then a fresh
    // registry so that no model already styled by the first one can be handed out.
    set_launch_options(LaunchOptions::parse(std::vector<std::string>{"olgrima", "--gr=0"}));
    Gr::reset_for_tests();
    models_ = tree_.root()->add_child(std::make_unique<Models>(api_, models_->files()));
    auto plain = make("kk_knight");
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(any_rim(*plain));
}

// An option outranks the launch value, which outranks the preference. Of the options tried only
// "1" means on; "2", "x" and an empty one mean off, even against a preference of true. With
// neither option nor launch value, only a preference of false turns it off: null and the number 0
// both leave it on.
TEST(Gr, TheLastOptionThenTheLaunchStringThenThePreferenceDecide) {
    const struct {
        std::optional<std::string> option;
        std::optional<int> launch;
        nlohmann::json pref;
        bool on;
    } cases[] = {
        {std::nullopt, std::nullopt, nullptr, true},
        {"2", std::nullopt, nullptr, false},
        {"1", 0, false, true},
        {"", std::nullopt, nullptr, false},
        {"x", std::nullopt, true, false},
        {std::nullopt, 0, true, false},
        {std::nullopt, 1, false, true},
        {std::nullopt, std::nullopt, false, false},
        {std::nullopt, std::nullopt, 0, true},
    };
    for (const auto& c : cases) EXPECT_EQ(Gr::decide(c.option, c.launch, c.pref), c.on) << c.option.value_or("-");

    // --gr is given twice to show that the last one wins. --grsh=0 takes away the shadows while
    // the switch itself stays on.
    set_launch_options(LaunchOptions::parse(std::vector<std::string>{"olgrima", "--gr=0", "--gr=1", "--grsh=0"}));
    Gr::reset_for_tests();
    EXPECT_TRUE(Gr::on());
    EXPECT_FALSE(Gr::shadows());
    Gr::reset_for_tests();
}

// ---- The animation pack carried over to an own body.

std::string pack_hips_path(const Node& root, const std::string& prefix = "") {
    // Builds the path from the names below root, leaving out root's own name, because get_node()
    // is later called on root. Hips under a child "A" give "A/mixamorig_Hips"; an empty string
    // means not found.
    for (const auto& c : root.children()) {
        const std::string here = prefix.empty() ? c->name() : prefix + "/" + c->name();
        if (c->name() == "mixamorig_Hips") return here;
        if (std::string deeper = pack_hips_path(*c, here); !deeper.empty()) return deeper;
    }
    return "";
}

TEST_F(ModelsTest, PackClipsArePointedAtTheBodysBonesAndScaledToItsHips) {
    auto lib = anims("m3_body_human_m");
    ASSERT_NE(lib, nullptr);
    // Compares addresses, not contents: a second request has to return the same library, not an
    // equal one.
    EXPECT_EQ(anims("m3_body_human_m").get(), lib.get()) << "one library per body";
    auto body = make("m3_body_human_m");
    auto pack = make("m3_anim_mx");
    ASSERT_NE(body, nullptr);
    ASSERT_NE(pack, nullptr);
    const auto* skeleton = body->find_first<Skeleton>();
    ASSERT_NE(skeleton, nullptr);
    const auto* player = pack->find_first<AnimationPlayer>();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(lib->size(), player->clip_names().size());

    const int hips = skeleton->find_bone("mixamorig_Hips");
    const glm::vec3 rest = skeleton->bone_rest(hips).position;
    for (const std::string& name : lib->names()) {
        const auto clip = lib->get(name);
        // Every track has to land on a bone this body has. Only the hips may carry positions,
        // since position keys on other bones would force the pack's bone lengths onto the body.
        for (size_t i = 0; i < clip->track_count(); ++i) {
            const AnimationTrack& t = clip->track(i);
            EXPECT_GE(skeleton->find_bone(t.bone_name()), 0) << t.path;
            EXPECT_TRUE(t.node_path().ends_with("Skeleton")) << t.path;
            if (t.kind == TrackKind::position) {
                EXPECT_EQ(t.bone_name(), "mixamorig_Hips") << name;
            }
        }
        // A track path is the node path, a colon and the bone name. Clips that don't move the hips
        // have nothing to scale and are skipped.
        const int hips_track = clip->find_track(TrackKind::position, clip->track(0).node_path() + ":mixamorig_Hips");
        if (hips_track < 0) continue;
        // The pack's own hips move round its rest height; carried over, they move round the body's.
        const auto source = player->clip(name);
        // The pack's tracks have another path in front of the bone, so only the end of the path is
        // compared.
        const int source_track = [&] {
            for (size_t i = 0; i < source->track_count(); ++i)
                if (source->track(i).kind == TrackKind::position && source->track(i).path.ends_with("mixamorig_Hips")) return int(i);
            return -1;
        }();
        ASSERT_GE(source_track, 0);
        const auto* pack_hips = dynamic_cast<const Node3D*>(pack->get_node(pack_hips_path(*pack)));
        ASSERT_NE(pack_hips, nullptr);
        const glm::vec3 pack_rest = pack_hips->position();
        // The floor of 0.01 keeps a pack with hips at height zero from causing a division by zero.
        const float ratio = rest.y / std::max(pack_rest.y, 0.01f);
        const glm::vec3 carried = clip->track(size_t(hips_track)).key_vector(0);
        const glm::vec3 original = source->track(size_t(source_track)).key_vector(0);
        // The offset from the pack's rest is scaled, then added to the body's rest. With a pack
        // rest of 1.0, a body rest of 0.9 and a key at 1.1, the ratio is 0.9 and the result 0.9 +
        // 0.1 * 0.9 = 0.99.
        const glm::vec3 want = rest + (original - pack_rest) * ratio;
        EXPECT_NEAR(carried.x, want.x, 1e-4) << name;
        EXPECT_NEAR(carried.y, want.y, 1e-4) << name;
        EXPECT_NEAR(carried.z, want.z, 1e-4) << name;
    }
}

// Null covers both a model that loads but lacks the hips bone and one that can't be downloaded at
// all. The repeated call shows that asking again ends the same way.
TEST_F(ModelsTest, BodyWithoutTheHumanoidHipsGetsNoClipsAndIsAskedAgain) {
    EXPECT_EQ(anims("kk_knight"), nullptr);
    EXPECT_EQ(anims("kk_knight"), nullptr);
    EXPECT_EQ(anims("gone"), nullptr);
}

}  // namespace
}  // namespace olg::game
