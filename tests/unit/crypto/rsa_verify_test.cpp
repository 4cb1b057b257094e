/*
 * Checks rsa_verify_sha256 against signatures made by the openssl command line tool.
 * SetUpTestSuite writes the message and runs the commands once in a scratch folder; the tests only
 * read the files left there, so they do not depend on their order. Two tests accept the matching
 * key, message and signature, and the others vary these parts and expect a refusal.
 */
#include "engine/crypto/rsa_verify.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <openssl/err.h>

#include "engine/crypto/base64.h"
#include "tests/support/scratch_dir.h"

namespace olg {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Also serves read_bytes for signatures, so the stream is binary and no line ends are changed. A
// file that cannot be opened gives an empty string.
std::string read_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

Bytes read_bytes(const std::string& path) {
    const std::string text = read_text(path);
    return Bytes(text.begin(), text.end());
}

// Keys and signatures made with the openssl command, once for the suite.
class RsaVerify : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = std::make_unique<test::ScratchDir>();
        // The temporary stream closes at the end of this statement, so the whole message is on
        // disk before openssl reads it.
        std::ofstream(file("msg.txt"), std::ios::binary) << kMessage;
        // The order matters: a key must exist before its public half is extracted or it signs
        // anything, and sig.bin must exist before its Base64 copy is made.
        const char* const commands[] = {
            "openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048 -out key.pem",
            "openssl pkey -in key.pem -pubout -out pub.pem",
            "openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048 -out other.pem",
            "openssl pkey -in other.pem -pubout -out other_pub.pem",
            "openssl genpkey -algorithm EC -pkeyopt ec_paramgen_curve:P-256 -out ec.pem",
            "openssl pkey -in ec.pem -pubout -out ec_pub.pem",
            "openssl dgst -sha256 -sign key.pem -out sig.bin msg.txt",
            "openssl base64 -A -in sig.bin -out sig.b64",
            "openssl dgst -sha256 -sign key.pem -sigopt rsa_padding_mode:pss -out pss.bin msg.txt",
            "openssl dgst -sha1 -sign key.pem -out sha1.bin msg.txt",
            "openssl dgst -sha256 -sign ec.pem -out ec.bin msg.txt",
        };
        for (const char* command : commands) {
            // Each std::system call starts its own shell, so the cd has to be repeated for every
            // command. The quotes keep a path with spaces in one piece, and && skips the command
            // if cd fails.
            const std::string line = "cd '" + dir_->path().string() + "' && " + command + " 2>/dev/null";
            // A failed ASSERT_EQ returns from this function, so later commands do not run on
            // missing input.
            ASSERT_EQ(std::system(line.c_str()), 0) << command;
        }
    }
    // The folder is shared by the whole suite, so it is released after the last test and not after
    // each one.
    static void TearDownTestSuite() { dir_.reset(); }

    static std::string file(const char* name) { return dir_->file(name); }

    static constexpr std::string_view kMessage = "olgrima-pck/1\n1.4.2\n1.0.0\ncontent-1.4.2.pck\n1048576\n"
                                                 "ab12\nстрока\n";
    static inline std::unique_ptr<test::ScratchDir> dir_;
};

TEST_F(RsaVerify, SignatureMadeByOpensslVerifies) {
    EXPECT_TRUE(rsa_verify_sha256(read_text(file("pub.pem")), kMessage, read_bytes(file("sig.bin"))));
}

TEST_F(RsaVerify, SignatureCarriedAsBase64Verifies) {
    // The -A option wrote the Base64 without line breaks, which base64_decode would refuse.
    const auto sig = base64_decode(read_text(file("sig.b64")));
    ASSERT_TRUE(sig.has_value());
    EXPECT_TRUE(rsa_verify_sha256(read_text(file("pub.pem")), kMessage, *sig));
}

TEST_F(RsaVerify, AnyChangedByteOfTextOrSignatureFails) {
    const std::string key = read_text(file("pub.pem"));
    const Bytes sig = read_bytes(file("sig.bin"));
    // Tries the first, middle and last byte. XOR with 1 flips the lowest bit, so the changed byte
    // is sure to differ from the old one.
    for (const std::size_t at : {std::size_t{0}, kMessage.size() / 2, kMessage.size() - 1}) {
        std::string text(kMessage);
        text[at] ^= 0x01;
        EXPECT_FALSE(rsa_verify_sha256(key, text, sig)) << "text byte " << at;
    }
    for (const std::size_t at : {std::size_t{0}, sig.size() / 2, sig.size() - 1}) {
        Bytes changed = sig;
        changed[at] ^= 0x01;
        EXPECT_FALSE(rsa_verify_sha256(key, kMessage, changed)) << "signature byte " << at;
    }
    // The next three change a length instead of a value: text one byte longer, signature one byte
    // shorter, and no signature at all.
    EXPECT_FALSE(rsa_verify_sha256(key, std::string(kMessage) + "x", sig));
    EXPECT_FALSE(rsa_verify_sha256(key, kMessage, Bytes(sig.begin(), sig.end() - 1)));
    EXPECT_FALSE(rsa_verify_sha256(key, kMessage, Bytes{}));
}

TEST_F(RsaVerify, OnlyPkcs1Sha256SignaturesOfTheRightRsaKeyPass) {
    const std::string key = read_text(file("pub.pem"));
    EXPECT_FALSE(rsa_verify_sha256(read_text(file("other_pub.pem")), kMessage, read_bytes(file("sig.bin"))));
    // The PSS and SHA-1 signatures come from the right key over the same message, so only the
    // padding or the digest is the reason for refusal.
    EXPECT_FALSE(rsa_verify_sha256(key, kMessage, read_bytes(file("pss.bin"))));
    EXPECT_FALSE(rsa_verify_sha256(key, kMessage, read_bytes(file("sha1.bin"))));
    // A valid signature by a key that is not RSA is refused too.
    EXPECT_FALSE(rsa_verify_sha256(read_text(file("ec_pub.pem")), kMessage, read_bytes(file("ec.bin"))));
}

TEST_F(RsaVerify, MalformedKeysFailCleanly) {
    const std::string good = read_text(file("pub.pem"));
    const std::string malformed[] = {
        "",
        "   \n",
        "not a key",
        good.substr(0, good.size() / 2),
        "-----BEGIN PUBLIC KEY-----\n!!!!\n-----END PUBLIC KEY-----\n",
        read_text(file("key.pem")),  // a private key
    };
    // This signature is valid for the message, so a refusal below is down to the key text alone.
    const Bytes sig = read_bytes(file("sig.bin"));
    for (const std::string& key : malformed) {
        EXPECT_FALSE(rsa_verify_sha256(key, kMessage, sig)) << key;
        // OpenSSL keeps errors in a queue per thread. An entry left by a refused key could be
        // taken for the failure of a later, unrelated call.
        EXPECT_EQ(ERR_peek_error(), 0u) << "error queue left behind for: " << key;
    }
}

}  // namespace
}  // namespace olg
