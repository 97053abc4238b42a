/*
 * Covers the path of a session script from text to running game. ParseScript turns the text into a
 * list of commands or an error naming the faulty line, LineForMessage makes script text fit to
 * quote in such an error, and HeadlessDriver::RunScript plays the commands against a booted Game.
 * The last test joins the three stages by sending pause and resume through to a component.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "engine/app/Game.h"
#include "engine/app/HeadlessDriver.h"
#include "engine/app/Script.h"

using namespace engine;
using Kind = ScriptCommand::Kind;

TEST(Script, ParsesEveryCommandWithCommentsAndBlankLines) {
    auto parsed = ParseScript(
        "# a session\n"
        "\n"
        "frames 3\n"
        "wait 0.5   # half a second\n"
        "press 1 -2.5\n"
        "move 1.5 -2\n"
        "release\n"
        "stroke 0 0 1 1 2 0\n"
        "click BtnPlay\n"
        "type 12\n"
        "screenshot out dir/shot.png\n"
        "expect-active NextLv\n"
        "expect-inactive sugg\n"
        "expect-text Leveltext LEVEL 12\n"
        "net offline\n"
        "quit\n"
        "wheel LevelGrid -12\n"
        "settle\n"
        "settle 2.5\n"
        "app pause\n"
        "app resume\n");
    ASSERT_TRUE(parsed.ok()) << parsed.error();
    const auto& c = *parsed;
    // 21 lines go in, and the comment line and the blank line yield no command, which leaves 19.
    ASSERT_EQ(c.size(), 19u);
    EXPECT_EQ(c[0].kind, Kind::Frames);
    EXPECT_EQ(c[0].count, 3);
    // Skipped lines still count, so the first command reports the line an editor would show, 3 and
    // not 1.
    EXPECT_EQ(c[0].line, 3);
    // The trailing comment is dropped before the number is read.
    EXPECT_DOUBLE_EQ(c[1].seconds, 0.5);
    EXPECT_EQ(c[2].points[0], (Vec2{1, -2.5f}));
    EXPECT_EQ(c[3].kind, Kind::Move);
    EXPECT_EQ(c[4].kind, Kind::Release);
    EXPECT_EQ(c[5].points.size(), 3u);
    EXPECT_EQ(c[6].name, "BtnPlay");
    EXPECT_EQ(c[7].text, "12");
    // A path may hold spaces: everything after the command word is one name.
    EXPECT_EQ(c[8].name, "out dir/shot.png");
    EXPECT_EQ(c[9].kind, Kind::ExpectActive);
    EXPECT_EQ(c[10].kind, Kind::ExpectInactive);
    EXPECT_EQ(c[11].name, "Leveltext");
    // Only the first word is the object name; the rest of the line, inner space included, is the
    // expected text.
    EXPECT_EQ(c[11].text, "LEVEL 12");
    EXPECT_FALSE(c[12].online);
    EXPECT_EQ(c[13].kind, Kind::Quit);
    EXPECT_EQ(c[14].kind, Kind::Wheel);
    EXPECT_EQ(c[14].name, "LevelGrid");
    EXPECT_EQ(c[14].count, -12);
    EXPECT_EQ(c[15].kind, Kind::Settle);
    // Without a number, settle takes the default limit instead of being refused.
    EXPECT_DOUBLE_EQ(c[15].seconds, kDefaultSettleSeconds);
    EXPECT_EQ(c[16].kind, Kind::Settle);
    EXPECT_DOUBLE_EQ(c[16].seconds, 2.5);
    EXPECT_EQ(c[17].kind, Kind::App);
    EXPECT_TRUE(c[17].paused);
    EXPECT_FALSE(c[18].paused);
}

TEST(Script, MalformedLinesNameTheirLineNumber) {
    // `mentions` is a fragment of the error, so a case can pin the line number, the complaint or
    // both without repeating the whole message.
    struct Case {
        const char* text;
        const char* mentions;
    } cases[] = {
        {"frames 1\njump 3\n", "line 2: unknown command 'jump'"},
        {"frames -1\n", "line 1: frames needs"},
        {"frames 1.5\n", "line 1: frames needs"},
        {"wait soon\n", "line 1: wait needs"},
        {"press 1\n", "line 1: press needs 1 point"},
        {"press 1 2 3 4\n", "line 1: press needs 1 point"},
        {"press x 2\n", "not a point"},
        {"stroke 1 2\n", "two or more points"},
        {"stroke 1 2 3\n", "two or more points"},
        {"release now\n", "takes no arguments"},
        {"click\n", "one object name"},
        {"expect-text Label\n", "object name and the text"},
        {"net maybe\n", "online or offline"},
        {"app sleep\n", "line 1: app needs pause or resume"},
        {"app\n", "line 1: app needs pause or resume"},
        {"wheel LevelGrid\n", "line 1: wheel needs"},
        {"wheel LevelGrid 1.5\n", "line 1: wheel needs"},
        {"settle soon\n", "line 1: settle needs"},
        {"settle -1\n", "line 1: settle needs"},
        {"settle 1 2\n", "line 1: settle needs"},
        {"settle inf\n", "line 1: settle needs"},
        {"\n\n  # only comments\nscreenshot\n", "line 4: screenshot needs"},
        // Numbers past what a session can use: refused, never run as zero or forever.
        {"wait 1e30\n", "line 1: wait needs a number of seconds from 0 to 10000: wait 1e30"},
        {"wait 10000.5\n", "line 1: wait needs"},
        {"settle 1e30\n", "line 1: settle needs"},
        {"frames 1000001\n", "line 1: frames needs one whole number of frames from 0 to 1000000"},
        {"frames 99999999999999999999\n", "line 1: frames needs"},
        {"press 1e30 0\n", "not a point"},
        {"stroke 0 0 0 -1e7\n", "not a point"},
        {"wheel LevelGrid 1000001\n", "line 1: wheel needs"},
    };
    for (const auto& c : cases) {
        auto parsed = ParseScript(c.text);
        EXPECT_FALSE(parsed.ok()) << c.text;
        // A search rather than a comparison, because the message goes on to quote the offending
        // line after the complaint.
        EXPECT_NE(parsed.error().find(c.mentions), std::string::npos)
            << "script: " << c.text << "error: " << parsed.error();
    }
}

TEST(Script, AnEchoedLineIsEscapedAndCut) {
    EXPECT_EQ(LineForMessage("press 1 2"), "press 1 2");
    // The length 11 is passed because the text holds a zero byte, which would otherwise end it
    // early. Control bytes with no short escape become \x and two hex digits.
    EXPECT_EQ(LineForMessage(std::string("a\tb\nc\rd\x01\x7f\0e", 11)),
              "a\\tb\\nc\\rd\\x01\\x7f\\x00e");
    EXPECT_EQ(LineForMessage(std::string(120, 'a')), std::string(120, 'a'));
    // The default limit is 120: a line of exactly that length stays whole, and one character more
    // is cut and marked with dots that come on top of the limit.
    EXPECT_EQ(LineForMessage(std::string(121, 'a')), std::string(120, 'a') + "...");
    // Escaped, the text would be abc and the four characters \x02, 7 in all. With a limit of 5 the
    // cut falls back to the end of abc instead of leaving half an escape.
    EXPECT_EQ(LineForMessage("abc\x02", 5), "abc...") << "an escape is never split";
    // Each accented letter takes two bytes in UTF-8: ab and the first one make 4, and the second
    // would reach 6, past the limit of 5.
    EXPECT_EQ(LineForMessage("ab\u00e9\u00e9", 5), "ab\u00e9...") << "nor a UTF-8 character";

    // The raw escape byte would start a terminal control sequence if the message were printed as
    // it stands.
    auto parsed = ParseScript("frames 1\nfly\x1b[2J " + std::string(1000, 'x') + "\n");
    ASSERT_FALSE(parsed.ok());
    EXPECT_NE(parsed.error().find("line 2: unknown command 'fly\\x1b[2J': fly\\x1b[2J xxx"),
              std::string::npos)
        << parsed.error();
    // The message quotes the command word as well as the line, so the bound shows that the
    // thousand characters were cut.
    EXPECT_LT(parsed.error().size(), 250u) << parsed.error();
    EXPECT_EQ(parsed.error().find('\x1b'), std::string::npos);
}

namespace {
// `heard` belongs to the test and must be set before a pause event arrives; the scene builder sets
// it as soon as the component is added.
struct PauseListener : Behaviour<PauseListener> {
    std::vector<bool>* heard = nullptr;
    void OnApplicationPause(bool paused) override { heard->push_back(paused); }
};
}  // namespace

TEST(Script, AppPauseAndResumeReachTheGamesComponents) {
    // Declared before the game so that it outlives the component writing to it.
    std::vector<bool> heard;
    Game game(Platform::CreateForTests(), {[&](Engine& e) {
                  e.CreateObject("listener")->AddComponent<PauseListener>()->heard = &heard;
              }});
    game.Boot(0);
    HeadlessDriver driver(game);
    auto script = ParseScript("frames 1\napp pause\nframes 1\napp resume\n");
    ASSERT_TRUE(script.ok()) << script.error();
    std::ostringstream err;
    auto& commands = *script;
    // The script is run in two halves so that the paused state can be read between them; the
    // second half begins with a frame run while paused.
    EXPECT_EQ(driver.RunScript({commands.begin(), commands.begin() + 2}, err), 0) << err.str();
    EXPECT_TRUE(game.engine().applicationPaused());
    EXPECT_EQ(driver.RunScript({commands.begin() + 2, commands.end()}, err), 0) << err.str();
    EXPECT_FALSE(game.engine().applicationPaused());
    // One call for each change of state: the frame run while paused adds none.
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}
