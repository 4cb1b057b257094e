/*
 * Draws the scene's mask as a small map in the corner or a large one over the screen, with marks
 * for exits, creatures, the hero and the current goal. set_scene() bakes the mask into a texture
 * once, while moving things are gathered anew into a Snapshot for each draw and handed to paint().
 * goal_at() finds the point to mark, using route() when the goal lies in another scene. A press
 * enlarges the small map; on the large one it sends the hero walking and shrinks the map again,
 * and both go through toggle() and layout().
 */
#include "game/world/minimap.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <numbers>

#include "engine/app/key_names.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/io/json_read.h"
#include "engine/ui/canvas_texture.h"
#include "engine/ui/font.h"
#include "engine/ui/style_box_texture.h"
#include "engine/ui/ui_root.h"
#include "game/hero.h"
#include "game/main.h"
#include "game/world/hud.h"
#include "game/view_read.h"
#include "game/world/world.h"
#include "game/world/world_model.h"
#include "ui/t.h"

namespace olg::game {
namespace {

using nlohmann::json;
using ui::T;

// A missing coordinate reads as 0.
glm::vec2 point_of(const json& j) { return {num(j, "x", 0.0f), num(j, "y", 0.0f)}; }

// Unknown characters take the colour of ".", so the table must contain that key: at() throws
// without it.
Color mm_colour(std::string_view ch) {
    const auto it = T::MM.find(ch);
    return it != T::MM.end() ? it->second : T::MM.at(".");
}

// Clamped before the cast so that an out-of-range channel cannot wrap around; 0.5 gives 127.5 and
// rounds to 128.
std::uint8_t byte_of(float channel) { return std::uint8_t(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

Minimap::Minimap() : Control("Mini") { set_mouse_filter(MouseFilter::stop); }

void Minimap::set_world(World* world) { world_ = world; }

void Minimap::ready() {
    frame_ = std::make_shared<StyleBoxTexture>();
    frame_->texture = CanvasTexture::load(FRAME);
    frame_->patch = {FRAME_PATCH, FRAME_PATCH, FRAME_PATCH, FRAME_PATCH};
    // The frame is painted after the picture, so its centre must stay open or it would cover the
    // map.
    frame_->draw_center = false;
    if (UiRoot* ui = ui_root()) ui->viewport_changed.connect(this, [this] { layout(); });
    layout();
}

// ---- the scene picture ----

Image Minimap::picture(const json& mask) {
    Image img;
    img.width = W;
    img.height = W;
    // Starts fully transparent. Rows that are missing, short or not strings leave their cells that
    // way, and a mask that is no array gives an empty picture of the normal size.
    img.rgba.assign(size_t(W) * W * 4, 0);
    if (!mask.is_array()) return img;
    // Rows and columns beyond W are cut off, which keeps the pixel index inside the buffer.
    const size_t rows = std::min<size_t>(W, mask.size());
    for (size_t j = 0; j < rows; ++j) {
        if (!mask[j].is_string()) continue;
        const std::string& row = mask[j].get_ref<const std::string&>();
        const size_t cols = std::min<size_t>(W, row.size());
        for (size_t i = 0; i < cols; ++i) {
            const Color c = mm_colour(std::string_view(&row[i], 1));
            // Four bytes per cell, row after row: cell (2, 1) starts at byte (W + 2) * 4.
            std::uint8_t* px = &img.rgba[(j * W + i) * 4];
            px[0] = byte_of(c.r);
            px[1] = byte_of(c.g);
            px[2] = byte_of(c.b);
            px[3] = 255;
        }
    }
    return img;
}

void Minimap::set_scene(const json& sc) {
    TextureOptions nearest;
    // Each cell is one pixel, and nearest filtering keeps the cells sharp-edged when the picture
    // is stretched.
    nearest.filter = TextureFilter::nearest;
    picture_ = CanvasTexture::from_image(picture(arr(sc, "mask")), "minimap", nearest);
    queue_redraw();
}

// ---- layout ----

float Minimap::small_side(glm::vec2 screen) {
    // Landscape is tested first, so a screen that passes both tests gets LAND_MINI.
    if (T::is_land(screen)) return T::LAND_MINI;
    if (T::is_phone(screen)) return T::PHONE_MINI;
    return T::PC_MINI;
}

Rect2 Minimap::square(bool big, glm::vec2 own_size, glm::vec2 screen) {
    // The frame's width is taken off each side; a control still too small for it gives an empty
    // square, not a negative one.
    if (!big) return {glm::vec2(FR_PX), glm::max(own_size - 2.0f * FR_PX, glm::vec2(0.0f))};
    const float side = T::MINI_BIG * std::min(screen.x, screen.y);
    // Centred on the screen and sized by its shorter edge, so it fits in either orientation.
    return {(screen - side) * 0.5f, glm::vec2(side)};
}

glm::vec2 Minimap::screen() const {
    if (const UiRoot* ui = ui_root()) return ui->viewport_size();
    return size();
}

void Minimap::layout() {
    // Without a tree or a parent Control there is nothing to lay out against; ready() calls again
    // later.
    if (!is_inside_tree() || !Control::cast(parent())) return;
    const glm::vec2 vs = screen();
    if (big_) {
        set_position({0.0f, 0.0f});
        // The large map takes the whole viewport, not just its square, so the shade covers
        // everything and a press beside the square still arrives here to close it.
        set_size(vs);
    } else {
        const float s = small_side(vs);
        set_position({vs.x - s - T::GAP - T::SAFE.right, top_});
        set_size({s, s});
    }
    queue_redraw();
}

glm::vec2 Minimap::window_centre() const {
    const glm::vec2 c = screen_rect().center();
    const UiRoot* ui = ui_root();
    return ui ? ui->to_window(c) : c;
}

void Minimap::toggle(bool on) {
    // Set first, because layout() below chooses position and size by it.
    big_ = on;
    set_z_index(on ? 5 : 0);
    if (Node* hud = parent()) {
        // index_ holds the place among the siblings to return to, and a negative value means not
        // moved. Testing it stops a second toggle(true) from overwriting that place with the last
        // one.
        if (on && index_ < 0) {
            index_ = index_in_parent();
            hud->move_child(this, hud->children().size() - 1);
        } else if (!on && index_ >= 0) {
            // Siblings may have gone while the map was large, so the old place is limited to the
            // last valid index.
            hud->move_child(this, size_t(std::min<int>(index_, int(hud->children().size()) - 1)));
            index_ = -1;
        }
    }
    layout();
    if (auto* hud = dynamic_cast<Hud*>(parent())) hud->map_look();
    logf("G4 map {}", on ? "big" : "small");
}

// ---- goals and routes ----

std::optional<json> Minimap::route(const SceneOf& scene_of, const std::string& from, const std::string& to, int gz) {
    if (!scene_of) return std::nullopt;
    // A breadth-first search, so the route found passes through the fewest scenes. The result is
    // the exit to take in the starting scene, not the whole route.
    std::map<std::string, std::pair<std::string, json>> came;  // scene → (scene before, exit taken there)
    // Marks the start as visited. It is therefore never reached again, and asking for a route from
    // a scene to itself finds none; goal_at() asks only when the two differ.
    came[from] = {"", json()};
    std::deque<std::string> queue{from};
    while (!queue.empty()) {
        const std::string at = queue.front();
        queue.pop_front();
        for (const json& ex : arr(scene_of(at), "exits")) {
            // An exit with a "door" leads to the town whatever its "to" says.
            const std::string next = ex.is_object() && ex.contains("door") ? std::string(SceneBook::TOWN) : str(ex, "to");
            if (came.contains(next)) continue;
            const json& sc = scene_of(next);
            // Scenes that come back empty are not entered.
            if (sc.empty()) continue;
            // A land whose gz is above the given one is closed, both as a destination and on the
            // way; an equal value passes.
            if (const json& land = obj(sc, "land"); !land.empty() && num(land, "gz", 0) > gz) continue;
            came[next] = {at, ex};
            if (next != to) {
                queue.push_back(next);
                continue;
            }
            // Walks back to the scene entered straight from the start. For A to B to C, C was
            // reached from B, so the step moves to B; B was reached from A, so the exit taken in A
            // is returned.
            std::string step = next;
            while (came[step].first != from) step = came[step].first;
            return came[step].second;
        }
    }
    return std::nullopt;
}

std::optional<glm::vec2> Minimap::goal_at(const json& goal, const Snapshot& s) {
    const std::string k = str(goal, "k");
    if (k.empty() || !s.sc) return std::nullopt;
    std::string where = str(goal, "s");
    // A goal marked "any" counts as being here whenever this scene has land data, so no route is
    // sought.
    if (num(goal, "any", 0) == 1 && !obj(*s.sc, "land").empty()) where = s.scene_id;
    if (where != s.scene_id) {
        const auto ex = route(s.scene_of, s.scene_id, where, s.gz);
        if (!ex) return std::nullopt;
        const glm::vec2 p = point_of(*ex);
        // Exits can lie on the very edge; the clamp moves one at x = 0 to x = 1, keeping the goal
        // mark on the picture.
        return glm::clamp(p, glm::vec2(1.0f), glm::vec2(float(W - 1)));
    }
    std::vector<glm::vec2> points;
    // A door is matched by id and returned directly; distance plays no part.
    if (k == "door") {
        const std::string d = id_text(goal, "d");
        for (const json& door : arr(*s.sc, "doors"))
            if (id_text(door, "id") == d) return point_of(door);
        return std::nullopt;
    }
    if (k == "plant") points = s.plants;
    if (k == "mon") {
        for (const auto& [p, boss] : s.mons) points.push_back(p);
        // With no live monster in the snapshot, the scene's own "mon" points stand in, so the goal
        // still has a place to show.
        if (points.empty())
            for (const json& m : arr(*s.sc, "mon")) points.push_back(point_of(m));
    }
    std::optional<glm::vec2> best;
    float best_d = 0.0f;
    // Keeps the point nearest to the hero, the earlier one on a tie. An empty list, as for an
    // unknown kind, gives no goal.
    for (const glm::vec2 p : points) {
        const float d = glm::distance(p, s.pos);
        if (!best || d < best_d) {
            best = p;
            best_d = d;
        }
    }
    return best;
}

std::optional<glm::vec2> Minimap::goal_pt(const json& goal) const {
    if (!world_ && !source_) return std::nullopt;
    return goal_at(goal, snapshot());
}

// ---- drawing ----

Minimap::Snapshot Minimap::snapshot() const {
    // A set source replaces the world entirely; nothing below is mixed into its result.
    if (source_) return source_();
    Snapshot s;
    World* w = world_.get();
    const WorldModel* m = w ? w->model() : nullptr;
    // The scene pointer stays null here, which draw() and goal_at() take as nothing to show.
    if (!m) return s;
    s.scene_id = m->scene_id;
    // Points into the model rather than copying, so a snapshot is meant for immediate use and must
    // not be stored.
    s.sc = &m->sc;
    s.pos = m->pos;
    s.rot = m->rot;
    s.path = m->path;
    for (const auto& [i, mon] : m->mons) {
        // Entries skipped here get no dot and cannot be chosen as the nearest goal either.
        if (mon.s == 5 || !mon.shown) continue;
        s.mons.push_back({{mon.at.x, mon.at.y}, num(mon.entry, "b", 0) == 1});
    }
    for (const auto& [id, o] : m->others) s.others.push_back({point_of(o.p), w->mate(id)});
    if (const Main* main = Main::of(this); main && main->hero.get()) {
        const HeroView& v = main->hero.get()->v;
        s.goal = obj(v.raw(), "goal");
        s.gz = v.gz();
    }
    // The written return type matters: a deduced one would copy the scene and leave the caller a
    // reference to a dead temporary. The raw w is another reason not to keep a snapshot.
    s.scene_of = [w](const std::string& id) -> const json& { return w->scene_of(id); };
    return s;
}

void Minimap::process(double dt) {
    since_ += dt;
    // Limits these redraws to one per REDRAW_S; layout() and set_scene() ask for their own at
    // once.
    if (since_ < REDRAW_S) return;
    since_ = 0.0;
    queue_redraw();
}

void Minimap::draw(Canvas& canvas) {
    if ((!world_ && !source_) || !picture_) return;
    const Snapshot s = snapshot();
    if (!s.sc || s.sc->empty()) return;
    paint(canvas, s);
}

void Minimap::paint(Canvas& canvas, const Snapshot& s) {
    const glm::vec2 vs = screen();
    if (big_) canvas.draw_rect({{0.0f, 0.0f}, size()}, T::SHADE);
    const Rect2 sq = square(big_, size(), vs);
    // Pixels per map cell. Marks scale with it but keep a minimum: at k = 2 the dot radius would
    // be 1.4 and is raised to 2, at k = 10 it is 7.
    const float k = sq.size.x / float(W);
    const float d = std::max(2.0f, 0.7f * k);
    // Turns map units into control pixels. What is drawn later covers what came before, so the
    // hero and the goal ring lie above the other marks.
    const auto at = [&](glm::vec2 p) { return sq.position + p / float(W) * sq.size; };

    if (picture_) canvas.draw_texture(*picture_, sq);
    if (frame_ && frame_->texture)
        frame_->draw(canvas, {sq.position - FR_PX, sq.size + 2.0f * FR_PX});

    const json& sc = s.sc ? *s.sc : json::object();
    for (const json& ex : arr(sc, "exits")) canvas.draw_circle(at(point_of(ex)), 1.6f * d, T::MM_EXIT);
    for (const json& door : arr(sc, "doors")) canvas.draw_rect({at(point_of(door)) - d, glm::vec2(2.0f * d)}, T::MM_EXIT);
    for (const glm::vec2 p : s.plants) canvas.draw_circle(at(p), d, T::MM_PLANT);
    for (const auto& [p, boss] : s.mons) canvas.draw_circle(at(p), boss ? 1.6f * d : d, T::MM_MON);
    for (const auto& [p, mate] : s.others) canvas.draw_circle(at(p), 1.2f * d, mate ? T::NAME_PARTY : T::MM_OTH);
    // At most two flags are drawn, each in the colour of its index.
    for (size_t i = 0; i < std::min<size_t>(2, s.flags.size()); ++i)
        canvas.draw_rect({at(s.flags[i]) - 1.3f * d, glm::vec2(2.6f * d)}, T::FLAG_COL[i]);

    const glm::vec2 hero = at(s.pos);
    if (!s.path.empty()) {
        // The line starts at the hero, so even a path of one point gives a segment.
        std::vector<glm::vec2> line{hero};
        for (const glm::vec2 p : s.path) line.push_back(at(p));
        canvas.draw_polyline(line, T::MARK, std::max(1.5f, 0.3f * k));
    }
    // Heading 0 points along +y, down the map. With a = 5 the tip lies 5 ahead of the hero and the
    // two rear corners 2.5 behind and 3 to either side.
    const glm::vec2 f{std::sin(s.rot), std::cos(s.rot)};
    const glm::vec2 side{-f.y, f.x};
    const float a = std::max(5.0f, 1.6f * k);
    const glm::vec2 arrow[] = {hero + f * a, hero - f * (0.5f * a) + side * (0.6f * a), hero - f * (0.5f * a) - side * (0.6f * a)};
    canvas.draw_polygon(arrow, T::NAME_ME, true);

    const std::optional<glm::vec2> goal = goal_at(s.goal, s);
    const std::string kind = str(s.goal, "k");
    const std::string line = "G5 goal " + escape_log(kind) + " " +
                             (goal ? fmt::format("({}, {})", int(goal->x), int(goal->y)) : std::string("-"));
    // Painting repeats many times a second, so the line is logged only when its text changes;
    // whole numbers keep small moves within a cell out of the log.
    if (line != goal_line_) {
        goal_line_ = line;
        log_info(line);
    }
    if (goal) {
        // Swings between 0.75 and 1.25 about every 1.6 s (2 pi * 250 ms), so with d = 2 the ring's
        // radius runs from 4.5 to 7.5.
        const double pulse = 1.0 + 0.25 * std::sin(double(clock().ticks_ms()) / 250.0);
        const float r = 3.0f * d * float(pulse);
        std::vector<glm::vec2> ring;
        // The loop includes RING_SEGMENTS itself, which repeats the first point and closes the
        // ring.
        for (int i = 0; i <= RING_SEGMENTS; ++i) {
            const float t = float(i) / float(RING_SEGMENTS) * 2.0f * std::numbers::pi_v<float>;
            ring.push_back(at(*goal) + r * glm::vec2(std::cos(t), std::sin(t)));
        }
        canvas.draw_polyline(ring, T::GOLD_L, std::max(1.5f, 0.35f * k));
    }

    const std::string txt = str(s.goal, "txt");
    // The goal's text belongs under the small map only.
    if (big_ || no_txt_ || txt.empty()) return;
    const std::shared_ptr<Font> font = theme_font();
    if (!font) return;
    const std::vector<TextLine> lines = font->wrap(txt, T::MM_FONT, sq.size.x);
    const float lh = font->line_height(T::MM_FONT);
    float baseline = sq.end().y + T::GAP + T::MM_FONT;
    for (size_t i = 0; i < std::min<size_t>(MM_LINES, lines.size()); ++i, baseline += lh) {
        // Each wrapped line is a range of positions in txt, cut out without copying and set flush
        // with the map's right edge.
        const std::string_view part = std::string_view(txt).substr(lines[i].begin, lines[i].end - lines[i].begin);
        canvas.draw_text(*font, {sq.end().x - lines[i].width, baseline}, part, T::MM_FONT, T::GOLD);
    }
}

// ---- input ----

void Minimap::press(glm::vec2 local) {
    // The first press only enlarges the map; it never moves the hero.
    if (!big_) {
        toggle(true);
        return;
    }
    const Rect2 sq = square(true, size(), screen());
    if (sq.has_point(local)) {
        // The reverse of the mapping in paint(): the middle of the square gives W / 2 on both
        // axes.
        const glm::vec2 p = (local - sq.position) / sq.size * float(W);
        logf("G4 map go {:.1f} {:.1f}", p.x, p.y);
        if (World* w = world_.get()) w->walk_to(p);
    }
    // Reached by presses inside and outside the square alike, so either one closes the large map.
    toggle(false);
}

bool Minimap::gui_input(const InputEvent& event) {
    if (event.is_left_press()) press(event.position);
    // Every pointer event is reported as taken, though only a left press does anything.
    return event.is_pointer();
}

void Minimap::unhandled_input(InputEvent& event) {
    // Keys matter only while the map is large, and a held key's repeats are ignored.
    if (!big_ || event.kind != InputEvent::Kind::key || !event.pressed || event.echo) return;
    static const int escape = key_event_from_name("Escape").scancode;
    if (event.scancode != escape) return;
    // Marked as handled so that the same Escape is not also acted on elsewhere.
    event.handled = true;
    toggle(false);
}

}  // namespace olg::game
