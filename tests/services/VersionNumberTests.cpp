// Version numbers as the update prompt reads the installed one and writes the announced one.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "services/VersionNumber.h"

using Vorlicket::ReadVersionNumber;
using Vorlicket::WriteVersionNumber;

// Each row pairs a text with the number it must read as, an empty optional meaning refusal. Blanks
// around the number pass, but leftovers after it, as in 0.1.0, refuse the whole text.
TEST(VersionNumber, ReadsADecimalNumberAndNothingElse) {
    struct Case {
        const char* text;
        std::optional<float> number;
    };
    // 1e99 is well formed but beyond a float's largest value, about 3.4e38, so it must give no
    // number rather than infinity.
    for (Case c : {
             Case{"1.5", 1.5f},    Case{"2", 2.0f},      Case{" \t1.1\n", 1.1f}, Case{"+1.5", 1.5f},
             Case{"-0.5", -0.5f},  Case{"1.5e1", 15.0f}, Case{"15E-1", 1.5f},    Case{".5", 0.5f},
             Case{"1.", 1.0f},     Case{"0.1.0", {}},    Case{"", {}},           Case{"   ", {}},
             Case{"1.5 beta", {}}, Case{"v1.5", {}},     Case{"1,5", {}},        Case{"1 000", {}},
             Case{"+-1", {}},      Case{"--1", {}},      Case{"+", {}},          Case{"inf", {}},
             Case{"nan", {}},      Case{"1e99", {}},     Case{"0x1p3", {}},
         }) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        EXPECT_EQ(ReadVersionNumber(c.text), c.number);
    }
    // The explicit length keeps the NUL in the view; from the pointer alone it would end at 1.5
    // and read as a number.
    EXPECT_EQ(ReadVersionNumber(std::string_view("1.5\0", 4)), std::nullopt) << "a NUL inside";
}

TEST(VersionNumber, WritesTheShortestFormThatReadsBack) {
    struct Case {
        float number;
        const char* text;
    };
    // 1.6f is really about 1.60000002, so printing its exact value would fail here; 1.25 and -3.5
    // are exact in binary.
    for (Case c : {Case{1.6f, "1.6"}, Case{2.0f, "2"}, Case{0.4f, "0.4"}, Case{1.1f, "1.1"},
                   Case{10.0f, "10"}, Case{1.25f, "1.25"}, Case{-3.5f, "-3.5"}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(WriteVersionNumber(c.number), c.text);
        EXPECT_EQ(ReadVersionNumber(WriteVersionNumber(c.number)), c.number);
    }
}
