// The remote configuration record read from an answer or the store, and its stored text.
#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Files.h"
#include "engine/log/Log.h"
#include "net/RemoteConfigData.h"

namespace {

std::string StoredDefaults() {
    auto text =
        engine::ReadFile(std::string(ML_TEST_DATA_DIR) + "/net/remote_config_defaults.json");
    EXPECT_TRUE(text.ok()) << text.error();
    return text ? *text : std::string();
}

}  // namespace

TEST(RemoteConfigData, NewRecordIsStoredAsTheGoldenText) {
    EXPECT_EQ(ToJsonText(RemoteConfigData{}), StoredDefaults());
}

TEST(RemoteConfigData, ReadsAnswers) {
    struct Case {
        const char* text;
        std::function<void(RemoteConfigData&)> expected;  // applied to a new record
        std::vector<std::string> warned;                  // members named in warnings
    };
    const Case cases[] = {
        {R"({"data":{"indexShowAds":3}})", [](auto& r) { r.data.indexShowAds = 3; }, {}},
        // A message that mentions data, without a data member: the settings are the defaults.
        {R"({"code":"404","msg":"no data"})",
         [](auto& r) {
             r.code = "404";
             r.msg = "no data";
         },
         {}},
        // Members the record lacks are ignored; a text with no value is no value.
        {R"({"extra":[1],"code":null,"data":{"unknown":true,"Push_Adr_linkGame":"https://x.y/z",
            "Push_Adr_isOpenShow":true,"version_Adr":1.5,"indexLoadLevelGroup":2}})",
         [](auto& r) {
             r.data.Push_Adr_linkGame = "https://x.y/z";
             r.data.Push_Adr_isOpenShow = true;
             r.data.version_Adr = 1.5f;
             r.data.indexLoadLevelGroup = 2;
         },
         {}},
        // A member of the wrong JSON type keeps its default; the rest is still read.
        {R"({"code":200,"msg":"ok","data":{"indexShowAds":"3","Rate_indexShow":7,
            "Push_Ios_isOpenShow":1,"Push_Ios_linkGame":5,"Ads_IndexShowAds":2.5}})",
         [](auto& r) {
             r.msg = "ok";
             r.data.Rate_indexShow = 7;
         },
         {"code", "data.indexShowAds", "data.Push_Ios_isOpenShow", "data.Push_Ios_linkGame",
          "data.Ads_IndexShowAds"}},
        {R"({"msg":"m","data":[{"indexShowAds":3}]})", [](auto& r) { r.msg = "m"; }, {"data"}},
        {R"({"data":"indexShowAds"})", [](auto&) {}, {"data"}},
        // Numbers out of the field's range keep the default.
        {R"({"data":{"Push_indexShow":3000000000,"Ads_TimeAutoShow":-2147483649,
            "version_IOS":1e39,"Rate_levelStartShow":2147483647,"Ads_LevelStartAds":-2147483648}})",
         [](auto& r) {
             r.data.Rate_levelStartShow = 2147483647;
             r.data.Ads_LevelStartAds = -2147483648;
         },
         {"data.Push_indexShow", "data.Ads_TimeAutoShow", "data.version_IOS"}},
    };
    for (const Case& c : cases) {
        engine::log::LogCapture log;
        auto parsed = ParseRemoteConfigData(c.text);
        ASSERT_TRUE(parsed.ok()) << c.text << ": " << parsed.error();
        RemoteConfigData expected;
        c.expected(expected);
        EXPECT_EQ(*parsed, expected) << c.text;
        EXPECT_EQ(log.Count(spdlog::level::warn), static_cast<int>(c.warned.size())) << c.text;
        for (const std::string& member : c.warned)
            EXPECT_TRUE(log.Contains(spdlog::level::warn, "\"" + member + "\"")) << member;
    }
}

TEST(RemoteConfigData, TextThatIsNotAJsonObjectFails) {
    for (const char* text : {"", "data", "\"data\"", "[{\"data\":{}}]", "3", "null",
                             "{\"data\":{\"indexShowAds\":3}", "{\"data\":{}} trailing"}) {
        EXPECT_FALSE(ParseRemoteConfigData(text).ok()) << text;
    }
}

TEST(RemoteConfigData, ANumberBeyondADoublesRangeFailsTheText) {
    for (const char* text : {R"({"data":{"version_Adr":1e400}})", R"({"pad":-2e308,"data":{}})"}) {
        auto parsed = ParseRemoteConfigData(text);
        ASSERT_FALSE(parsed.ok()) << text;
        EXPECT_NE(parsed.error().find("not JSON"), std::string::npos) << parsed.error();
    }
}

TEST(RemoteConfigData, StoredTextReadsBackToTheSameRecord) {
    RemoteConfigData full;
    full.code = "0";
    full.msg = "M\xC3\xA8o \"ok\"";
    full.data = {3,         11,        12,        true, "https://g", "https://i", "Game", true,
                 "ios://g", "ios://i", "IosGame", 21,   16,          30,          2,      4,
                 0.4f,      0.1f,      1};
    auto back = ParseRemoteConfigData(ToJsonText(full));
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(*back, full);

    // Texts with no value are stored as "" and come back as "".
    auto defaults = ParseRemoteConfigData(ToJsonText(RemoteConfigData{}));
    ASSERT_TRUE(defaults.ok());
    RemoteConfigData expected;
    expected.code = "";
    expected.msg = "";
    EXPECT_EQ(*defaults, expected);
}

TEST(RemoteConfigData, FloatsAreStoredShortAndReadBackExactly) {
    struct Case {
        float value;
        const char* text;  // nullptr: only the round trip is checked
    };
    const Case cases[] = {
        {0.4f, "0.4"},
        {0.1f, "0.1"},
        {-0.0f, "-0.0"},
        {1.0f, "1"},
        {16777216.0f, "16777216"},
        {1e-45f, "1e-45"},
        {FLT_MAX, "3.4028235e+38"},
        {7.038531e-26f, nullptr},  // the shortest text reads back to a neighbour through a double
        {1.1470001e+09f, "1.147e+09"},
        {0.3f, "0.3"},
    };
    for (const Case& c : cases) {
        RemoteConfigData record;
        record.data.version_Adr = c.value;
        const std::string text = ToJsonText(record);
        if (c.text) {
            EXPECT_NE(text.find(std::string("\"version_Adr\":") + c.text + ","), std::string::npos)
                << text;
        }
        auto back = ParseRemoteConfigData(text);
        ASSERT_TRUE(back.ok());
        EXPECT_EQ(std::memcmp(&back->data.version_Adr, &c.value, sizeof(float)), 0) << c.value;
    }
}
