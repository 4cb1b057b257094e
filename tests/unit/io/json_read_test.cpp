/*
 * Pins down the lenient contract of the JSON readers: a value of a usable type is converted and
 * clamped to the target range, while a wrong type, a missing key or a container that is not an
 * object yields the caller's default. The type of that default selects the target type, so it also
 * decides which range applies. The later tests turn to parse_json and parse_ordered_json, which
 * report bad or too deeply nested text through an empty optional instead of an exception.
 */
#include "engine/io/json_read.h"

#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

namespace olg {
namespace {

using nlohmann::json;

constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();
constexpr std::int64_t kI64Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kI64Min = std::numeric_limits<std::int64_t>::min();

struct IntCase {
    const char* doc;
    int expected;
};

TEST(JsonRead, WholeNumberReadsTruncateTowardZeroAndClamp) {
    // The default of 7 appears in no expected result, so falling back instead of converting would
    // show. Converting an out-of-range double such as 1e300 to int is undefined in C++, so the
    // limit has to be applied before the cast. 18446744073709551615 is the largest unsigned 64-bit
    // value and would turn into -1 if it merely wrapped. 2147483647.9 truncates to exactly
    // kIntMax.
    const IntCase cases[] = {
        {R"({"k": 5})", 5},
        {R"({"k": -5})", -5},
        {R"({"k": 5.9})", 5},
        {R"({"k": -5.9})", -5},
        {R"({"k": 0.5})", 0},
        {R"({"k": 1e300})", kIntMax},
        {R"({"k": -1e300})", kIntMin},
        {R"({"k": 3000000000})", kIntMax},
        {R"({"k": -3000000000})", kIntMin},
        {R"({"k": 18446744073709551615})", kIntMax},
        {R"({"k": 2147483647.9})", kIntMax},
        {R"({"k": -2147483648.9})", kIntMin},
    };
    for (const IntCase& c : cases) EXPECT_EQ(num(json::parse(c.doc), "k", 7), c.expected) << c.doc;
}

TEST(JsonRead, SixtyFourBitReadsClampAtTheirOwnRange) {
    // 9007199254740993 is 2^53 + 1, which a double cannot hold; a detour through double would give
    // 9007199254740992.
    EXPECT_EQ(num(json::parse(R"({"k": 9007199254740993})"), "k", std::int64_t{0}), 9007199254740993);
    EXPECT_EQ(num(json::parse(R"({"k": 1e19})"), "k", std::int64_t{0}), kI64Max);
    EXPECT_EQ(num(json::parse(R"({"k": -1e19})"), "k", std::int64_t{0}), kI64Min);
    // This is 2^63, one past kI64Max. The library stores it as unsigned, so a plain cast to signed
    // would wrap to kI64Min.
    EXPECT_EQ(num(json::parse(R"({"k": 9223372036854775808})"), "k", std::int64_t{0}), kI64Max);
    // A negative number clamps to 0 for an unsigned target instead of wrapping to 4294967289; the
    // default of 1 tells clamping apart from falling back.
    EXPECT_EQ(num(json::parse(R"({"k": -7})"), "k", std::uint32_t{1}), 0u);
}

TEST(JsonRead, FloatingReadsAcceptWholeNumbersAndClampFloatRange) {
    EXPECT_EQ(num(json::parse(R"({"k": 3})"), "k", 0.0), 3.0);
    EXPECT_EQ(num(json::parse(R"({"k": 2.5})"), "k", 0.0f), 2.5f);
    // The limits are the largest finite floats, so an oversized double does not become infinity.
    EXPECT_EQ(num(json::parse(R"({"k": 1e300})"), "k", 0.0f), std::numeric_limits<float>::max());
    EXPECT_EQ(num(json::parse(R"({"k": -1e300})"), "k", 0.0f), std::numeric_limits<float>::lowest());
    EXPECT_EQ(num(json::parse(R"({"k": 1e300})"), "k", 0.0), 1e300);
}

TEST(JsonRead, NotANumberGivesTheDefault) {
    // Built in code because JSON text cannot express NaN. NaN compares false with both bounds, so
    // a range clamp alone would let it through.
    const json j = {{"k", std::numeric_limits<double>::quiet_NaN()}};
    EXPECT_EQ(num(j, "k", 7), 7);
    EXPECT_EQ(num(j, "k", 1.5), 1.5);
    EXPECT_EQ(num(j, "k", 2.5f), 2.5f);
}

TEST(JsonRead, WrongTypeMissingKeyOrNonObjectGivesTheDefault) {
    const json j = json::parse(R"({"s": "5", "b": true, "n": null, "a": [1], "o": {"x": 1}, "i": 3})");
    // The text "5" is not parsed as a number and true does not count as 1.
    for (const char* key : {"s", "b", "n", "a", "o", "missing"}) {
        EXPECT_EQ(num(j, key, 7), 7) << key;
        EXPECT_EQ(num(j, key, 7.5), 7.5) << key;
    }
    // Each key list leaves out the one member whose type would fit: "s" here, "b" for boolean
    // below.
    for (const char* key : {"i", "b", "n", "a", "o", "missing"}) EXPECT_EQ(str(j, key, "d"), "d") << key;
    for (const char* key : {"s", "i", "n", "a", "o", "missing"}) EXPECT_TRUE(boolean(j, key, true)) << key;
    // Keyed lookup on such values throws in nlohmann::json, so the readers have to test for an
    // object first.
    for (const json& not_object : {json::array({1}), json("k"), json(5), json()}) {
        EXPECT_EQ(num(not_object, "k", 7), 7);
        EXPECT_EQ(str(not_object, "k", "d"), "d");
        EXPECT_FALSE(boolean(not_object, "k", false));
        EXPECT_TRUE(obj(not_object, "k").is_object());
        EXPECT_TRUE(arr(not_object, "k").empty());
    }
}

TEST(JsonRead, MatchingTypesAreRead) {
    const json j = json::parse(R"({"s": "Ольгрима", "b": false, "o": {"x": 1}, "a": [1, 2.7, "z"]})");
    EXPECT_EQ(str(j, "s", ""), "Ольгрима");
    EXPECT_EQ(str(j, "missing"), "");
    EXPECT_FALSE(boolean(j, "b", true));
    // Because obj yields an object even on a mismatch, reads can be chained without a check in
    // between.
    EXPECT_EQ(num(obj(j, "o"), "x", 0), 1);
    const json& a = arr(j, "a");
    ASSERT_EQ(a.size(), 3u);
    // as_num and as_str take the value itself rather than a container and a key, which suits array
    // elements; 2.7 truncates to 2 as it does in num.
    EXPECT_EQ(as_num(a[1], 0), 2);
    EXPECT_EQ(as_num(a[2], -1), -1);
    EXPECT_EQ(as_str(a[2], ""), "z");
}

TEST(JsonRead, ObjAndArrOfTheWrongTypeAreEmpty) {
    const json j = json::parse(R"({"o": [1], "a": {"x": 1}})");
    // The type is checked as well as emptiness, since an empty array would also pass empty().
    EXPECT_TRUE(obj(j, "o").is_object());
    EXPECT_TRUE(obj(j, "o").empty());
    EXPECT_TRUE(arr(j, "a").is_array());
    EXPECT_TRUE(arr(j, "a").empty());
}

TEST(JsonRead, OrderedJsonIsReadTheSameWay) {
    // ordered_json is a separate basic_json type that keeps insertion order, so the readers must
    // not be tied to plain json.
    const nlohmann::ordered_json j = nlohmann::ordered_json::parse(R"({"k": 4.9, "s": "x", "o": {"y": 2}})");
    EXPECT_EQ(num(j, "k", 0), 4);
    EXPECT_EQ(str(j, "s", ""), "x");
    EXPECT_EQ(num(obj(j, "o"), "y", 0), 2);
}

TEST(JsonRead, ParseRefusesBrokenTextWithoutThrowing) {
    // 1e400 is valid grammar but overflows a double, which the library reports as out_of_range
    // rather than parse_error. The bytes ff and fe cannot occur in UTF-8.
    const std::string broken[] = {
        "",
        "{",
        "{\"a\": 1} x",
        "nul",
        "{\"a\": 1e400}",
        "{\"a\": \"\xff\xfe\"}",
        "{'a': 1}",
        "/* c */ {}",
        "<html>error</html>",
    };
    for (const std::string& text : broken) EXPECT_FALSE(parse_json(text).has_value()) << text;
}

TEST(JsonRead, ParseAcceptsAnyJsonDocument) {
    // An empty optional does not equal a value, so one comparison covers both success and content.
    EXPECT_EQ(parse_json(R"({"a": [1, 2]})"), json::parse(R"({"a": [1, 2]})"));
    EXPECT_EQ(parse_json("5"), json(5));
    EXPECT_TRUE(parse_ordered_json(R"({"b": 1, "a": 2})").has_value());
}

std::string nested_arrays(const size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// Depth 2 gives {"a":{"a":1}}. The innermost 1 is a scalar and does not count as a level, which is
// why kJsonMaxDepth objects still parse.
std::string nested_objects(const size_t depth) {
    std::string text;
    for (size_t i = 0; i < depth; ++i) text += R"({"a":)";
    return text + "1" + std::string(depth, '}');
}

TEST(JsonRead, NestingUpToTheLimitParsesAndDeeperIsRefused) {
    EXPECT_TRUE(parse_json(nested_arrays(kJsonMaxDepth)).has_value());
    EXPECT_TRUE(parse_json(nested_objects(kJsonMaxDepth)).has_value());
    EXPECT_FALSE(parse_json(nested_arrays(kJsonMaxDepth + 1)).has_value());
    EXPECT_FALSE(parse_json(nested_objects(kJsonMaxDepth + 1)).has_value());
    EXPECT_FALSE(parse_ordered_json(nested_objects(kJsonMaxDepth + 1)).has_value());
    // The second argument replaces the default limit: three levels pass at limit 3, four do not.
    EXPECT_TRUE(parse_json(nested_arrays(3), 3).has_value());
    EXPECT_FALSE(parse_json(nested_arrays(4), 3).has_value());
    // The outer object is level 1 and the three arrays reach level 4; the shallow member after
    // them does not make up for it.
    EXPECT_FALSE(parse_json(R"({"a": [[[1]]], "b": 2})", 3).has_value()) << "depth counts inside members";
}

TEST(JsonRead, HostileNestingIsRefusedWithoutOverflowingTheStack) {
    // A stack overflow would kill the whole test program instead of failing one expectation.
    for (const std::string& deep : {nested_arrays(100000), nested_objects(100000)})
        EXPECT_FALSE(parse_json(deep).has_value());
    // Well-formed up to the limit, then broken: refused without reading further.
    EXPECT_FALSE(parse_json(std::string(100000, '[')).has_value());
}

}  // namespace
}  // namespace olg
