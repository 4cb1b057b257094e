// libFuzzer target: any text as the content-pack manifest, served or recorded on disk. It is read
// as the update reads it: the signed text, the signature check against a key of our own, the
// version comparisons and the pack's local file name.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "boot/pack_update.h"
#include "engine/io/content_path.h"
#include "engine/io/json_read.h"

namespace {

// The key that signed the corpus's manifests (tests/fuzz/corpus/pack), so that signed seeds pass
// the check and their mutations reach what follows it.
constexpr const char* kPublicKeyPem = R"(-----BEGIN PUBLIC KEY-----
MIIBIjANBgkqhkiG9w0BAQEFAAOCAQ8AMIIBCgKCAQEAtam9eYKDsk2ygGE4udM4
z2W81GL39uZD5jCES5WcjWwYv70Mgs/xqB2fG+zx4obmWsflf56pG/rwJ7vMsdoD
6Xfvbr1b+huJO1zNdedbIy/tryO1P44HzhO19+jqbtJ1C7fcQZE4M45ZBYmO0kQS
U3Tqs1qtdFe/cFDyFciFk2xes/ckvQ1tjCrTgi3BYtdYqMP4yYcF2glDbUAEsFNE
DCbRcsMRHgyeItt5MjWBApZbqC4oxkv+nmgZAJH4/9oXTyA3qhkwuJE2mOAW56Gd
rGCQ4QEA9RVuhrv2e33HCDRAJlJ5aXXcd+RtYt/K5AobrH0RVFUc0FHOxF8ZR1+6
lQIDAQAB
-----END PUBLIC KEY-----
)";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using olg::game::PackUpdate;
    const auto parsed = olg::parse_json(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!parsed) return 0;
    const nlohmann::json& m = *parsed;
    const std::string message = PackUpdate::message(m);
    if (message.rfind("olgrima-pck/1\n", 0) != 0) std::abort();
    (void)PackUpdate::verify(m, kPublicKeyPem);
    (void)PackUpdate::verify(m, "");

    const std::string v = olg::str(m, "v"), engine = olg::str(m, PackUpdate::ENGINE_KEY);
    for (const std::string& other : {engine, std::string("1.0.0"), std::string(""), std::string("99999999999999999999")}) {
        // No version is newer than itself, and of two different ones at most one is newer.
        if (PackUpdate::newer(v, v)) std::abort();
        if (PackUpdate::newer(v, other) && PackUpdate::newer(other, v)) std::abort();
    }
    if (const auto name = olg::safe_file_name(olg::str(m, "file"))) {
        if (name->empty() || name->find('/') != std::string::npos || *name == "." || *name == "..") std::abort();
    }
    return 0;
}
