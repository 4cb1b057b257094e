/*
 * Runs the pack updater from manifest request to mounted content against a loopback server, with
 * the user directory and the built-in content in scratch folders. A test builds a signed pack,
 * optionally damages it or its delivery, publishes the manifest and runs the updater as a
 * coroutine on a scene tree. It then looks at the outcome, the mounted files, the files on disk,
 * the log and the number of downloads. Calling run() again after a new ContentFs::init() plays the
 * part of the next game start.
 */
#include "boot/pack_update.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/io/content_fs.h"
#include "engine/io/files.h"
#include "engine/io/user_dir.h"
#include "pack_builder.h"
#include "tests/support/loopback_server.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/log_lines.h"

namespace olg::game {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using test::Reply;
using test::SeenRequest;

constexpr const char* kEngine = "1.0.0";

// An unreadable key file gives an empty string, which verify() refuses, so tests that need a good
// signature fail rather than pass by accident.
std::string public_key() { return read_text_file(OLG_PACK_PUBLIC_KEY).value_or(""); }

// A served folder: pck.json and the pack files the test builds, with optional faults.
class PackUpdateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before anything resolves a user path, so that packs and records land in the
        // scratch folder and not in the real home of whoever runs the tests.
        setenv("XDG_DATA_HOME", (home_.path()).c_str(), 1);
        fs::create_directories(content_.path() / "ui");
        write_file_atomic(content_.file("ui/a.txt"), std::string_view("built-in"));
        ASSERT_TRUE(ContentFs::init(content_.path().string()));
        // Requests are answered under serve_mutex_ because serve() replaces the manifest reply
        // from the test's side.
        server_.set_http_handler([this](const SeenRequest& r) {
            std::lock_guard l(serve_mutex_);
            if (r.target == "/app/pck.json") return manifest_reply_;
            // Only the part after the last slash counts, so the pack is found whatever folder the
            // updater asks for. A file that was never built gives 404.
            const std::string name = r.target.substr(r.target.rfind('/') + 1);
            auto bytes = read_text_file((served_.path() / name).string());
            if (!bytes) return Reply{.status = 404};
            Reply reply{.body = *bytes + extra_bytes_};
            // The cut is taken from the true size of the pack: 1000 bytes would stop after 600.
            if (cut_) reply.cut_after = long(bytes->size() * 6 / 10);
            return reply;
        });
        add_log_receiver(lines_);
    }
    void TearDown() override {
        remove_log_receiver(lines_);
        ContentFs::shutdown();
    }

    // Leaves the pack file in the served folder and returns its signed manifest, but publishes
    // nothing; that takes serve(), so a test can alter either one in between. ui/a.txt also exists
    // in the built-in content and shows which side wins, while ui/new.txt exists in packs only. A
    // failed build marks the test as failed and yields an empty object.
    json make_pack(const std::string& version, const std::string& engine = kEngine) {
        test::ScratchDir in;
        fs::create_directories(in.path() / "ui");
        write_file_atomic(in.file("ui/a.txt"), std::string_view("from pack " + version));
        write_file_atomic(in.file("ui/new.txt"), std::string_view("added"));
        std::string error;
        const auto m = tools::build_pack({in.path().string(), served_.path().string(), version, engine,
                                          OLG_PACK_PRIVATE_KEY, ""},
                                         error);
        EXPECT_TRUE(m) << error;
        return m.value_or(json::object());
    }
    void serve(const json& manifest) {
        std::lock_guard l(serve_mutex_);
        manifest_reply_ = Reply{.body = manifest.dump()};
    }

    PackOutcome run(const std::string& built, const std::string& key = public_key()) {
        PackUpdate::Config config{server_.http_url(""), built, key, kEngine};
        // Shortens the pause after a failure, which would otherwise slow down every test that
        // provokes one.
        config.failure_pause_s = 0.05;
        auto* up = tree_.root()->make_child<PackUpdate>(config);
        up->title.connect([this](const std::string& t) { titles_.push_back(t); });
        std::optional<PackOutcome> out;
        // The lambda captures nothing and takes its data as parameters, because those are kept in
        // the coroutine's frame while the lambda object itself is gone after this statement. out
        // is passed by reference and filled when the update ends.
        spawn(up, [](PackUpdate* u, std::optional<PackOutcome>& o) -> Task<void> { o = co_await u->run(); }(up, out));
        // At most 4000 frames of 0.005 s, which is 20 s of game time. The 1 ms sleep gives the
        // server real time to answer between frames.
        for (int i = 0; i < 4000 && !out; ++i) {
            tree_.frame(0.005);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(out) << "the update never ended";
        up->queue_free();
        // queue_free() only marks the node; this extra frame removes it before the next run() adds
        // another.
        tree_.frame(0);
        return out.value_or(PackOutcome{});
    }
    std::string content(const char* path) { return ContentFs::read_text(path).value_or("<none>"); }
    // Counts requests, whether or not they succeeded. The manifest ends in .json and is left out.
    size_t pack_downloads() {
        size_t n = 0;
        for (const auto& r : server_.requests()) n += r.target.ends_with(".pck");
        return n;
    }

    test::ScratchDir home_, content_, served_;
    SceneTree tree_;
    test::LoopbackServer server_;
    std::mutex serve_mutex_;
    // Until serve() is called, the server behaves as if no manifest existed.
    Reply manifest_reply_{.status = 404};
    std::string extra_bytes_;
    bool cut_ = false;
    std::shared_ptr<test::LogLines> lines_ = std::make_shared<test::LogLines>();
    std::vector<std::string> titles_;
};

TEST(PackManifest, SignedTextIsSixLinesEachEndedByALineFeed) {
    const json m = {{"v", "1.4.2"}, {"eng", "1.0.0"}, {"file", "p.pck"}, {"size", 1048576}, {"sha256", "ab"}};
    // The size is written as a plain decimal number, and the text starts with a fixed line that is
    // not a manifest field.
    EXPECT_EQ(PackUpdate::message(m), "olgrima-pck/1\n1.4.2\n1.0.0\np.pck\n1048576\nab\n");
}

TEST(PackManifest, NewerComparesWholeNumbersPartByPart) {
    struct Case {
        const char* a;
        const char* b;
        bool newer;
    };
    // Comparing as text would put 1.10 before 1.9; as numbers 10 is above 9. Missing parts count
    // as zero, so 1.4 and 1.4.0 are equal and neither is newer than the other.
    const Case cases[] = {{"1.4.1", "1.4", true}, {"1.4", "1.4.0", false}, {"1.4.0", "1.4", false},
                          {"1.10", "1.9", true},  {"1.9", "1.10", false}, {"2", "1.99.99", true},
                          {"0", "0", false}};
    for (const auto& c : cases) EXPECT_EQ(PackUpdate::newer(c.a, c.b), c.newer) << c.a << " vs " << c.b;
}

TEST_F(PackUpdateTest, VerifyRefusesMissingEmptyOrChangedFields) {
    const json good = make_pack("1.1");
    EXPECT_TRUE(PackUpdate::verify(good, public_key()));
    json no_sig = good;
    no_sig.erase("sig");
    json empty_file = good;
    empty_file["file"] = "";
    json changed = good;
    // One more than the real size is still a valid number, so only the signature can expose the
    // change.
    changed["size"] = good["size"].get<int>() + 1;
    json bad_b64 = good;
    bad_b64["sig"] = "!!!";
    for (const json& m : {no_sig, empty_file, changed, bad_b64}) EXPECT_FALSE(PackUpdate::verify(m, public_key()));
    // A key that cannot be parsed and one of nothing but blanks must both give a plain refusal.
    EXPECT_FALSE(PackUpdate::verify(good, "-----BEGIN PUBLIC KEY-----\nnot a key\n-----END PUBLIC KEY-----\n"));
    EXPECT_FALSE(PackUpdate::verify(good, "  \n"));
}

TEST_F(PackUpdateTest, NewerPackIsDownloadedRecordedAndMounted) {
    // No record mentions this file, so its absence later shows that a successful update clears out
    // other packs.
    write_file_atomic(user_path("pck/old.pck"), std::string_view("old"));
    serve(make_pack("1.4.1"));
    const PackOutcome out = run("1.4");
    EXPECT_EQ(out.built, "1.4.1");
    EXPECT_FALSE(out.reinstall);
    EXPECT_EQ(content("ui/a.txt"), "from pack 1.4.1");
    EXPECT_EQ(content("ui/new.txt"), "added");
    EXPECT_TRUE(lines_->has("G0 pack 1.4.1"));
    EXPECT_TRUE(fs::exists(user_path("pck/pck.json")));
    EXPECT_FALSE(fs::exists(user_path("pck/old.pck"))) << "older packs are deleted";
    ASSERT_FALSE(titles_.empty());
    EXPECT_EQ(titles_.front(), "Обновление игры до 1.4.1…");

    // The next start mounts the recorded pack without downloading it again.
    ContentFs::init(content_.path().string());
    // Taken after the first run, so the comparison below sees only what the second start fetched.
    const size_t before = pack_downloads();
    EXPECT_EQ(run("1.4").built, "1.4.1");
    EXPECT_EQ(pack_downloads(), before);
}

TEST_F(PackUpdateTest, SameOrOlderVersionLeavesBuiltInContent) {
    // An equal version is the edge case: it must be treated like an older one, or every start
    // would fetch the same pack again.
    for (const char* served : {"1.4", "1.3.9"}) {
        serve(make_pack(served));
        EXPECT_EQ(run("1.4").built, "1.4") << served;
        EXPECT_EQ(content("ui/a.txt"), "built-in");
    }
    EXPECT_EQ(pack_downloads(), 0u);
}

TEST_F(PackUpdateTest, AServedPackOlderThanThePackInUseNeverReplacesIt) {
    const json in_use = make_pack("1.5");
    serve(in_use);
    ASSERT_EQ(run("1.4").built, "1.5");
    const std::string in_use_file = user_path("pck/" + in_use["file"].get<std::string>());

    const json older = make_pack("1.4.2");
    serve(older);
    ContentFs::init(content_.path().string());
    const size_t before = pack_downloads();
    EXPECT_EQ(run("1.4").built, "1.5");
    EXPECT_EQ(content("ui/a.txt"), "from pack 1.5");
    EXPECT_EQ(pack_downloads(), before) << "the older pack is not fetched";
    EXPECT_TRUE(fs::exists(in_use_file));
    // The record has to match the manifest in use to the letter, so an ignored offer leaves no
    // trace on disk.
    EXPECT_EQ(read_text_file(user_path("pck/pck.json")).value_or(""), in_use.dump());

    // A damaged pack is in use no more: the served one, though older, is taken.
    write_file_atomic(in_use_file, std::string_view("damaged"));
    ContentFs::init(content_.path().string());
    // 1.4.2 loses to 1.5 but is newer than the built-in 1.4, so it becomes the best choice once
    // the 1.5 file no longer holds up.
    EXPECT_EQ(run("1.4").built, "1.4.2");
    EXPECT_EQ(content("ui/a.txt"), "from pack 1.4.2");
}

TEST_F(PackUpdateTest, BadSignatureIsLoggedAndIgnored) {
    json m = make_pack("2.0");
    // The version is part of the signed text, so changing it after the build breaks the signature.
    // The refusal has to come before any pack is requested.
    m["v"] = "2.1";
    serve(m);
    EXPECT_EQ(run("1.0").built, "1.0");
    EXPECT_TRUE(lines_->has("Z7 подпись пакета неверна — отвергнут"));
    EXPECT_EQ(pack_downloads(), 0u);
}

TEST_F(PackUpdateTest, FailedDownloadsLeaveNoFileAndSayTheyFailed) {
    struct Case {
        const char* name;
        bool cut;
        std::string extra;
    };
    // The first case delivers too few bytes and the second 4096 more than the manifest states.
    const Case cases[] = {{"cut at 60 %", true, ""}, {"longer than its size", false, std::string(4096, 'x')}};
    for (const auto& c : cases) {
        // Titles pile up over runs, so the old ones must go before back() can speak for this case.
        titles_.clear();
        cut_ = c.cut;
        extra_bytes_ = c.extra;
        const json m = make_pack("3.0");
        serve(m);
        EXPECT_EQ(run("1.0").built, "1.0") << c.name;
        EXPECT_EQ(content("ui/a.txt"), "built-in") << c.name;
        EXPECT_FALSE(fs::exists(user_path("pck/" + m["file"].get<std::string>() + ".part"))) << c.name;
        EXPECT_FALSE(fs::exists(user_path("pck/" + m["file"].get<std::string>()))) << c.name;
        ASSERT_FALSE(titles_.empty());
        EXPECT_EQ(titles_.back(), "Не удалось обновить — играем в прежней версии") << c.name;
    }
}

TEST_F(PackUpdateTest, WrongDigestIsDeletedAndNotMounted) {
    const json m = make_pack("3.0");
    // Replace the served file after signing: same size, other bytes.
    const std::string path = (served_.path() / m["file"].get<std::string>()).string();
    std::string bytes = read_text_file(path).value();
    // XOR with a non-zero value is sure to change the byte while the length stays the same, which
    // leaves the digest as the only check that can notice.
    bytes[bytes.size() / 2] ^= 0x5a;
    write_file_atomic(path, std::string_view(bytes));
    serve(m);
    EXPECT_EQ(run("1.0").built, "1.0");
    EXPECT_FALSE(fs::exists(user_path("pck/" + m["file"].get<std::string>())));
    EXPECT_FALSE(fs::exists(user_path("pck/pck.json")));
}

TEST_F(PackUpdateTest, EmptyKeyStillAsksButMountsNothing) {
    serve(make_pack("9.0"));
    EXPECT_EQ(run("1.0", "  ").built, "1.0");
    EXPECT_TRUE(lines_->has("Z7 нет ключа подписи — пакеты с сервера не принимаются"));
    // The single request is the manifest: it is still asked for without a key, but no pack
    // follows.
    EXPECT_EQ(server_.requests().size(), 1u);
}

TEST_F(PackUpdateTest, ReinstallOnlyForANewerEngine) {
    serve(make_pack("5.0", "2.0.0"));
    EXPECT_TRUE(run("1.0").reinstall);
    // The pack is newer than the content, yet it was built for an engine older than kEngine. It is
    // neither used nor a reason to reinstall.
    serve(make_pack("5.0", "0.9.0"));
    const PackOutcome older = run("1.0");
    EXPECT_FALSE(older.reinstall);
    EXPECT_EQ(older.built, "1.0");
}

}  // namespace
}  // namespace olg::game
