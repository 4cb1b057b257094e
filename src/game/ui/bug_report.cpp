/*
 * Turns a screen frame into text, builds the report modal and posts what the player typed. The
 * path runs from open() through the awaited frame and shot() to show(), which collects the
 * remaining fields once and wires the two buttons; a press on the send button then starts the
 * request. The player can close the modal while a frame or an answer is awaited, so the coroutines
 * hold weak references and look them up again after each wait.
 */
#include "game/ui/bug_report.h"

#include <memory>

#include <fmt/format.h>

#include "engine/app/window.h"
#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/crypto/base64.h"
#include "engine/io/json_read.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/text_edit.h"
#include "engine/ui/text_utf8.h"
#include "game/hero.h"
#include "game/main.h"
#include "game/net/api.h"
#include "game/net/clog.h"
#include "game/ui/win_host.h"
#include "game/ui/win_services.h"
#include "game/world/world.h"
#include "ui/parts/gold_button.h"
#include "ui/parts/modal.h"
#include "ui/screen.h"
#include "ui/t.h"

namespace olg::game {
namespace {

using ui::T;

std::pair<int, int> centre_px(const Control* c) {
    const glm::vec2 p = c->screen_rect().center();
    return {ui::Screen::px(c, p.x), ui::Screen::px(c, p.y)};
}

// A control without a window host drops the message silently.
void toast(const Control* on, const std::string& text, const bool err) {
    if (WinHost* host = WinServices::host_of(on)) host->toast(text, err);
}

// What goes to the server besides the text.
struct Report {
    std::string char_id;
    std::string ver;
    std::string ctx;
    std::string log;
    std::string shot;
};

// With no `main`, everything but the picture stays empty. A missing world or hero still gives a
// context line, with "?" for the scene and 0 for the power.
Report gather(const Main* main, std::string shot) {
    Report r;
    r.shot = std::move(shot);
    if (!main) return r;
    const World* world = main->world.get();
    const Hero* hero = main->hero.get();
    r.char_id = main->char_id;
    r.ver = main->version;
    r.ctx = BugReport::ctx(world ? world->scene_id() : "", Window::os_name(), hero ? hero->v.gz() : 0);
    r.log = main->clog ? main->clog->text() : "";
    return r;
}

Task<void> report_ed(Weak<TextEdit> text, Weak<Button> send) {
    co_await wait(BugReport::ED_SEC);
    // The modal may have been closed or hidden during the wait; then no line is written, as the
    // coordinates would point at nothing.
    const TextEdit* t = text.get();
    const Button* s = send.get();
    if (!t || !s || !t->is_visible_in_tree() || !ui::Screen::attached(t)) co_return;
    const auto [tx, ty] = centre_px(t);
    const auto [sx, sy] = centre_px(s);
    logf("ZT bug ed {} {} yes {} {}", tx, ty, sx, sy);
}

// Owned by the control under the modal, so that closing the modal does not stop it.
Task<void> send(Weak<Main> main, Weak<Control> on, Weak<ui::Modal> modal, Weak<Button> button, Report report,
                std::string text) {
    Api* api = main ? main->api : nullptr;
    if (!api) co_return;
    const nlohmann::json body = {{"charId", report.char_id}, {"text", text},      {"ver", report.ver},
                                 {"ctx", report.ctx},        {"log", report.log}, {"shot", report.shot}};
    Task<ApiResult> call = api->call_api("POST", "/bugreport", body);
    const ApiResult r = co_await call;
    logf("ZT bug sent {}", r.ok ? "true" : "false");
    // Looked up only now, since the control, the modal and the button may each have gone while the
    // answer was on its way. A cancelled modal is simply skipped and the toast still appears.
    Control* under = on.get();
    if (r.ok) {
        if (ui::Modal* m = modal.get()) m->queue_free();
        if (under) toast(under, fmt::format("Спасибо! Сообщение отправлено (№{})", num(r.data, "id", 0)), false);
        co_return;
    }
    // The typed text stays, and the player may try again.
    if (Button* b = button.get()) b->set_disabled(false);
    // The server's "too_many" gets its own wording; other failures, including those without an
    // "error" text, share the general one.
    if (under)
        toast(under,
              str(r.data, "error") == "too_many" ? "Слишком много сообщений — попробуйте позже"
                                                  : "Не отправилось — попробуйте ещё раз",
              true);
}

}  // namespace

// An empty scene, "Android" and 120 give "сцена ? · Android · Мощь 120".
std::string BugReport::ctx(const std::string& scene, const std::string& os, const int gz) {
    return fmt::format("сцена {} · {} · Мощь {}", scene.empty() ? "?" : scene, os, gz);
}

// Only the width is limited, so a narrow but tall frame passes unchanged. A 1080 × 2400 frame
// becomes 720 × 1600.
Image BugReport::shot_image(const Image& frame) {
    if (frame.empty() || frame.width <= SHOT_W) return frame;
    // The product is taken in 64 bits so that a large height cannot overflow before the division.
    // A very flat frame rounds down to 0 (2000 × 2 gives 1440 / 2000), hence the minimum of 1
    // below.
    const int h = int(int64_t(frame.height) * SHOT_W / frame.width);
    return resize_image(frame, SHOT_W, std::max(1, h));
}

// The limit counts JPEG bytes, before Base64 adds a third: 399999 bytes pass and become 533332
// characters, 400000 give "".
std::string BugReport::shot_text(const std::span<const std::uint8_t> jpeg) {
    if (jpeg.empty() || jpeg.size() >= SHOT_MAX) return "";
    return base64_encode(jpeg);
}

// An empty result at any stage ends as "", so a failed picture leaves the report without one and
// does not stop it.
std::string BugReport::shot(const Image& frame) {
    if (frame.empty()) return "";
    const Image small = shot_image(frame);
    if (small.empty()) return "";
    const std::vector<std::uint8_t> jpeg = encode_jpeg(small, SHOT_Q);
    return shot_text(jpeg);
}

namespace {

Task<void> open_after_shot(Weak<Main> main, Weak<Control> on) {
    Window* window = main ? main->os_window() : nullptr;
    Image frame;
    if (window) {
        // Shared with the callback, which may still fire after this coroutine has been destroyed
        // along with its control; the completion must outlive both.
        auto done = std::make_shared<Completion<Image>>();
        window->request_frame([done](Image f) { done->complete(std::move(f)); });
        frame = co_await *done;
    }
    // Checked after the frame has arrived, because the control may have been freed meanwhile and
    // show() needs a live one.
    Control* under = on.get();
    if (!under) co_return;
    BugReport::show(main.get(), under, BugReport::shot(frame));
}

}  // namespace

void BugReport::open(Main* main, Control* on) {
    if (!on) return;
    spawn(on, open_after_shot(Weak<Main>(main), Weak<Control>(on)));
}

// `on` must not be null here; open() filters that case. The returned modal belongs to `on`.
ui::Modal* BugReport::show(Main* main, Control* on, std::string shot_b64) {
    auto modal = ui::Modal::titled(MODAL_W, "Сообщить об ошибке",
                                   "Опишите, что случилось. К сообщению приложатся версия игры, журнал игры и снимок "
                                   "экрана (он снят до этого окна).");
    modal->set_name("BugReport");
    VBoxContainer* box = modal->box();
    auto* text = box->make_child<TextEdit>("", "Edit");
    text->set_theme_type_variation("LineEdit");
    text->set_placeholder("Что пошло не так?");
    text->set_max_length(TEXT_MAX);
    text->set_custom_minimum_size({0, TEXT_H});
    auto* row = box->make_child<HBoxContainer>("Row");
    row->set_theme_type_variation("Row4");
    auto* cancel = row->add_child(ui::GoldButton::make("Отмена", false));
    cancel->set_name("Cancel");
    auto* go = row->add_child(ui::GoldButton::make("Отправить"));
    go->set_name("Send");
    for (Button* b : {static_cast<Button*>(cancel), static_cast<Button*>(go)}) {
        b->set_custom_minimum_size({0, T::BTN_H});
        b->set_h_size_flags(SizeFlags::expand_fill);
    }
    // Ownership passes to `on` here. The raw `text` and `go` pointers stay valid for as long as
    // the modal does, being its descendants.
    ui::Modal* shown = on->add_child(std::move(modal));

    const Weak<ui::Modal> self(shown);
    cancel->pressed.connect(shown, [self] {
        if (ui::Modal* m = self.get()) m->queue_free();
    });
    // Taken once, while the modal opens: a second try after a refusal sends the same log, context
    // and picture, and only the text is read again.
    const Report report = gather(main, std::move(shot_b64));
    const Weak<Main> weak_main(main);
    const Weak<Control> under(on);
    go->pressed.connect(shown, [self, weak_main, under, report, text, go] {
        // The length is counted in characters, not bytes: "ой" takes 4 bytes in UTF-8 but counts
        // as 2, below TEXT_MIN, and is refused.
        const std::string typed(trim(text->text()));
        if (utf8_length(typed) < TEXT_MIN) {
            if (const Control* u = under.get()) toast(u, SHORT, true);
            return;
        }
        Control* u = under.get();
        if (!u || !weak_main) return;
        // Disabled before the request starts, so a double press cannot post the report twice;
        // send() enables it again when the server refuses.
        go->set_disabled(true);
        spawn(u, send(weak_main, under, self, Weak<Button>(go), report, typed));
    });
    log_info("ZT bug open");
    spawn(shown, report_ed(Weak<TextEdit>(text), Weak<Button>(go)));
    return shown;
}

}  // namespace olg::game
