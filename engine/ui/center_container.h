// CenterContainer: each child at its least size, centred in the container (whole pixels).
#pragma once

#include <string>

#include "engine/ui/container.h"

namespace olg {

class CenterContainer : public Container {
public:
    explicit CenterContainer(std::string name = "CenterContainer");

    std::string_view theme_type() const override { return "CenterContainer"; }

    glm::vec2 minimum_size() const override;

protected:
    void sort_children() override;
};

}  // namespace olg
