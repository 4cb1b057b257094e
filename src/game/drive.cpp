/*
 * Polls a command file once per frame and turns each complete line into injected input or a
 * request to the host. Most commands do their work inside the line's own call, while hovering,
 * dragging and holding run as spawned tasks that continue over later frames. The mouse commands
 * share one pointer position and one mask of held buttons, so a command read before a drag or hold
 * ends mixes its events into that gesture. The host is held by plain pointer and must outlive the
 * driver.
 */
#include "game/drive.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/ui/text_utf8.h"
#include "game/launch_options.h"

namespace olg::game {
namespace {

constexpr int kDragSteps = 8;

std::vector<std::string> split_words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// A finite decimal number: "nan" and "inf" would reach the input road as positions and times.
std::optional<double> number(const std::string& text) {
    double v = 0.0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, v);
    // Requiring the parse to reach the end rejects trailing text: "12px" is no number, not 12.
    if (ec != std::errc() || ptr != end || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Offset of the n-th word (0-based) in line, npos when there are fewer words.
size_t word_offset(const std::string& line, int n) {
    size_t at = 0;
    for (int i = 0;; ++i) {
        at = line.find_first_not_of(" \t", at);
        if (at == std::string::npos) return at;
        if (i == n) return at;
        at = line.find_first_of(" \t", at);
        if (at == std::string::npos) return at;
    }
}

// One UTF-8 character at a time; a broken sequence passes as single bytes.
std::vector<std::string> utf8_chars(const std::string& text) {
    std::vector<std::string> out;
    for (size_t at = 0; at < text.size();) {
        const size_t start = at;
        utf8_next(text, at);
        out.push_back(text.substr(start, at - start));
    }
    return out;
}

}  // namespace

Drive::Drive(std::string path, DriveHost* host) : Node("Drive"), path_(std::move(path)), host_(host) {}

std::string Drive::hash_str() { return launch_options().hash; }

std::string Drive::file_arg() { return launch_options().drive; }

// Sizes that do not parse are skipped; the valid ones are applied in order, so the last one
// stands.
void Drive::fit(DriveHost& host) {
    for (const std::string& size : launch_options().sizes) {
        if (const auto wh = LaunchOptions::parse_size(size)) host.resize(wh->x, wh->y);
    }
}

void Drive::ready() { log_info("Pr1 drive"); }

void Drive::process(double) { read_new_commands(); }

void Drive::read_new_commands() {
    std::ifstream in(path_, std::ios::binary);
    if (!in) return;
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (all.size() <= bytes_handled_) return;
    const auto last_lf = all.rfind('\n');
    // A line still being written waits for its line feed. With nothing handled yet, "move 1 2"
    // plus a line feed and "key" has its last line feed at offset 8, so 9 bytes run now and "key"
    // stays for a later frame.
    if (last_lf == std::string::npos || last_lf < bytes_handled_) return;
    const std::string fresh = all.substr(bytes_handled_, last_lf + 1 - bytes_handled_);
    bytes_handled_ = last_lf + 1;
    std::istringstream lines(fresh);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty()) continue;
        // Empty lines are not counted, but a line of blanks is: it gets its number and
        // confirmation although it runs nothing.
        ++lines_;
        run_line(std::string(trim(line)));
        logf("Pr1 ok {}", lines_);
    }
}

// Missing or unreadable coordinates fall back to 0 rather than failing; an unreadable x drops y as
// well.
glm::vec2 Drive::point_of(const std::vector<std::string>& words) const {
    if (words.size() < 3) return glm::vec2(0.0f);
    const auto x = number(words[1]);
    if (!x) return glm::vec2(0.0f);
    const auto y = number(words[2]);
    return glm::vec2(float(*x), y ? float(*y) : 0.0f);
}

void Drive::move_to(glm::vec2 p) {
    InputEvent e;
    e.kind = InputEvent::Kind::mouse_motion;
    e.position = p;
    e.relative = p - pointer_;
    e.button_mask = held_;
    pointer_ = p;
    host_->inject(e);
}

// The mask changes before the event is built, so a press reports its own button as held and a
// release does not.
void Drive::button(glm::vec2 p, MouseButton b, bool pressed) {
    if (pressed) {
        held_ |= button_mask(b);
    } else {
        held_ &= ~button_mask(b);
    }
    InputEvent e;
    e.kind = InputEvent::Kind::mouse_button;
    e.position = p;
    e.button = b;
    e.pressed = pressed;
    e.button_mask = held_;
    host_->inject(e);
}

void Drive::key(const std::string& name, bool pressed) {
    InputEvent e;
    e.kind = InputEvent::Kind::key;
    e.key_name = name;
    e.pressed = pressed;
    // A one-character name also types that character, in lower case.
    if (pressed && utf8_chars(name).size() == 1) {
        e.text = name;
        if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z') e.text = std::string(1, char(name[0] - 'A' + 'a'));
    }
    host_->inject(e);
}

void Drive::typed(const std::string& text) {
    for (const std::string& ch : utf8_chars(text)) {
        InputEvent e;
        e.kind = InputEvent::Kind::key;
        e.pressed = true;
        e.text = ch;
        host_->inject(e);
    }
}

void Drive::run_line(const std::string& line) {
    const std::vector<std::string> w = split_words(line);
    if (w.empty()) return;
    const std::string& cmd = w[0];
    const glm::vec2 p = point_of(w);
    const auto num_at = [&](size_t i) { return i < w.size() ? number(w[i]) : std::nullopt; };

    if (cmd == "tap") {
        InputEvent e;
        e.kind = InputEvent::Kind::touch;
        e.position = p;
        e.pressed = true;
        host_->inject(e);
        e.pressed = false;
        host_->inject(e);
    } else if (cmd == "click") {
        const MouseButton b = w.size() > 3 && w[3] == "r" ? MouseButton::right : MouseButton::left;
        move_to(p);
        button(p, b, true);
        button(p, b, false);
    } else if (cmd == "move") {
        move_to(p);
    } else if (cmd == "wheel") {
        move_to(p);
        if (const auto d = num_at(3)) {
            // Only the sign of the amount counts: -3 gives one notch up, 3 or 0 one notch down.
            const MouseButton b = *d < 0 ? MouseButton::wheel_up : MouseButton::wheel_down;
            button(p, b, true);
            button(p, b, false);
        }
    } else if (cmd == "key" || cmd == "down" || cmd == "up") {
        if (w.size() < 2) return;
        if (cmd != "up") key(w[1], true);
        if (cmd != "down") key(w[1], false);
    } else if (cmd == "type") {
        // Skips the five characters of "type " and keeps the rest as written, including blanks
        // between words.
        if (line.size() > 5) typed(line.substr(5));
    } else if (cmd == "hover") {
        spawn(this, hover(p));
    } else if (cmd == "shot") {
        // The path is the rest of the line, so it may contain blanks: in "shot a b c.png" it
        // starts at offset 7 and is "b c.png".
        const size_t at = word_offset(line, 2);
        if (w.size() < 3 || at == std::string::npos) return;
        const std::string name = w[1];
        const std::string path = line.substr(at);
        // The callback may run after this call has returned, so it holds copies of both strings.
        host_->shot_after_next_frame(path, [name, path](bool ok) {
            logf("Pr1 shot {} {} {}", escape_log(name), escape_log(path), ok ? "ok" : "fail");
        });
    } else if (cmd == "size") {
        const auto width = num_at(1), height = num_at(2);
        // The range is checked before the conversion, because turning a double outside int's range
        // into an int is undefined.
        if (width && height && *width >= 1 && *height >= 1 && *width <= 16384 && *height <= 16384)
            host_->resize(int(*width), int(*height));
    } else if (cmd == "drag") {
        const auto x2 = num_at(3), y2 = num_at(4);
        if (!x2 || !y2) return;
        spawn(this, drag(p, glm::vec2(float(*x2), float(*y2))));
    } else if (cmd == "hold") {
        const auto ms = num_at(3);
        if (!ms || *ms < 0) return;
        spawn(this, hold(p, *ms / 1000.0));
    } else if (cmd == "quit") {
        host_->quit();
    }
}

Task<void> Drive::hover(glm::vec2 p) {
    move_to(p);
    // One frame passes so the interface can take in the motion before it is asked what lies there.
    co_await next_frame();
    const std::string path = host_->control_path_at(p);
    logf("Pr1 hover {}", path.empty() ? "-" : escape_log(path));
}

Task<void> Drive::drag(glm::vec2 from, glm::vec2 to) {
    move_to(from);
    button(from, MouseButton::left, true);
    // Each frame moves an eighth of the way: from x 0 to 80 the pointer stops at 10, 20 and so on
    // to 80, and the release follows in the same frame as the last move.
    for (int i = 1; i <= kDragSteps; ++i) {
        co_await next_frame();
        move_to(from + (to - from) * (float(i) / kDragSteps));
    }
    button(to, MouseButton::left, false);
}

Task<void> Drive::hold(glm::vec2 p, double seconds) {
    move_to(p);
    button(p, MouseButton::left, true);
    co_await wait(seconds);
    button(p, MouseButton::left, false);
}

}  // namespace olg::game
