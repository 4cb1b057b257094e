/*
 * Packs a folder's files into one ZIP and writes it beside a signed pck.json that describes it.
 * build_pack gathers and sorts the files, writes the pack, fills the manifest from the same bytes
 * and has sign_text sign the text derived from it. The manifest is written last, so a failure
 * before that point leaves an earlier pck.json as it was.
 */
#include "pack_builder.h"

#include <algorithm>
#include <filesystem>
#include <memory>

#include <openssl/evp.h>
#include <openssl/pem.h>

#include "boot/pack_update.h"
#include "engine/crypto/base64.h"
#include "engine/crypto/sha256.h"
#include "engine/io/files.h"
#include "engine/io/zip_writer.h"

namespace olg::tools {
namespace fs = std::filesystem;

std::string sign_text(const std::string& key_file, const std::string& text) {
    const auto pem = read_text_file(key_file);
    if (!pem) return "";
    // The BIO reads straight from pem's memory without copying it, so pem has to outlive it; the
    // order of declaration sees to that.
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem->data(), int(pem->size())), BIO_free);
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr),
                                                            EVP_PKEY_free);
    if (!key) return "";
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    size_t length = 0;
    if (EVP_DigestSignInit(ctx.get(), nullptr, EVP_sha256(), nullptr, key.get()) != 1 ||
        EVP_DigestSign(ctx.get(), nullptr, &length, reinterpret_cast<const unsigned char*>(text.data()), text.size()) != 1)
        return "";
    std::vector<uint8_t> sig(length);
    if (EVP_DigestSign(ctx.get(), sig.data(), &length, reinterpret_cast<const unsigned char*>(text.data()), text.size()) != 1)
        return "";
    // The second call sets length to the bytes really written, which may be fewer than the
    // maximum.
    sig.resize(length);
    return base64_encode(sig);
}

std::optional<nlohmann::json> build_pack(const PackSpec& spec, std::string& error) {
    std::error_code ec;
    if (!fs::is_directory(spec.in_dir, ec)) {
        error = "no such folder: " + spec.in_dir;
        return std::nullopt;
    }
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& entry : fs::recursive_directory_iterator(spec.in_dir, ec)) {
        if (!entry.is_regular_file()) continue;
        const auto text = read_text_file(entry.path().string());
        if (!text) {
            error = "cannot read " + entry.path().string();
            return std::nullopt;
        }
        // Names are relative to the folder and use forward slashes on every platform:
        // in_dir/ui/a.json becomes ui/a.json.
        files.emplace_back(fs::relative(entry.path(), spec.in_dir).generic_string(), *text);
    }
    // Directory iteration has no fixed order; sorting by name hands make_stored_zip the same list
    // for the same files.
    std::sort(files.begin(), files.end());
    const std::vector<uint8_t> zip = make_stored_zip(files);

    const std::string name = spec.file_name.empty() ? "content-" + spec.version + ".pck" : spec.file_name;
    fs::create_directories(spec.out_dir, ec);
    const std::string pack_path = (fs::path(spec.out_dir) / name).string();
    if (!write_file_atomic(pack_path, zip)) {
        error = "cannot write " + pack_path;
        return std::nullopt;
    }
    nlohmann::json manifest = {{"v", spec.version},
                               {game::PackUpdate::ENGINE_KEY, spec.engine},
                               {"file", name},
                               {"size", zip.size()},
                               {"sha256", sha256_hex(zip)}};
    // The message is made before sig joins the manifest, so the signature does not cover itself.
    const std::string sig = sign_text(spec.private_key, game::PackUpdate::message(manifest));
    if (sig.empty()) {
        error = "cannot sign with " + spec.private_key;
        return std::nullopt;
    }
    manifest["sig"] = sig;
    if (!write_file_atomic((fs::path(spec.out_dir) / "pck.json").string(), manifest.dump(2))) {
        error = "cannot write pck.json";
        return std::nullopt;
    }
    return manifest;
}

}  // namespace olg::tools
