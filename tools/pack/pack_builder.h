// Builds a content pack: every file of a folder in a stored ZIP, and its manifest with size,
// SHA-256 and the RSA signature (PKCS #1 v1.5, SHA-256) over the signed text.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace olg::tools {

struct PackSpec {
    std::string in_dir;       // the folder whose files the pack holds
    std::string out_dir;      // where the pack and pck.json go
    std::string version;      // "v"
    std::string engine;       // the engine version the pack is for
    std::string private_key;  // PEM file of the signing key
    std::string file_name;    // the pack's file name; "content-<v>.pck" when empty
};

// The manifest written to out_dir/pck.json, or nothing (with the reason in error).
std::optional<nlohmann::json> build_pack(const PackSpec& spec, std::string& error);

// Base64 of the signature over text with the PEM private key in key_file; "" on failure.
std::string sign_text(const std::string& key_file, const std::string& text);

}  // namespace olg::tools
