// Separators: a line across a column (HSeparator) or a row (VSeparator), drawn with the style box
// "separator" through the middle of the control. The room it takes across the line is the theme
// constant "separation" (default 4) or the box's own least size, whichever is more.
#pragma once

#include <string>

#include "engine/ui/control.h"

namespace olg {

class Separator : public Control {
public:
    Separator(bool vertical, std::string name);

    std::string_view theme_type() const override { return vertical_ ? "VSeparator" : "HSeparator"; }
    bool is_vertical() const { return vertical_; }

    glm::vec2 minimum_size() const override;

protected:
    void draw(Canvas& canvas) override;

private:
    bool vertical_;
};

class HSeparator : public Separator {
public:
    explicit HSeparator(std::string name = "HSeparator") : Separator(false, std::move(name)) {}
};

class VSeparator : public Separator {
public:
    explicit VSeparator(std::string name = "VSeparator") : Separator(true, std::move(name)) {}
};

}  // namespace olg
