// The content-pack update of the real client against the stand-in server: packs are built and
// signed at test time, served from a scratch folder, and the login screen's background tells
// whether the pack's picture or the built-in one is in use.
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

#include "engine/crypto/sha256.h"
#include "engine/io/files.h"
#include "engine/io/image.h"
#include "tests/support/e2e_checks.h"
#include "tests/support/e2e_harness.h"
#include "tests/support/image_check.h"

namespace olg::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr const char* kBackground = "ui/l15/title_bg_pc.png";
constexpr const char* kVersion = "1.0.1";
constexpr const char* kPackFile = "content-1.0.1.pck";
const glm::u8vec4 kPackColour{32, 200, 96, 255};

// Requests for pack files: everything under /app/ but the manifest.
size_t count_pack_gets(const json& seen) {
    size_t n = 0;
    for (const auto& r : seen.value("http", json::array())) {
        const std::string path = r.value("path", "");
        n += r.value("method", "") == "GET" && path.starts_with("/app/") && path != "/app/pck.json";
    }
    return n;
}

// The files of a folder whose names end in the suffix.
size_t count_files(const fs::path& dir, const std::string& suffix) {
    size_t n = 0;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) n += entry.path().string().ends_with(suffix);
    return n;
}

// A folder whose only file replaces the login screen's wide background with one plain colour.
void write_plain_background(const fs::path& dir) {
    Image picture{64, 36, {}};
    for (int i = 0; i < picture.width * picture.height; ++i)
        picture.rgba.insert(picture.rgba.end(), {kPackColour.r, kPackColour.g, kPackColour.b, kPackColour.a});
    const fs::path file = dir / kBackground;
    fs::create_directories(file.parent_path());
    ASSERT_TRUE(write_file_atomic(file.string(), encode_png(picture)));
}

// Runs olgrima-pack; the manifest it wrote into out, or null when it failed.
json build_pack(const fs::path& in, const fs::path& out, const std::string& version) {
    E2eProcess tool;
    std::string error;
    const std::vector<std::string> args{"--in=" + in.string(), "--out=" + out.string(), "--v=" + version,
                                        std::string("--eng=") + OLG_ENGINE_VERSION,
                                        std::string("--key=") + OLG_PACK_PRIVATE_KEY};
    if (!tool.start(std::string(OLG_BUILD_DIR) + "/tools/pack/olgrima-pack", args, {}, error)) return nullptr;
    if (!eventually([&] { return !tool.running(); }, 30000)) return nullptr;
    if (tool.stop() != 0) return nullptr;
    const auto text = read_text_file((out / "pck.json").string());
    if (!text) return nullptr;
    json manifest = json::parse(*text, nullptr, false);
    return manifest.is_discarded() ? json() : manifest;
}

void write_manifest(const fs::path& out, const json& manifest) {
    ASSERT_TRUE(write_file_atomic((out / "pck.json").string(), manifest.dump(2)));
}

class PackE2e : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(scratch_.path().empty());
        write_plain_background(scratch_.path() / "in");
        manifest_ = build_pack(scratch_.path() / "in", served(), kVersion);
        ASSERT_TRUE(manifest_.is_object()) << "olgrima-pack failed";
        ASSERT_EQ(manifest_.value("file", ""), kPackFile);
    }

    fs::path served() const { return scratch_.path() / "served"; }
    fs::path pack_folder() const { return run_.data_home() / "olgrima" / "pck"; }

    // Starts both programs and waits until the login screen is up, so the update has ended.
    void start(const std::vector<std::string>& client_args = {}) {
        ASSERT_TRUE(run_.start_server({"--pack-dir=" + served().string()}));
        for (const json& sw : switches_) ASSERT_TRUE(run_.ctl(sw));
        ASSERT_TRUE(run_.start_client(client_args));
        ASSERT_TRUE(screen_shows(run_, "/Main/Ui/Login/"));
    }

    // The colour of the login screen's top-left corner.
    glm::u8vec4 corner() {
        const std::string shot = (run_.data_home() / "corner.png").string();
        run_.drive("shot corner " + shot);
        if (!run_.wait_line("^Pr1 shot corner .* ok$")) return {};
        return pixel(read_png(shot), 2, 2);
    }

    bool pack_mounted() { return run_.client().has_line("^G0 pack "); }

    ScratchDir scratch_;
    E2eHarness run_{e2e_paths()};
    json manifest_;
    std::vector<json> switches_;
};

bool same_colour(glm::u8vec4 a, glm::u8vec4 b) {
    for (int i = 0; i < 4; ++i)
        if (std::abs(int(a[i]) - int(b[i])) > 2) return false;
    return true;
}

TEST_F(PackE2e, NewerSignedPackIsDownloadedRecordedMountedAndReplacesTheBackground) {
    start();
    EXPECT_TRUE(run_.client().has_line(std::string("^G0 pack ") + kVersion + "$"));
    EXPECT_TRUE(same_colour(corner(), kPackColour)) << "the pack's picture on the login screen";

    const fs::path local = pack_folder() / kPackFile;
    ASSERT_TRUE(fs::exists(local));
    EXPECT_EQ(sha256_file_hex(local.string()), manifest_.value("sha256", ""));
    EXPECT_FALSE(fs::exists(local.string() + ".part"));
    const auto recorded = read_text_file((pack_folder() / "pck.json").string());
    ASSERT_TRUE(recorded);
    EXPECT_EQ(json::parse(*recorded, nullptr, false), manifest_);

    // The next start finds the recorded pack intact and mounts it without downloading it again.
    run_.stop_client();
    ASSERT_TRUE(run_.ctl({{"clear_seen", true}}));
    ASSERT_TRUE(run_.start_client());
    ASSERT_TRUE(screen_shows(run_, "/Main/Ui/Login/"));
    EXPECT_TRUE(run_.client().has_line(std::string("^G0 pack ") + kVersion + "$"));
    const json seen = run_.seen();
    EXPECT_EQ(count_http(seen, "GET", "/app/pck.json"), 1u);
    EXPECT_EQ(count_pack_gets(seen), 0u);
}

// How a served pack goes wrong; each case must leave the built-in content in use.
struct Refusal {
    const char* name;
    std::function<void(const fs::path& served, json& manifest)> spoil;
    json fault;                // a switch set before the client starts, or null
    bool downloads;            // whether the client fetches the pack at all
    const char* line;          // a line the client must print, or ""
};

void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

class PackRefusedE2e : public PackE2e, public ::testing::WithParamInterface<Refusal> {};

TEST_P(PackRefusedE2e, LeavesTheBuiltInContent) {
    const Refusal& c = GetParam();
    if (c.spoil) c.spoil(served(), manifest_);
    if (!c.fault.is_null()) switches_.push_back(c.fault);
    start();
    if (*c.line) {
        EXPECT_TRUE(run_.client().has_line(c.line));
    }
    EXPECT_FALSE(pack_mounted());
    EXPECT_FALSE(same_colour(corner(), kPackColour)) << "the built-in background";
    const json seen = run_.seen();
    EXPECT_EQ(count_http(seen, "GET", "/app/pck.json"), 1u);
    EXPECT_EQ(count_pack_gets(seen) > 0, c.downloads);
    EXPECT_EQ(count_files(pack_folder(), ".pck"), 0u) << "a wrong file is deleted";
    EXPECT_EQ(count_files(pack_folder(), ".part"), 0u) << "a partial file is deleted";
    EXPECT_FALSE(fs::exists(pack_folder() / "pck.json")) << "only a checked download is recorded";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PackRefusedE2e,
    ::testing::Values(
        Refusal{"BadSignature",
                [](const fs::path& served, json& m) {
                    m["v"] = "1.0.2";  // signed as 1.0.1
                    write_manifest(served, m);
                },
                nullptr, false, "^Z7 подпись пакета неверна — отвергнут$"},
        Refusal{"WrongSha256",
                [](const fs::path& served, json&) {
                    // Same size, other bytes: the signed manifest no longer describes the file.
                    const fs::path file = served / kPackFile;
                    auto bytes = read_file(file.string()).value_or(std::vector<uint8_t>{});
                    ASSERT_FALSE(bytes.empty());
                    bytes[bytes.size() / 2] ^= 0xff;
                    ASSERT_TRUE(write_file_atomic(file.string(), bytes));
                },
                nullptr, true, ""},
        // curl retries a request once on a fresh connection when a reused one dies unanswered.
        Refusal{"DroppedDownload", nullptr,
                json{{"fail", std::string("/app/") + kPackFile}, {"n", 2}, {"status", 0}}, true, ""},
        Refusal{"DownloadPastTheSignedSize",
                [](const fs::path& served, json&) {
                    const fs::path file = served / kPackFile;
                    auto bytes = read_file(file.string()).value_or(std::vector<uint8_t>{});
                    ASSERT_FALSE(bytes.empty());
                    bytes.resize(bytes.size() * 2, 0);
                    ASSERT_TRUE(write_file_atomic(file.string(), bytes));
                },
                nullptr, true, ""},
        Refusal{"EqualVersion",
                [](const fs::path& served, json&) {
                    // The built-in content's ver.txt says "0".
                    fs::remove_all(served);
                    ASSERT_TRUE(build_pack(served.parent_path() / "in", served, "0").is_object());
                },
                nullptr, false, ""}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

TEST_F(PackE2e, NopckMakesNoManifestRequest) {
    start({"--nopck"});
    EXPECT_FALSE(pack_mounted());
    EXPECT_EQ(count_http(run_.seen(), "GET", "/app/pck.json"), 0u);
    EXPECT_FALSE(same_colour(corner(), kPackColour));
}

}  // namespace
}  // namespace olg::test
