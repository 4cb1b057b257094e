// PackUpdate: the content-pack update that runs at every start. It fetches the server's signed
// manifest, decides whether a pack newer than the built-in content exists for this engine, downloads
// and checks it when it is not on disk yet, records it, deletes older packs and mounts it in front
// of the built-in content. A failure never stops the client: it starts with what it has.
//
//   PackUpdate* up = boot->make_child<PackUpdate>(PackUpdate::Config{server, built, key, engine});
//   PackOutcome out = co_await up->run();    // out.built, out.reinstall
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/node.h"
#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/net/http_client.h"

namespace olg::game {

struct PackOutcome {
    std::string built;       // the mounted pack's version, else the built-in one
    bool reinstall = false;  // the server offers a pack for a newer engine: the application must be replaced
};

class PackUpdate : public Node {
public:
    static constexpr const char* ENGINE_KEY = "eng";
    static constexpr const char* FOLDER = "pck";
    static constexpr const char* MANIFEST_FILE = "pck.json";

    struct Config {
        std::string server;
        std::string built_in_version;
        std::string public_key_pem;
        std::string engine_version;
        double manifest_timeout_s = 5.0;
        double download_timeout_s = 300.0;
        double failure_pause_s = 1.0;
    };

    explicit PackUpdate(Config config);

    Task<PackOutcome> run();

    // The exact text the signature covers: six lines, each ended by a line feed.
    static std::string message(const nlohmann::json& manifest);
    static bool verify(const nlohmann::json& manifest, const std::string& public_key_pem);
    // Whether dotted version a is numerically newer than b (missing parts count as 0).
    static bool newer(const std::string& a, const std::string& b);

    // What the start-up screen shows.
    Signal<std::string> title;
    Signal<double> progress;  // 0..100; the first emission shows the bar

protected:
    void enter_tree() override;
    void exit_tree() override;

private:
    Task<nlohmann::json> fetch_manifest();
    Task<bool> download(const nlohmann::json& wanted, const std::string& local);
    bool mount(const nlohmann::json& wanted, const std::string& local, PackOutcome& out) const;

    const Config config_;
    HttpClient http_;
};

}  // namespace olg::game
