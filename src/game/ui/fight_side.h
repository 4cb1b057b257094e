// FightSide: what the fight interface asks of the world beyond its model: the fight map's reach,
// strikes, floats and aim marker, the hero's stop, the ground under a point, the return after a
// lost fight. The HUD gives the interface one over the real world (WorldSide); tests record it.
//
// Every call but `model` has a harmless default, so a part that is not there yet breaks nothing.
#pragma once

#include <optional>
#include <string>

#include <glm/vec2.hpp>

namespace olg::game {

class WorldModel;

class FightSide {
public:
    virtual ~FightSide() = default;

    // The world's model; null while there is no world.
    virtual WorldModel* model() const = 0;

    // ---- the fight map ----
    // The fight's target is out of reach.
    virtual bool far() const { return false; }
    // Monster i is a foe of the current fight.
    virtual bool has_mon(int i) const { (void)i; return false; }
    // The hero's strike at once (big: the crown's swing).
    virtual void swing_now(bool big) { (void)big; }
    // A line floated over the hero as an error.
    virtual void say(const std::string& text) { (void)text; }
    virtual void aim_show(glm::vec2 at, const std::string& shape, bool line) { (void)at; (void)shape; (void)line; }
    virtual void aim_hide() {}

    // ---- the world ----
    // The world shows the hero's actor.
    virtual bool has_hero() const { return true; }
    // The window point of the hero's ground point raised by up; none without the actor or camera.
    virtual std::optional<glm::vec2> hero_up(float up) const { (void)up; return std::nullopt; }
    // Whether the hero's name tag shows; none when the actor has no tag.
    virtual std::optional<bool> me_tag() const { return std::nullopt; }
    virtual void stand() {}
    virtual std::optional<glm::vec2> ground_at(glm::vec2 window_pt) const { (void)window_pt; return std::nullopt; }
    virtual std::optional<glm::vec2> mouse_ground() const { return std::nullopt; }
    // Whether the player may attack that hero: "" or the reason.
    virtual std::string hero_can(const std::string& id) const { (void)id; return "Сейчас нельзя"; }
    // The hero gets up after a lost fight and the hero view is read again.
    virtual void fight_out() {}
};

}  // namespace olg::game
