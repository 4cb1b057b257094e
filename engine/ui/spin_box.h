// SpinBox: a whole number between a minimum and a maximum, typed into its field or stepped with
// the arrows beside it (held down, an arrow repeats), the Up/Down keys while the field has the
// focus, or the wheel over it.
//
//   auto* count = row->make_child<SpinBox>();
//   count->set_range(1, 99);
//   count->set_step(1);
//   count->value_changed.connect(this, [this](int64_t n) { amount_ = n; });
//
// The value is always inside the range. A typed value is taken on Enter or when the field loses
// the focus: outside the range it is clamped, a text that is no number puts the field back to the
// value. A minimum above the maximum is an error: it is logged and the range closes on the minimum.
// Stepping saturates instead of overflowing. value_changed is emitted only when the value really
// changes (set_value_no_signal never emits).
//
// Theme "SpinBox": styles "updown" behind the arrows (a plain outline when none); colours
// "arrow_color"; constant "arrow_width" (18). The field is a LineEdit child themed as one.
#pragma once

#include <cstdint>
#include <string>

#include "engine/ui/control.h"

namespace olg {

class LineEdit;
class Timer;

class SpinBox : public Control {
public:
    explicit SpinBox(std::string name = "SpinBox");

    std::string_view theme_type() const override { return "SpinBox"; }

    void set_range(int64_t minimum, int64_t maximum);
    // One bound; the other follows when it would be passed.
    void set_minimum(int64_t minimum);
    void set_maximum(int64_t maximum);
    int64_t minimum() const { return min_; }
    int64_t maximum() const { return max_; }
    // Above zero; anything else is logged and becomes 1.
    void set_step(int64_t step);
    int64_t step() const { return step_; }

    // Clamped into the range.
    void set_value(int64_t value);
    void set_value_no_signal(int64_t value);
    int64_t value() const { return value_; }
    // Steps up (count > 0) or down, saturating at the bounds.
    void step_by(int64_t count);

    LineEdit* line_edit() const { return field_; }
    // The up and down arrows, local coordinates.
    Rect2 up_rect() const;
    Rect2 down_rect() const;

    Signal<int64_t> value_changed;

    // A held arrow steps again after REPEAT_DELAY, then every REPEAT_EVERY seconds.
    static constexpr double REPEAT_DELAY = 0.4;
    static constexpr double REPEAT_EVERY = 0.08;

    glm::vec2 minimum_size() const override;

protected:
    void draw(Canvas& canvas) override;
    bool gui_input(const InputEvent& event) override;
    void theme_changed() override;
    void exit_tree() override;

private:
    float arrow_width() const { return theme_constant("arrow_width", 18.0f); }
    void start_repeat(int direction);
    void stop_repeat();
    // The field's text as the value (clamped), or the field back to the value.
    void apply_text();
    void change(int64_t value, bool signal);
    void show_value();

    LineEdit* field_ = nullptr;
    Timer* repeat_ = nullptr;
    int repeat_direction_ = 0;
    int64_t min_ = 0;
    int64_t max_ = 100;
    int64_t step_ = 1;
    int64_t value_ = 0;
};

}  // namespace olg
