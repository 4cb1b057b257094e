/*
 * Keeps accounts, their sessions and the counts of failed password tries in memory, and turns
 * accounts and sessions into JSON and back. Registering and logging in both end in open_session,
 * which hands out a token but stores only its digest; later calls reach the account through
 * by_token. Refusals travel as an AuthResult with a status and a short error word. The failure
 * limits rely on the now_ms that callers pass in, which should not run backwards.
 */
#include "tools/standin/accounts.h"

#include <algorithm>
#include <cstdlib>

#include "tools/standin/password_hash.h"
#include "tools/standin/text_util.h"

namespace olg::standin {
namespace {

// Ten failures within ten minutes block a login and five within an hour block a password change;
// further tries are refused before the password is checked.
constexpr int64_t kLoginWindowMs = 10 * 60 * 1000;
constexpr size_t kLoginFailures = 10;
constexpr int64_t kPasswordWindowMs = 60 * 60 * 1000;
constexpr size_t kPasswordFailures = 5;
constexpr size_t kSessionsPerAccount = 50;

AuthResult refused(int status, std::string error) {
    AuthResult r;
    r.status = status;
    r.error = std::move(error);
    return r;
}

}  // namespace

// Only ASCII passes, so the size in bytes is also the number of characters. As '@' is not allowed,
// login() can tell a login from an address.
bool Accounts::valid_login(std::string_view login) {
    if (login.size() < 3 || login.size() > 20) return false;
    return std::all_of(login.begin(), login.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
}

// An empty address is allowed: the address is optional for this server.
bool Accounts::valid_email(std::string_view email) {
    if (email.empty()) return true;
    if (email.size() > 100 || has_control(email) || email.find(' ') != std::string_view::npos) return false;
    if (utf8_length(email) < 0) return false;
    const size_t at = email.find('@');
    if (at == 0 || at == std::string_view::npos || email.find('@', at + 1) != std::string_view::npos) return false;
    const std::string_view domain = email.substr(at + 1);
    const size_t dot = domain.find('.');
    return dot != std::string_view::npos && dot > 0 && domain.back() != '.';
}

// The limits apply to utf8_length rather than to bytes. A negative length, which valid_email
// refuses too, falls below 6.
bool Accounts::valid_password(std::string_view password) {
    const long length = utf8_length(password);
    return length >= 6 && length <= 128;
}

bool Accounts::valid_kv_key(std::string_view key) {
    if (key.empty() || key.size() > 40) return false;
    return std::all_of(key.begin(), key.end(),
                       [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'; });
}

// Ignores ASCII case, so Bob and bob cannot both register. The pointer leads into the map itself
// and must not be kept across load, which replaces the accounts.
Account* Accounts::by_login(std::string_view login) {
    const std::string wanted = lower_ascii(login);
    for (auto& [id, account] : accounts_) {
        if (lower_ascii(account.login) == wanted) return &account;
    }
    return nullptr;
}

Account* Accounts::by_email(std::string_view email) {
    // Accounts without an address must not match one another, or only one of them could register.
    if (email.empty()) return nullptr;
    const std::string wanted = lower_ascii(email);
    for (auto& [id, account] : accounts_) {
        if (!account.email.empty() && lower_ascii(account.email) == wanted) return &account;
    }
    return nullptr;
}

Account* Accounts::find(std::string_view id) {
    const auto it = accounts_.find(std::string(id));
    return it == accounts_.end() ? nullptr : &it->second;
}

Account* Accounts::by_token(std::string_view token) {
    if (token.size() != 64) return nullptr;
    const auto it = sessions_.find(PasswordHash::token_digest(token));
    return it == sessions_.end() ? nullptr : find(it->second.account);
}

std::string Accounts::open_session(const Account& account) {
    size_t count = 0;
    for (const auto& [digest, session] : sessions_) count += session.account == account.id ? 1 : 0;
    // Makes room first: with 50 sessions open, the one with the lowest seq goes and the new one
    // brings the count back to 50. A positive count means that a match exists, so oldest is not
    // end() at the erase.
    while (count >= kSessionsPerAccount) {
        auto oldest = sessions_.end();
        for (auto it = sessions_.begin(); it != sessions_.end(); ++it) {
            if (it->second.account == account.id && (oldest == sessions_.end() || it->second.seq < oldest->second.seq)) {
                oldest = it;
            }
        }
        sessions_.erase(oldest);
        --count;
    }
    std::string token = PasswordHash::new_token();
    sessions_[PasswordHash::token_digest(token)] = Session{account.id, next_session_++};
    return token;
}

// Drops failures that have left the window, then compares; recording a failure is up to the
// caller. The oldest sits in front: at now 1000000 with a window of 600000, entries up to 400000
// go.
bool Accounts::limited(std::deque<int64_t>& failures, int64_t now_ms, int64_t window_ms, size_t limit) const {
    while (!failures.empty() && failures.front() <= now_ms - window_ms) failures.pop_front();
    return failures.size() >= limit;
}

// The hash is made last, so a refused request does not pay for the key derivation.
AuthResult Accounts::register_account(std::string_view login, std::string_view email, std::string_view password) {
    if (!valid_login(login)) return refused(400, "bad_login");
    if (!valid_email(email)) return refused(400, "bad_email");
    if (!valid_password(password)) return refused(400, "bad_password");
    if (by_login(login)) return refused(409, "login_taken");
    if (by_email(email)) return refused(409, "email_taken");
    Account& stored = insert(login, email, PasswordHash::make(password, kdf_rounds_));
    AuthResult r;
    r.account = &stored;
    r.token = open_session(stored);
    return r;
}

AuthResult Accounts::login(std::string_view login_or_email, std::string_view password, int64_t now_ms) {
    const std::string key = lower_ascii(login_or_email);
    // Counts under the typed text in lower case, whether or not an account matches. The erase
    // after a successful check ends this reference, so failures must not be used beyond it.
    auto& failures = login_failures_[key];
    if (limited(failures, now_ms, kLoginWindowMs, kLoginFailures)) return refused(429, "too_many");
    Account* account = login_or_email.find('@') != std::string_view::npos ? by_email(login_or_email)
                                                                          : by_login(login_or_email);
    // An unknown account and a wrong password give the same reply, and both count as a failure.
    if (!account || !PasswordHash::verify(password, account->pass_hash)) {
        failures.push_back(now_ms);
        return refused(401, "wrong_credentials");
    }
    login_failures_.erase(key);
    AuthResult r;
    r.account = account;
    r.token = open_session(*account);
    return r;
}

AuthResult Accounts::change_password(std::string_view token, std::string_view old_password,
                                     std::string_view password, int64_t now_ms) {
    Account* account = by_token(token);
    if (!account) return refused(403, "forbidden");
    auto& failures = password_failures_[account->id];
    if (limited(failures, now_ms, kPasswordWindowMs, kPasswordFailures)) return refused(429, "too_many");
    if (!PasswordHash::verify(old_password, account->pass_hash)) {
        failures.push_back(now_ms);
        return refused(400, "wrong_password");
    }
    // Refusals from here on concern the new password and do not count towards the limit.
    if (!valid_password(password)) return refused(400, "bad_password");
    if (password == old_password) return refused(400, "same");
    account->pass_hash = PasswordHash::make(password, kdf_rounds_);
    // A new password ends the sessions elsewhere: whoever knew the old one is out.
    AuthResult r = logout_others(token);
    r.account = account;
    return r;
}

AuthResult Accounts::logout_others(std::string_view token) {
    Account* account = by_token(token);
    if (!account) return refused(403, "forbidden");
    // The caller's own session is recognised by its digest, which is the key in sessions_.
    const std::string keep = PasswordHash::token_digest(token);
    AuthResult r;
    r.account = account;
    for (auto it = sessions_.begin(); it != sessions_.end();) {
        if (it->second.account == account->id && it->first != keep) {
            it = sessions_.erase(it);
            ++r.ended;
        } else {
            ++it;
        }
    }
    return r;
}

void Accounts::logout(std::string_view token) {
    if (token.size() == 64) sessions_.erase(PasswordHash::token_digest(token));
}

// Takes a ready-made hash instead of a password, and returns nullptr for a malformed or taken
// login.
Account* Accounts::add_seeded(std::string_view login, std::string_view email, std::string_view pass_hash) {
    if (!valid_login(login) || by_login(login)) return nullptr;
    return &insert(login, email, std::string(pass_hash));
}

Account& Accounts::insert(std::string_view login, std::string_view email, std::string pass_hash) {
    Account account;
    account.id = "a" + std::to_string(next_id_++);
    account.login = std::string(login);
    account.email = std::string(email);
    account.pass_hash = std::move(pass_hash);
    // std::move is only a cast: operator[] copies the id as the key before the assignment empties
    // account.
    return accounts_[account.id] = std::move(account);
}

// Leaves out the password hash, the hero and the kv entries.
Json Accounts::user_record(const Account& account) {
    return Json{{"id", account.id}, {"login", account.login}, {"email", account.email}};
}

Json Accounts::save() const {
    Json list = Json::array();
    for (const auto& [id, account] : accounts_) {
        list.push_back({{"id", account.id},
                        {"login", account.login},
                        {"email", account.email},
                        {"pass", account.pass_hash},
                        {"hero", account.hero_id},
                        {"kv", account.kv}});
    }
    Json sessions = Json::object();
    // Only the digest and the account id are written; seq is not, so load has to number the
    // sessions afresh.
    for (const auto& [digest, session] : sessions_) sessions[digest] = session.account;
    return Json{{"next", next_id_}, {"accounts", list}, {"sessions", sessions}};
}

// Fills local maps and moves them in at the end; the one error is raised before anything changes.
// An entry without an id or with a malformed login is skipped instead of failing the load.
bool Accounts::load(const Json& saved, std::string& error) {
    if (!saved.is_object()) {
        error = "accounts: not an object";
        return false;
    }
    std::map<std::string, Account> accounts;
    for (const Json& item : jarr(saved, "accounts")) {
        Account account;
        account.id = jstr(item, "id", "");
        account.login = jstr(item, "login", "");
        account.email = jstr(item, "email", "");
        account.pass_hash = jstr(item, "pass", "");
        account.hero_id = jstr(item, "hero", "");
        for (const auto& [key, value] : jobj(item, "kv").items()) {
            if (valid_kv_key(key) && value.is_string()) account.kv[key] = value.get<std::string>();
        }
        if (account.id.empty() || !valid_login(account.login)) continue;
        accounts[account.id] = std::move(account);
    }
    std::map<std::string, Session> sessions;
    next_session_ = 1;
    for (const auto& [digest, id] : jobj(saved, "sessions").items()) {
        // A session whose account was skipped above is dropped, as its token could lead nowhere.
        if (id.is_string() && accounts.count(id.get<std::string>())) {
            sessions[digest] = Session{id.get<std::string>(), next_session_++};
        }
    }
    int64_t next = jnum(saved, "next", 1);
    for (const auto& [id, account] : accounts) {
        // Ids look like a7, so the digits start at the second character. With a saved next of 5
        // and an account a7, next becomes 8; otherwise insert would in time reuse a7 and overwrite
        // that account.
        next = std::max<int64_t>(next, std::atoll(id.c_str() + 1) + 1);
    }
    accounts_ = std::move(accounts);
    sessions_ = std::move(sessions);
    next_id_ = next;
    return true;
}

}  // namespace olg::standin
