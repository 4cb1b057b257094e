/*
 * Rewrites a theme's JSON file in place, recolouring its flat boxes and replacing the button boxes
 * with drawn bevels and plates. run parses the file, refuses one that is already finished or lacks
 * a needed flat box, lets finish change the document in memory and has save swap the file. The
 * restyles table drives both the recolouring and the list of boxes checked beforehand, so a new
 * row is checked too. Margins have to be read from a flat box before its replacement is written,
 * which sets the order inside finish.
 */
#include "ui/premium/walnut_theme.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <optional>

#include <fcntl.h>
#include <unistd.h>

#include <fmt/format.h>

#include "engine/io/files.h"
#include "engine/ui/canvas_texture.h"
#include "engine/ui/style_box_flat.h"
#include "ui/premium/p.h"
#include "ui/premium/plate.h"

namespace olg::ui {

namespace {

using Json = nlohmann::ordered_json;

constexpr std::string_view PREFIX = "walnut_theme: ";
constexpr float KEEP = -1.0f;  // a border width the row leaves as it is

// One row applies to every pairing of its types and states: four types with one state restyle four
// boxes. An empty optional leaves that key of the box untouched.
struct Restyle {
    std::vector<std::string_view> types;
    std::vector<std::string_view> states;
    std::optional<Color> bg;
    std::optional<Color> border_color;
    std::optional<glm::vec4> border;  // KEEP leaves one side alone
    std::optional<Color> shadow;
};

// No type and state pair stands in two rows, so their order has no effect on the result; a
// repeated pair would take the later row's values.
const std::vector<Restyle>& restyles() {
    static const std::vector<Restyle> rows = {
        {{"Win", "WinPhone"}, {"panel"}, P::BG.with_alpha(0.97f), P::GOLD, glm::vec4(1), Color(0, 0, 0, 0.5f)},
        {{"WinHead"}, {"panel"}, P::SURF.with_alpha(0.96f), P::GOLD.with_alpha(0.5f), glm::vec4(KEEP, KEEP, KEEP, 1), {}},
        {{"Dock"}, {"panel"}, P::BG.with_alpha(0.97f), P::GOLD, glm::vec4(0, 1, 0, 0), {}},
        {{"Frame", "Modal"}, {"panel"}, P::BG.with_alpha(0.98f), P::GOLD, glm::vec4(1), {}},
        {{"Panel", "PanelContainer", "Plate", "Section"}, {"panel"}, P::SURF.with_alpha(0.94f), P::GOLD_SOFT,
         glm::vec4(1), {}},
        {{"RowBox"}, {"panel"}, P::SURF.with_alpha(0.9f), P::GOLD.with_alpha(0.3f), glm::vec4(1), {}},
        {{"Groove"}, {"panel"}, P::WELL.with_alpha(0.92f), P::GOLD.with_alpha(0.3f), glm::vec4(1), {}},
        {{"Pill", "Toast"}, {"panel"}, {}, P::GOLD.with_alpha(0.45f), {}, {}},
        {{"Tray"}, {"panel"}, P::CLOTH.with_alpha(0.97f), P::GOLD.with_alpha(0.45f), glm::vec4(1), {}},
        {{"Cell"}, {"normal"}, P::CLOTH_DK, {}, {}, {}},
        {{"Cell"}, {"hover", "pressed"}, P::CLOTH_HI, {}, {}, {}},
        {{"Cell"}, {"disabled"}, P::CLOTH_DK.with_alpha(0.6f), {}, {}, {}},
        {{"DockMid"}, {"normal"}, P::GREEN, P::GOLD_HI, {}, {}},
        {{"DockMid"}, {"hover"}, P::GREEN_HI, P::GOLD_HI, {}, {}},
        {{"DockMid"}, {"pressed"}, P::GREEN.with_alpha(0.9f), P::GOLD, {}, {}},
        {{"DockBtn"}, {"pressed"}, P::GREEN.with_alpha(0.35f), {}, {}, {}},
        {{"WinX", "WinXArt"}, {"normal"}, P::WELL.with_alpha(0.85f), P::GOLD, {}, {}},
        {{"WinX", "WinXArt"}, {"hover"}, P::BTN_HI, P::GOLD_HI, {}, {}},
        {{"WinX", "WinXArt"}, {"pressed"}, P::BTN_DN, P::GOLD, {}, {}},
        {{"WinX", "WinXArt", "Button", "SecondButton"}, {"disabled"}, P::BTN_DN.with_alpha(0.7f),
         P::MUTE.with_alpha(0.35f), {}, {}},
    };
    return rows;
}

// The boxes the tool replaces; they must be flat too, so it knows their margins.
constexpr std::array<std::string_view, 3> BUTTONS = {"GoldButton", "Button", "SecondButton"};
// hover_pressed is left out because finish writes it from the pressed look, so the input theme
// need not have it.
constexpr std::array<std::string_view, 4> BUTTON_STATES = {"normal", "hover", "pressed", "disabled"};

struct TextColour {
    std::vector<std::string_view> types;
    std::vector<std::string_view> names;
    Color color;
};

const std::vector<TextColour>& text_colours() {
    static const std::vector<TextColour> rows = {
        {{"Tab"}, {"font_pressed_color", "font_hover_pressed_color"}, P::INK},
        {{"Tab"}, {"font_color", "font_hover_color", "font_focus_color", "font_disabled_color"}, P::INK2},
        {{"DockMid"},
         {"font_color", "font_hover_color", "font_focus_color", "font_pressed_color", "font_hover_pressed_color"},
         P::INK},
        {{"DockBtn"}, {"font_pressed_color"}, P::INK},
        {{"WinX", "WinXArt"}, {"font_color", "font_focus_color", "font_pressed_color", "font_hover_pressed_color"},
         P::INK2},
        {{"WinX", "WinXArt"}, {"font_hover_color"}, P::INK},
        {{"Title", "HdTitle"}, {"font_color"}, P::INK},
        {{"H2"}, {"font_color"}, P::GOLD_HI},
        {{"Button", "SecondButton", "GoldButton"},
         {"font_color", "font_hover_color", "font_focus_color", "font_pressed_color", "font_hover_pressed_color"},
         P::INK},
        {{"GoldButton"}, {"font_disabled_color"}, P::INK.with_alpha(0.55f)},
        {{"GoldButton"}, {"font_outline_color"}, t_detail::rgb(0x0B1A10)},
    };
    return rows;
}

// Walks types, type, styles, state and gives null at the first missing or non-object step. It uses
// find, as operator[] would insert the keys it probes for. The box itself may be any JSON value,
// so its kind is left to the caller to check.
Json* box_of(Json& doc, const std::string_view type, const std::string_view state) {
    auto types = doc.find("types");
    if (types == doc.end() || !types->is_object()) return nullptr;
    auto t = types->find(std::string(type));
    if (t == types->end() || !t->is_object()) return nullptr;
    auto styles = t->find("styles");
    if (styles == t->end() || !styles->is_object()) return nullptr;
    auto box = styles->find(std::string(state));
    return box == styles->end() ? nullptr : &*box;
}

// The cast is there to share the walk above, which must therefore never write to the document.
const Json* box_of(const Json& doc, const std::string_view type, const std::string_view state) {
    return box_of(const_cast<Json&>(doc), type, state);
}

// A box without a kind counts as flat; a null pointer or a non-object does not, so a missing box
// is reported as unfit.
bool is_flat(const Json* box) {
    if (!box || !box->is_object()) return false;
    const auto kind = box->find("kind");
    return kind == box->end() || (kind->is_string() && kind->get<std::string>() == "flat");
}

Json hex(const Color& c) { return c.to_hex(); }

// The content margins a flat box gives (its "margins", else its border widths).
Margins flat_margins(const Json& box) {
    // Goes through text because the ordered document type differs from the JSON type the parser
    // takes. The box must be flat.
    return StyleBoxFlat::from_json(nlohmann::json::parse(box.dump()))->content_margins();
}

Json margins_json(const Margins& m) { return Json::array({m.left, m.top, m.right, m.bottom}); }

// Margins are pinned before the border changes: a box with borders of 3 and no margins keeps
// margins of 3 after its border becomes 1.
void restyle(Json& box, const Restyle& row) {
    if (row.bg) box["bg"] = hex(*row.bg);
    if (row.border_color) box["border_color"] = hex(*row.border_color);
    if (row.border) {
        // Margins that came from the border widths stay what they were.
        if (!box.contains("margins")) box["margins"] = margins_json(flat_margins(box));
        // A missing or malformed border counts as zeros. With the row (KEEP, KEEP, KEEP, 1), a
        // border of [2, 2, 2, 2] becomes [2, 2, 2, 1], and an absent one [0, 0, 0, 1].
        glm::vec4 now(0.0f);
        if (const auto b = box.find("border"); b != box.end() && b->is_array() && b->size() == 4)
            for (int i = 0; i < 4; ++i) now[i] = (*b)[i].is_number() ? (*b)[i].get<float>() : 0.0f;
        for (int i = 0; i < 4; ++i)
            if ((*row.border)[i] != KEEP) now[i] = (*row.border)[i];
        box["border"] = Json::array({now.x, now.y, now.z, now.w});
    }
    if (row.shadow) box["shadow_color"] = hex(*row.shadow);
}

// Takes the margins of the flat box it replaces, so the content keeps its inset. The 16s in the
// patch equal the row where the gradient in bevel starts; change them together.
Json bevel_box(const WalnutTheme::Bevel& look, const Margins& margins, const std::string& name) {
    const auto tex = CanvasTexture::from_image(WalnutTheme::bevel(look), name);
    return Json{{"kind", "texture"},
                {"tex", Json::parse(style_json::texture_value(*tex).dump())},
                {"patch", Json::array({14, 16, 14, 16})},
                {"margins", margins_json(margins)}};
}

// The tint is written as plain numbers rather than through hex, since the hover tint goes above 1.
Json plate_box(const Color& tint, const float sink, const Margins& margins) {
    return Json{{"kind", Plate::kind_name},
                {"tex", WalnutTheme::GREEN_PLATE},
                {"cap", Plate::CAP},
                {"tint", Json::array({tint.r, tint.g, tint.b, tint.a})},
                {"sink", sink},
                {"margins", margins_json(margins)}};
}

// Signed distance from p to a rounded rectangle at the origin of size s and radius r.
float rounded_distance(const glm::vec2 p, const glm::vec2 s, const float r) {
    const glm::vec2 half = s * 0.5f;
    // For a 10 by 10 box with radius 2, the centre gives q = (-3, -3) and distance -5, the middle
    // of a side gives q = (2, -3) and 0, and the sharp corner gives q = (2, 2) and about 0.83,
    // outside the curve.
    const glm::vec2 q = glm::abs(p - half) - (half - glm::vec2(r));
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

void say(const std::string& line) {
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

}  // namespace

// Builds each pixel from two coverages: o for the whole rounded shape and i for the same shape one
// pixel further in. Where i is 0 the edge colour shows, where it is 1 the fill does. Pixels
// outside the shape keep the zeros of the initial fill.
Image WalnutTheme::bevel(const Bevel& look) {
    Image img;
    img.width = BEVEL_W;
    img.height = BEVEL_H;
    img.rgba.assign(size_t(BEVEL_W) * BEVEL_H * 4, 0);
    const float r = P::R_BTN;
    const glm::vec2 outer{float(BEVEL_W), float(BEVEL_H)};
    const glm::vec2 inner = outer - glm::vec2(2.0f);
    const Color lit(1.0f, 0.95f, 0.82f);
    for (int y = 0; y < BEVEL_H; ++y)
        for (int x = 0; x < BEVEL_W; ++x) {
            const glm::vec2 at(float(x) + 0.5f, float(y) + 0.5f);
            // Turns distance into a ramp one pixel wide: 0.5 outside gives 0, on the outline 0.5,
            // and 0.5 inside gives 1. Sampling at pixel centres makes straight sides sharp.
            const float o = std::clamp(0.5f - rounded_distance(at, outer, r), 0.0f, 1.0f);
            if (o <= 0.0f) continue;
            // On a straight side the pixel at x = 0 has its centre 0.5 outside the inner shape, so
            // i is 0 there, and the next pixel gets 1. The test holds the outermost ring at
            // exactly 0 whatever the rounding.
            const bool rim = x == 0 || y == 0 || x == BEVEL_W - 1 || y == BEVEL_H - 1;
            const float i =
                rim ? 0.0f : std::clamp(0.5f - rounded_distance(at - glm::vec2(1.0f), inner, r - 1.0f), 0.0f, 1.0f);
            // Rows up to 16 have the top colour, row 32 lies halfway, and rows from 48 on have the
            // bottom colour.
            Color c = look.top.lerp(look.bottom, std::clamp((float(y) - 16.0f) / 32.0f, 0.0f, 1.0f));
            // The highlight starts at row 1 because row 0 belongs to the edge, and fades to half
            // strength on row 2.
            if (y == 1) c = c.lerp(lit, look.highlight);
            if (y == 2) c = c.lerp(lit, look.highlight * 0.5f);
            // With band 2 this darkens rows BEVEL_H - 3 and BEVEL_H - 2, leaving the last row to
            // the edge.
            if (look.band > 0 && y >= BEVEL_H - 1 - look.band && y <= BEVEL_H - 2) c = c.lerp(Color::black(), look.shadow);
            const Color edge = look.edge;
            // The fill counts as opaque, whatever alpha the look's top and bottom have. An edge
            // alpha of 0.55 with i = 0.5 and o = 1 gives 0.775. The colour is not multiplied by
            // alpha.
            const Color out(edge.r + (c.r - edge.r) * i, edge.g + (c.g - edge.g) * i, edge.b + (c.b - edge.b) * i,
                            (edge.a + (1.0f - edge.a) * i) * o);
            const glm::u8vec4 px = out.to_rgba8();
            uint8_t* p = &img.rgba[(size_t(y) * BEVEL_W + size_t(x)) * 4];
            p[0] = px.r;
            p[1] = px.g;
            p[2] = px.b;
            p[3] = px.a;
        }
    return img;
}

// Lists each pair once, though Button and SecondButton have their disabled state in both sources.
// The button states come first, so first_unfit names a broken button before any other box.
std::vector<std::pair<std::string, std::string>> WalnutTheme::flat_boxes() {
    std::vector<std::pair<std::string, std::string>> out;
    const auto add = [&out](const std::string_view type, const std::string_view state) {
        const std::pair<std::string, std::string> key{std::string(type), std::string(state)};
        if (std::find(out.begin(), out.end(), key) == out.end()) out.push_back(key);
    };
    for (const auto type : BUTTONS)
        for (const auto state : BUTTON_STATES) add(type, state);
    for (const auto& row : restyles())
        for (const auto type : row.types)
            for (const auto state : row.states) add(type, state);
    return out;
}

// GoldButton's normal box is the marker, since finish turns it from flat into a plate. A missing
// box does not count as finished and is left for first_unfit to report.
bool WalnutTheme::is_finished(const Json& doc) {
    const Json* box = box_of(doc, "GoldButton", "normal");
    return box && box->is_object() && !is_flat(box);
}

std::string WalnutTheme::first_unfit(const Json& doc) {
    for (const auto& [type, state] : flat_boxes())
        if (!is_flat(box_of(doc, type, state))) return type + "/" + state;
    return "";
}

// Expects a document for which first_unfit returned an empty string; the button code below reads
// its flat boxes without checking them again.
void WalnutTheme::finish(Json& doc) {
    for (const auto& row : restyles())
        for (const auto type : row.types)
            for (const auto state : row.states)
                if (Json* box = box_of(doc, type, state)) restyle(*box, row);

    // Unlike the restyling above, which skips absent boxes, operator[] here creates a missing type
    // or colour table.
    for (const auto& row : text_colours())
        for (const auto type : row.types)
            for (const auto name : row.names) doc["types"][std::string(type)]["colors"][std::string(name)] = hex(row.color);
    doc["types"]["GoldButton"]["constants"]["outline_size"] = 3;

    const Bevel normal{P::BTN_HI, P::BTN_DN, P::GOLD.with_alpha(0.55f), 0.1f, 0.18f, 2};
    const Bevel hover{normal.top.lightened(0.07f), normal.bottom.lightened(0.05f), normal.edge.lightened(0.25f),
                      normal.highlight * 1.2f, normal.shadow, normal.band};
    // Top and bottom swap places, so the gradient runs the other way, and highlight and band are
    // dropped.
    const Bevel pressed{normal.bottom.darkened(0.05f), normal.top.darkened(0.05f), normal.edge, 0.0f, 0.0f, 0};
    for (const std::string_view type : {"Button", "SecondButton"}) {
        auto& styles = doc["types"][std::string(type)]["styles"];
        const std::string t(type);
        // All three margins are taken while the boxes are still flat; the assignments below
        // destroy their source.
        const Margins m_normal = flat_margins(styles["normal"]);
        const Margins m_hover = flat_margins(styles["hover"]);
        const Margins m_pressed = flat_margins(styles["pressed"]);
        styles["normal"] = bevel_box(normal, m_normal, "bevel_normal");
        styles["hover"] = bevel_box(hover, m_hover, "bevel_hover");
        styles["pressed"] = bevel_box(pressed, m_pressed, "bevel_pressed");
        styles["hover_pressed"] = styles["pressed"];
    }

    // This reference points into an ordered object, which stores its members in a vector. Adding a
    // type could move them, so TabThumb is written only after the last use of gold.
    auto& gold = doc["types"]["GoldButton"]["styles"];
    const Margins base = flat_margins(gold["normal"]);
    // Left and right come from the normal box, at least 20 each, so content does not shift
    // sideways between states; top and bottom stay the state's own. Normal sides of 12 and 24 give
    // 20 and 24 in all four states.
    const auto margins = [&](const std::string_view state) {
        const Json* own = box_of(doc, "GoldButton", state);
        const Margins m = own && is_flat(own) ? flat_margins(*own) : base;
        return Margins(std::max(base.left, 20.0f), m.top, std::max(base.right, 20.0f), m.bottom);
    };
    const Color dim(0.8f, 0.8f, 0.8f);
    const Margins m_normal = margins("normal"), m_hover = margins("hover"), m_pressed = margins("pressed"),
                  m_disabled = margins("disabled");
    gold["normal"] = plate_box(Color::white(), 0.0f, m_normal);
    gold["hover"] = plate_box(Color(1.12f, 1.12f, 1.1f), 0.0f, m_hover);
    gold["pressed"] = plate_box(dim, 0.04f, m_pressed);
    gold["hover_pressed"] = plate_box(dim, 0.04f, m_pressed);
    gold["disabled"] = plate_box(Color(0.5f, 0.5f, 0.5f, 0.75f), 0.0f, m_disabled);

    // TabThumb is not among the checked boxes, so it may be missing or not flat, and then gets
    // default margins.
    const Json* thumb = box_of(doc, "TabThumb", "panel");
    const Margins m_thumb = thumb && is_flat(thumb) ? flat_margins(*thumb) : Margins();
    doc["types"]["TabThumb"]["styles"]["panel"] = plate_box(Color::white(), 0.0f, m_thumb);
}

// Writes a temporary file next to the target and renames it over the target, so a reader finds the
// old text or the new one, never a part. Returns 0 or an errno value.
int WalnutTheme::save(const std::string& path, const std::string_view text) {
    // Sharing the target's directory keeps the rename within one file system; the process id keeps
    // parallel runs apart.
    const std::string temp = fmt::format("{}.tmp-{}", path, ::getpid());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return errno;
    int err = 0;
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that returns 0 sets no errno, so EIO stands in; otherwise the loop would not
            // end.
            err = n < 0 ? errno : EIO;
            break;
        }
        done += size_t(n);
    }
    // The data is flushed to disk before the rename, so that after a crash the target's name does
    // not lead to unwritten content.
    if (!err && ::fsync(fd) != 0) err = errno;
    // Close runs after a failure too, and the first error is the one kept.
    if (::close(fd) != 0 && !err) err = errno;
    if (!err && ::rename(temp.c_str(), path.c_str()) != 0) err = errno;
    // The cause is already in err, so an errno changed by unlink does not hide it.
    if (err) ::unlink(temp.c_str());
    return err;
}

// Returns 0 on success and 1 on any refusal; the checks come before save, so a refused file is not
// touched.
int WalnutTheme::run(const std::string& path) {
    const auto text = read_text_file(path);
    if (!text) {
        say(fmt::format("{}{} — не читается", PREFIX, path));
        return 1;
    }
    // With exceptions turned off, broken JSON yields a discarded value, tested on the next line.
    Json doc = Json::parse(*text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        say(fmt::format("{}{} — это не файл темы", PREFIX, path));
        return 1;
    }
    // Has to precede first_unfit, which would report a finished theme as lacking the flat
    // GoldButton/normal.
    if (is_finished(doc)) {
        say(fmt::format("{}тема уже обработана — сначала запустите генератор {}", PREFIX, GENERATOR));
        return 1;
    }
    if (const std::string bad = first_unfit(doc); !bad.empty()) {
        say(fmt::format("{}{} — нет плоского стиля {}", PREFIX, path, bad));
        return 1;
    }
    finish(doc);
    // The ordered document writes existing keys back in the order they were read, indented by one
    // space.
    if (const int err = save(path, doc.dump(1)); err != 0) {
        say(fmt::format("{}{} — ошибка {}", PREFIX, path, err));
        return 1;
    }
    say(fmt::format("{}{} — готово", PREFIX, path));
    return 0;
}

}  // namespace olg::ui
