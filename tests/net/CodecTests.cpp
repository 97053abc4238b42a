// The codec between records and name-to-value maps, and the generic-list test of a field kind.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <deque>
#include <list>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "net/DictionaryUtils.h"
#include "net/JsonText.h"

using namespace TzNetWork;

namespace {

struct Inner {
    OptionalText label;
    int x = 0;

    static constexpr auto fields = std::tuple{Field{"label", &Inner::label}, Field{"x", &Inner::x}};
    bool operator==(const Inner&) const = default;
};

// One field of every kind, in this order.
struct Sample {
    bool flag = false;
    char letter = 0;
    std::int64_t big = 0;
    std::uint8_t small = 0;
    float ratio = 0;
    double exact = 0;
    OptionalText name;
    std::string plain;
    std::vector<int> numbers;
    std::optional<std::vector<Inner>> inners;
    List<std::string> tags;
    std::optional<List<int>> maybeList;
    Inner inner;
    std::optional<Inner> maybeInner;

    static constexpr auto fields =
        std::tuple{Field{"flag", &Sample::flag},       Field{"letter", &Sample::letter},
                   Field{"big", &Sample::big},         Field{"small", &Sample::small},
                   Field{"ratio", &Sample::ratio},     Field{"exact", &Sample::exact},
                   Field{"name", &Sample::name},       Field{"plain", &Sample::plain},
                   Field{"numbers", &Sample::numbers}, Field{"inners", &Sample::inners},
                   Field{"tags", &Sample::tags},       Field{"maybeList", &Sample::maybeList},
                   Field{"inner", &Sample::inner},     Field{"maybeInner", &Sample::maybeInner}};
    bool operator==(const Sample&) const = default;
};

Sample Filled() {
    Sample s;
    s.flag = true;
    s.letter = 'q';
    s.big = -9007199254740993;
    s.small = 200;
    s.ratio = 0.4f;
    s.exact = 0.1;
    s.plain = "plain";
    s.numbers = {3, -1};
    s.inners = std::vector<Inner>{{"one", 1}, {std::nullopt, 2}};
    s.tags = {"a", "b"};
    s.inner = {"seven", 7};
    s.maybeInner = Inner{"eight", 8};
    return s;  // name and maybeList hold nothing
}

// Values no decode produces by chance, to see which fields a decode touched.
Sample Untouched() {
    Sample s;
    s.flag = false;
    s.letter = 'z';
    s.big = 42;
    s.small = 9;
    s.ratio = -2.5f;
    s.exact = -7.25;
    s.name = "untouched";
    s.plain = "untouched";
    s.numbers = {99};
    s.inners = std::vector<Inner>{{"x", 99}};
    s.tags = {"untouched"};
    s.maybeList = List<int>{99};
    s.inner = {"untouched", 99};
    s.maybeInner = Inner{"untouched", 99};
    return s;
}

std::vector<std::string> Keys(const Dictionary& map) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : map.items()) keys.push_back(key);
    return keys;
}

}  // namespace

TEST(Codec, EncodesFieldsInDeclaredOrderAndDecodesThemBack) {
    const Sample original = Filled();
    const Dictionary map = DictionaryUtils::encode(original);

    // The unset list is left out; the unset text is present with no value.
    EXPECT_EQ(Keys(map), (std::vector<std::string>{"flag", "letter", "big", "small", "ratio",
                                                   "exact", "name", "plain", "numbers", "inners",
                                                   "tags", "inner", "maybeInner"}));
    EXPECT_TRUE(map["name"].is_null());
    EXPECT_EQ(map["inner"], Dictionary::parse(R"({"label":"seven","x":7})"));
    EXPECT_EQ(map["inners"], Dictionary::parse(R"([{"label":"one","x":1},{"label":null,"x":2}])"));
    EXPECT_EQ(map["big"], -9007199254740993);

    Sample decoded;
    DictionaryUtils::Decode(decoded, map);
    EXPECT_EQ(decoded, original);
    EXPECT_FALSE(decoded.maybeList.has_value());
    EXPECT_FALSE(decoded.name.has_value());
}

TEST(Codec, EncodingNothingGivesNothing) {
    EXPECT_TRUE(DictionaryUtils::encode(static_cast<const Sample*>(nullptr)).is_null());
    const Inner inner{"three", 3};
    EXPECT_EQ(DictionaryUtils::encode(&inner), DictionaryUtils::encode(inner));
}

TEST(Codec, DecodeLeavesFieldsWithoutANameAlone) {
    Sample s = Untouched();
    DictionaryUtils::Decode(s, Dictionary::parse(R"({"big":5,"inner":{"x":1}})"));
    Sample expected = Untouched();
    expected.big = 5;
    expected.inner = Inner{std::nullopt, 1};  // a new record, decoded: its label was never named
    EXPECT_EQ(s, expected);
}

TEST(Codec, DecodeConvertsPrimitivesAndTexts) {
    struct Case {
        const char* key;
        const char* value;     // as JSON
        const char* expected;  // the field afterwards, encoded
    };
    const Case cases[] = {
        {"big", R"("-12")", "-12"},
        {"big", "3.5", "4"},
        {"big", "2.5", "2"},
        {"big", "true", "1"},
        {"small", "255", "255"},
        {"ratio", R"("0.4")", "0.4"},
        {"ratio", "2", "2.0"},
        {"exact", "7", "7.0"},
        {"flag", R"("TRUE")", "true"},
        {"flag", "0", "false"},
        {"flag", "2", "true"},
        {"name", "12", R"("12")"},
        {"name", "null", "null"},
        {"plain", "false", R"("false")"},
        {"plain", "null", R"("")"},
        {"letter", "65", "65"},
        {"tags", R"([1,"x",true])", R"(["1","x","true"])"},
        {"maybeList", R"(["4",5])", "[4,5]"},
    };
    for (const Case& c : cases) {
        Sample s;
        Dictionary map = Dictionary::object();
        map[c.key] = Dictionary::parse(c.value);
        DictionaryUtils::Decode(s, map);
        Dictionary expected = Dictionary::parse(c.expected);
        if (std::string(c.key) == "ratio") expected = static_cast<float>(expected.get<double>());
        EXPECT_EQ(DictionaryUtils::encode(s)[c.key], expected) << c.key << " from " << c.value;
    }
}

TEST(Codec, DecodeStopsAtAValueOfTheWrongShape) {
    struct Case {
        const char* key;
        const char* value;  // as JSON
        const char* field;  // where the error is reported
    };
    const Case cases[] = {
        {"big", R"("12x")", "big"},            // a text that is not a number
        {"small", "256", "small"},             // out of the kind's range
        {"big", "1e300", "big"},               // out of the kind's range
        {"flag", R"("yes")", "flag"},          // neither true nor false
        {"ratio", "[1]", "ratio"},             // a list where a number is needed
        {"numbers", R"(["1"])", "numbers"},    // an array must already hold its kind
        {"numbers", R"({"a":1})", "numbers"},  // a map where an array is needed
        {"inners", "[1,2]", "inners"},         // an array that is not an array of maps
        {"tags", R"("a")", "tags"},            // a text where a list is needed
        {"inner", "[1]", "inner"},             // a list where a map is needed
        {"inner", R"({"label":"new","x":"nope"})", "inner.x"},  // inside the nested record
        {"maybeInner", "null", "maybeInner"},
    };
    const Dictionary good = DictionaryUtils::encode(Filled());
    const Dictionary untouched = DictionaryUtils::encode(Untouched());
    for (const Case& c : cases) {
        Dictionary map = good;
        map[c.key] = Dictionary::parse(c.value);
        Sample s = Untouched();
        try {
            DictionaryUtils::Decode(s, map);
            ADD_FAILURE() << c.key << " = " << c.value << " decoded";
        } catch (const ConversionError& error) {
            EXPECT_EQ(error.field(), c.field);
        }
        // Fields before the failing one are assigned; it and the ones after are untouched.
        const Dictionary after = DictionaryUtils::encode(s);
        bool reached = false;
        for (const std::string& key : Keys(untouched)) {
            reached = reached || key == c.key;
            const Dictionary& expected =
                reached || !good.contains(key) ? untouched[key] : good[key];
            EXPECT_EQ(after.value(key, Dictionary()), expected) << key << " after " << c.key;
        }
    }
}

TEST(Codec, DecodeOfSomethingThatIsNotAMapFails) {
    Sample s;
    EXPECT_THROW(DictionaryUtils::Decode(s, Dictionary::parse("[1]")), ConversionError);
}

TEST(JsonText, WritesEveryKindWithAValueForEachField) {
    Sample s = Filled();
    EXPECT_EQ(
        JsonText(s),
        R"({"flag":true,"letter":113,"big":-9007199254740993,"small":200,"ratio":0.4,)"
        R"("exact":0.1,"name":"","plain":"plain","numbers":[3,-1],)"
        R"("inners":[{"label":"one","x":1},{"label":"","x":2}],"tags":["a","b"],)"
        R"("maybeList":[],"inner":{"label":"seven","x":7},"maybeInner":{"label":"eight","x":8}})");
    // Nothing in an array, a list or a record is written as an empty one or a new record.
    s.inners.reset();
    s.maybeInner.reset();
    s.tags.clear();
    EXPECT_EQ(JsonText(s),
              R"({"flag":true,"letter":113,"big":-9007199254740993,"small":200,"ratio":0.4,)"
              R"("exact":0.1,"name":"","plain":"plain","numbers":[3,-1],"inners":[],"tags":[],)"
              R"("maybeList":[],"inner":{"label":"seven","x":7},"maybeInner":{"label":"","x":0}})");
}

TEST(Extension, IsGenericListAnswersForTheListKindOnly) {
    EXPECT_TRUE(Extension::IsGenericList<List<int>>());
    EXPECT_TRUE(Extension::IsGenericList<List<Inner>>());
    EXPECT_TRUE(Extension::IsGenericList<std::optional<List<std::string>>>());
    EXPECT_FALSE(Extension::IsGenericList<std::vector<int>>());
    EXPECT_FALSE((Extension::IsGenericList<std::array<int, 3>>()));
    EXPECT_FALSE(Extension::IsGenericList<std::list<int>>());
    EXPECT_FALSE(Extension::IsGenericList<std::deque<int>>());
    EXPECT_FALSE((Extension::IsGenericList<std::map<std::string, int>>()));
    EXPECT_FALSE(Extension::IsGenericList<std::string>());
    EXPECT_FALSE(Extension::IsGenericList<int>());
    EXPECT_FALSE(Extension::IsGenericList<Inner>());
}
