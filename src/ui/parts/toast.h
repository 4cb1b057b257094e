// Toast: the stack of short messages at the top of the screen that the HUD keeps. `push` cleans
// the text of markup, shows at most TOAST_MAX lines (the oldest goes at once), fades each in over
// 0.15 s, keeps it the given seconds and fades it out over 0.4 s; an error line is drawn in the
// error colour and shaken. It ignores the pointer and is drawn in front of every overlay (z 30),
// so a refusal shows over the modal or dialog that caused it.
//
//   auto* toasts = ui_layer->make_child<Toast>();
//   toasts->push("Готово", nullptr);
//   toasts->push("Нет связи с сервером", nullptr, true);
//   toasts->place();     // the HUD, after writing T::SAFE
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/box_container.h"
#include "engine/ui/canvas_texture.h"
#include "engine/ui/panel_container.h"
#include "ui/t.h"

namespace olg::ui {

class Toast : public VBoxContainer {
public:
    static constexpr int DRAW_ORDER = 30;

    explicit Toast(std::string name = "Toast");

    void push(std::string_view text, std::shared_ptr<CanvasTexture> picture = nullptr, bool error = false,
              double seconds = T::TOAST_SEC);

    // The text without its "<...>" runs, with "&nbsp;" as a space and "&amp;" as "&", trimmed.
    static std::string clean(std::string_view text);
    // The least width of a toast's label on a viewport this wide.
    static float label_width(float viewport_width, bool with_picture);

    // Puts the stack's top TOAST_TOP below the top inset.
    void place();
    // The toasts shown, oldest first.
    std::vector<PanelContainer*> toasts() const;

protected:
    void enter_tree() override;
    void ready() override;

private:
    std::vector<Weak<Control>> to_shake_;
};

}  // namespace olg::ui
