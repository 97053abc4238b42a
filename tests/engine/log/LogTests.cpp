/*
 * Checks that renaming the logger leaves its attached captures and its level alone, by logging on
 * both sides of the rename.
 */
#include <gtest/gtest.h>

#include "engine/log/Log.h"

using engine::log::LogCapture;

TEST(Log, NamingTheLoggerKeepsItsCapturesAndLevel) {
    // Holds only if nothing in this process has named the logger earlier.
    EXPECT_EQ(engine::log::Logger().name(), "game") << "no app's name until one is given";
    LogCapture before;
    engine::log::Info("before the name");
    engine::log::SetLoggerName("someapp");
    // Attached after the first line, so it must not hold it.
    LogCapture after;
    engine::log::Info("after the name");
    engine::log::Logger().debug("a debug line");

    EXPECT_EQ(engine::log::Logger().name(), "someapp");
    EXPECT_TRUE(before.Contains("before the name"));
    EXPECT_TRUE(before.Contains(spdlog::level::info, "after the name"))
        << "a capture taken before the name still sees the lines after it";
    EXPECT_TRUE(before.Contains(spdlog::level::debug, "a debug line"))
        << "every level still logged";
    EXPECT_FALSE(after.Contains("before the name"));
    EXPECT_TRUE(after.Contains("after the name"));
}
