// Every weapon of the stand-in's items can be worn (dress names its kit prop), and together they
// strike with every clip the strike table knows.
#include <fstream>
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/world/fight_map.h"

namespace olg::game {
namespace {

using nlohmann::json;

// With exceptions off, a missing or broken file gives a discarded value, which is not an object,
// so the test stops at its first assertion instead of throwing.
json standin_file(const std::string& name) {
    std::ifstream in(std::string(OLG_SOURCE_DIR) + "/tools/standin/data/" + name);
    return json::parse(in, nullptr, false);
}

TEST(StrikeWeapons, TheStandInsItemsWearEveryStrikeClipThroughDressProps) {
    const json items = standin_file("items.json");
    const json dress = standin_file("dress.json");
    ASSERT_TRUE(items.is_object() && dress.is_object());
    std::set<std::string> clips, held;
    for (const auto& [key, item] : items["items"].items()) {
        const json& look = item.value("look", json::object());
        for (const char* hand : {"rh", "lh"}) {
            // An item may fill one hand, both or none.
            if (!look.contains(hand)) continue;
            const std::string prop = look[hand];
            EXPECT_TRUE(dress["prop"].contains(prop)) << key << " holds " << prop << ", which no kit carries";
            held.insert(prop);
        }
        // Only what the right hand holds adds a strike clip; a left-hand prop is checked and
        // counted as held, no more.
        if (look.contains("rh")) clips.insert(FightMap::atk_anim(look));
    }
    // The sets must be equal, so a clip that no item uses any more fails here just like an
    // unexpected new one.
    EXPECT_EQ(clips, (std::set<std::string>{"1H_Melee_Attack_Chop", "2H_Melee_Attack_Chop", "2H_Ranged_Shoot",
                                            "1H_Ranged_Shoot", "Spellcast_Shoot", "Throw"}));
    for (const char* prop : {"2H_Sword", "2H_Axe", "Oak_Staff", "Birch_Wand", "Throwable"})
        EXPECT_TRUE(held.count(prop)) << prop;
}

}  // namespace
}  // namespace olg::game
