/*
 * Checks the helpers that read single fields out of server JSON without trusting their type. Each
 * table puts one value under a key and compares the result; the lines after it cover a missing key
 * or a container that is no object, which must give the empty result instead of throwing.
 */
#include "game/view_read.h"

#include <gtest/gtest.h>

namespace olg::game {
namespace {

using nlohmann::json;

TEST(ViewRead, FlagIsSetByTrueOrANonZeroNumberOnly) {
    struct Case {
        json value;
        bool set;
    };
    const Case cases[] = {
        {true, true},   {false, false}, {1, true},       {0, false},         {2.5, true},
        {0.0, false},   {-1, true},     {"1", false},    {json::array({1}), false},
        {json(), false}, {json::object(), false},
    };
    for (const Case& c : cases) EXPECT_EQ(flag(json{{"k", c.value}}, "k"), c.set) << c.value.dump();
    EXPECT_FALSE(flag(json::object(), "k")) << "missing";
    EXPECT_FALSE(flag(json::array({true}), "k")) << "not a record";
}

TEST(ViewRead, IdsComeAsTextOrWholeNumbers) {
    struct Case {
        json value;
        const char* text;
    };
    // 18446744073709551615 is the largest unsigned 64-bit number and does not fit a signed one, so
    // it must be printed as unsigned. 7.5 is no whole number and gives "".
    const Case cases[] = {
        {"a7", "a7"},  {7, "7"},    {-3, "-3"}, {json(18446744073709551615u), "18446744073709551615"},
        {7.5, ""},     {true, ""},  {json(), ""}, {json::object(), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(id_text(json{{"id", c.value}}, "id"), c.text) << c.value.dump();
    EXPECT_EQ(id_text(json::object(), "id"), "");
    EXPECT_EQ(id_text(json::array({1}), "id"), "");
}

TEST(ViewRead, ObjectOrNullGivesNullForAnythingButAnObject) {
    // One key for each kind: a filled object, an empty object, a list and a number.
    const json j{{"o", {{"a", 1}}}, {"e", json::object()}, {"l", json::array()}, {"n", 3}};
    EXPECT_EQ(object_or_null(j, "o"), (json{{"a", 1}}));
    EXPECT_EQ(object_or_null(j, "e"), json::object()) << "an empty object is still an object";
    for (const char* key : {"l", "n", "missing"}) EXPECT_TRUE(object_or_null(j, key).is_null()) << key;
    EXPECT_TRUE(object_or_null(json::array(), "o").is_null());
}

}  // namespace
}  // namespace olg::game
