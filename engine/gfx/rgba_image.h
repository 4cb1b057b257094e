// A CPU picture of RGBA8 pixels, rows top first: what screenshots and read-backs give and what
// textures upload. PNG encoding lives here so a screenshot can be saved without a decoder.
//
//   RgbaImage shot = window.read_frame();
//   glm::u8vec4 p = shot.at(10, 20);
//   shot.write_png("/tmp/shot.png");
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

namespace olg {

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4 bytes

    RgbaImage() = default;
    RgbaImage(int w, int h, glm::u8vec4 fill = {0, 0, 0, 0});

    bool empty() const { return width <= 0 || height <= 0; }
    // The pixel at (x, y) from the top left; transparent black outside.
    glm::u8vec4 at(int x, int y) const;
    void set(int x, int y, glm::u8vec4 colour);
    void flip_rows();
    // Multiplies colour by alpha, for textures drawn with premultiplied blending.
    void premultiply();

    std::vector<uint8_t> encode_png() const;
    // Written through a temporary file and a rename, so a reader never sees half a picture.
    bool write_png(const std::string& path) const;
};

}  // namespace olg
