/*
 * Checks how a look, a json record of chosen pieces, is turned into meshes and materials on a
 * body. The small steps are tested alone: which models a look needs, how a tier tints a material,
 * how an own weapon is fitted to the kit item it stands for. The rest dresses real bodies through
 * Dress::apply, run as a task in the tree, and then searches the skeleton for piece names and bone
 * attachments. Kit bodies and own bodies follow different rules, and the "bkey" mark on a body
 * tells them apart. The catalogue in the registry matters too, since a model that is not listed
 * changes the result.
 */
#include "game/world/dress.h"

#include <gtest/gtest.h>

#include "engine/scene3d/bone_attachment.h"
#include "engine/scene3d/mesh_instance3d.h"
#include "engine/scene3d/skeleton.h"
#include "engine/scene3d/standard_material.h"
#include "game/world/actor.h"
#include "tests/unit/actor/registry_fixture.h"

namespace olg::game {
namespace {

using nlohmann::json;

// Some models are left out on purpose: the axe has no _t5 form, and "kosa" is the one hair listed,
// so the cases can show what happens without them.
const std::vector<std::string> kKit = {"kk_knight",    "kk_rogue",         "kk_mage",       "kk_barbarian",
                                       "kk_rogue_hood", "m3_body_human_m", "m3_body_fox_f", "m3_hair_kosa",
                                       "m3_sword",      "m3_sword_t5",      "m3_axe"};

// "p" gives the name prefix of a kit's pieces, "prop" the kit a hand item comes from, "hat" the
// one hat of a head kit. "tier" is a list indexed by tier: 0 is null, and just tier 4 has the glow
// entries "e" and "ei". It ends at tier 4, so tier 5 has no entry here.
const json kDress = {
    {"p", {{"rogue", "Rogue"}, {"knight", "Knight"}, {"mage", "Mage"}, {"barbarian", "Barbarian"}}},
    {"prop", {{"Guard_Sword", "knight"}, {"Oak_Shield", "knight"}, {"2H_Axe", "barbarian"}}},
    {"hat", {{"knight", "Shishak_Helm"}, {"mage", "Volkhv_Hat"}}},
    {"tier", {nullptr, {{"c", 0xff0000}, {"k", 0.5}}, {{"c", 0x00ff00}, {"k", 0.5}}, {{"c", 0x0000ff}, {"k", 0.5}},
              {{"c", 0xffff00}, {"k", 0.5}, {"e", 0x00ffff}, {"ei", 2.0}}}},
};

// Takes its argument by value, so kDress itself stays five long; the new entry lands at index 5.
json with_t5(json dress) {
    dress["tier"].push_back({{"c", 0xff00ff}, {"k", 0.5}, {"e", 0xffffff}, {"ei", 1.0}});
    return dress;
}

// Makes a new material on every call, which matters where the tests compare materials by address.
std::shared_ptr<StandardMaterial> plain(glm::vec3 c) {
    auto m = std::make_shared<StandardMaterial>();
    m->albedo = {c, 1.0f};
    return m;
}

// Searches depth first below the node and returns the first match, or null. The node itself is not
// compared.
const Node* find_named(const Node& node, std::string_view name) {
    for (const auto& c : node.children()) {
        if (c->name() == name) return c.get();
        if (const Node* deeper = find_named(*c, name)) return deeper;
    }
    return nullptr;
}

// Direct children only: skinned pieces sit right under the skeleton, while props lie deeper, under
// bone attachments, and need find_named.
std::vector<std::string> names_under(const Node& node) {
    std::vector<std::string> out;
    for (const auto& c : node.children()) out.push_back(c->name());
    return out;
}

bool has(const std::vector<std::string>& v, const std::string& s) { return std::find(v.begin(), v.end(), s) != v.end(); }

// Wraps the asynchronous calls so that the tests read as plain steps: each helper spawns a task
// and runs frames until its flag is set. The flag and the result are locals, so the helper must
// not return before that.
class DressTest : public test_support::RegistryFixture {
protected:
    // A copy of the key's model, tagged as placement tags it, held by the tree.
    Node3D* body(Models* m, const std::string& key) {
        std::unique_ptr<Node3D> got;
        bool done = false;
        // The lambda captures nothing and gets everything as parameters. Parameters are kept in
        // the coroutine's frame, but captures would live in the lambda object, which is gone after
        // this statement while the task still runs.
        spawn(tree_.root(), [](Models* m, std::string k, std::unique_ptr<Node3D>* out, bool* d) -> Task<void> {
            Task<std::unique_ptr<Node3D>> making = m->make(k);
            *out = co_await making;
            *d = true;
        }(m, key, &got, &done));
        run_until([&] { return done; });
        if (!got) return nullptr;
        // Set before the body enters the tree; dressing reads this mark to treat the body as an
        // own one.
        if (key.starts_with("m3_body_")) got->set_meta("bkey", key);
        return tree_.root()->add_child(std::move(got));
    }
    // A gen of -1 is for dressings that do not compete; the test of overlapping ones passes real
    // numbers.
    void dress(Node3D* b, Models* m, json look, json d = kDress, int gen = -1) {
        bool done = false;
        spawn(tree_.root(), [](Node3D* b, json look, json d, Models* m, int gen, bool* done) -> Task<void> {
            Task<void> applying = Dress::apply(b, std::move(look), std::move(d), m, gen);
            co_await applying;
            *done = true;
        }(b, std::move(look), std::move(d), m, gen, &done));
        run_until([&] { return done; });
    }
    // The body must have a skeleton: the pointer found is used without a check.
    static Skeleton& skel(Node3D* b) { return *b->find_first<Skeleton>(); }
};

TEST_F(DressTest, KeysHairAndOwnWeaponsFollowTheLookAndTheListedModels) {
    Models* m = registry(kKit);
    // "keys" expects the models to load, in order and without repeats. The knight comes first even
    // for an empty look, then the body's kit, with the rogue as default. In the second case the
    // knight head and the barbarian axe add nothing, because both kits are already in the list.
    const struct {
        const char* what;
        json look;
        std::vector<std::string> keys;
        std::string hair, rh;
    } cases[] = {
        {"empty look", json::object(), {"kk_knight", "kk_rogue"}, "", ""},
        {"body, legs, head, hood and a hand",
         {{"body", "mage"}, {"legs", "barbarian"}, {"head", "knight"}, {"hood", 1}, {"rh", "2H_Axe"}},
         {"kk_knight", "kk_mage", "kk_barbarian", "kk_rogue_hood"}, "", ""},
        {"hair without hat or hood", {{"hr", "kosa"}}, {"kk_knight", "kk_rogue", "m3_hair_kosa"}, "m3_hair_kosa", ""},
        {"a hat set hides the hair", {{"hr", "kosa"}, {"hat", "Nope"}}, {"kk_knight", "kk_rogue"}, "", ""},
        {"a hood hides the hair", {{"hr", "kosa"}, {"hood", true}}, {"kk_knight", "kk_rogue", "kk_rogue_hood"}, "", ""},
        {"hair not listed", {{"hr", "kudri"}}, {"kk_knight", "kk_rogue"}, "", ""},
        {"own sword at tier 1", {{"rh", "Guard_Sword"}, {"mk", {{"rh", "sword"}}}},
         {"kk_knight", "kk_rogue", "m3_sword"}, "", "m3_sword"},
        {"own sword at tier 5", {{"rh", "Guard_Sword"}, {"mk", {{"rh", "sword"}}}, {"t", {{"rh", 5}}}},
         {"kk_knight", "kk_rogue", "m3_sword_t5"}, "", "m3_sword_t5"},
        {"tier 5 axe without a _t5 model", {{"rh", "2H_Axe"}, {"mk", {{"rh", "axe"}}}, {"t", {{"rh", 5}}}},
         {"kk_knight", "kk_rogue", "kk_barbarian", "m3_axe"}, "", "m3_axe"},
        {"a tier that is not whole is no tier 5", {{"rh", "Guard_Sword"}, {"mk", {{"rh", "sword"}}}, {"t", {{"rh", 5.5}}}},
         {"kk_knight", "kk_rogue", "m3_sword"}, "", "m3_sword"},
        {"mk not a record", {{"rh", "Guard_Sword"}, {"mk", "sword"}}, {"kk_knight", "kk_rogue"}, "", ""},
        {"an unlisted kind", {{"mk", {{"rh", "spear"}}}}, {"kk_knight", "kk_rogue"}, "", ""},
    };
    for (const auto& c : cases) {
        // The three functions must agree: a hair or weapon key that is found also appears in the
        // list to load.
        EXPECT_EQ(Dress::keys(c.look, kDress, *m), c.keys) << c.what;
        EXPECT_EQ(Dress::hair_key(c.look, *m), c.hair) << c.what;
        EXPECT_EQ(Dress::own_key(c.look, "rh", *m), c.rh) << c.what;
    }
}

TEST_F(DressTest, TiersMixTheAlbedoByTheirShareAndOnlyHatsAndHandsGlow) {
    const json five = with_t5(kDress);
    const struct {
        const char* what;
        int t;
        float k;
        const json& dress;
        // The mix is the tier's own "k" times the share passed in: 0.5 * 0.35 = 0.175 for a body.
        float mixed;  // share of the way to the tier's colour; < 0: the material itself
        bool glow;
    } cases[] = {
        {"tier 3 body", 3, 0.35f, kDress, 0.175f, false},
        {"tier 3 cape", 3, 0.2f, kDress, 0.1f, false},
        {"tier 4 body does not glow", 4, 0.35f, kDress, 0.175f, false},
        {"tier 4 hat glows", 4, 0.6f, kDress, 0.3f, true},
        {"tier 4 hand item glows", 4, 1.0f, kDress, 0.5f, true},
        {"a five-long list leaves tier 5 plain", 5, 1.0f, kDress, -1, false},
        {"tier 5 with its entry", 5, 1.0f, five, 0.5f, true},
        {"tier 0 never tints", 0, 1.0f, kDress, -1, false},
        {"no share", 2, 0.0f, kDress, -1, false},
        {"below 0", -1, 1.0f, kDress, -1, false},
    };
    for (const auto& c : cases) {
        auto src = plain({0.0f, 0.0f, 0.0f});
        // The share also decides the glow: tier 4 glows at 0.6 and 1.0 but not at 0.35.
        auto got = std::dynamic_pointer_cast<StandardMaterial>(Dress::tier_mat(src, c.t, c.k, c.dress));
        ASSERT_NE(got, nullptr) << c.what;
        if (c.mixed < 0) {
            // Without a tint the very same material comes back, not a copy.
            EXPECT_EQ(got, src) << c.what;
            continue;
        }
        EXPECT_NE(got, src) << c.what;
        const glm::vec3 target = Dress::rgb(c.dress["tier"][size_t(c.t)]["c"], {});
        // The source is black, so the mixed colour is simply the target times the share.
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(got->albedo[i], target[i] * c.mixed, 1e-5) << c.what;
        EXPECT_EQ(got->emission_enabled, c.glow) << c.what;
        // Asking again must give the same object, so equal pieces share one tinted material.
        EXPECT_EQ(Dress::tier_mat(src, c.t, c.k, c.dress), got) << c.what << ": cached";
    }
    json odd = kDress;
    odd["tier"][2] = "green";
    auto src = plain({0.2f, 0.2f, 0.2f});
    EXPECT_EQ(Dress::tier_mat(src, 2, 1.0f, odd), src) << "an entry that is not a record";
    EXPECT_NE(Dress::tier_mat(plain({0.2f, 0.2f, 0.2f}), 1, 1.0f, kDress), Dress::tier_mat(src, 1, 1.0f, kDress))
        << "each source material has its own copy";
    // A tier counts if it is a whole number from 0 up; 2.5, "3" and -2 give -1, which tints
    // nothing, as the "below 0" case shows. When "t" is not a record the default passed in is
    // returned.
    EXPECT_EQ(Dress::tier(json{{"t", {{"rh", 2.5}}}}, "rh", 1), -1);
    EXPECT_EQ(Dress::tier(json{{"t", {{"rh", "3"}}}}, "rh", 1), -1);
    EXPECT_EQ(Dress::tier(json{{"t", {{"rh", -2}}}}, "rh", 1), -1);
    EXPECT_EQ(Dress::tier(json{{"t", {{"rh", 3}}}}, "rh", 1), 3);
    EXPECT_EQ(Dress::tier(json{{"t", "all"}}, "rh", 1), 1);
}

// Fits a model 2 long to a kit item 1 long and follows single points through the transform, which
// shows position, direction and scale together.
TEST(DressFit, OwnWeaponsTakeTheKitItemsLengthGripAndAxes) {
    // The kit item lies along y from -0.2 to 0.8: its origin (the hand) 20 % from its butt.
    const Aabb item = Aabb::from_corners({-0.05f, -0.2f, -0.02f}, {0.05f, 0.8f, 0.02f});
    // The own model lies along x from 0 to 2, butt at x = 0.
    const Aabb own = Aabb::from_corners({0.0f, -0.1f, -0.03f}, {2.0f, 0.1f, 0.03f});
    const auto at = [](const Transform3D& t, glm::vec3 p) { return t.xform(p); };
    const auto near = [](glm::vec3 a, glm::vec3 b) { return glm::length(a - b) < 1e-4f; };

    // The scale is 1 / 2 = 0.5. The hand is 20 % along the item, so it is 20 % along the model, at
    // x = 0.4, and that point must land on the origin.
    const Transform3D grip = Dress::own_fit(item, own, json::object(), false);
    EXPECT_TRUE(near(at(grip, {0.4f, 0, 0}), {0, 0, 0})) << "held 20 % from the own model's butt";
    EXPECT_TRUE(near(at(grip, {2.0f, 0, 0}), {0, 0.8f, 0})) << "the tip points where the item's does, scaled by half";
    // A uniform scale of 0.5 gives 0.5 cubed; a positive sign means the model is not mirrored.
    EXPECT_NEAR(glm::determinant(grip.basis), 0.125f, 1e-5);

    // With "s" 2 the scale is 1.0, and with "h" 0.5 the hand is at x = 1, so the tip at x = 2 ends
    // 1.0 above it.
    const Transform3D share = Dress::own_fit(item, own, {{"h", 0.5}, {"s", 2.0}}, false);
    EXPECT_TRUE(near(at(share, {1.0f, 0, 0}), {0, 0, 0})) << "\"h\" moves the hand to the middle";
    EXPECT_TRUE(near(at(share, {2.0f, 0, 0}), {0, 1.0f, 0})) << "\"s\" 2 makes it twice the item's length";

    // The last argument asks for centring: the grip is ignored and the two box centres meet.
    const Transform3D centred = Dress::own_fit(item, own, json::object(), true);
    EXPECT_TRUE(near(at(centred, own.centre()), item.centre())) << "\"sh\" centres it on the item";

    // The butt is now at x = 2, so 20 % from it is x = 1.6, and x = 0 has become the tip.
    const Transform3D butt_high = Dress::own_fit(item, own, {{"g", 1}}, false);
    EXPECT_TRUE(near(at(butt_high, {1.6f, 0, 0}), {0, 0, 0})) << "\"g\": the butt is the high end";
    EXPECT_TRUE(near(at(butt_high, {0.0f, 0, 0}), {0, 0.8f, 0}));

    const Transform3D flipped = Dress::own_fit(item, own, {{"f", true}}, false);
    // Both vectors are 0.5 long, so exactly opposite directions give -0.25. The long axis keeps
    // its direction, so the third axis has to turn as well, or the determinant below would be
    // negative.
    EXPECT_NEAR(glm::dot(flipped.basis * glm::vec3(0, 1, 0), grip.basis * glm::vec3(0, 1, 0)), -0.25f, 1e-5)
        << "\"f\" turns the second axis the other way";
    EXPECT_GT(glm::determinant(flipped.basis), 0.0f) << "and never mirrors";

    const Transform3D turned = Dress::own_fit(item, own, {{"r", 90}}, false);
    EXPECT_TRUE(near(at(turned, {2.0f, 0, 0}), {0, 0.8f, 0})) << "\"r\" turns about the long axis";
    // A quarter turn leaves the second axis at right angles to where it was, hence a product of 0.
    EXPECT_NEAR(glm::dot(turned.basis * glm::vec3(0, 1, 0), grip.basis * glm::vec3(0, 1, 0)), 0.0f, 1e-5);

    // "a" picks the model's long axis against its box: y here, though x is longer.
    const Transform3D axis = Dress::own_fit(item, own, {{"a", "y"}}, false);
    // Normalised because the direction alone is checked here, not the scale.
    EXPECT_TRUE(near(glm::normalize(axis.basis * glm::vec3(0, 1, 0)), {0, 1, 0}));
}

TEST_F(DressTest, KitBodiesWearThePiecesTheLookNames) {
    Models* m = registry(kKit);
    const struct {
        const char* what;
        json look;
        std::vector<std::string> pieces;  // skinned meshes under the skeleton
        std::vector<std::string> absent;
    } cases[] = {
        {"empty look: rogue", json::object(),
         {"Rogue_Body", "Rogue_ArmLeft", "Rogue_ArmRight", "Rogue_LegLeft", "Rogue_LegRight", "Rogue_Head"}, {}},
        {"a body not in p is rogue; legs take their own kit", {{"body", "elf"}, {"legs", "barbarian"}},
         {"Rogue_Body", "Barbarian_LegLeft", "Rogue_Head"}, {"Knight_Body"}},
        {"the hood replaces the head", {{"body", "mage"}, {"hood", 1}}, {"Mage_Body", "Rogue_Head_Hooded"}, {"Mage_Head"}},
    };
    for (const auto& c : cases) {
        // A new body for each look, so that no piece from an earlier case can be found.
        Node3D* b = body(m, "kk_knight");
        ASSERT_NE(b, nullptr);
        dress(b, m, c.look);
        const auto got = names_under(skel(b));
        for (const auto& p : c.pieces) EXPECT_TRUE(has(got, p)) << c.what << ": " << p;
        for (const auto& p : c.absent) EXPECT_FALSE(has(got, p)) << c.what << ": " << p;
        // The body starts as a full knight; a cape still there would mean that its own pieces were
        // not cleared.
        EXPECT_FALSE(has(got, "Knight_Cape")) << c.what;
        b->queue_free();
        frames(1);
    }
    // A kit that is not listed gives its pieces from the knight by the knight rule.
    Models* few = registry({"kk_knight"});
    Node3D* b = body(few, "kk_knight");
    // The mage is not listed, so his pieces are taken from the knight under the knight's names.
    // The hat shows because the head is the knight's and this is the knight's hat.
    dress(b, few, {{"body", "mage"}, {"cape", 1}, {"rh", "Guard_Sword"}, {"head", "knight"}, {"hat", "Shishak_Helm"}});
    const auto got = names_under(skel(b));
    EXPECT_TRUE(has(got, "Knight_Body") && has(got, "Knight_Head") && has(got, "Knight_LegRight"));
    // Kit rigs have their own bone names for the hand, the head and the chest; own bodies use
    // others, as a later test shows.
    const BoneAttachment* hand = skel(b).attachment_for("handslot.r");
    ASSERT_NE(hand, nullptr);
    EXPECT_NE(find_named(*hand, "Guard_Sword"), nullptr);
    ASSERT_NE(skel(b).attachment_for("head"), nullptr);
    EXPECT_NE(find_named(*skel(b).attachment_for("head"), "Shishak_Helm"), nullptr);
    ASSERT_NE(skel(b).attachment_for("chest"), nullptr) << "the cape hangs from the chest";
}

// The second look fails because the mage's hat is another one. The third names no head, so the
// rogue's is worn, and the rogue has no entry under "hat".
TEST_F(DressTest, AHatShowsOnlyWhenItIsTheHeadKitsHat) {
    Models* m = registry(kKit);
    for (const auto& [look, shown] : std::vector<std::pair<json, bool>>{
             {{{"head", "knight"}, {"hat", "Shishak_Helm"}}, true},
             {{{"head", "mage"}, {"hat", "Shishak_Helm"}}, false},
             {{{"hat", "Shishak_Helm"}}, false},
         }) {
        Node3D* b = body(m, "kk_knight");
        dress(b, m, look);
        EXPECT_EQ(find_named(skel(b), "Shishak_Helm") != nullptr, shown) << look.dump();
        b->queue_free();
        frames(1);
    }
}

TEST_F(DressTest, OwnBodiesKeepTheirMeshAndHangPropsHairAndOwnWeaponsOnHumanoidBones) {
    Models* m = registry(kKit);
    Node3D* b = body(m, "m3_body_human_m");
    ASSERT_NE(b, nullptr);
    dress(b, m, {{"head", "knight"}, {"hat", "Shishak_Helm"}, {"lh", "Oak_Shield"}, {"rh", "Guard_Sword"},
                 {"mk", {{"rh", "sword"}}}, {"cape", 1}});
    Skeleton& s = skel(b);
    EXPECT_EQ(s.meta("bkey"), "m3_body_human_m");
    EXPECT_NE(s.find_child("Body"), nullptr) << "the own mesh stays, named Body";
    const BoneAttachment* head = s.attachment_for("mixamorig_Head");
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->name(), "mx_head");
    EXPECT_NE(find_named(*head, "Shishak_Helm"), nullptr);
    const BoneAttachment* right = s.attachment_for("mixamorig_RightHand");
    ASSERT_NE(right, nullptr);
    // The node keeps the kit item's name, and the own model hangs below it, so code that looks for
    // "Guard_Sword" finds it either way.
    const Node* sword = find_named(*right, "Guard_Sword");
    ASSERT_NE(sword, nullptr);
    EXPECT_NE(find_named(*sword, "m3_sword"), nullptr) << "the own sword in place of the kit's";
    EXPECT_NE(s.attachment_for("mixamorig_LeftHand"), nullptr);
    EXPECT_NE(s.attachment_for("mixamorig_Spine2"), nullptr) << "the cape on the chest's stand-in";

    // A second dressing clears the first: hair now, no hat, no hands.
    dress(b, m, {{"hr", "kosa"}});
    EXPECT_EQ(find_named(s, "Shishak_Helm"), nullptr);
    EXPECT_EQ(find_named(s, "Guard_Sword"), nullptr);
    const BoneAttachment* again = s.attachment_for("mixamorig_Head");
    ASSERT_NE(again, nullptr);
    const auto* hair = dynamic_cast<const Node3D*>(find_named(*again, "Hair"));
    ASSERT_NE(hair, nullptr);
    // A "Hair" node must hold a model; an empty one would not do.
    EXPECT_GT(hair->child_count(), 0u);
    // The hood only hides the hair on an own body.
    dress(b, m, {{"hr", "kosa"}, {"hood", 1}});
    EXPECT_EQ(find_named(s, "Hair"), nullptr);
    EXPECT_EQ(find_named(s, "Rogue_Head_Hooded"), nullptr);
}

// Materials are compared with those of the mesh itself, which show the state before dressing.
TEST_F(DressTest, OwnWeaponTiersPickTheModelTheMixAndTheGlow) {
    Models* m = registry(kKit);
    const json five = with_t5(kDress);
    const struct {
        const char* what;
        std::vector<std::string> listed;
        int tier;
        std::string model;
        // 0 means that the albedo must stay as in the mesh. Extra colour comes in just when tier 5
        // has to make do with the plain model.
        float mix;  // toward the tier's colour
        bool glow;
    } cases[] = {
        {"tier 5 with its own model: no extra mix", kKit, 5, "m3_sword_t5", 0.0f, true},
        {"tier 5 on the plain model mixes 0.3", {"kk_knight", "m3_body_human_m", "m3_sword"}, 5, "m3_sword", 0.3f, true},
        {"tier 4 glows", kKit, 4, "m3_sword", 0.0f, true},
        {"tier 2 stays plain", kKit, 2, "m3_sword", 0.0f, false},
        {"a tier past the lists tints nothing", kKit, 9, "m3_sword_t5", 0.0f, false},
    };
    for (const auto& c : cases) {
        Models* reg = c.listed == kKit ? m : registry(c.listed);
        Node3D* b = body(reg, "m3_body_human_m");
        dress(b, reg, {{"rh", "Guard_Sword"}, {"mk", {{"rh", "sword"}}}, {"t", {{"rh", c.tier}}}}, five);
        const Node* model = find_named(skel(b), c.model);
        ASSERT_NE(model, nullptr) << c.what;
        const auto* mi = dynamic_cast<const Node3D*>(model)->find_first<MeshInstance3D>();
        ASSERT_NE(mi, nullptr) << c.what;
        auto got = std::dynamic_pointer_cast<StandardMaterial>(mi->active_material(0));
        auto src = std::dynamic_pointer_cast<StandardMaterial>(mi->mesh()->surface_material(0));
        ASSERT_TRUE(got && src) << c.what;
        // The dressing must work on a copy: the mesh's material may not take the tint, or it would
        // show wherever that material is used.
        EXPECT_NE(got, src) << c.what << ": copied per dressing";
        // Index 5 is fixed because the one case with a mix is tier 5.
        const glm::vec3 want = c.mix > 0 ? glm::mix(glm::vec3(src->albedo), Dress::rgb(five["tier"][5]["c"], {}), c.mix)
                                         : glm::vec3(src->albedo);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(got->albedo[i], want[i], 1e-4) << c.what;
        EXPECT_EQ(got->emission_enabled, c.glow) << c.what;
        if (c.glow) {
            // The glow is 0.6 of the tier's "ei": 2.0 gives 1.2 at tier 4, 1.0 gives 0.6 at tier
            // 5.
            EXPECT_NEAR(got->emission_energy, float(five["tier"][size_t(c.tier)]["ei"]) * 0.6f, 1e-5) << c.what;
        }
        b->queue_free();
        frames(1);
    }
}

TEST_F(DressTest, TheHeadBoxIsMeasuredOncePerBodyKey) {
    Models* m = registry(kKit);
    Node3D* b = body(m, "m3_body_fox_f");
    const int head = skel(b).find_bone("mixamorig_Head");
    // Column 3 of the matrix is the translation, so this is the height of the head bone in the
    // rest pose.
    const float hy = skel(b).bone_global_rest(head)[3].y;
    const Dress::HeadBox measured = Dress::head_box(skel(b), "m3_body_fox_f", hy);
    EXPECT_GT(measured.width, 0.05f);
    // If the measured width equalled the default, the checks below could not tell a stored box
    // from a fallback.
    EXPECT_NE(measured.width, Dress::HEAD_W);
    // A skeleton without bones has nothing to measure, so a matching width can only come from the
    // box stored under the key.
    Skeleton bare;
    const Dress::HeadBox cached = Dress::head_box(bare, "m3_body_fox_f", hy);
    EXPECT_EQ(cached.width, measured.width) << "the second body of that key is not measured";
    // An empty key gets the default width, centred on the bone.
    const Dress::HeadBox few = Dress::head_box(bare, "", hy);
    EXPECT_EQ(few.width, Dress::HEAD_W);
    EXPECT_EQ(few.cx, 0.0f);
    EXPECT_EQ(few.cz, 0.0f);
}

TEST_F(DressTest, TheNewestOfTwoOverlappingDressingsWins) {
    Models* m = registry(kKit);
    Node3D* b = body(m, "kk_knight");
    // The body's "wear" mark names the newest dressing; an apply with another number is out of
    // date and must not leave its pieces.
    b->set_meta("wear", 2);
    bool first = false;
    // The older dressing is started first and not waited for, so that the two overlap.
    spawn(tree_.root(), [](Node3D* b, Models* m, bool* done) -> Task<void> {
        Task<void> applying = Dress::apply(b, {{"body", "mage"}}, kDress, m, 1);
        co_await applying;
        *done = true;
    }(b, m, &first));
    dress(b, m, {{"body", "barbarian"}}, kDress, 2);
    // Waits for the older one too: had it finished late and still put on its pieces, the checks
    // below would find the mage.
    run_until([&] { return first; });
    const auto got = names_under(skel(b));
    EXPECT_TRUE(has(got, "Barbarian_Body"));
    EXPECT_FALSE(has(got, "Mage_Body"));
}

TEST_F(DressTest, ABodyWithoutHumanoidBonesIsDressedWithoutProps) {
    std::vector<std::string> keys = kKit;
    keys.push_back("m3_mon_leshiy");
    Models* m = registry(keys);
    Node3D* b = body(m, "m3_mon_leshiy");
    ASSERT_NE(b, nullptr);
    b->set_meta("bkey", "m3_body_odd_m");  // counts as own, on a rig of its own
    // The look asks for a hat, a weapon and hair, each of which needs a humanoid bone that this
    // rig lacks. Dressing must run to its end and leave them out.
    dress(b, m, {{"head", "knight"}, {"hat", "Shishak_Helm"}, {"rh", "Guard_Sword"}, {"mk", {{"rh", "sword"}}},
                 {"hr", "kosa"}});
    EXPECT_EQ(skel(b).attachment_for("mixamorig_Head"), nullptr);
    EXPECT_EQ(find_named(skel(b), "Guard_Sword"), nullptr);
    // Kept on the stack and outside the tree; the helper waits for the task to finish, so the node
    // outlives it.
    Node3D bare("Bare");
    dress(&bare, m, {{"body", "mage"}});  // no skeleton at all
    EXPECT_EQ(bare.child_count(), 0u);
}

}  // namespace
}  // namespace olg::game
