#include <gtest/gtest.h>

#include <cstdlib>

#include <glm/vec3.hpp>

#include "engine/scene3d/global_shader_params.h"
#include "game/launch_options.h"
#include "game/prefs.h"
#include "game/world/gr.h"
#include "tests/support/scratch_dir.h"

namespace olg::game {
namespace {

float global_float(const char* name) {
    const ShaderValue* v = global_shader_params().get(name);
    return v && std::holds_alternative<float>(*v) ? std::get<float>(*v) : -1.0f;
}

// The run's decision from the launch options and the preference, and what every world shader sees
// of it: tm_gr, tm_lin (no compatibility renderer without a GL context) and the hero's spot.
TEST(Gr, DecidesOnceFromOptionsLaunchStringAndPreferenceAndSetsTheGlobals) {
    test::ScratchDir dir;
    setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
    struct Case {
        std::vector<std::string> args;
        nlohmann::json pref;
        bool on, shadows;
    };
    const Case cases[] = {
        {{}, nullptr, true, true},
        {{"--gr=2"}, nullptr, false, false},
        {{"--gr=0", "--gr=1"}, false, true, true},
        {{"--grsh=0"}, nullptr, true, false},
        {{}, false, false, false},
        {{"--hash=#gr=1"}, false, true, true},
        {{"--hash=#gr=0"}, true, false, false},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"olgrima"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        SCOPED_TRACE(testing::Message() << (c.args.empty() ? "no options" : c.args.back()) << " pref " << c.pref.dump());
        set_launch_options(LaunchOptions::parse(args));
        Prefs::put("gr", c.pref);
        global_shader_params().clear();
        Gr::reset_for_tests();
        EXPECT_EQ(Gr::on(), c.on);
        EXPECT_EQ(Gr::shadows(), c.shadows);
        EXPECT_EQ(global_float("tm_gr"), c.on ? 1.0f : 0.0f);
        EXPECT_EQ(global_float("tm_lin"), 1.0f);
        Gr::hero_at(3.5f, 7.25f);
        const ShaderValue* hero = global_shader_params().get("tm_hero");
        if (c.on) {
            ASSERT_TRUE(hero && std::holds_alternative<glm::vec3>(*hero));
            EXPECT_EQ(std::get<glm::vec3>(*hero), glm::vec3(3.5f, 0.0f, 7.25f));
        } else {
            EXPECT_EQ(hero, nullptr) << "the plain path tells no shader where the hero is";
        }
        // Decided for the run: a later preference changes nothing until the next start.
        Prefs::put("gr", !c.on);
        EXPECT_EQ(Gr::on(), c.on);
    }
    Gr::reset_for_tests();
    global_shader_params().clear();
    set_launch_options(LaunchOptions::parse(std::vector<std::string>{"olgrima"}));
}

}  // namespace
}  // namespace olg::game
