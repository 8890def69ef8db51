/*
 * Checks the conversion between Orv::Value and vel::Json in both directions, the text forms built
 * on it, and two walks along a list of keys. The tables pair an input with the expected value and
 * its exact kind, since some kinds change on the way. Failures take two forms: text that cannot be
 * parsed yields an invalid value plus a warning in the log, while bad UTF-8 and failed key walks
 * throw.
 */
#include "ValueToJson.h"

#include <gtest/gtest.h>
#include <testsupport/LogCapture.h>

#include <cmath>
#include <limits>

namespace {

using vel::Json;

struct Payload : Orv::ISharedPointerValue {};

TEST(ValueToJson, EveryKindMapsToItsJsonValue)
{
    Orv::Dictionary inner;
    inner.SetValueForKey("k", Orv::Value(std::int32_t(1)));
    Orv::ValueArray array;
    array.Append(Orv::Value(true));
    array.Append(Orv::Value("s"));
    int target = 0;

    const std::vector<std::pair<Orv::Value, Json>> cases{
        {Orv::Value(std::make_shared<Payload>()), "<ISharedPointerValue>"},
        {Orv::Value(std::string("abc")), "abc"},
        {Orv::Value(inner), Json{{"k", 1}}},
        {Orv::Value(Orv::Dictionary()), Json::object()},
        {Orv::Value(Orv::ByteArray(std::vector<std::uint8_t>{0, 127, 255})), Json::array({0u, 127u, 255u})},
        {Orv::Value(Orv::ByteArray()), Json::array()},
        {Orv::Value(array), Json::array({true, "s"})},
        {Orv::Value(Orv::ValueArray()), Json::array()},
        {Orv::Value(static_cast<void*>(&target)), "<Pointer>"},
        {Orv::Value(2.5), 2.5},
        {Orv::Value(std::uint32_t(4000000000u)), Json(std::uint64_t(4000000000u))},
        {Orv::Value(std::int32_t(-7)), Json(std::int64_t(-7))},
        {Orv::Value(false), false},
        {Orv::Value(), "<InvalidValue>"},
    };
    // Json compares numbers by value across its number kinds, so 5, 5u and 5.0 are all equal. The
    // extra check of type() catches a signed integer stored as unsigned or as a double.
    for (const auto& [value, expected] : cases) {
        const Json json = vel::ValueToJson(value);
        EXPECT_EQ(json, expected) << expected.dump();
        EXPECT_EQ(json.type(), expected.type()) << expected.dump();
    }
}

TEST(ValueToJson, StringStopsAtZeroByte)
{
    // The length 5 keeps the zero byte inside the string; built from the literal alone it would
    // already end at "ab" and prove nothing.
    EXPECT_EQ(vel::ValueToJson(Orv::Value(std::string("ab\0cd", 5))), "ab");
}

TEST(ValueFromJson, EveryJsonKindMapsToItsValue)
{
    const Orv::Value object = vel::valueFromJsonNode(Json{{"b", 1}, {"a", nullptr}});
    ASSERT_EQ(object.GetType(), Orv::Value::kDictionary);
    // A JSON null becomes an invalid value, but its key stays in the dictionary, as the key list
    // below shows.
    EXPECT_FALSE(object.AsDictionary().GetValueForKey("a").IsValid());
    EXPECT_EQ(object.AsDictionary().GetKeys(), (std::vector<std::string>{"a", "b"}));

    const struct {
        Json json;
        Orv::Value::Type type;
    } cases[] = {
        {nullptr, Orv::Value::kInvalid},           {Json::array({1, 2}), Orv::Value::kValueArray},
        {"text", Orv::Value::kString},             {true, Orv::Value::kBool},
        {std::int64_t(-3), Orv::Value::kInt},      {std::uint64_t(3), Orv::Value::kUnsignedInt},
        {1.5, Orv::Value::kDouble},                {Json(Json::value_t::discarded), Orv::Value::kInvalid},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vel::valueFromJsonNode(c.json).GetType(), c.type) << c.json.dump();
}

// A number that does not fit 32 bits keeps its value as a double: a range
// check then sees 4294967336, never its low bits (40).
TEST(ValueFromJson, IntegersBeyond32BitsKeepTheirValue)
{
    // 2^32 - 1 is the last positive value kept as an integer and -2^31 the last negative one; one
    // step further gives a double. Large doubles round: 18446744073709551615 turns into 2^64, the
    // same value as the last row.
    const struct {
        const char* text;
        Orv::Value value;
    } cases[] = {
        {"5", Orv::Value(std::uint32_t(5))},
        {"4294967295", Orv::Value(std::uint32_t(4294967295u))},
        {"4294967296", Orv::Value(4294967296.0)},
        {"4294967336", Orv::Value(4294967336.0)},
        {"-2147483648", Orv::Value(std::int32_t(-2147483647 - 1))},
        {"-2147483649", Orv::Value(-2147483649.0)},
        {"-9223372036854775808", Orv::Value(-9223372036854775808.0)},
        {"18446744073709551615", Orv::Value(18446744073709551615.0)},
        {"18446744073709551616", Orv::Value(18446744073709551616.0)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vel::ValueFromJson(c.text), c.value) << c.text;
    // With a repeated key the last entry wins.
    EXPECT_EQ(vel::ValueFromJson(R"({"a":1,"a":2})").AsDictionary().GetValueForKey("a"), Orv::Value(std::uint32_t(2)));
}

TEST(ValueFromJson, UnreadableTextGivesInvalidValueAndOneWarning)
{
    // Each text fails for its own reason: nothing to read, an unclosed array, a word after a
    // complete object, and a number beyond the range of a double.
    for (const char* text : {"", "[1, 2", R"({"a":1} word)", "1e999"}) {
        testsupport::LogCapture log;
        EXPECT_FALSE(vel::ValueFromJson(text).IsValid()) << text;
        ASSERT_EQ(log.lines().size(), 1u) << text;
        EXPECT_TRUE(log.contains(spdlog::level::warn, "Failed parsing json data: ")) << text;
    }
    // null is readable JSON, so it gives an invalid value without a warning. The return value
    // alone does not tell it from unreadable text.
    testsupport::LogCapture log;
    EXPECT_FALSE(vel::ValueFromJson("null").IsValid());
    EXPECT_TRUE(log.lines().empty());
}

TEST(ValueFromJson, RefusesDocumentsNestedTooDeeply)
{
    testsupport::LogCapture log;
    // The brackets are balanced, so depth is the one reason to refuse this text. Exactly
    // kMaxJsonDepth levels still pass.
    const std::string deep = std::string(vel::kMaxJsonDepth + 1, '[') + std::string(vel::kMaxJsonDepth + 1, ']');
    EXPECT_FALSE(vel::ValueFromJson(deep).IsValid());
    EXPECT_TRUE(log.contains(spdlog::level::warn, "nested deeper"));
    const std::string fine = std::string(vel::kMaxJsonDepth, '[') + std::string(vel::kMaxJsonDepth, ']');
    EXPECT_TRUE(vel::ValueFromJson(fine).IsValid());
}

TEST(ValueToJson, KindsAfterRoundTrips)
{
    // direct is the value after a trip through Json, throughText after a trip through printed
    // text. Text loses the signedness: 5 is read back as unsigned, -5 stays signed. Infinity
    // prints as null and returns invalid, and an invalid value returns as a string.
    const struct {
        Orv::Value value;
        Orv::Value direct;
        Orv::Value throughText;
    } cases[] = {
        {Orv::Value(std::int32_t(-5)), Orv::Value(std::int32_t(-5)), Orv::Value(std::int32_t(-5))},
        {Orv::Value(std::int32_t(5)), Orv::Value(std::int32_t(5)), Orv::Value(std::uint32_t(5))},
        {Orv::Value(std::uint32_t(5)), Orv::Value(std::uint32_t(5)), Orv::Value(std::uint32_t(5))},
        {Orv::Value(5.0), Orv::Value(5.0), Orv::Value(5.0)},
        {Orv::Value(std::numeric_limits<double>::infinity()), Orv::Value(std::numeric_limits<double>::infinity()),
         Orv::Value()},
        {Orv::Value(Orv::ByteArray(std::vector<std::uint8_t>{1})),
         Orv::Value(Orv::ValueArray({Orv::Value(std::uint32_t(1))})), Orv::Value(Orv::ValueArray({Orv::Value(std::uint32_t(1))}))},
        {Orv::Value(), Orv::Value("<InvalidValue>"), Orv::Value("<InvalidValue>")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(vel::valueFromJsonNode(vel::ValueToJson(c.value)), c.direct) << vel::ValueToJson(c.value).dump();
        Orv::ValueArray wrapped;
        wrapped.Append(c.value);
        const Orv::Value back = vel::ValueFromJson(vel::valueToJsonString(Orv::Value(wrapped)));
        EXPECT_EQ(back.AsValueArray().GetValueAtIndex(0), c.throughText) << vel::valueToJsonString(Orv::Value(wrapped));
    }
}

TEST(DictionaryToJsonString, TextFormIsIndentedSortedAndUnescaped)
{
    Orv::Dictionary d;
    d.SetValueForKey("b", Orv::Value(2.0));
    d.SetValueForKey("a", Orv::Value(std::string("\xC3\xA9")));
    d.SetValueForKey("c", Orv::Value(Orv::ValueArray()));
    d.SetValueForKey("d", Orv::Value(Orv::Dictionary()));
    d.SetValueForKey("e", Orv::Value(std::nan("")));
    // Keys come out in order although b was set first. 2.0 keeps its decimal point and so reads
    // back as a double, and NaN, which JSON cannot express, turns into null.
    EXPECT_EQ(vel::dictionaryToJsonString(d),
              "{\n  \"a\": \"\xC3\xA9\",\n  \"b\": 2.0,\n  \"c\": [],\n  \"d\": {},\n  \"e\": null\n}");
    EXPECT_EQ(vel::dictionaryToJsonString(Orv::Dictionary()), "{}");
}

TEST(DictionaryToJsonString, InvalidUtf8ThrowsTypeError)
{
    Orv::Dictionary d;
    d.SetValueForKey("a", Orv::Value(std::string("\xFF")));
    // The byte 0xFF occurs nowhere in valid UTF-8. The exception leaves dictionaryToJsonString, so
    // a caller with strings of unknown encoding must be ready for it.
    EXPECT_THROW(vel::dictionaryToJsonString(d), Json::type_error);
}

TEST(JsonKeyWalks, StrictAndCreatingWalks)
{
    Json value;
    // The null root turns into an object at the first key, and so does the null created under "a".
    // The returned reference points into value, at the new null under "b".
    Json& created = vel::getOrCreateJsonByKeys(value, {"a", "b"});
    EXPECT_TRUE(created.is_null());
    EXPECT_EQ(value, (Json{{"a", {{"b", nullptr}}}}));
    EXPECT_EQ(&vel::getJsonByKeys(value, {}), &value);

    Json empty = Json::object();
    EXPECT_THROW(vel::getJsonByKeys(empty, {"a", "b"}), Json::out_of_range);
    EXPECT_EQ(empty, Json::object());

    // Both walks stop at a string in the middle of the path. The message tells which access was
    // used: operator[] for the creating walk, at() for the strict one.
    Json text = {{"a", "x"}};
    try {
        vel::getOrCreateJsonByKeys(text, {"a", "b"});
        FAIL();
    } catch (const Json::type_error& e) {
        EXPECT_NE(std::string(e.what()).find("cannot use operator[] with a string argument with string"), std::string::npos);
    }
    try {
        vel::getJsonByKeys(text, {"a", "b"});
        FAIL();
    } catch (const Json::type_error& e) {
        EXPECT_NE(std::string(e.what()).find("cannot use at() with string"), std::string::npos);
    }
}

} // namespace
