// Helpers over olg::Image (engine/io/image.h) for the GPU side: premultiplied alpha for
// interface textures, pixel reads, row flips for GL read-backs, and saving a frame as PNG.
//
//   olg::Image icon = *olg::decode_image(bytes);
//   olg::premultiply_alpha(icon);                   // before Texture::from_image for Batch2D
//   glm::u8vec4 p = olg::pixel_at(shot, 10, 20);
//   olg::write_png_file(shot, "/tmp/shot.png");
#pragma once

#include <string>

#include <glm/vec4.hpp>

#include "engine/io/image.h"

namespace olg {

// Not empty, and holding exactly width × height RGBA pixels.
bool is_consistent(const Image& image);
// A picture of the given size filled with one colour; empty for sizes below 1.
Image make_image(int width, int height, glm::u8vec4 fill = {0, 0, 0, 0});
// The pixel at (x, y) from the top left; transparent black outside the picture.
glm::u8vec4 pixel_at(const Image& image, int x, int y);
void set_pixel(Image& image, int x, int y, glm::u8vec4 colour);
void flip_rows(Image& image);
// Multiplies colour by alpha, for textures drawn with premultiplied blending.
void premultiply_alpha(Image& image);
// PNG through a temporary file and a rename, so a reader never sees half a picture.
bool write_png_file(const Image& image, const std::string& path);

}  // namespace olg
