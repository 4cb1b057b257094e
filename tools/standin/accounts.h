// Accounts and their sessions: registration, login, the session token behind the cookie "ep_s",
// password change, logging out here or everywhere, and the account's small key-value store.
//
//   Accounts accounts(200000);
//   const AuthResult r = accounts.register_account("ivan", "", "secret1");  // r.token -> Set-Cookie
//   const Account* who = accounts.by_token(token);                                 // nullptr: "forbidden"
// Only salted password hashes and digests of session tokens are kept (and saved), never the secrets.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <string_view>

#include "tools/standin/json_read.h"

namespace olg::standin {

struct Account {
    std::string id;
    std::string login;
    std::string email;
    std::string pass_hash;
    std::string hero_id;  // "" until the account makes its hero
    std::map<std::string, std::string> kv;
};

// The outcome of an account call: status 200 and an empty error on success.
struct AuthResult {
    int status = 200;
    std::string error;
    Account* account = nullptr;
    std::string token;  // a new session token (register and login)
    int ended = 0;      // sessions ended (password change, logout everywhere)
};

class Accounts {
public:
    explicit Accounts(int kdf_rounds) : kdf_rounds_(kdf_rounds) {}

    AuthResult register_account(std::string_view login, std::string_view email, std::string_view password);
    AuthResult login(std::string_view login_or_email, std::string_view password, int64_t now_ms);
    AuthResult change_password(std::string_view token, std::string_view old_password, std::string_view password,
                               int64_t now_ms);
    // Ends every session of the token's account except the token's own.
    AuthResult logout_others(std::string_view token);
    void logout(std::string_view token);

    Account* by_token(std::string_view token);
    Account* find(std::string_view id);
    // Adds an account with a ready hash (the seeded accounts of the data files).
    Account* add_seeded(std::string_view login, std::string_view email, std::string_view pass_hash);

    static Json user_record(const Account& account);

    // kv: keys of lower-case letters, digits and "-", at most 40 long; values at most 4096 bytes.
    static bool valid_kv_key(std::string_view key);
    static constexpr size_t kMaxKvValue = 4096;
    static constexpr size_t kMaxKvKeys = 32;

    Json save() const;
    bool load(const Json& saved, std::string& error);

    static bool valid_login(std::string_view login);
    static bool valid_email(std::string_view email);
    static bool valid_password(std::string_view password);

private:
    // A new account with the next id; the caller has checked the login.
    Account& insert(std::string_view login, std::string_view email, std::string pass_hash);
    Account* by_login(std::string_view login);
    Account* by_email(std::string_view email);
    std::string open_session(const Account& account);
    bool limited(std::deque<int64_t>& failures, int64_t now_ms, int64_t window_ms, size_t limit) const;

    int kdf_rounds_;
    int64_t next_id_ = 1;
    std::map<std::string, Account> accounts_;                   // by id
    struct Session {
        std::string account;
        int64_t seq = 0;  // opening order, so the oldest can be ended first
    };
    int64_t next_session_ = 1;
    std::map<std::string, Session> sessions_;                    // by token digest
    std::map<std::string, std::deque<int64_t>> login_failures_;  // by lower-case login or e-mail
    std::map<std::string, std::deque<int64_t>> password_failures_;  // by account id
};

}  // namespace olg::standin
