// What the input driver needs of the running client: the window, the event road and the interface.
#pragma once

#include <functional>
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/input_event.h"

namespace olg::game {

class DriveHost {
public:
    virtual ~DriveHost() = default;
    // Synthetic input; it travels the same road as the devices' own events.
    virtual void inject(const InputEvent& event) = 0;
    virtual void resize(int width, int height) = 0;
    // Saves the next drawn frame as PNG and reports whether that worked.
    virtual void shot_after_next_frame(const std::string& path, std::function<void(bool)> done) = 0;
    virtual void quit() = 0;
    // Node path of the interface control under a window point, "" when none.
    virtual std::string control_path_at(glm::vec2 point) = 0;
};

}  // namespace olg::game
