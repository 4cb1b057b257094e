/*
 * Checks the built ground textures against the table in GroundMaps::GR_TEX. Each picture is loaded
 * from the build directory by its key, then tested for size, mean colour, seamless edges and
 * visible pattern, so the content has to be built before this runs.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/io/image.h"
#include "engine/scene3d/colour.h"
#include "game/world/ground_maps.h"

namespace olg::game {
namespace {

// A missing or undecodable file gives an empty Image, which the size checks in the test then
// report.
Image load(const std::string& key) {
    std::ifstream in(std::string(OLG_BUILD_DIR) + "/content/game/world/tex/gr_" + key + ".png", std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return decode_image(bytes).value_or(Image{});
}

// The mean absolute step between two columns (or rows) of the picture, over every channel.
double step(const Image& img, const int a, const int b, const bool columns) {
    double sum = 0;
    // One loop length serves both directions, so the picture must be square. Alpha is left out of
    // the sum.
    for (int t = 0; t < img.width; ++t) {
        const int pa = columns ? t * img.width + a : a * img.width + t;
        const int pb = columns ? t * img.width + b : b * img.width + t;
        for (int c = 0; c < 3; ++c) sum += std::abs(int(img.rgba[size_t(pa * 4 + c)]) - int(img.rgba[size_t(pb * 4 + c)]));
    }
    return sum / (img.width * 3);
}

TEST(GroundPictures, EachHasItsReferenceMeanAndTiles) {
    for (const auto& t : GroundMaps::GR_TEX) {
        SCOPED_TRACE(t.key);
        const Image img = load(t.key);
        ASSERT_EQ(img.width, 256);
        ASSERT_EQ(img.height, 256);
        glm::dvec3 sum(0.0);
        // The mean is taken in linear light, as the table is linear; averaging the sRGB bytes
        // would give another value.
        for (size_t p = 0; p < img.rgba.size(); p += 4)
            for (int c = 0; c < 3; ++c) sum[c] += srgb_to_linear(float(img.rgba[p + size_t(c)]) / 255.0f);
        const glm::dvec3 mean = sum / double(img.width * img.height);
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(mean[c], t.linear[c], t.linear[c] * 0.02 + 0.001) << "channel " << c;
        // Across the seam the picture changes no more than between any two neighbouring columns.
        for (const bool columns : {true, false}) {
            const double seam = step(img, 255, 0, columns);
            double inside = 0;
            for (int x = 0; x < 255; ++x) inside += step(img, x, x + 1, columns) / 255;
            // With an average inner step of 4 the seam may reach just under 11. The added 1 leaves
            // room for very smooth pictures.
            EXPECT_LT(seam, inside * 2.5 + 1) << (columns ? "left and right" : "top and bottom");
        }
        double spread = 0;
        // Compares 16 columns with those half a picture away and adds up the steps; a flat picture
        // would give 0.
        for (int x = 0; x < 256; x += 17) spread += step(img, x, (x + 128) % 256, true);
        EXPECT_GT(spread, 1.0) << "a pattern, not a flat colour";
    }
}

}  // namespace
}  // namespace olg::game
