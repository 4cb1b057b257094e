/*
 * Reconciles two maps of actors with the model's records. Each pass first drops entries that no
 * longer match, then walks the records and builds the missing actors, so a replaced record gets
 * its new actor in the same call. An entry remembers the last revision, clip and bubble number
 * applied, which limits dressing, clips and labels to real changes, while position and visibility
 * follow the record on every call.
 */
#include "game/world/room_view.h"

#include "engine/io/json_read.h"
#include "engine/scene3d/label3d.h"
#include "game/world/actor.h"
#include "ui/t.h"

namespace olg::game {

using nlohmann::json;
using ui::T;

json RoomView::look_of(const json& p) {
    const json& w = obj(p, "w");
    return w.empty() ? json{{"body", "rogue"}} : w;
}

Actor* RoomView::hero_of(const std::string& id) const {
    const auto it = heroes_.find(id);
    return it == heroes_.end() ? nullptr : it->second.a.get();
}

Actor* RoomView::mon_of(const int i) const {
    const auto it = mons_.find(i);
    return it == mons_.end() ? nullptr : it->second.a.get();
}

void RoomView::sync(const WorldModel& model, Models* models, const json& dress, Actor* hero) {
    sync_heroes(model, models, dress);
    sync_mons(model, models);
    // The player's own actor is made elsewhere; me_ serves only to remember its bubble.
    if (hero) sync_bubble(*hero, model.my_bubble(), me_);
}

void RoomView::sync_heroes(const WorldModel& model, Models* models, const json& dress) {
    for (auto it = heroes_.begin(); it != heroes_.end();) {
        const auto o = model.others.find(it->first);
        // The weak pointer is tested too, so an actor destroyed elsewhere loses its entry here and
        // is built again below.
        if (o == model.others.end() || o->second.gen != it->second.gen || !it->second.a.get()) {
            if (Actor* a = it->second.a.get()) a->queue_free();
            it = heroes_.erase(it);
        } else {
            ++it;
        }
    }
    for (const auto& [id, o] : model.others) {
        // Creates an empty entry for a new or just dropped id; its null actor is what leads to the
        // building branch.
        Shown& s = heroes_[id];
        const float x = num(o.p, "x", 0.0f), y = num(o.p, "y", 0.0f), r = num(o.p, "r", 0.0f);
        Actor* a = s.a.get();
        if (!a) {
            a = make_child<Actor>("Oth");
            a->set_meta("who", "oth");
            a->set_meta("id", id);
            s.a = a;
            s.gen = o.gen;
            spawn(a, a->wear(look_of(o.p), dress));
            spawn(a, a->setup(models, Actor::KNIGHT, HERO_H));
            a->pos_to(x, y, r);
            a->snap();
        }
        // A new entry starts at revision 0, so a record with any other revision gets its tag and
        // mount in the same call that makes its actor.
        if (s.rev != o.rev) {
            s.rev = o.rev;
            spawn(a, a->wear(look_of(o.p), dress));
            const WorldModel::Tag t = model.tag_of(o.p);
            a->set_tag(t.text, t.colour, t.sub);
            const auto ride = model.rides.find(id);
            // Having no ride is passed on as an empty name, so getting off takes the same path as
            // mounting.
            spawn(a, a->ride(ride == model.rides.end() ? "" : ride->second, dress));
        }
        a->pos_to(x, y, r);
        if (a->visible() != o.shown) a->set_visible(o.shown);
        sync_bubble(*a, o.bubble, s);
    }
}

void RoomView::sync_mons(const WorldModel& model, Models* models) {
    for (auto it = mons_.begin(); it != mons_.end();) {
        const auto m = model.mons.find(it->first);
        if (m == model.mons.end() || m->second.gen != it->second.gen || !it->second.a.get()) {
            if (Actor* a = it->second.a.get()) a->queue_free();
            it = mons_.erase(it);
        } else {
            ++it;
        }
    }
    for (const auto& [i, m] : model.mons) {
        Shown& s = mons_[i];
        Actor* a = s.a.get();
        if (!a) {
            a = make_child<Actor>("Mon");
            a->set_meta("who", "mon");
            a->set_meta("i", i);
            s.a = a;
            s.gen = m.gen;
            const bool dummy = m.key == WorldModel::DUMMY_KEY;
            spawn(a, a->setup(models, m.key, m.height, dummy ? "" : WorldModel::MON_FALLBACK));
            a->set_tag(m.tag.text, m.tag.colour, m.tag.sub);
            a->pos_to(m.at.x, m.at.y, m.at.z);
            a->snap();
        }
        a->pos_to(m.at.x, m.at.y, m.at.z);
        a->dead = m.dead;
        if (a->visible() != m.shown) a->set_visible(m.shown);
        // An empty clip is remembered but not played. The same clip coming back after an empty one
        // therefore counts as a change and starts again.
        if (s.clip != m.clip) {
            s.clip = m.clip;
            if (!m.clip.empty()) a->play(m.clip);
        }
        a->set_threat(m.threat);
        // A value of -1 stands for no bar, used when the record wants none or the monster is
        // hidden.
        a->set_hp(m.bar && m.shown ? m.hpf : -1.0f);
    }
}

void RoomView::sync_bubble(Actor& a, const WorldModel::Bubble& b, Shown& seen) {
    // Nothing is done only if the number is unchanged and a label exists exactly when there is
    // text. A label that has gone while its text remains is thus made again.
    if (seen.bubble_n == b.n && (seen.bubble.get() != nullptr) == !b.text.empty()) return;
    seen.bubble_n = b.n;
    if (Label3D* old = seen.bubble.get()) old->queue_free();
    seen.bubble.reset();
    if (b.text.empty()) return;
    auto* label = a.make_child<Label3D>("Bubble");
    label->set_text(b.text);
    label->font_size = BUBBLE_FS;
    label->outline_size = BUBBLE_EDGE;
    label->width = BUBBLE_W;
    label->pixel_size = Actor::LABEL_PX;
    label->fixed_size = true;
    label->no_depth_test = true;
    label->modulate = T::SAY.to_vec4();
    label->outline_modulate = T::SAY_EDGE.to_vec4();
    label->vertical_alignment = LabelAlign::bottom;
    // The label is the actor's child, so this offset is relative to the actor and the bubble moves
    // along with it.
    label->set_position({0.0f, a.height + BUBBLE_UP, 0.0f});
    seen.bubble = label;
}

}  // namespace olg::game
