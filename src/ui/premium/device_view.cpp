/*
 * Fits an inner screen of a chosen size into the control's area and parses the size options. A new
 * device and a change of size both end in fit, which applies fit_rule, gives the view its full
 * logical size, then places it in the scaled rectangle.
 */
#include "ui/premium/device_view.h"

#include <algorithm>
#include <charconv>

#include <fmt/format.h>

#include "engine/core/log.h"

namespace olg::ui {

DeviceView::Fit DeviceView::fit_rule(const glm::vec2 avail, const glm::ivec2 dev) {
    const bool device = dev.x > 0 && dev.y > 0;
    const glm::vec2 want = glm::max(device ? glm::vec2(dev) : avail, glm::vec2(MIN_SIDE));
    Fit f;
    f.want = glm::ivec2(glm::round(want));
    // For a 390×844 device in an 800×600 area k = min(1, 2.05, 0.71) = 0.71, so the screen is
    // about 277×600 and starts near x = 261.
    f.k = device ? std::min({1.0f, avail.x / want.x, avail.y / want.y}) : 1.0f;
    // Keeps the scale above zero when the area has no size yet.
    f.k = std::max(f.k, 0.01f);
    f.at = glm::max((avail - glm::vec2(f.want) * f.k) * 0.5f, glm::vec2(0.0f));
    return f;
}

std::optional<glm::ivec2> DeviceView::parse_dev(const std::string_view value, const int max_side, std::string* warning) {
    const size_t x = value.find('x');
    int w = 0, h = 0;
    std::string why;
    // Splits at the first "x"; "390x844x2" fails because "844x2" isn't a whole number.
    if (x == std::string_view::npos || !whole(value.substr(0, x), w) || !whole(value.substr(x + 1), h))
        why = "не ширина x высота";
    else if (w < 0 || h < 0)
        why = "сторона меньше нуля";
    else if (w > max_side || h > max_side)
        why = fmt::format("сторона больше {}", max_side);
    if (why.empty()) return glm::ivec2(w, h);
    if (warning) *warning = why;
    return std::nullopt;
}

std::optional<std::string> DeviceView::apply_dev(const std::string& arg, const int max_side, glm::ivec2& dev,
                                                 const std::string_view tag) {
    // Skips the six characters of "--dev="; a shorter argument would make substr throw.
    std::string why;
    if (const auto parsed = parse_dev(std::string_view(arg).substr(6), max_side, &why)) {
        dev = *parsed;
        return std::nullopt;
    }
    return fmt::format("{} предупреждение: {} — {}; экран прежний {}x{}", tag, escape_log(arg), why, dev.x, dev.y);
}

bool DeviceView::whole(const std::string_view text, int& out) {
    if (text.empty()) return false;
    const auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), out);
    // Requiring the end of the text rejects "12px", though out may already hold 12 by then.
    return err == std::errc() && end == text.data() + text.size();
}

int DeviceView::dev_index(const glm::ivec2 size) {
    for (size_t i = 0; i < std::size(DEVS); ++i)
        if (DEVS[i].size == size) return int(i);
    return -1;
}

DeviceView::DeviceView(std::string name) : Control(std::move(name)) {
    set_clip_contents(true);
    view_ = make_child<SubViewport>(glm::ivec2(int(MIN_SIDE)), "Screen");
}

void DeviceView::set_device(const glm::ivec2 dev) {
    dev_ = dev;
    fit();
}

float DeviceView::stage_width() const { return dev_.x > 0 && dev_.y > 0 ? float(dev_.x) : size().x; }

void DeviceView::fit() {
    fit_ = fit_rule(size(), dev_);
    view_->set_screen_size(fit_.want);
    view_->set_rect({fit_.at, glm::vec2(fit_.want) * fit_.k});
    // Emitted last, so listeners already see the new last_fit.
    fitted.emit();
}

}  // namespace olg::ui
