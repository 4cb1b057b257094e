// ColorRect: its rectangle filled with one colour (backdrops, dividers).
#pragma once

#include <string>

#include "engine/ui/control.h"

namespace olg {

class ColorRect : public Control {
public:
    explicit ColorRect(const Color& color = Color::white(), std::string name = "ColorRect");

    std::string_view theme_type() const override { return "ColorRect"; }

    void set_color(const Color& color);
    const Color& color() const { return color_; }

protected:
    void draw(Canvas& canvas) override;

private:
    Color color_;
};

}  // namespace olg
