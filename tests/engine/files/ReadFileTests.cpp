/*
 * Checks that ReadFile returns a file's exact bytes or a failure with a readable reason, and that
 * the Result type carrying the answer keeps success and failure apart even when the value or the
 * reason is empty.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <variant>

#include "engine/core/Files.h"
#include "engine/core/Result.h"
#include "tests/support/TempDir.h"

using engine::ReadFile;
using testsupport::TempDir;

TEST(ReadFile, GivesEveryByteAsStoredAcrossManyBufferFills) {
    TempDir dir;
    // Zero bytes, CR LF and high bytes survive, and the file is longer than one read buffer and
    // not a whole number of them, so a lost or repeated piece shows.
    std::string bytes;
    // Adding i / 256 shifts the pattern by one for each block of 256: byte 0 is 0, byte 256 is 1.
    // Swapped or repeated blocks therefore don't look alike.
    for (int i = 0; i < 200000; ++i) bytes += static_cast<char>((i * 7 + i / 256) % 256);
    // The length of 6 is needed because building from the bare literal would stop at the zero
    // after two characters.
    bytes += std::string("\r\n\0end", 6);
    std::ofstream(dir / "data.bin", std::ios::binary) << bytes;
    // Opening the stream for writing is enough to create the empty file.
    std::ofstream(dir / "empty.txt", std::ios::binary);

    auto read = ReadFile(dir / "data.bin");
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(read.error(), "");
    EXPECT_TRUE(*read == bytes) << "read " << read->size() << " bytes of " << bytes.size();

    auto empty = ReadFile(dir / "empty.txt");
    ASSERT_TRUE(empty) << empty.error();
    EXPECT_EQ(*empty, "");
}

TEST(ReadFile, AFileThatCannotBeReadIsAFailureNamingItAndWhy) {
    TempDir dir;
    struct Case {
        std::string path;
        std::string reason;
    } cases[] = {{dir / "missing.json", "No such file or directory"},
                 {dir.path(), "Is a directory"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto read = ReadFile(c.path);
        EXPECT_FALSE(read.ok());
        EXPECT_FALSE(read);
        EXPECT_EQ(read.error(), "cannot read '" + c.path + "': " + c.reason);
        EXPECT_THROW((void)read.value(), std::bad_variant_access) << "no value to read by mistake";
    }
}

TEST(Result, AFailureIsOneEvenWithoutATextAndVoidResultsSayOnlyWhetherItWorked) {
    // Whether a Result failed must not be judged by its text being empty.
    engine::Result<int> silent = engine::Fail("");
    EXPECT_FALSE(silent.ok()) << "an empty reason is still a failure";
    engine::Result<std::string> text = std::string("");
    EXPECT_TRUE(text.ok()) << "an empty value is still a value";

    engine::Result<void> done = engine::Done();
    EXPECT_TRUE(done.ok());
    EXPECT_EQ(done.error(), "");
    engine::Result<void> failed = engine::Fail("disk full");
    EXPECT_FALSE(failed);
    EXPECT_EQ(failed.error(), "disk full");
}
