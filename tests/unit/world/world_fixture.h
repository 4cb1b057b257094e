// What the world's model tests share: masks drawn cell by cell, a small catalogue shaped like the
// stand-in's (a town, two lands, the cave and arena templates), and a WorldOut that records.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/world/world_out.h"

namespace olg::game::test {

// A 64 × 64 mask, all open ground unless drawn on.
struct Mask {
    // Indexed as rows[y][x]: a row is one line of the map along x.
    std::vector<std::string> rows = std::vector<std::string>(64, std::string(64, '.'));

    // There is no bounds check: `i` and `j` must lie within the rows as they stand, 0 to 63 on a
    // fresh mask. The returned reference allows chaining, and on a temporary Mask it is valid
    // until the end of the full expression.
    Mask& cell(int i, int j, char c = '#') {
        rows[size_t(j)][size_t(i)] = c;
        return *this;
    }
    // Both corners are included, so box(20, 10, 30, 20) fills 11 × 11 cells. Corners given in
    // reverse order draw nothing.
    Mask& box(int i0, int j0, int i1, int j1, char c = '#') {
        for (int j = j0; j <= j1; ++j)
            for (int i = i0; i <= i1; ++i) cell(i, j, c);
        return *this;
    }
    nlohmann::json json() const { return rows; }
};

// Tests rely on these numbers and on the order of the doors, for example the shop at index 0. The
// mask is added after parsing, since the caller may pass its own.
inline nlohmann::json town_scene(const Mask& mask = {}) {
    nlohmann::json sc = nlohmann::json::parse(R"({
      "id": "city", "name": "Ясноград", "spawn": [32, 50, 3.1416],
      "exits": [{"id": "south", "x": 32, "y": 62.5, "to": "land:les", "at": "north", "in": [32, 56.5]}],
      "doors": [{"id": "shop", "x": 18, "y": 24.6, "r": 0.0, "n": "Лавка"},
                {"id": "forge", "x": 40, "y": 24.6, "r": 0.0, "n": "Кузня"},
                {"id": "tavern", "x": 12, "y": 43.4, "r": 3.1416, "n": "Корчма"}],
      "mon": [{"x": 26.5, "y": 34.5, "dm": 1}]
    })");
    sc["mask"] = mask.json();
    return sc;
}

// Builds the data a WorldModel is constructed from. "cave" and "rist" are templates: an id such as
// "cave:kost_abc123" takes its exits and spawn from "cave" and its name and monsters from the
// "kost" entry. "land:topi" has no name, which the teleport test uses to see the id shown instead.
// A test that needs more changes the returned copy.
inline nlohmann::json catalogue(const Mask& town_mask = {}) {
    const nlohmann::json open = Mask().json();
    nlohmann::json c = nlohmann::json::parse(R"({
      "speed": 5, "exitR": 1.6,
      "scenes": {
        "land:les": {"name": "Лес", "spawn": [32, 5, 0], "land": {"gz": 0},
          "mon": [{"x": 10, "y": 10}, {"x": 20, "y": 20}, {"x": 40, "y": 40}],
          "plant": [[30.5, 30.5]],
          "exits": [{"id": "north", "x": 32, "y": 0.5, "to": "city", "at": "south", "in": [32, 5]},
                    {"id": "east", "x": 63.5, "y": 32, "to": "land:topi", "at": "west"}]},
        "land:topi": {"spawn": [5, 32, 0], "land": {"gz": 10},
          "exits": [{"id": "west", "x": 0.5, "y": 32, "to": "land:les", "at": "east", "in": [1.5, 32]}]},
        "cave": {"spawn": [32, 60, 3.1416], "mon": [{"x": 10, "y": 10}, {"x": 20, "y": 10}], "boss": [32, 8],
          "exits": [{"id": "out", "x": 32, "y": 63, "door": "dungeons"}]},
        "rist": {"spawn": [32, 32, 0]}
      },
      "caves": {
        "kost": {"name": "Костяной грот", "mon": [{"n": "Ратник"}, {"n": "Ратник"}, {"n": "Сотник", "h": 2.4, "b": 1}]},
        "zmei": {"name": "Змеиная нора", "mon": [{"n": "Полоз"}, {"n": "Полоз"}, {"n": "Медянка"}]}
      },
      "raid": {"door": "guild"}
    })");
    // On a JSON object, operator[] creates a missing key, so an id misspelt here would add a new
    // scene holding nothing but a mask.
    for (const char* id : {"land:les", "land:topi", "cave", "rist"}) c["scenes"][id]["mask"] = open;
    c["scenes"]["city"] = town_scene(town_mask);
    return c;
}

struct Toasted {
    std::string text;
    bool err;
    double sec;
};

// `done` is stored without being called; the test decides when the action ends and with what
// result, or leaves it pending.
struct Acted {
    nlohmann::json a;
    std::function<void(bool)> done;
};

// Calls from the model are appended to lists or counted, in the order they come, and its questions
// are answered from plain fields such as `fight`, `cave` and `link_up`, which a test sets
// beforehand. Nothing calls back into the model by itself, so a test controls each step.
class RecordingOut : public WorldOut {
public:
    bool send(const nlohmann::json& m) override {
        // With the link down the message is refused and not recorded, so `of` finds just what was
        // really sent.
        if (!link_up) return false;
        sent.push_back(m);
        return true;
    }
    void act(const nlohmann::json& a, std::function<void(bool)> done) override { acts.push_back({a, std::move(done)}); }
    bool acting() const override { return hero_busy; }
    bool fighting() const override { return fight; }
    std::string hero_cave() const override { return cave; }
    void close_link() override { ++closed; }
    void after_reset() override { ++resets; }
    void toast(const std::string& text, bool err, double sec) override { toasts.push_back({text, err, sec}); }
    void open_venue(const std::string& id, const std::string& title) override { venues.push_back(id + " " + title); }
    void set_net(bool on) override { net.push_back(on); }
    void scene_entered(uint64_t n) override { entries.push_back(n); }
    void me_changed() override { ++me_changes; }
    void zero_joy() override { ++joy_zeroed; }
    void hide_mark() override { ++marks_hidden; }
    // Errors go to a list of their own, so `logged` and `starting` do not see them.
    void log(const std::string& line, bool err) override { (err ? errors : lines).push_back(line); }
    void chat_add(const std::string& n, const std::string& t, bool me) override {
        chat.push_back(n + ": " + t + (me ? " (me)" : ""));
    }
    void party_invite(const nlohmann::json& m) override { invites.push_back(m); }
    void roll_bag(const nlohmann::json& b) override { rolled.push_back(b); }
    void hero_one(const std::string& clip, double, const std::string&) override { clips.push_back(clip); }
    // A camera straight above the map: 10 window pixels a metre, nothing behind it.
    std::optional<glm::vec2> project(glm::vec3 p) const override { return glm::vec2(p.x * 10.0f, p.z * 10.0f); }
    int hero_limit() const override { return limit; }
    std::string hero_name() const override { return "Добрыня"; }

    // The messages of one type sent so far.
    std::vector<nlohmann::json> of(const std::string& t) const {
        std::vector<nlohmann::json> out;
        for (const auto& m : sent) {
            // A message without "t" counts as an empty type. `value` throws on JSON that is not an
            // object, so messages have to be objects.
            if (m.value("t", "") == t) out.push_back(m);
        }
        return out;
    }
    bool logged(const std::string& line) const {
        for (const auto& l : lines) {
            if (l == line) return true;
        }
        return false;
    }

    // The lines logged so far that begin with `prefix`.
    std::vector<std::string> starting(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& l : lines) {
            // Searching backwards from position 0 can match at the very start alone, which makes
            // this a prefix test.
            if (l.rfind(prefix, 0) == 0) out.push_back(l);
        }
        return out;
    }

    // By default the link is up and the hero is free, not fighting and without a cave run, so a
    // test sets only what it departs from.
    bool link_up = true;
    int limit = 30;
    bool hero_busy = false;
    bool fight = false;
    std::string cave;
    std::vector<nlohmann::json> sent;
    std::vector<Acted> acts;
    std::vector<Toasted> toasts;
    std::vector<std::string> venues;
    std::vector<bool> net;
    std::vector<uint64_t> entries;
    std::vector<std::string> lines, errors, chat, clips;
    std::vector<nlohmann::json> invites, rolled;
    int closed = 0, resets = 0, me_changes = 0, joy_zeroed = 0, marks_hidden = 0;
};

}  // namespace olg::game::test
