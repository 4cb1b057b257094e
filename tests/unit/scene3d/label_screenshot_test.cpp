// Screenshot test of camera-facing labels: Cyrillic text with an outline, drawn over a box
// without depth test, and fixed-size labels at two distances.
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "engine/scene3d/camera3d.h"
#include "engine/scene3d/colour.h"
#include "engine/scene3d/environment.h"
#include "engine/scene3d/label3d.h"
#include "engine/scene3d/mesh_instance3d.h"
#include "engine/scene3d/primitives.h"
#include "engine/scene3d/standard_material.h"
#include "engine/scene3d/world_environment.h"
#include "gl_fixture.h"

namespace olg {
namespace {

// A missing file leaves the stream without bytes, so create() gets an empty list and returns null.
// SetUp() turns that null into a skip.
std::shared_ptr<LabelFont> pt_sans() {
    std::ifstream in("/usr/share/fonts/truetype/paratype/PTS55F.ttf", std::ios::binary);
    return LabelFont::create({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
}

// Counts pixels of a colour (within a tolerance) in a box of the picture.
int count_near(const Image& shot, glm::ivec2 low, glm::ivec2 high, glm::u8vec4 colour, int tolerance = 40) {
    // The box is half-open: low is counted and high is not, so {0, 0} to {480, 320} covers a whole
    // 480 x 320 picture.
    int n = 0;
    for (int y = low.y; y < high.y; ++y) {
        for (int x = low.x; x < high.x; ++x) {
            const glm::u8vec4 p = pixel_at(shot, x, y);
            // The channels widen to int before subtracting, so a negative difference does not
            // wrap. All three must be within the tolerance, bounds included: green 210 with
            // tolerance 40 accepts 170 to 250. Alpha is not compared.
            if (std::abs(p.r - colour.r) <= tolerance && std::abs(p.g - colour.g) <= tolerance &&
                std::abs(p.b - colour.b) <= tolerance) {
                ++n;
            }
        }
    }
    return n;
}

// Gives each test a fresh world with a plain backdrop, white ambient light and a camera 8 units
// from the origin along +Z. Tests add labels through label(), take the picture with draw(), then
// use screen() to find where a world point landed in it.
class LabelScreenshot : public test::SharedWindowTest {
protected:
    void SetUp() override {
        test::SharedWindowTest::SetUp();
        // A skip in the base SetUp() only returns from that function, so it has to be checked here
        // before going on with the setup.
        if (IsSkipped()) return;
        font_ = pt_sans();
        if (!font_) GTEST_SKIP() << "PT Sans is not installed";
        auto env = std::make_shared<Environment>();
        env->background = Background::colour;
        env->background_colour = colour_from_hex("#3070b0");
        env->ambient_colour = {1, 1, 1, 1};
        world_.make_child<WorldEnvironment>()->environment = env;
        camera_ = world_.make_child<Camera3D>();
        camera_->set_fov(50);
        camera_->look_at_from_position({0, 1, 8}, {0, 1, 0});
        camera_->make_current();
    }
    Label3D* label(const char* text, glm::vec3 at) {
        auto* l = world_.make_child<Label3D>();
        l->font = font_;
        l->set_text(text);
        l->set_position(at);
        return l;
    }
    Image draw() { return test::render_shot(world_, {480, 320}); }
    glm::ivec2 screen(glm::vec3 p) const { return glm::ivec2(camera_->world_to_screen(p)); }

    Node3D world_{"World"};
    // Null until SetUp() has passed both skips; the node itself is a child of world_.
    Camera3D* camera_ = nullptr;
    std::shared_ptr<LabelFont> font_;
};

TEST_F(LabelScreenshot, CyrillicTextWithOutlineShowsOverTheBoxItStandsBehind) {
    auto* box = world_.make_child<MeshInstance3D>();
    box->set_mesh(box_mesh({3, 1, 1}));
    box->set_position({0, 0.3f, 0});
    auto grey = std::make_shared<StandardMaterial>();
    grey->albedo = colour_from_hex("#808080");
    // Unshaded keeps the light from changing the grey, so the box stays clearly apart from the
    // text colours counted below.
    grey->unshaded = true;
    box->set_material_override(grey);

    auto* over = label("Привет, мир!", {0, 0.3f, -1.0f});  // behind the box, drawn over it
    over->font_size = 48;
    over->outline_size = 12;
    over->modulate = colour_from_hex("#ffd27a");
    over->outline_modulate = colour_from_hex("#2a1a0e");
    over->pixel_size = 0.02f;
    over->no_depth_test = true;

    auto* hidden = label("Ёж", {0, 0.3f, -2.0f});  // with depth test: the box hides it
    // At 40 x 0.005 = 0.2 units the letters are much lower than the box, which is 1 unit high, so
    // none of them should stick out past its edge.
    hidden->font_size = 40;
    hidden->pixel_size = 0.005f;
    hidden->modulate = {1, 0, 1, 1};

    const Image shot = draw();
    test::save_shot(shot, "label_cyrillic_outline");
    const glm::ivec2 c = screen({0, 0.3f, -1.0f});
    const glm::ivec2 low = c - glm::ivec2(150, 30), high = c + glm::ivec2(150, 30);
    EXPECT_GT(count_near(shot, low, high, {255, 210, 122, 255}), 400) << "the gold letters";
    // Neither the box nor the backdrop can pass for the outline at tolerance 40: red differs by
    // 128 - 42 = 86 on the box, and green by 112 - 26 = 86 on the backdrop.
    EXPECT_GT(count_near(shot, low, high, {42, 26, 14, 255}), 400) << "their dark outline";
    EXPECT_EQ(count_near(shot, {0, 0}, {480, 320}, {255, 0, 255, 255}, 30), 0) << "the depth-tested label stays hidden";
    // Outside the text the box and the backdrop show as they are.
    EXPECT_EQ(pixel_at(shot, 5, 5), glm::u8vec4(48, 112, 176, 255));
}

// The camera stands at z = 8, so the labels are 4 and 20 units away along the view. Without
// fixed_size the far one would be drawn about five times smaller.
TEST_F(LabelScreenshot, FixedSizeLabelsKeepTheirSizeOnScreenAtAnyDistance) {
    auto* near = label("Щит", {-1.2f, 1.0f, 4.0f});
    auto* far = label("Щит", {1.2f, 1.0f, -12.0f});
    for (Label3D* l : {near, far}) {
        l->font_size = 32;
        l->pixel_size = 0.0014f;
        l->fixed_size = true;
        l->modulate = {1, 1, 1, 1};
    }
    const Image shot = draw();
    test::save_shot(shot, "label_fixed_size");
    // Measures the span between the leftmost and rightmost bright pixels in a 200 x 80 window. The
    // backdrop's red is 48, so only the white letters pass 200. With no such pixel the result is
    // -1 - 10000 = -10001.
    auto extent = [&](glm::ivec2 centre) {
        int min_x = 10000, max_x = -1;
        for (int y = centre.y - 40; y < centre.y + 40; ++y) {
            for (int x = centre.x - 100; x < centre.x + 100; ++x) {
                if (pixel_at(shot, x, y).r > 200) {
                    min_x = std::min(min_x, x);
                    max_x = std::max(max_x, x);
                }
            }
        }
        return max_x - min_x;
    };
    const int near_width = extent(screen(near->position()));
    const int far_width = extent(screen(far->position()));
    // Needed beside the comparison below: two labels that both failed to draw would have equal
    // widths.
    EXPECT_GT(near_width, 20);
    EXPECT_NEAR(near_width, far_width, 3);
}

}  // namespace
}  // namespace olg
