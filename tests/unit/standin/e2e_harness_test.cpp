// The end-to-end harness with the built server and, in the client's place, a small shell
// script that behaves like the client's input driver.
#include "tests/support/e2e_harness.h"

#include <csignal>

#include <gtest/gtest.h>


using nlohmann::json;
using olg::test::E2eHarness;

namespace {

// Prints the environment it got, confirms every line appended to the drive file like the
// client's driver does ("Pr1 ok N"), and ends at "quit".
const char* kDummyClient = R"(
for a in "$@"; do case "$a" in --drive=*) drive="${a#--drive=}";; esac; done
echo "env $SDL_VIDEODRIVER $LP_NUM_THREADS $XDG_DATA_HOME"
echo "Pr1 drive"
n=0
while :; do
  c=$(wc -l < "$drive")
  while [ "$n" -lt "$c" ]; do
    n=$((n + 1))
    line=$(sed -n "${n}p" "$drive")
    echo "Pr1 ok $n"
    [ "$line" = quit ] && exit 0
  done
  sleep 0.02
done
)";

}  // namespace

TEST(E2eHarness, StartsTheServerOnAFreePortAndTalksToIt) {
    E2eHarness run(olg::test::e2e_paths());
    ASSERT_TRUE(run.start_server({"--test-banner"})) << run.server().output();
    EXPECT_GT(run.port(), 0);
    const auto catalogue = json::parse(run.http("GET", "/api/client").body);
    EXPECT_TRUE(catalogue.contains("test"));
    ASSERT_TRUE(run.ctl({{"fail", "/api/auth/me"}, {"n", 1}, {"status", 503}}));
    EXPECT_EQ(run.http("GET", "/api/auth/me").status, 503);
    const json seen = run.seen();
    ASSERT_TRUE(seen.is_object());
    ASSERT_EQ(seen["http"].size(), 2u);
    EXPECT_EQ(seen["http"][1]["path"], "/api/auth/me");
    EXPECT_TRUE(run.wait_server_line("^GET /api/auth/me 503$"));
    EXPECT_FALSE(run.ctl({{"nothing", 1}}));
}

TEST(E2eHarness, DrivesAClientAndWaitsForItsLines) {
    E2eHarness run(olg::test::e2e_paths());
    ASSERT_TRUE(run.start_server());
    ASSERT_TRUE(run.start_client_program("/bin/sh", {"-c", kDummyClient, "dummy"}));
    const auto env = run.wait_line("^env ");
    ASSERT_TRUE(env) << run.client().output();
    EXPECT_EQ(*env, "env offscreen 2 " + run.data_home().string());
    ASSERT_TRUE(run.wait_line("^Pr1 drive$"));
    run.drive("tap 10 20");
    run.drive("key Space");
    EXPECT_TRUE(run.wait_line("^Pr1 ok 1$"));
    EXPECT_TRUE(run.wait_line("^Pr1 ok 2$"));
    // A line that never comes times out instead of hanging the test.
    EXPECT_FALSE(run.wait_line("^Pr1 ok 9$", 200));
    run.drive("quit");
    EXPECT_TRUE(run.wait_line("^Pr1 ok 3$"));
}

TEST(E2eHarness, StopsBothProgramsEvenWhenTheyIgnoreTheirSignal) {
    int server_pid = 0;
    int client_pid = 0;
    {
        E2eHarness run(olg::test::e2e_paths());
        ASSERT_TRUE(run.start_server());
        ASSERT_TRUE(run.start_client_program("/bin/sh", {"-c", "trap '' TERM; echo ready; while :; do sleep 0.05; done", "stubborn"}));
        ASSERT_TRUE(run.wait_line("^ready$"));
        server_pid = run.server().pid();
        client_pid = run.client().pid();
        run.stop_client(200);
        EXPECT_FALSE(run.client().running());
    }
    // Both were reaped: no process of either id is left.
    EXPECT_EQ(::kill(server_pid, 0), -1);
    EXPECT_EQ(::kill(client_pid, 0), -1);
}

TEST(E2eHarness, AProgramThatIsNotThereFailsToStart) {
    E2eHarness run({"/nonexistent/olgrima-standin", "/nonexistent/olgrima"});
    EXPECT_FALSE(run.start_server({}, 2000));
}
