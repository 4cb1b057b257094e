// End-to-end runs: the stand-in server on a free loopback port (with its control endpoint) and
// the real client against it under SDL's offscreen driver, with a fresh per-user folder and a
// drive file that the test appends commands to.
//
//   olg::test::E2eHarness run(olg::test::e2e_paths());  // the programs of this build
//   ASSERT_TRUE(run.start_server());                    // --port=0 --ctl, waits for its "listening" line
//   ASSERT_TRUE(run.start_client({"--nopck"}));         // --server=... --drive=... plus these
//   ASSERT_TRUE(run.wait_line("^Pr1 drive$"));
//   run.drive("tap 100 200");
//   ASSERT_TRUE(run.wait_line("^Pr1 ok 1$"));
//   const nlohmann::json seen = run.seen();             // what the client sent
//   run.ctl({{"fail", "/api/client"}, {"n", 1}});       // a fault switch
//   ASSERT_TRUE(run.start_second({"--nopck"}));         // a second client: own folder and drive file
//   run.drive_second("tap 10 20");   run.wait_second("^G4 inv yes ");
// Both programs are stopped (SIGTERM, then SIGKILL) when the harness goes.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/e2e_http.h"
#include "tests/support/e2e_process.h"
#include "tests/support/scratch_dir.h"

namespace olg::test {

struct E2ePaths {
    std::string server;  // the olgrima-standin program
    std::string client;  // the olgrima program
};

#ifdef OLG_BUILD_DIR
// The programs of this build; defined where the build folder is known (users of olg_test_support).
inline E2ePaths e2e_paths() {
    return {std::string(OLG_BUILD_DIR) + "/tools/standin/olgrima-standin", std::string(OLG_BUILD_DIR) + "/src/olgrima"};
}
#endif

class E2eHarness {
public:
    explicit E2eHarness(E2ePaths paths);
    ~E2eHarness();
    E2eHarness(const E2eHarness&) = delete;
    E2eHarness& operator=(const E2eHarness&) = delete;

    bool start_server(const std::vector<std::string>& extra_args = {}, int timeout_ms = 10000);
    // The client program with --server= and --drive= first, then extra_args.
    bool start_client(const std::vector<std::string>& extra_args = {});
    // Another program in the client's place (a stand-in for tests of the harness): program,
    // then lead_args, then --server=, --drive= and extra_args; same environment as the client.
    bool start_client_program(const std::string& program, const std::vector<std::string>& lead_args,
                              const std::vector<std::string>& extra_args = {});

    int port() const { return port_; }
    std::string server_url() const;
    const std::filesystem::path& data_home() const { return data_home_; }
    const std::string& drive_file() const { return drive_file_; }

    // Appends one command line to the drive file.
    bool drive(const std::string& command);
    // A line of the client's output matching the pattern, after the previous match.
    std::optional<std::string> wait_line(const std::string& pattern, int timeout_ms = 15000);
    std::optional<std::string> wait_server_line(const std::string& pattern, int timeout_ms = 5000);

    // GET /_ctl/seen as JSON (null when it failed); POST /_ctl with one switch object.
    nlohmann::json seen();
    bool ctl(const nlohmann::json& sw);
    // A request straight to the server.
    E2eHttpReply http(const std::string& method, const std::string& target, const std::string& body = "",
                      const std::vector<std::string>& headers = {});

    // A second client program against the same server, with its own per-user folder and drive
    // file, for tests of two players in one room.
    bool start_second(const std::vector<std::string>& extra_args = {});
    bool drive_second(const std::string& command);
    std::optional<std::string> wait_second(const std::string& pattern, int timeout_ms = 15000);
    const std::filesystem::path& second_home() const { return second_home_; }
    E2eProcess& second() { return second_; }
    void stop_second(int grace_ms = 2000);

    // SIGTERM, then SIGKILL after grace_ms.
    void stop_client(int grace_ms = 2000);
    void stop_server(int grace_ms = 2000);
    E2eProcess& client() { return client_; }
    E2eProcess& server() { return server_; }

private:
    E2ePaths paths_;
    ScratchDir scratch_;
    std::filesystem::path data_home_;
    std::string drive_file_;
    E2eProcess server_;
    E2eProcess client_;
    std::filesystem::path second_home_;
    std::string second_drive_;
    E2eProcess second_;
    int port_ = 0;
};

}  // namespace olg::test
