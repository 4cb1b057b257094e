#include "engine/ui/text_field.h"

#include "engine/ui/control.h"
#include "engine/ui/style_box.h"
#include "engine/ui/text_platform.h"
#include "engine/ui/ui_root.h"

namespace olg::text_field {

void start_input(const Control& field, const Rect2& local_caret) {
    Rect2 caret = local_caret;
    if (UiRoot* ui = field.ui_root()) {
        const glm::vec2 a = ui->to_window(field.to_screen(caret.position));
        const glm::vec2 b = ui->to_window(field.to_screen(caret.end()));
        caret = {a, b - a};
    }
    TextPlatform::current().start_text_input(caret);
}

void draw_frame(Canvas& canvas, const Control& field, bool editable) {
    const Rect2 whole({0.0f, 0.0f}, field.size());
    const bool read_only = !editable && field.has_theme_style_box("read_only");
    canvas.draw_style_box(field.theme_style_box(read_only ? "read_only" : "normal"), whole);
    if (field.has_focus() && field.has_theme_style_box("focus"))
        canvas.draw_style_box(field.theme_style_box("focus"), whole);
}

}  // namespace olg::text_field
