#include "game/ui/threat.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "engine/scene3d/camera3d.h"
#include "engine/ui/ui_root.h"
#include "game/world/actor.h"
#include "game/world/room_view.h"
#include "game/world/world.h"
#include "ui/t.h"

namespace olg::game {

using ui::T;

namespace {

constexpr float AXIS_MIN = 0.001f;  // a direction component this small leaves its axis out
constexpr float WING = 0.45f;       // the back corners stand this part of the length aside
constexpr float EDGE_W = 2.0f;

}  // namespace

Threat::Threat() : Control("Threat") { set_mouse_filter(MouseFilter::ignore); }

void Threat::ready() { set_anchors_and_offsets_preset(LayoutPreset::full_rect); }

std::optional<Threat::Arrow> Threat::arrow_of(const Camera3D& cam, const glm::vec2 size, const float scale,
                                              const glm::vec3 p) {
    const float s = scale > 0.0f && std::isfinite(scale) ? scale : 1.0f;
    const bool behind = cam.is_behind(p);
    const glm::vec2 at = cam.world_to_screen(p) / s;
    if (!std::isfinite(at.x) || !std::isfinite(at.y)) return std::nullopt;
    if (!behind && at.x >= 0.0f && at.y >= 0.0f && at.x <= size.x && at.y <= size.y) return std::nullopt;
    const glm::vec2 centre = size * 0.5f;
    glm::vec2 d = at - centre;
    if (behind) d = -d;
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    if (!(len >= 1.0f) || !std::isfinite(len)) return std::nullopt;
    d /= len;
    const glm::vec2 half = glm::max(centre - glm::vec2(T::THREAT_PAD), glm::vec2(0.0f));
    float reach = std::numeric_limits<float>::max();
    if (std::abs(d.x) > AXIS_MIN) reach = half.x / std::abs(d.x);
    if (std::abs(d.y) > AXIS_MIN) reach = std::min(reach, half.y / std::abs(d.y));
    return Arrow{centre + d * reach, d};
}

std::vector<Threat::Arrow> Threat::arrows_for(const WorldModel& model, const RoomView& room, const Camera3D& cam,
                                              const glm::vec2 size, const float scale) {
    std::vector<Arrow> out;
    if (!model.in_door.empty()) return out;
    for (const auto& [i, m] : model.mons) {
        const Actor* a = room.mon_of(i);
        if (!a || !m.shown || !a->visible() || (m.s != 2 && m.s != 4) || m.w != model.char_id) continue;
        const glm::vec3 mid = a->global_position() + glm::vec3(0.0f, m.height * 0.5f, 0.0f);
        if (const std::optional<Arrow> arrow = arrow_of(cam, size, scale, mid)) out.push_back(*arrow);
    }
    return out;
}

void Threat::process(double) {
    const size_t before = arrows_.size();
    arrows_.clear();
    const World* w = world.get();
    const Camera3D* cam = w ? w->cam() : nullptr;
    const WorldModel* model = w ? w->model() : nullptr;
    const RoomView* room = w ? w->room_view() : nullptr;
    if (cam && model && room) {
        const UiRoot* ui = ui_root();
        arrows_ = arrows_for(*model, *room, *cam, size(), ui ? ui->interface_scale() : 1.0f);
    }
    if (int(arrows_.size()) != reported_) {
        reported_ = int(arrows_.size());
        logf("Thr arrows {}", reported_);
    }
    if (before != 0 || !arrows_.empty()) queue_redraw();
}

void Threat::draw(Canvas& canvas) {
    const float half = T::THREAT_ARROW * 0.5f, wing = WING * T::THREAT_ARROW;
    for (const Arrow& a : arrows_) {
        const glm::vec2 side(-a.d.y, a.d.x);
        const std::array<glm::vec2, 3> tri = {a.at + a.d * half, a.at - a.d * half + side * wing,
                                              a.at - a.d * half - side * wing};
        canvas.draw_polygon(tri, T::THREAT, true);
        canvas.draw_polyline(tri, T::SAY_EDGE, EDGE_W, true, true);
    }
}

}  // namespace olg::game
