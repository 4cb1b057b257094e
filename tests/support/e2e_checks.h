// Checks that end-to-end tests share: polling until something holds, counting what the stand-in
// server saw, asking the input driver which screen is up, and logging in through the form.
//
//   ASSERT_TRUE(eventually([&] { return count_http(run.seen(), "GET", "/api/client") >= 3; }));
//   ASSERT_TRUE(screen_shows(run, "/Main/Ui/Login/"));
#pragma once

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

#include "tests/support/e2e_harness.h"
#include "tests/support/image_check.h"
#include "tests/support/ocr.h"

namespace olg::test {

// Where the camera, resting behind the hero at zoom 1, shows a map point at a height, in window
// pixels of a view of this size.
inline glm::vec2 camera_px(glm::vec2 hero, glm::vec2 p, float height, glm::vec2 view) {
    const glm::vec3 at(hero.x, 0.0f, hero.y);
    const glm::vec3 eye = at + glm::vec3(0.0f, 13.0f, 10.5f);
    const glm::mat4 look = glm::lookAt(eye, at + glm::vec3(0, 1, 0), glm::vec3(0, 1, 0));
    const glm::mat4 proj = glm::perspective(glm::radians(40.0f), view.x / view.y, 0.1f, 220.0f);
    const glm::vec4 c = proj * look * glm::vec4(p.x, height, p.y, 1.0f);
    const glm::vec2 ndc = glm::vec2(c) / c.w;
    return {(ndc.x * 0.5f + 0.5f) * view.x, (0.5f - ndc.y * 0.5f) * view.y};
}

inline bool eventually(const std::function<bool()>& ok, int timeout_ms = 20000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (std::chrono::steady_clock::now() < end) {
        if (ok()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return ok();
}

// The numbers of the last line "prefix N N ..." the client printed.
inline std::optional<std::vector<int>> last_numbers(E2eHarness& run, const std::string& prefix) {
    std::optional<std::vector<int>> found;
    for (const std::string& line : run.client().lines()) {
        if (line.rfind(prefix + " ", 0) != 0) continue;
        std::istringstream in(line.substr(prefix.size()));
        std::vector<int> v;
        int n = 0;
        while (in >> n) v.push_back(n);
        if (!v.empty()) found = v;
    }
    return found;
}

// Requests of the seen log with this method and path (no query).
inline size_t count_http(const nlohmann::json& seen, const std::string& method, const std::string& path) {
    size_t n = 0;
    for (const auto& r : seen.value("http", nlohmann::json::array()))
        n += r.value("method", "") == method && r.value("path", "") == path;
    return n;
}

// GET requests of model files (under /m/) in the seen log, by path.
inline std::map<std::string, int> model_gets(const nlohmann::json& seen) {
    std::map<std::string, int> gets;
    for (const auto& r : seen.value("http", nlohmann::json::array())) {
        const std::string path = r.value("path", "");
        if (r.value("method", "") == "GET" && path.starts_with("/m/")) ++gets[path];
    }
    return gets;
}

// The "join" messages of the seen log's WebSocket part, in order.
inline std::vector<nlohmann::json> joins(const nlohmann::json& seen) {
    std::vector<nlohmann::json> out;
    for (const auto& m : seen.value("ws", nlohmann::json::array()))
        if (m.value("t", "") == "join") out.push_back(m);
    return out;
}

// Types into the login screen's form and submits it.
inline void log_in(E2eHarness& run, const std::string& login, const std::string& password) {
    // The login field has the focus when the screen opens; Enter in the password field submits.
    run.drive("type " + login);
    run.drive("key Tab");
    run.drive("type " + password);
    run.drive("key Enter");
}

// Saves the window as build/test_output/<file>.png (the file name says which test took it) and
// reads the picture back; an empty image when the client could not save it.
inline Image save_shot(E2eHarness& run, const std::string& file) {
    std::filesystem::create_directories(OLG_BUILD_DIR "/test_output");
    const std::string path = std::string(OLG_BUILD_DIR "/test_output/") + file + ".png";
    run.drive("shot " + file + " " + path);
    EXPECT_TRUE(run.wait_line("^Pr1 shot " + file + " .* ok$")) << file;
    return read_png(path);
}

// Prints the client's output when the test has failed, to read what it did:
//   const OutputOnFailure dump{run};
struct OutputOnFailure {
    E2eHarness& run;
    ~OutputOnFailure() {
        if (::testing::Test::HasFailure()) std::fprintf(stderr, "---- client output\n%s\n", run.client().output().c_str());
    }
};

// The POST /api/act bodies the server saw with this action name, in order.
inline std::vector<nlohmann::json> acts_named(E2eHarness& run, const std::string& action) {
    std::vector<nlohmann::json> out;
    for (const auto& r : run.seen().value("http", nlohmann::json::array())) {
        if (r.value("method", "") != "POST" || r.value("path", "") != "/api/act" || !r.contains("body")) continue;
        const nlohmann::json& body = r["body"];
        if (body.is_object() && body.value("action", "") == action) out.push_back(body);
    }
    return out;
}

// The argument lists of those bodies.
inline std::vector<nlohmann::json> act_args(E2eHarness& run, const std::string& action) {
    std::vector<nlohmann::json> out;
    for (const nlohmann::json& body : acts_named(run, action)) out.push_back(body.value("args", nlohmann::json::array()));
    return out;
}

// Hovers a point until the control there lies under `screen` (a node path part).
inline bool screen_shows(E2eHarness& run, const std::string& screen, int timeout_ms = 20000,
                         const std::string& point = "640 300") {
    return eventually(
        [&] {
            run.drive("hover " + point);
            const auto line = run.wait_line("^Pr1 hover ", 2000);
            return line && line->find(screen) != std::string::npos;
        },
        timeout_ms);
}

// Starts the stand-in and the client (without a content pack, at "--size=" when given), signs in
// as the seed account and waits for the level of the first scene.
// Pushes a server message to the hero's link through the stand-in's `send`, once the link has
// joined (a push to no link is refused and sends nothing).
inline bool push_to(E2eHarness& run, const std::string& hero, const nlohmann::json& m) {
    return eventually([&] { return run.ctl({{"send", m}, {"hero", hero}}); }, 10000);
}

inline bool enter_world(E2eHarness& run, const std::vector<std::string>& client_args, const std::string& level = "city",
                        const std::vector<std::string>& server_args = {}) {
    if (!run.start_server(server_args)) return false;
    std::vector<std::string> args{"--nopck"};
    args.insert(args.end(), client_args.begin(), client_args.end());
    if (!run.start_client(args)) return false;
    int w = 1280, h = 720;
    for (const std::string& a : client_args) std::sscanf(a.c_str(), "--size=%dx%d", &w, &h);
    if (!screen_shows(run, "/Main/Ui/Login/", 20000, std::to_string(w / 2) + " " + std::to_string(h / 3))) return false;
    log_in(run, "tester", "tester1");
    return run.wait_line("^G0 level " + level + "$", 30000).has_value();
}

// A second account with its hero (body "human_m"), made over the stand-in's own endpoints; false
// when either request was refused.
inline bool make_account(E2eHarness& run, const std::string& login, const std::string& name) {
    const E2eHttpReply reg = run.http("POST", "/api/auth/register",
                                      nlohmann::json{{"login", login}, {"email", login + "@olgrima.test"}, {"password", "secret1"}}.dump());
    if (reg.status != 200) return false;
    const std::string cookie = reg.header("Set-Cookie").substr(0, reg.header("Set-Cookie").find(';'));
    const E2eHttpReply hero =
        run.http("POST", "/api/hero/new", nlohmann::json{{"name", name}, {"bd", "human_m"}}.dump(), {"Cookie: " + cookie});
    return hero.status == 200;
}

// Fills the registration form (its mode link leaves the focus in the login field) and submits it.
inline void fill_registration(E2eHarness& run, const std::string& login, const std::string& email,
                              const std::string& password) {
    run.drive("type " + login);
    run.drive("key Tab");
    run.drive("type " + email);
    run.drive("key Tab");
    run.drive("type " + password);
    run.drive("key Enter");
}

// Opens the registration form from the login screen (its link found by OCR in a shot at `shot`)
// and submits it; false when the link or the form did not show.
inline bool register_account(E2eHarness& run, const std::string& shot, const std::string& login,
                             const std::string& email, const std::string& password) {
    run.drive("shot reg " + shot);
    if (!run.wait_line("^Pr1 shot reg .* ok$")) return false;
    const auto link = ocr_find(read_png(shot), "Регистрация");
    if (!link) return false;
    run.drive("click " + std::to_string(link->centre().x) + " " + std::to_string(link->centre().y));
    if (!eventually([&] {
            run.drive("shot reg " + shot);
            return run.wait_line("^Pr1 shot reg .* ok$") && ocr_find(read_png(shot), "Создать аккаунт");
        }, 30000))
        return false;
    fill_registration(run, login, email, password);
    return true;
}

// A copy of the stand-in's data in the run's folder (for "--data="): every file linked as it is
// but the JSON files named here, which are written as each edit leaves them.
inline std::filesystem::path standin_data(E2eHarness& run, const std::string& name,
                                          const std::map<std::string, std::function<void(nlohmann::json&)>>& edits) {
    const std::filesystem::path data = run.data_home() / name;
    const std::filesystem::path source = std::string(OLG_SOURCE_DIR) + "/tools/standin/data";
    std::filesystem::create_directories(data);
    for (const auto& entry : std::filesystem::directory_iterator(source))
        if (!edits.count(entry.path().filename().string()))
            std::filesystem::create_symlink(entry.path(), data / entry.path().filename());
    for (const auto& [file, edit] : edits) {
        nlohmann::json j = nlohmann::json::parse(std::ifstream(source / file));
        edit(j);
        std::ofstream(data / file) << j.dump();
    }
    return data;
}

}  // namespace olg::test
