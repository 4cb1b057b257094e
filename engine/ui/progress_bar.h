// ProgressBar: a value between a minimum and a maximum shown as a fill over a background, with
// the percentage written on it unless switched off.
//
//   auto* hp = head->make_child<ProgressBar>();
//   hp->set_range(0, 100);  hp->set_value(42);  hp->set_show_percentage(false);
//
// Theme "ProgressBar": styles "background" and "fill" (the fill is at least its own least width
// once the value is above the minimum), colours "font_color", "font_outline_color", constant
// "outline_size".
#pragma once

#include <string>

#include "engine/ui/control.h"

namespace olg {

class ProgressBar : public Control {
public:
    explicit ProgressBar(std::string name = "ProgressBar");

    std::string_view theme_type() const override { return "ProgressBar"; }

    // A maximum below the minimum is raised to it; the value is kept inside.
    void set_range(double min_value, double max_value);
    double min_value() const { return min_; }
    double max_value() const { return max_; }
    void set_value(double value);
    double value() const { return value_; }
    // 0..1; 0 when the range is empty.
    double ratio() const;
    void set_show_percentage(bool on);
    bool show_percentage() const { return show_percentage_; }
    // The text drawn on it ("42%"), "" when the percentage is off.
    std::string caption() const;

    Signal<double> value_changed;

    glm::vec2 minimum_size() const override;

protected:
    void draw(Canvas& canvas) override;

private:
    double min_ = 0.0;
    double max_ = 100.0;
    double value_ = 0.0;
    bool show_percentage_ = true;
};

}  // namespace olg
