// Worlds the screenshot tests draw.
#pragma once

#include <memory>

#include "engine/scene3d/camera3d.h"
#include "engine/scene3d/node3d.h"
#include "engine/scene3d/shader3d.h"

namespace olg::test {

// A sky shader like the game's: top, horizon and ground colours and a sun disc.
std::shared_ptr<Shader3D> gradient_sky_shader();

struct LitScene {
    std::unique_ptr<Node3D> root;
    Camera3D* camera = nullptr;
};

// Primitives on a ground plane under a shadowing sun (turned -52 about X, 35 about Y), with a sky
// and fog. The tall box stands at the origin.
LitScene lit_primitives_scene();

}  // namespace olg::test
