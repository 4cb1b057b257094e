// Backdrop: the painted scene behind the premium development windows, in place of the 3D world —
// sky fading into grass in 24 bands and 14 houses from a generator seeded with 7, so every
// picture is the same; a road across when asked. It never takes the pointer.
//
//   auto* bg = stage->make_child<Backdrop>();
//   bg->set_anchors_and_offsets_preset(LayoutPreset::full_rect);
#pragma once

#include <string>

#include "engine/ui/control.h"

namespace olg::ui {

class Backdrop : public Control {
public:
    static constexpr int BANDS = 24;
    static constexpr int HOUSES = 14;
    static constexpr uint64_t SEED = 7;
    static constexpr Color SKY = Color::rgba8(0x9c, 0xc8, 0xe0);
    static constexpr Color GRASS = Color::rgba8(0x6f, 0x9a, 0x3e);
    static constexpr Color WALL = Color::rgba8(0xa8, 0x79, 0x4a);
    static constexpr Color ROOF = Color::rgba8(0xe8, 0xb3, 0x3c);
    static constexpr Color ROAD = Color::rgba8(0xa8, 0x94, 0x70);

    explicit Backdrop(bool road = false, std::string name = "Backdrop");
    const bool road;

    // The colour of band i: between sky and grass by clamp(1.6 i / 24 − 0.3, 0, 1).
    static Color band(int i);

protected:
    void draw(Canvas& canvas) override;
    void size_changed() override { queue_redraw(); }
};

}  // namespace olg::ui
