#include "tools/standin/accounts.h"

#include <gtest/gtest.h>

using namespace olg::standin;

namespace {

// Every store here is built with this value, including the one that loads another's saved state.
constexpr int kRounds = 1000;

}  // namespace

TEST(StandinAccounts, RegistrationChecksEachFieldWithItsCode) {
    struct Case {
        const char* login;
        const char* email;
        std::string password;
        const char* error;
    };
    const Case cases[] = {
        {"ab", "", "secret1", "bad_login"},
        {"this_login_is_far_too_long", "", "secret1", "bad_login"},
        {"иван", "", "secret1", "bad_login"},
        {"ivan", "ivan@", "secret1", "bad_email"},
        {"ivan", "ivan@host", "secret1", "bad_email"},
        {"ivan", "a b@c.ru", "secret1", "bad_email"},
        {"ivan", "", "12345", "bad_password"},
        {"ivan", "", std::string(129, 'x'), "bad_password"},
        {"ivan", "ivan@mail.ru", "пароль", ""},  // six Russian letters are six characters
        {"IVAN", "", "secret1", "login_taken"},
        {"petr", "IVAN@mail.ru", "secret1", "email_taken"},
        {"petr", "", "secret1", ""},
    };
    Accounts accounts(kRounds);
    for (const Case& c : cases) {
        const AuthResult r = accounts.register_account(c.login, c.email, c.password);
        EXPECT_EQ(r.error, c.error) << c.login << " " << c.email;
        // A token must be present exactly when no error is expected.
        EXPECT_EQ(r.token.empty(), std::string(c.error) != "") << c.login;
    }
}

TEST(StandinAccounts, LoginByNameOrEmailAndWrongPassword) {
    Accounts accounts(kRounds);
    ASSERT_TRUE(accounts.register_account("ivan", "ivan@mail.ru", "secret1").error.empty());
    const AuthResult by_name = accounts.login("Ivan", "secret1", 0);
    EXPECT_EQ(by_name.error, "");
    // The login is given as "Ivan", but the account keeps the spelling it was registered with.
    EXPECT_EQ(accounts.by_token(by_name.token)->login, "ivan");
    EXPECT_EQ(accounts.login("ivan@MAIL.ru", "secret1", 0).error, "");
    const AuthResult wrong = accounts.login("ivan", "secret2", 0);
    EXPECT_EQ(wrong.error, "wrong_credentials");
    EXPECT_EQ(wrong.status, 401);
    EXPECT_TRUE(wrong.token.empty());
    // An unknown name gets the same code as a wrong password, so the answer does not tell whether
    // the account exists.
    EXPECT_EQ(accounts.login("nobody", "secret1", 0).error, "wrong_credentials");
}

TEST(StandinAccounts, TooManyFailuresBlockLoginUntilTheWindowPasses) {
    Accounts accounts(kRounds);
    accounts.register_account("ivan", "", "secret1");
    // The loop counter doubles as the clock, so the ten failures fall at 0 to 9 ms.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(accounts.login("ivan", "bad", i).error, "wrong_credentials");
    // Even the right password is refused while the block lasts. The next line tries again at 11 *
    // 60 * 1000 = 660000 ms, eleven minutes in, when the failures no longer count.
    EXPECT_EQ(accounts.login("ivan", "secret1", 20).error, "too_many");
    EXPECT_EQ(accounts.login("ivan", "secret1", 11 * 60 * 1000).error, "");
}

TEST(StandinAccounts, SessionsEndOnLogoutAndOnLogoutEverywhere) {
    Accounts accounts(kRounds);
    const std::string a = accounts.register_account("ivan", "", "secret1").token;
    const std::string b = accounts.login("ivan", "secret1", 0).token;
    const std::string c = accounts.login("ivan", "secret1", 0).token;
    // Registration opens a session as well, so there are three; keeping a ends b and c.
    EXPECT_EQ(accounts.logout_others(a).ended, 2);
    EXPECT_TRUE(accounts.by_token(a));
    EXPECT_FALSE(accounts.by_token(b));
    EXPECT_FALSE(accounts.by_token(c));
    accounts.logout(a);
    EXPECT_FALSE(accounts.by_token(a));
    // The token was valid a moment ago but its session is over, so it may not end others.
    EXPECT_EQ(accounts.logout_others(a).error, "forbidden");
    EXPECT_FALSE(accounts.by_token("not-a-token"));
}

TEST(StandinAccounts, PasswordChangeChecksAndEndsOtherSessions) {
    Accounts accounts(kRounds);
    const std::string here = accounts.register_account("ivan", "", "secret1").token;
    const std::string there = accounts.login("ivan", "secret1", 0).token;
    // The three refused attempts must leave the password as it was, since the successful change
    // below still gives "secret1" as the old one.
    EXPECT_EQ(accounts.change_password(here, "wrong", "secret2", 0).error, "wrong_password");
    EXPECT_EQ(accounts.change_password(here, "secret1", "short", 0).error, "bad_password");
    EXPECT_EQ(accounts.change_password(here, "secret1", "secret1", 0).error, "same");
    const AuthResult r = accounts.change_password(here, "secret1", "secret2", 0);
    EXPECT_EQ(r.error, "");
    // Only the session behind there is ended; the one that asked for the change goes on.
    EXPECT_EQ(r.ended, 1);
    EXPECT_TRUE(accounts.by_token(here));
    EXPECT_FALSE(accounts.by_token(there));
    EXPECT_EQ(accounts.login("ivan", "secret1", 0).error, "wrong_credentials");
    EXPECT_EQ(accounts.login("ivan", "secret2", 0).error, "");
}

TEST(StandinAccounts, ManyWrongOldPasswordsGiveTooMany) {
    Accounts accounts(kRounds);
    const std::string token = accounts.register_account("ivan", "", "secret1").token;
    // Five wrong old passwords are enough here, while the login test above makes ten failures
    // before it is blocked. The correct old password is then refused too.
    for (int i = 0; i < 5; ++i) accounts.change_password(token, "bad", "secret2", i);
    EXPECT_EQ(accounts.change_password(token, "secret1", "secret2", 10).error, "too_many");
}

TEST(StandinAccounts, SavedStateHoldsNoSecretsAndKeepsSessions) {
    Accounts accounts(kRounds);
    const std::string token = accounts.register_account("ivan", "", "secret1").token;
    // find() gives access to the stored account itself, so the value written here is part of what
    // save() returns.
    accounts.find(accounts.by_token(token)->id)->kv["my-hero-id"] = R"({"id":"h7"})";
    const Json saved = accounts.save();
    const std::string text = saved.dump();
    EXPECT_EQ(text.find("secret1"), std::string::npos);
    // The token is absent from the saved text, yet the restored store must still recognise it
    // below. The saved form therefore has to allow a token to be checked without containing it.
    EXPECT_EQ(text.find(token), std::string::npos);

    Accounts restored(kRounds);
    std::string error;
    ASSERT_TRUE(restored.load(saved, error)) << error;
    ASSERT_TRUE(restored.by_token(token));
    EXPECT_EQ(restored.by_token(token)->kv.at("my-hero-id"), R"({"id":"h7"})");
    EXPECT_EQ(restored.login("ivan", "secret1", 0).error, "");
    // New ids do not collide with restored ones.
    const AuthResult next = restored.register_account("petr", "", "secret1");
    // A store that began numbering afresh after load() could give petr the id ivan already has.
    EXPECT_NE(next.account->id, restored.by_token(token)->id);
}
