/*
 * Feeds text commands to a Drive node and checks the input events, resizes and screenshots that
 * reach a recording host. Commands arrive in two ways: append() writes to the command file, which
 * is read during tree_.frame(), and run_line() runs one line directly. Drive reports through the
 * log, so the fixture collects log lines and picks the numbered "ok" confirmations out of them.
 * Drag, hold and hover finish over later frames, which the tests run by hand.
 */
#include "game/drive.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "tests/support/log_lines.h"
#include "tests/support/scratch_dir.h"

namespace olg::game {
namespace {

struct FakeHost : DriveHost {
    std::vector<InputEvent> events;
    std::vector<glm::ivec2> sizes;
    std::vector<std::string> shots;
    bool quit_asked = false;
    void inject(const InputEvent& e) override { events.push_back(e); }
    void resize(int w, int h) override { sizes.emplace_back(w, h); }
    // Calls done at once, without waiting for a frame, so the result line is in the log as soon as
    // run_line() returns.
    void shot_after_next_frame(const std::string& path, std::function<void(bool)> done) override {
        shots.push_back(path);
        done(true);
    }
    void quit() override { quit_asked = true; }
    std::string control_path_at(glm::vec2) override { return "/root/Main/Ui/Login/Enter"; }
};

class DriveTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Registered before Drive exists, so its start line cannot be missed.
        add_log_receiver(lines_);
        drive_ = tree_.root()->make_child<Drive>(path_.string(), &host_);
    }
    void TearDown() override { remove_log_receiver(lines_); }
    void append(const std::string& text) {
        // The stream closes on return, so the text is in the file before the next frame reads it.
        std::ofstream out(path_, std::ios::app | std::ios::binary);
        out << text;
    }
    std::vector<std::string> oks() const {
        std::vector<std::string> r;
        for (const auto& l : lines_->lines())
            if (l.starts_with("Pr1 ok")) r.push_back(l);
        return r;
    }

    // dir_ must be declared before path_, whose initializer calls it.
    test::ScratchDir dir_;
    const std::filesystem::path path_ = dir_.file("commands.txt");
    SceneTree tree_;
    FakeHost host_;
    std::shared_ptr<test::LogLines> lines_ = std::make_shared<test::LogLines>();
    Drive* drive_ = nullptr;
};

TEST_F(DriveTest, ReportsStartAndWaitsForMissingFile) {
    tree_.frame(0.016);
    ASSERT_FALSE(lines_->lines().empty());
    EXPECT_EQ(lines_->lines().front(), "Pr1 drive");
    EXPECT_TRUE(oks().empty());
}

TEST_F(DriveTest, LineWithoutLineFeedRunsOnceWhenCompleted) {
    append("click 10 20");
    tree_.frame(0.016);
    EXPECT_TRUE(host_.events.empty());
    append("\n");
    tree_.frame(0.016);
    tree_.frame(0.016);
    ASSERT_EQ(host_.events.size(), 3u);  // move, press, release
    EXPECT_EQ(oks(), (std::vector<std::string>{"Pr1 ok 1"}));
}

TEST_F(DriveTest, ThreeLinesInOneFrameAreConfirmedInOrder) {
    append("move 1 1\nbogus words\n   \nmove 2 2\n");
    tree_.frame(0.016);
    // Unknown and blank lines are numbered and confirmed too, so four lines give four
    // confirmations but two events.
    EXPECT_EQ(oks(), (std::vector<std::string>{"Pr1 ok 1", "Pr1 ok 2", "Pr1 ok 3", "Pr1 ok 4"}));
    ASSERT_EQ(host_.events.size(), 2u);
    // The second move's (2, 2) less the first one's (1, 1).
    EXPECT_EQ(host_.events[1].relative, glm::vec2(1, 1));
}

struct PointerCase {
    std::string line;
    glm::vec2 at;
    MouseButton button;
};

TEST_F(DriveTest, PointerCommandsHitTheirPointAndButton) {
    // Bad numbers don't cancel the command. A word, nan or a missing y gives (0, 0), while an
    // infinite y after a good x keeps the x and gives (5, 0). For the wheel, the sign picks the
    // button: -1 is up, 2 is down.
    const PointerCase cases[] = {
        {"click 5 6 r", {5, 6}, MouseButton::right},
        {"click 5.5 6", {5.5f, 6}, MouseButton::left},
        {"click x 6", {0, 0}, MouseButton::left},
        {"click 7", {0, 0}, MouseButton::left},
        {"click nan 6", {0, 0}, MouseButton::left},
        {"click 5 inf", {5, 0}, MouseButton::left},
        {"wheel 3 4 -1", {3, 4}, MouseButton::wheel_up},
        {"wheel 3 4 2", {3, 4}, MouseButton::wheel_down},
    };
    for (const auto& c : cases) {
        host_.events.clear();
        drive_->run_line(c.line);
        ASSERT_EQ(host_.events.size(), 3u) << c.line;
        EXPECT_EQ(host_.events[1].button, c.button) << c.line;
        EXPECT_EQ(host_.events[1].position, c.at) << c.line;
        EXPECT_TRUE(host_.events[1].pressed);
        EXPECT_FALSE(host_.events[2].pressed);
        EXPECT_EQ(host_.events[2].button_mask, 0u) << "released: no button held";
    }
}

TEST_F(DriveTest, TapWithoutCoordinatesTapsOrigin) {
    drive_->run_line("tap");
    ASSERT_EQ(host_.events.size(), 2u);
    EXPECT_EQ(host_.events[0].kind, InputEvent::Kind::touch);
    EXPECT_EQ(host_.events[0].position, glm::vec2(0, 0));
}

TEST_F(DriveTest, TypeSendsEveryCharacterIncludingSpacesAndCyrillic) {
    // Events are per character, not per byte: the nine Cyrillic letters take two bytes each in
    // UTF-8.
    drive_->run_line("type Привет, мир");  // 11 characters, a comma and a space among them
    ASSERT_EQ(host_.events.size(), 11u);
    EXPECT_EQ(host_.events[0].text, "П");
    EXPECT_EQ(host_.events[6].text, ",");
    EXPECT_EQ(host_.events[7].text, " ");
    for (const auto& e : host_.events) EXPECT_TRUE(e.pressed);
}

TEST_F(DriveTest, KeyNamesCarryLowerCaseTextForSingleCharacters) {
    drive_->run_line("key A");
    ASSERT_EQ(host_.events.size(), 2u);
    EXPECT_EQ(host_.events[0].key_name, "A");
    EXPECT_EQ(host_.events[0].text, "a");
    host_.events.clear();
    drive_->run_line("down Shift");
    ASSERT_EQ(host_.events.size(), 1u);
    EXPECT_TRUE(host_.events[0].text.empty());
}

TEST_F(DriveTest, ShotKeepsPathWithSpacesWhole) {
    // The first word after shot is a label and the rest of the line, spaces included, is the path.
    drive_->run_line("shot login /tmp/my shots/a b.png");
    ASSERT_EQ(host_.shots.size(), 1u);
    EXPECT_EQ(host_.shots[0], "/tmp/my shots/a b.png");
    EXPECT_EQ(lines_->lines().back(), "Pr1 shot login /tmp/my shots/a b.png ok");
}

TEST_F(DriveTest, MalformedLinesChangeNothing) {
    // "sizes" checks that a command must match as a whole word, not by its first letters. A bad
    // line may still move the pointer, but it must not press, resize, take a shot or quit.
    for (const char* line : {"key", "down", "size 10", "size a b", "size -5 10", "drag 1 2 3", "hold 1 2",
                             "shot only", "wheel 1 2", "\x01\xff\xfe garbage", "sizes 1 2", "hold 1 2 inf",
                             "drag 1 2 nan 4"}) {
        drive_->run_line(line);
    }
    tree_.frame(0.016);
    EXPECT_TRUE(host_.sizes.empty());
    EXPECT_TRUE(host_.shots.empty());
    EXPECT_FALSE(host_.quit_asked);
    for (const auto& e : host_.events) EXPECT_EQ(e.kind, InputEvent::Kind::mouse_motion) << "only moves";
}

TEST_F(DriveTest, DragMovesInEightStepsOnePerFrameWithButtonHeld) {
    drive_->run_line("drag 0 0 80 0");
    for (int i = 0; i < 10; ++i) tree_.frame(0.016);
    std::vector<float> xs;
    for (const auto& e : host_.events) {
        if (e.kind != InputEvent::Kind::mouse_motion) continue;
        xs.push_back(e.position.x);
        // The first motion, to the start point, is left out of the mask check; the eight steps, 80
        // / 8 = 10 apart, must have the left button held.
        if (xs.size() > 1) {
            EXPECT_EQ(e.button_mask, button_mask(MouseButton::left));
        }
    }
    EXPECT_EQ(xs, (std::vector<float>{0, 10, 20, 30, 40, 50, 60, 70, 80}));
    EXPECT_FALSE(host_.events.back().pressed);
    EXPECT_EQ(host_.events.back().position, glm::vec2(80, 0));
}

TEST_F(DriveTest, HoldReleasesAfterItsTime) {
    drive_->run_line("hold 4 4 500");
    // 0.3 s is short of the 500 ms hold; the second frame brings it to 0.6 s and past it.
    tree_.frame(0.3);
    EXPECT_TRUE(host_.events.back().pressed);
    tree_.frame(0.3);
    EXPECT_FALSE(host_.events.back().pressed);
}

TEST_F(DriveTest, HoverPrintsControlPathOneFrameLater) {
    drive_->run_line("hover 3 3");
    tree_.frame(0.016);
    EXPECT_EQ(lines_->lines().back(), "Pr1 hover /root/Main/Ui/Login/Enter");
}

}  // namespace
}  // namespace olg::game
