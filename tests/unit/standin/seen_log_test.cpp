/*
 * Fills a SeenLog with requests and link messages and reads them back through json(). Requests and
 * link messages sit in separate lists, oldest first. Passwords must be gone from what is read
 * back.
 */
#include "tools/standin/seen_log.h"

#include <gtest/gtest.h>

using namespace olg::standin;

TEST(StandinSeenLog, KeepsRequestsInOrderWithoutPasswords) {
    SeenLog seen;
    seen.http("POST", "/api/auth/login", "", R"({"login":"tester","password":"tester1"})");
    seen.http("POST", "/api/auth/password", "", R"({"old":"tester1","password":"tester2"})");
    seen.http("GET", "/api/kv", "key=my-hero-id&soft=1", "");
    seen.ws({{"t", "join"}, {"scene", "city"}});
    const Json j = seen.json();
    ASSERT_EQ(j["http"].size(), 3u);
    EXPECT_EQ(j["http"][0]["body"], Json({{"login", "tester"}}));
    // Both fields held passwords, so an empty object is left; null is for a request with no body.
    EXPECT_EQ(j["http"][1]["body"], Json::object());
    EXPECT_EQ(j["http"][2]["query"], "key=my-hero-id&soft=1");
    EXPECT_TRUE(j["http"][2]["body"].is_null());
    EXPECT_EQ(j["ws"][0]["t"], "join");
    EXPECT_EQ(j.dump().find("tester1"), std::string::npos);
}

TEST(StandinSeenLog, BodiesThatAreNotJsonStayTextCutToWholeCharacters) {
    SeenLog seen;
    seen.http("POST", "/api/act", "", "not json");
    // With the two-byte letter the text is kBodyText + 1 bytes. A cut at kBodyText would split
    // that letter, so it goes whole and kBodyText - 1 bytes stay.
    std::string long_text(SeenLog::kBodyText - 1, 'a');
    long_text += "ж";  // two bytes across the cut
    seen.http("POST", "/api/act", "", long_text);
    seen.http("POST", "/api/act", "", std::string("\xFF\xFE", 2));
    const Json j = seen.json();
    EXPECT_EQ(j["http"][0]["body"], "not json");
    EXPECT_EQ(j["http"][1]["body"].get<std::string>().size(), SeenLog::kBodyText - 1);
    EXPECT_EQ(j["http"][2]["body"], "<binary>");
}

TEST(StandinSeenLog, ForgetsTheOldestBeyondItsLimit) {
    SeenLog seen;
    // The numbers run from 0 to kKeep + 4, so 0 to 4 are dropped and 5 comes first.
    for (size_t i = 0; i < SeenLog::kKeep + 5; ++i) seen.ws({{"t", "pos"}, {"i", i}});
    const Json j = seen.json();
    EXPECT_EQ(j["ws"].size(), SeenLog::kKeep);
    EXPECT_EQ(j["ws"][0]["i"], 5);
}
