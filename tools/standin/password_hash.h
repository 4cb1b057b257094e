// Salted password hashes (PBKDF2-HMAC-SHA256) and session tokens.
//
//   const std::string stored = PasswordHash::make("tester1", 200000);   // "pbkdf2-sha256$200000$<salt>$<hash>"
//   PasswordHash::verify("tester1", stored);                            // true, compared in constant time
//   const std::string token = PasswordHash::new_token();                // 64 hex digits for the cookie
//   const std::string key = PasswordHash::token_digest(token);          // what is kept and stored instead
#pragma once

#include <string>
#include <string_view>

namespace olg::standin {

class PasswordHash {
public:
    static std::string make(std::string_view password, int rounds);
    // False for any stored text that does not parse, so a damaged record never logs anyone in.
    static bool verify(std::string_view password, std::string_view stored);

    static std::string new_token();
    static std::string token_digest(std::string_view token);
    static std::string random_hex(int bytes);
};

}  // namespace olg::standin
