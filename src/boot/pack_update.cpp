/*
 * Picks the content pack for this start and mounts it. run() reads the recorded manifest, fetches
 * the served one, drops whichever fails its signature, and chooses between them by engine and
 * version. A pack file already on disk with the right hash is mounted directly; otherwise the
 * served pack is downloaded, hashed, recorded and mounted. The early exits leave the outcome at
 * the built-in version, so the game can go on without an update.
 */
#include "boot/pack_update.h"

#include <charconv>
#include <filesystem>
#include <optional>

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/crypto/base64.h"
#include "engine/crypto/rsa_verify.h"
#include "engine/crypto/sha256.h"
#include "engine/io/content_fs.h"
#include "engine/io/content_path.h"
#include "engine/io/files.h"
#include "engine/io/json_read.h"
#include "engine/io/user_dir.h"

namespace olg::game {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A manifest value as text: strings as they are, whole numbers in decimal.
std::string text_of(const json& m, const char* key) {
    // A missing key or another JSON type gives "", which verify() rejects as an absent field.
    const auto it = m.find(key);
    if (it == m.end()) return "";
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number_integer() || it->is_number_unsigned()) return it->dump();
    if (it->is_number_float()) return std::to_string(as_num(*it, int64_t(0)));
    return "";
}

bool blank(const std::string& s) { return s.find_first_not_of(" \t\r\n") == std::string::npos; }

// An unreadable file, broken JSON or a non-object all become an empty object, so run() can test
// empty() for "no manifest".
json read_manifest_file(const std::string& path) {
    const auto text = read_text_file(path);
    if (!text) return json::object();
    auto parsed = parse_json(*text);
    return parsed && parsed->is_object() ? std::move(*parsed) : json::object();
}

std::string folder() { return user_path(PackUpdate::FOLDER); }

// The pack's path in the folder, from the last path component of "file"; none when it names no file.
std::optional<std::string> local_pack(const json& m) {
    const auto name = safe_file_name(text_of(m, "file"));
    if (!name) return std::nullopt;
    return folder() + "/" + *name;
}

// The hashes are compared as exact text, so the manifest's sha256 must use the letter case that
// sha256_file_hex() produces.
bool intact(const json& m) {
    const auto local = local_pack(m);
    std::error_code ec;
    return local && fs::exists(*local, ec) && sha256_file_hex(*local) == text_of(m, "sha256");
}

}  // namespace

PackUpdate::PackUpdate(Config config) : Node("PackUpdate"), config_(std::move(config)) {}

// run() awaits HTTP results that this polling drives, so the node must be in the tree before run()
// is called.
void PackUpdate::enter_tree() { http_.poll_with(*tree()); }

void PackUpdate::exit_tree() { http_.stop_polling(); }

// The exact bytes the signature covers: a header line, then five values in fixed order, each ended
// by a newline. Changing the header, the order or text_of() invalidates existing signatures. A
// size of 10 and a size of "10" give the same message.
std::string PackUpdate::message(const json& m) {
    std::string text = "olgrima-pck/1\n";
    for (const char* key : {"v", ENGINE_KEY, "file", "size", "sha256"}) text += text_of(m, key) + "\n";
    return text;
}

bool PackUpdate::verify(const json& m, const std::string& public_key_pem) {
    if (blank(public_key_pem) || !m.is_object()) return false;
    for (const char* key : {"v", ENGINE_KEY, "file", "size", "sha256", "sig"})
        if (text_of(m, key).empty()) return false;
    const auto sig = base64_decode(text_of(m, "sig"));
    if (!sig || sig->empty()) return false;
    return rsa_verify_sha256(public_key_pem, message(m), *sig);
}

// Compares dot-separated parts as numbers, so 1.10 is newer than 1.9. A missing part counts as 0,
// which makes 1.2 and 1.2.0 equal, with neither newer. A part that doesn't start with a number, or
// overflows, also counts as 0; "3b" counts as 3.
bool PackUpdate::newer(const std::string& a, const std::string& b) {
    const auto parts = [](const std::string& v) {
        std::vector<long long> out;
        size_t at = 0;
        while (true) {
            const size_t dot = v.find('.', at);
            const std::string_view part = std::string_view(v).substr(at, dot == std::string::npos ? std::string::npos : dot - at);
            long long n = 0;
            std::from_chars(part.data(), part.data() + part.size(), n);
            out.push_back(n);
            if (dot == std::string::npos) break;
            at = dot + 1;
        }
        return out;
    };
    const auto pa = parts(a), pb = parts(b);
    for (size_t i = 0; i < std::max(pa.size(), pb.size()); ++i) {
        const long long x = i < pa.size() ? pa[i] : 0, y = i < pb.size() ? pb[i] : 0;
        if (x != y) return x > y;
    }
    return false;
}

// A failed request, a status other than 200 or a bad body gives an empty object, and run() falls
// back to the recorded pack. The signature is not checked here; run() does that.
Task<json> PackUpdate::fetch_manifest() {
    HttpRequest req;
    req.url = config_.server + "/app/pck.json";
    req.timeout_s = config_.manifest_timeout_s;
    req.max_body_bytes = 64 * 1024;
    const HttpHandle handle = http_.start(std::move(req));
    const HttpResult r = co_await *handle.result;
    if (!r.completed || r.status != 200) co_return json::object();
    auto parsed = parse_json(r.body_text());
    co_return parsed && parsed->is_object() ? std::move(*parsed) : json::object();
}

// True means the body arrived and was renamed into place; the caller still has to check its hash.
// Both parameters are references, so they must live until the task ends; run() keeps them in its
// own frame.
Task<bool> PackUpdate::download(const json& wanted, const std::string& local) {
    const std::string part = local + ".part";
    const int64_t size = num(wanted, "size", int64_t(0));
    HttpRequest req;
    req.url = config_.server + "/app/" + fs::path(local).filename().string();
    req.timeout_s = config_.download_timeout_s;
    req.download_path = part;
    // A body longer than the signed size is not the signed pack: stop as soon as it passes it.
    req.max_body_bytes = size > 0 ? size_t(size) : 1;
    // The transfer may report progress after the node is gone, so the callback holds a weak
    // reference.
    Weak<PackUpdate> self(this);
    req.on_progress = [self, size](int64_t received, int64_t) {
        if (PackUpdate* up = self.get(); up && size > 0) up->progress.emit(100.0 * double(received) / double(size));
    };
    const HttpHandle handle = http_.start(std::move(req));
    const HttpResult r = co_await *handle.result;
    std::error_code ec;
    if (!r.completed || r.status != 200) {
        fs::remove(part, ec);
        co_return false;
    }
    // The final name appears after the whole body is on disk, so an interrupted transfer leaves at
    // most a ".part" file.
    fs::rename(part, local, ec);
    co_return !ec;
}

// out.built changes after a successful mount, so a failed one still reports the built-in version.
bool PackUpdate::mount(const json& wanted, const std::string& local, PackOutcome& out) const {
    if (!ContentFs::mount_pack(local)) return false;
    out.built = text_of(wanted, "v");
    log_info("G0 pack " + escape_log(out.built));
    return true;
}

Task<PackOutcome> PackUpdate::run() {
    PackOutcome out{config_.built_in_version, false};
    std::error_code ec;
    fs::create_directories(folder(), ec);
    const std::string manifest_path = folder() + "/" + MANIFEST_FILE;
    json have = read_manifest_file(manifest_path);
    Task<json> fetching = fetch_manifest();
    json offered = co_await fetching;

    // Both manifests are checked with this key, so without it the recorded pack is not mounted
    // either.
    if (blank(config_.public_key_pem)) {
        log_info("Z7 нет ключа подписи — пакеты с сервера не принимаются");
        co_return out;
    }
    if (!offered.empty() && !verify(offered, config_.public_key_pem)) {
        log_info("Z7 подпись пакета неверна — отвергнут");
        offered = json::object();
    }
    // The record is verified again on each run because the file may have changed on disk. A bad
    // one counts as no record.
    if (!have.empty() && !verify(have, config_.public_key_pem)) have = json::object();

    const std::string engine = config_.engine_version;
    const std::string offered_engine = text_of(offered, ENGINE_KEY);
    json wanted;
    // With engine 5, an offer for 5 is wanted, an offer for 6 asks for a reinstall and returns
    // without mounting anything, and an offer for 4 or no offer falls through to the recorded
    // pack.
    if (!text_of(offered, "v").empty() && offered_engine == engine) {
        wanted = offered;
    } else if (!offered_engine.empty() && offered_engine != engine && newer(offered_engine, engine)) {
        out.reinstall = true;
        co_return out;
    } else if (!have.empty() && text_of(have, ENGINE_KEY) == engine) {
        // A pack served for an older engine is ignored; the recorded one may still serve.
        wanted = have;
    }
    if (wanted.is_null()) co_return out;
    // The recorded pack is in use when it is for this engine, newer than the built-in content and
    // intact; a served pack older than it (a signed old manifest served again) never replaces it.
    const bool have_in_use = !have.empty() && text_of(have, ENGINE_KEY) == engine &&
                             newer(text_of(have, "v"), out.built) && intact(have);
    // With built-in 10, recorded 12 and served 11, 12 stays. If the file of 12 is damaged,
    // have_in_use is false and 11 is taken.
    if (wanted != have && have_in_use && newer(text_of(have, "v"), text_of(wanted, "v"))) wanted = have;
    const std::string v = text_of(wanted, "v");
    if (v == out.built || newer(out.built, v)) co_return out;

    const auto local_path = local_pack(wanted);
    if (!local_path) co_return out;
    const std::string local = *local_path;
    const std::string sha = text_of(wanted, "sha256");
    if (intact(wanted)) {
        mount(wanted, local, out);
        co_return out;
    }
    if (wanted == have) co_return out;

    title.emit("Обновление игры до " + v + "…");
    progress.emit(0.0);
    Weak<PackUpdate> self(this);
    Task<bool> downloading = download(wanted, local);
    const bool downloaded = co_await downloading;
    // The node may have been deleted during the download; the code below uses its signals and
    // config_.
    if (!self) co_return out;
    if (!downloaded) {
        title.emit("Не удалось обновить — играем в прежней версии");
        co_await wait(config_.failure_pause_s);
        co_return out;
    }
    // The signature covers the manifest, not the pack itself; this hash ties the downloaded bytes
    // to it, so it must come before recording and mounting.
    if (sha256_file_hex(local) != sha) {
        fs::remove(local, ec);
        co_return out;
    }
    // Recording comes before the old packs are deleted, so a stop between the two steps leaves
    // spare files, not a record naming a deleted pack.
    write_file_atomic(manifest_path, wanted.dump());
    for (const auto& entry : fs::directory_iterator(folder(), ec)) {
        const fs::path p = entry.path();
        if (p.extension() == ".pck" && p.filename() != fs::path(local).filename()) fs::remove(p, ec);
    }
    mount(wanted, local, out);
    co_return out;
}

}  // namespace olg::game
