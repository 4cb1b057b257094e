// Minimap: the current scene's walk grid as a small map in the HUD's top right corner (the node
// "Mini"), and the big map over the whole screen. The HUD sets `world`, `top` and `no_txt` and
// calls `layout`; the world hands it every scene it enters with `set_scene`.
//
//   mini->set_scene(sc);            // the scene picture: a pixel per cell in the MM colours
//   mini->set_top(120);  mini->layout();
//   mini->toggle(true);             // the big map; a press in its square walks there and closes it
//
// Every 0.1 s it draws again from the world's state: exits, doors, ripe bushes, live monsters,
// other heroes, arena flags, the path, the hero's arrow and the pulsing goal ring. It takes every
// pointer event over its rectangle, and Escape closes the big map.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

#include "engine/io/image.h"
#include "engine/ui/control.h"

namespace olg {
class CanvasTexture;
class StyleBoxTexture;
}  // namespace olg

namespace olg::game {

class World;

class Minimap : public Control {
public:
    static constexpr int W = 64;             // cells on a side
    static constexpr float FR_PX = 6.0f;     // the frame lies this far outside the square
    static constexpr float FRAME_PATCH = 10.0f;
    static constexpr double REDRAW_S = 0.1;
    static constexpr int MM_LINES = 2;
    static constexpr int RING_SEGMENTS = 24;
    static constexpr const char* FRAME = "ui/paper/map_frame.png";

    using SceneOf = std::function<const nlohmann::json&(const std::string&)>;

    // What one drawing shows, gathered from the world at each redraw.
    struct Snapshot {
        std::string scene_id;
        const nlohmann::json* sc = nullptr;
        glm::vec2 pos{0.0f};
        float rot = 0.0f;
        std::vector<glm::vec2> path;
        std::vector<glm::vec2> plants;                  // ripe bushes
        std::vector<std::pair<glm::vec2, bool>> mons;   // visible live monsters; true for a boss
        std::vector<std::pair<glm::vec2, bool>> others; // other heroes; true for a mate
        std::vector<glm::vec2> flags;                   // the arena flags, in flag order
        nlohmann::json goal = nlohmann::json::object(); // the hero view's goal
        int gz = 0;                                     // the hero view's power
        SceneOf scene_of;
    };

    using Source = std::function<Snapshot()>;

    Minimap();

    void set_world(World* world);
    // What to draw in place of the world's state (tests, benchmarks).
    void set_source(Source source) { source_ = std::move(source); }
    void set_top(float top) { top_ = top; }
    void set_no_txt(bool on) { no_txt_ = on; }
    bool big() const { return big_; }
    float top() const { return top_; }

    void set_scene(const nlohmann::json& sc);
    void layout();
    // Opens or closes the big map; then the HUD re-applies its map look.
    void toggle(bool on);
    // The map point of a hero goal, or nothing.
    std::optional<glm::vec2> goal_pt(const nlohmann::json& goal) const;
    // The centre of the map in window pixels (the report line "G4 mini").
    glm::vec2 window_centre() const;

    // ---- the pieces, for the map and its tests ----
    // A pixel per cell in the MM colours; cells no mask character covers stay transparent.
    static Image picture(const nlohmann::json& mask);
    // The side of the small map for a screen size.
    static float small_side(glm::vec2 screen);
    // Where the grid is drawn inside the map's own rectangle.
    static Rect2 square(bool big, glm::vec2 own_size, glm::vec2 screen);
    // The exit of scene `from` that starts the shortest allowed route to `to`; none without one.
    static std::optional<nlohmann::json> route(const SceneOf& scene_of, const std::string& from,
                                               const std::string& to, int gz);
    static std::optional<glm::vec2> goal_at(const nlohmann::json& goal, const Snapshot& s);
    // Draws a snapshot into the map's rectangle (local coordinates); prints "G5 goal" when the
    // goal's kind or point changed.
    void paint(Canvas& canvas, const Snapshot& s);

    const std::shared_ptr<CanvasTexture>& scene_texture() const { return picture_; }

protected:
    void ready() override;
    void process(double dt) override;
    void draw(Canvas& canvas) override;
    bool gui_input(const InputEvent& event) override;
    void unhandled_input(InputEvent& event) override;

private:
    Snapshot snapshot() const;
    glm::vec2 screen() const;
    void press(glm::vec2 local);

    Weak<World> world_;
    Source source_;
    float top_ = 0.0f;
    bool no_txt_ = false;
    bool big_ = false;
    int index_ = -1;           // place among the HUD's children before the big map opened
    double since_ = 0.0;       // seconds since the last redraw
    std::shared_ptr<CanvasTexture> picture_;
    std::shared_ptr<StyleBoxTexture> frame_;
    std::string goal_line_;  // the "G5 goal" line last printed
};

}  // namespace olg::game
