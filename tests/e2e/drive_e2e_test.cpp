// The client driven through its command file: confirmations, input, resizing, screenshots, quit.
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "tests/support/e2e_harness.h"
#include "tests/support/image_check.h"

namespace olg::test {
namespace {

// Sends text commands to a running client and checks the lines it prints and the images it writes.
// Each test starts its own server and client and waits for the drive line before the first
// command. The number in an ok line counts the commands taken so far, and a shot also has its own
// ok line, which comes before its file is read. The file names hold a space, so the path must
// survive as the rest of the line.
std::string shot_path(const E2eHarness& run, const std::string& name) {
    return (run.data_home() / (name + " shot.png")).string();
}

TEST(DriveE2e, CommandsAreConfirmedInOrderAndScreenshotsHaveTheWindowSize) {
    E2eHarness run(e2e_paths());
    ASSERT_TRUE(run.start_server());
    ASSERT_TRUE(run.start_client({"--nopck", "--size=640x360"}));
    ASSERT_TRUE(run.wait_line("^Pr1 drive$"));

    run.drive("key A");
    run.drive("click 10 10");
    const std::string first = shot_path(run, "first");
    run.drive("shot first " + first);
    // Key, click and shot make three commands; size and the next shot bring the count to 5.
    ASSERT_TRUE(run.wait_line("^Pr1 ok 3$"));
    ASSERT_TRUE(run.wait_line("^Pr1 shot first .* ok$"));
    const Image small = read_png(first);
    EXPECT_EQ(small.width, 640);
    EXPECT_EQ(small.height, 360);

    run.drive("size 800 600");
    const std::string second = shot_path(run, "second");
    run.drive("shot second " + second);
    ASSERT_TRUE(run.wait_line("^Pr1 ok 5$"));
    ASSERT_TRUE(run.wait_line("^Pr1 shot second .* ok$"));
    const Image big = read_png(second);
    EXPECT_EQ(big.width, 800);
    EXPECT_EQ(big.height, 600);
    // This corner lies outside the old 640x360 area, so the image's size alone would not prove it
    // was drawn.
    EXPECT_EQ(pixel(big, 799, 599).a, 255) << "the whole resized window is drawn";

    run.drive("quit");
    // Polls for at most 100 x 50 ms = 5 s.
    for (int i = 0; i < 100 && run.client().running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(run.client().running());
}

TEST(DriveE2e, MalformedLinesAreConfirmedAndChangeNothing) {
    E2eHarness run(e2e_paths());
    ASSERT_TRUE(run.start_server());
    ASSERT_TRUE(run.start_client({"--nopck", "--size=320x240"}));
    ASSERT_TRUE(run.wait_line("^Pr1 drive$"));
    // Nine bad lines still take nine numbers.
    for (const char* line : {"key", "size 10", "size x y", "drag 1 2 3", "hold 5 5", "wheel", "nonsense 1 2",
                             "\x01\x02\xff\xfe", "shot"})
        run.drive(line);
    ASSERT_TRUE(run.wait_line("^Pr1 ok 9$"));
    const std::string path = shot_path(run, "after");
    run.drive("shot after " + path);
    ASSERT_TRUE(run.wait_line("^Pr1 shot after .* ok$"));
    const Image img = read_png(path);
    EXPECT_EQ(img.width, 320);
    EXPECT_EQ(img.height, 240);
    EXPECT_TRUE(run.client().running());
}

}  // namespace
}  // namespace olg::test
