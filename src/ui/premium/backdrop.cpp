/*
 * Paints the scene afresh on each draw, from back to front: colour bands, then houses with their
 * roofs, then the optional road over them.
 */
#include "ui/premium/backdrop.h"

#include <algorithm>
#include <array>

#include "engine/core/rng.h"
#include "engine/ui/canvas.h"

namespace olg::ui {

Backdrop::Backdrop(const bool road_, std::string name) : Control(std::move(name)), road(road_) {
    set_mouse_filter(MouseFilter::ignore);
}

// Bands 0 to 4 clamp to pure sky and 20 to 23 to pure grass; band 12 gives 0.8 − 0.3 = 0.5, an
// even mix.
Color Backdrop::band(const int i) {
    const float k = std::clamp(1.6f * float(i) / float(BANDS) - 0.3f, 0.0f, 1.0f);
    return SKY.lerp(GRASS, k);
}

void Backdrop::draw(Canvas& canvas) {
    const float w = size().x, h = size().y;
    for (int i = 0; i < BANDS; ++i) canvas.draw_rect({0.0f, h * float(i) / BANDS, w, h / BANDS + 1.0f}, band(i));
    // Seeded anew here, so a redraw repeats the same houses; the order of the randf calls matters
    // too.
    Rng32 rng(SEED);
    for (int n = 0; n < HOUSES; ++n) {
        const float x = rng.randf() * w;
        const float y = h * (0.35f + 0.6f * rng.randf());
        const float s = 40.0f + 60.0f * rng.randf();
        canvas.draw_rect({x - s * 0.5f, y, s, 0.6f * s}, WALL);
        const std::array<glm::vec2, 3> roof = {glm::vec2(x - 0.62f * s, y), glm::vec2(x, y - 0.5f * s),
                                               glm::vec2(x + 0.62f * s, y)};
        canvas.draw_polygon(roof, ROOF, true);
    }
    if (road) canvas.draw_rect({0.0f, 0.7f * h, w, 18.0f}, ROAD);
}

}  // namespace olg::ui
