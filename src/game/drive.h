// Drive: the development input driver. It reads commands that a harness appends to a file, turns
// them into synthetic input, resizes, screenshots and quitting, and confirms each line with
// "Pr1 ok N" on standard output. Coordinates are window pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/node.h"
#include "engine/core/task.h"
#include "game/drive_host.h"

namespace olg::game {

class Drive : public Node {
public:
    Drive(std::string path, DriveHost* host);

    // Launch options, usable without a driver.
    static std::string hash_str();
    static std::string file_arg();
    static void fit(DriveHost& host);

    // Runs one command line (already trimmed); public for tests.
    void run_line(const std::string& line);
    int64_t lines_handled() const { return lines_; }

protected:
    void ready() override;
    void process(double dt) override;

private:
    void read_new_commands();
    glm::vec2 point_of(const std::vector<std::string>& words) const;

    void move_to(glm::vec2 p);
    void button(glm::vec2 p, MouseButton b, bool pressed);
    void key(const std::string& name, bool pressed);
    void typed(const std::string& text);

    Task<void> hover(glm::vec2 p);
    Task<void> drag(glm::vec2 from, glm::vec2 to);
    Task<void> hold(glm::vec2 p, double seconds);

    std::string path_;
    DriveHost* host_;
    uint64_t bytes_handled_ = 0;
    int64_t lines_ = 0;
    glm::vec2 pointer_{0.0f};
    uint32_t held_ = 0;
};

}  // namespace olg::game
