/*
 * Runs a server and up to two clients as child processes and talks to them over three channels:
 * command files that the clients are pointed at, their printed lines, and HTTP to the server. The
 * server has to start first, because the port read from its output goes into each client's
 * arguments and each HTTP request. Both clients start through one shared helper and differ only in
 * their process object, command file and home folder.
 */
#include "tests/support/e2e_harness.h"

#include <cstdlib>
#include <fstream>
#include <regex>

namespace olg::test {

E2eHarness::E2eHarness(E2ePaths paths) : paths_(std::move(paths)) {
    data_home_ = scratch_.path() / "home";
    drive_file_ = scratch_.file("drive.txt");
    second_home_ = scratch_.path() / "home2";
    second_drive_ = scratch_.file("drive2.txt");
    // The error code overload keeps a failed mkdir from throwing here; ec is not looked at.
    std::error_code ec;
    std::filesystem::create_directories(data_home_, ec);
    std::filesystem::create_directories(second_home_, ec);
    std::ofstream(drive_file_, std::ios::binary | std::ios::trunc);
}

// Clients stop before the server, so neither is left running against a closed port. Members are
// destroyed after this body, so the processes have been told to stop before scratch_ goes.
E2eHarness::~E2eHarness() {
    stop_second();
    stop_client();
    stop_server();
}

std::string E2eHarness::server_url() const { return "http://127.0.0.1:" + std::to_string(port_); }

bool E2eHarness::start_server(const std::vector<std::string>& extra_args, int timeout_ms) {
    // Port 0 lets the system pick a free port, so parallel runs do not collide; the real number is
    // known only from the line awaited below.
    std::vector<std::string> args{"--port=0", "--ctl"};
    args.insert(args.end(), extra_args.begin(), extra_args.end());
    std::string error;
    if (!server_.start(paths_.server, args, {}, error)) return false;
    const auto line = server_.wait_line(R"(olgrima-standin listening on http://127\.0\.0\.1:\d+)", timeout_ms);
    if (!line) return false;
    std::smatch m;
    if (!std::regex_search(*line, m, std::regex(R"(127\.0\.0\.1:(\d+))"))) return false;
    port_ = std::atoi(m[1].str().c_str());
    return port_ > 0;
}

bool E2eHarness::start_client(const std::vector<std::string>& extra_args) {
    return start_client_program(paths_.client, {}, extra_args);
}

namespace {

// Starts a client program with an empty command file, so a restarted one does not replay old commands.
bool start_program(E2eProcess& process, const std::string& program, const std::vector<std::string>& lead_args,
                   const std::string& server, const std::string& drive_file, const std::filesystem::path& home,
                   const std::vector<std::string>& extra_args) {
    // Must come before the start. It also drops commands appended earlier, so drive() calls meant
    // for this client belong after its start.
    std::ofstream(drive_file, std::ios::binary | std::ios::trunc).flush();
    // lead_args stay in front so that program can be an interpreter and the first of them its
    // script.
    std::vector<std::string> args = lead_args;
    args.push_back("--server=" + server);
    args.push_back("--drive=" + drive_file);
    args.insert(args.end(), extra_args.begin(), extra_args.end());
    // LP_NUM_THREADS limits the threads of Mesa's software renderer.
    const E2eProcess::Env env{{"SDL_VIDEODRIVER", "offscreen"}, {"LP_NUM_THREADS", "2"}, {"XDG_DATA_HOME", home.string()}};
    std::string error;
    return process.start(program, args, env, error);
}

// True means the line was written, not that a client has acted on it.
bool append_line(const std::string& file, const std::string& command) {
    std::ofstream out(file, std::ios::binary | std::ios::app);
    out << command << '\n';
    out.flush();
    return static_cast<bool>(out);
}

}  // namespace

bool E2eHarness::start_client_program(const std::string& program, const std::vector<std::string>& lead_args,
                                      const std::vector<std::string>& extra_args) {
    // port_ is 0 until start_server has read it, and no usable URL exists before that.
    if (port_ <= 0) return false;
    return start_program(client_, program, lead_args, server_url(), drive_file_, data_home_, extra_args);
}

bool E2eHarness::start_second(const std::vector<std::string>& extra_args) {
    if (port_ <= 0) return false;
    return start_program(second_, paths_.client, {}, server_url(), second_drive_, second_home_, extra_args);
}

bool E2eHarness::drive(const std::string& command) { return append_line(drive_file_, command); }

bool E2eHarness::drive_second(const std::string& command) { return append_line(second_drive_, command); }

std::optional<std::string> E2eHarness::wait_second(const std::string& pattern, int timeout_ms) {
    return second_.wait_line(pattern, timeout_ms);
}

void E2eHarness::stop_second(int grace_ms) { second_.stop(grace_ms); }

std::optional<std::string> E2eHarness::wait_line(const std::string& pattern, int timeout_ms) {
    return client_.wait_line(pattern, timeout_ms);
}

std::optional<std::string> E2eHarness::wait_server_line(const std::string& pattern, int timeout_ms) {
    return server_.wait_line(pattern, timeout_ms);
}

nlohmann::json E2eHarness::seen() {
    const E2eHttpReply r = E2eHttp::request(port_, "GET", "/_ctl/seen");
    if (r.status != 200) return nullptr;
    // With exceptions off, a malformed body gives a discarded value, which is returned as null
    // like a failed request.
    nlohmann::json j = nlohmann::json::parse(r.body, nullptr, false);
    return j.is_discarded() ? nlohmann::json() : j;
}

// Any status but 200 is false, which lets callers such as push_to repeat a refused switch until it
// is taken.
bool E2eHarness::ctl(const nlohmann::json& sw) {
    return E2eHttp::request(port_, "POST", "/_ctl", sw.dump()).status == 200;
}

E2eHttpReply E2eHarness::http(const std::string& method, const std::string& target, const std::string& body,
                              const std::vector<std::string>& headers) {
    return E2eHttp::request(port_, method, target, body, headers);
}

void E2eHarness::stop_client(int grace_ms) { client_.stop(grace_ms); }

void E2eHarness::stop_server(int grace_ms) { server_.stop(grace_ms); }

}  // namespace olg::test
