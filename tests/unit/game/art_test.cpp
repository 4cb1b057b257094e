/*
 * Fetches textures through an Art node and its Api from a loopback HTTP server, then checks how
 * often the server was asked, which callers share a texture and what lands on disk. SetUp points
 * XDG_DATA_HOME at a scratch directory before it builds the nodes, so cache files stay inside the
 * test. fetch() drives the coroutines by running frames, and hits() counts the server's requests
 * for one target. Putting a new Art in art_ leaves the disk cache as the link between two runs.
 * The last test needs no server and checks path rules alone.
 */
#include "game/net/art.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include <gtest/gtest.h>

#include "engine/core/scene_tree.h"
#include "engine/io/image.h"
#include "game/net/api.h"
#include "game/net/disk_cache.h"
#include "tests/support/log_lines.h"
#include "tests/support/loopback_server.h"
#include "tests/support/scratch_dir.h"

namespace olg::game {
namespace {

using test::Reply;
using test::SeenRequest;

std::string png_of(int w, int h, uint8_t red) {
    Image img;
    img.width = w;
    img.height = h;
    img.rgba.assign(size_t(w * h * 4), 255);
    for (size_t i = 0; i < img.rgba.size(); i += 4) img.rgba[i] = red;
    const auto bytes = encode_png(img);
    return std::string(bytes.begin(), bytes.end());
}

class ArtTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("XDG_DATA_HOME", dir_.path().c_str(), 1);
        server_.set_http_handler([this](const SeenRequest& r) {
            if (r.target == "/items/sword.png" || r.target == "/ICON.PNG") return Reply{.body = png_of(4, 4, 10)};
            if (r.target == "/skills/sword.png") return Reply{.body = png_of(8, 2, 200)};
            if (r.target == "/bad.png") return Reply{.body = "not a picture"};
            if (r.target == "/slow.png") return Reply{.body = png_of(4, 4, 90), .delay_ms = 150};
            if (r.target == "/huge.png") return Reply{.body = std::string(Art::MAX_BYTES + 1, 'x')};
            return Reply{.status = 404};
        });
        api_ = tree_.root()->add_child(std::make_unique<Api>(server_.http_url("")));
        art_ = tree_.root()->add_child(std::make_unique<Art>(api_));
    }

    // Runs tex() for each path at once and returns the textures.
    std::vector<std::shared_ptr<CanvasTexture>> fetch(const std::vector<std::string>& paths) {
        // An empty slot means still loading and a held nullptr means finished without a texture,
        // so a failed load also ends the wait. The vector is sized up front because each coroutine
        // keeps a reference to its slot.
        std::vector<std::optional<std::shared_ptr<CanvasTexture>>> out(paths.size());
        auto* owner = tree_.root()->make_child<Node>("Runner");
        for (size_t i = 0; i < paths.size(); ++i) {
            // The lambda has no captures: it is a temporary that dies after this statement, while
            // the coroutine goes on. What it needs comes as parameters, with the path copied into
            // the coroutine frame.
            spawn(owner, [](Art* art, std::string p, std::optional<std::shared_ptr<CanvasTexture>>& o) -> Task<void> {
                o = co_await art->tex(p);
            }(art_, paths[i], out[i]));
        }
        const auto all_done = [&] {
            for (const auto& o : out)
                if (!o) return false;
            return true;
        };
        for (int i = 0; i < 3000 && !all_done(); ++i) {
            tree_.frame(0.005);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Freeing the owner and running one more frame ends coroutines that are still waiting,
        // before the slots they refer to go out of scope.
        owner->queue_free();
        tree_.frame(0);
        std::vector<std::shared_ptr<CanvasTexture>> r;
        for (auto& o : out) r.push_back(o.value_or(nullptr));
        return r;
    }

    size_t hits(const std::string& target) const {
        size_t n = 0;
        for (const auto& r : server_.requests()) n += r.target == target;
        return n;
    }

    // Members are destroyed in reverse, so the server stops before the tree goes, and the scratch
    // directory is last.
    test::ScratchDir dir_;
    SceneTree tree_;
    test::LoopbackServer server_;
    Api* api_ = nullptr;
    Art* art_ = nullptr;
};

TEST_F(ArtTest, SamePathAskedTwiceAtOnceDownloadsOnceAndSharesTheTexture) {
    const auto t = fetch({"items/sword.png", "items/sword.png"});
    ASSERT_TRUE(t[0]);
    EXPECT_EQ(t[0], t[1]);
    EXPECT_EQ(hits("/items/sword.png"), 1u);
}

TEST_F(ArtTest, FreedFirstCallerLeavesTheLoadToTheSecond) {
    std::optional<std::shared_ptr<CanvasTexture>> first, second;
    const auto ask = [](Art* art, std::string p, std::optional<std::shared_ptr<CanvasTexture>>& o) -> Task<void> {
        Task<std::shared_ptr<CanvasTexture>> loading = art->tex(std::move(p));
        o = co_await loading;
    };
    auto* first_owner = tree_.root()->make_child<Node>("First");
    auto* second_owner = tree_.root()->make_child<Node>("Second");
    spawn(first_owner, ask(art_, "slow.png", first));
    // This frame gets the first load going; the 150 ms reply delay then keeps it open while the
    // second caller joins and the first is freed.
    tree_.frame(0.005);
    spawn(second_owner, ask(art_, "slow.png", second));
    first_owner->queue_free();
    for (int i = 0; i < 3000 && !second; ++i) {
        tree_.frame(0.005);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(first.has_value()) << "the freed caller is never resumed";
    ASSERT_TRUE(second.has_value()) << "the second caller waited for ever";
    ASSERT_TRUE(*second);
    EXPECT_EQ((*second)->width(), 4);
    EXPECT_EQ(hits("/slow.png"), 1u);
    EXPECT_EQ(fetch({"slow.png"})[0], *second) << "kept for later callers";
    EXPECT_EQ(hits("/slow.png"), 1u);
}

TEST_F(ArtTest, PictureOverItsCapIsRefusedAndLogged) {
    test::LogCapture log;
    EXPECT_FALSE(fetch({"huge.png"})[0]);
    EXPECT_TRUE(log.has(fmt::format("G0 download too large: huge.png (over {} bytes)", Art::MAX_BYTES)));
    EXPECT_FALSE(DiskCache::read("huge.png").has_value());
}

TEST_F(ArtTest, FailureIsRememberedForTheRun) {
    EXPECT_FALSE(fetch({"missing.png"})[0]);
    EXPECT_FALSE(fetch({"missing.png"})[0]);
    EXPECT_EQ(hits("/missing.png"), 1u);
    EXPECT_FALSE(fetch({""})[0]);
}

TEST_F(ArtTest, SameFileNameInTwoFoldersDoesNotShareACacheFile) {
    const auto t = fetch({"items/sword.png", "skills/sword.png"});
    ASSERT_TRUE(t[0] && t[1]);
    EXPECT_EQ(t[0]->width(), 4);
    EXPECT_EQ(t[1]->width(), 8);
    EXPECT_NE(DiskCache::file_for("items/sword.png"), DiskCache::file_for("skills/sword.png"));
}

TEST_F(ArtTest, StoredFileIsUsedOnTheNextRunWithoutDownloading) {
    ASSERT_TRUE(fetch({"items/sword.png"})[0]);
    auto* second = tree_.root()->add_child(std::make_unique<Art>(api_));
    // A new Art has no textures in memory, so the one it returns must come from the stored file.
    // The swap makes fetch() use it.
    std::swap(art_, second);
    EXPECT_TRUE(fetch({"items/sword.png"})[0]);
    EXPECT_EQ(hits("/items/sword.png"), 1u);
}

TEST_F(ArtTest, BrokenOrEmptyCachedFileIsFetchedAgain) {
    for (const std::string& stored : {std::string(), std::string("garbage")}) {
        DiskCache::write("ICON.PNG", std::vector<uint8_t>(stored.begin(), stored.end()));
        // Each round takes a new Art, since the one from the round before already holds ICON.PNG
        // in memory. Hits add up across rounds, 0 to 1 and then 1 to 2, hence the comparison with
        // before.
        auto* fresh = tree_.root()->add_child(std::make_unique<Art>(api_));
        art_ = fresh;
        const size_t before = hits("/ICON.PNG");
        EXPECT_TRUE(fetch({"ICON.PNG"})[0]) << "stored: " << stored;
        EXPECT_EQ(hits("/ICON.PNG"), before + 1);
        EXPECT_TRUE(DiskCache::read("ICON.PNG").has_value());
    }
}

TEST_F(ArtTest, UndecodableDownloadGivesNoneAndIsNotStored) {
    EXPECT_FALSE(fetch({"bad.png"})[0]);
    EXPECT_FALSE(DiskCache::read("bad.png").has_value());
}

TEST(DiskCache, RefusesUnsafeServerPaths) {
    // a/../../b.png looks nested but climbs out: the first .. cancels a, the second leaves the
    // root.
    for (const char* p : {"../x.png", "/etc/passwd", "", "a/../../b.png", "a\\b.png"})
        EXPECT_FALSE(DiskCache::file_for(p).has_value()) << p;
}

}  // namespace
}  // namespace olg::game
