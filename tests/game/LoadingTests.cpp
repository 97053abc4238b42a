// Loading templates: one stays, the group selector, bad templates.
#include "PlayHarness.h"

#include "app/ContentDir.h"
#include "engine/core/Files.h"
#include "engine/log/Log.h"
#include "engine/render/ShapeRenderer.h"
#include "game/LevelDef.h"
#include "game/LevelTemplates.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include "services/Rv_Interface.h"
#include "tests/support/TempDir.h"

using namespace playtest;

namespace {
// Checks how level, catalogue and settings JSON turn into scene objects and values, and what is
// kept when the input is bad. The scene tests call GenerateObject on a PlayHarness, run a frame,
// then compare newObj and the number of live children under LevelParent. The parser tests take a
// valid text, spoil one piece and compare the start of the error. The file tests write JSON into a
// temporary folder, start a log capture and then load, expecting fallback values together with an
// error line. The shipped-content tests read the real level folder instead of the fixture.
int LevelsOnScreen(PlayHarness& h) {
    int n = 0;
    // A replaced level may still hang under the parent after it is marked destroyed, so counting
    // it would report 2 levels where one is live.
    for (auto& child : h.mgr().LevelParent->children())
        if (!child->IsDestroyed()) ++n;
    return n;
}
}  // namespace

// Both GenerateObject calls run before the next frame, so the second one replaces a level that has
// not yet been through a frame. One live level must still be left afterwards.
TEST(Loading, TwoLoadsLeaveOneTemplateTheNewest) {
    PlayHarness h;
    EXPECT_EQ(LevelsOnScreen(h), 1);
    // Kept as a raw pointer for the identity comparison below; it must not be dereferenced after
    // the reloads, which replace that level.
    engine::Object* first = h.mgr().newObj.Get();
    EXPECT_FALSE(h.mgr().oldObj) << "the first load destroys nothing";
    h.mgr().GenerateObject(2);
    h.mgr().GenerateObject(3 + 0);  // level 3 shows template 1 again in the fixture catalogue
    h.Frames(1);
    EXPECT_EQ(LevelsOnScreen(h), 1);
    EXPECT_NE(h.mgr().newObj.Get(), first);
    // Ins has to follow the replacement: if it still pointed at the first level's checker, strokes
    // would be judged against a level that is gone.
    EXPECT_EQ(Vorlicket::LineDetector::Ins.Get(),
              h.mgr().newObj->GetComponent<Vorlicket::LineDetector>())
        << "the newest checker registers itself";
}

TEST(Loading, GroupSelectorPicksTheFirstBandList) {
    // The whole list is filled with template 2, so whichever entry the selector reads for level 1
    // gives "level2", a result that differs from the "level1" of indexRandom.
    PlayHarness h([](engine::Store&, Vorlicket::PlaySceneContent& c) {
        c.catalogue.listSuperHero.assign(350, 2);
    });
    Vorlicket::Rv_Interface::current->indexLoadLevelGroup = 2;
    h.mgr().GenerateObject(1);
    h.Frames(1);
    EXPECT_EQ(h.mgr().newObj->name, "level2");
    // 7 stands for a selector with no list of its own. Going from 2 to 7 in the same scene also
    // shows that the choice is made afresh at each load, not once at start.
    Vorlicket::Rv_Interface::current->indexLoadLevelGroup = 7;
    h.mgr().GenerateObject(1);
    h.Frames(1);
    EXPECT_EQ(h.mgr().newObj->name, "level1") << "any other selector uses indexRandom";
}

// Two kinds of refusal are covered: levels 5 and 6 are in range but lead to a template that cannot
// be loaded, while 0 and -3 have no catalogue entry. In each case the old level must remain whole,
// not half replaced.
TEST(Loading, BadLevelsAreRefusedAndThePreviousLevelStays) {
    struct Case {
        const char* what;
        int level;
        const char* logged;
    } cases[] = {
        {"malformed template", 5, "level3.json: checker.hitRadius: must be above 0"},
        {"missing template", 6, "level9.json: there is no such level template"},
        {"level 0", 0, "out of range"},
        {"below zero", -3, "out of range"},
    };
    for (const auto& c : cases) {
        PlayHarness h([](engine::Store&, Vorlicket::PlaySceneContent& content) {
            // indexRandom is zero-based while levels count from 1, so level 5 reads entry 4 and
            // level 6 reads entry 5.
            content.catalogue.indexRandom[4] = 3;  // level 5: the malformed fixture
            content.catalogue.indexRandom[5] = 9;  // level 6: no such file
        });
        // The capture begins once the scene has started and just before the load, so a message
        // from startup cannot satisfy the check below.
        engine::log::LogCapture log;
        engine::Object* shown = h.mgr().newObj.Get();
        h.mgr().GenerateObject(c.level);
        h.Frames(1);
        EXPECT_EQ(h.mgr().newObj.Get(), shown) << c.what;
        EXPECT_EQ(LevelsOnScreen(h), 1) << c.what;
        EXPECT_TRUE(log.Contains(spdlog::level::err, c.logged)) << c.what;
        // Comparing pointers shows that the level object survived; the stroke shows that it still
        // works. Solving it moves _level from 1 to 2, so the refused load must have left both the
        // counter and the checker alone.
        h.Stroke(TopSide());
        EXPECT_EQ(h.mgr()._level, 2) << c.what << ": the level on screen still plays";
    }
}

// Each case changes one piece of a valid level, so the reported field path can come from that
// change alone. Array elements are named by zero-based index, as in unfinished[0].fill.
TEST(LevelFiles, MalformedTemplatesNameTheirField) {
    const std::string good =
        R"({"id": 4, "checker": {"required": 1, "maxVertices": 10, "maxCrossings": 0, "hitRadius": 0.3},
        "unfinished": [{"circle": [0, 0, 1], "fill": "#fff"}], "missing": [{"path": "M 0 0 L 1 1", "stroke": "#000"}],
        "targets": [[0, 0]], "startZones": [{"box": [0, 0, 2, 2]}]})";
    // The base text has to parse first; otherwise the failures below could come from a mistake in
    // it rather than from the replaced piece.
    ASSERT_TRUE(Vorlicket::ParseLevel(good, "f.json").def)
        << Vorlicket::ParseLevel(good, "f.json").error;
    // Replaces the first occurrence of `from`. The text must occur in `good`: find would otherwise
    // return npos and replace would throw std::out_of_range. An empty `to` removes the piece,
    // which is how the last case drops the id.
    auto with = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        s.replace(s.find(from), from.size(), to);
        return Vorlicket::ParseLevel(s, "f.json");
    };
    struct Case {
        std::string from, to, error;
    } cases[] = {
        {"\"id\": 4", "\"id\": \"four\"", "f.json: id: must be a whole number"},
        {"\"required\": 1", "\"required\": 2",
         "f.json: checker.required: asks for more hits than there are targets"},
        {"\"maxVertices\": 10", "\"maxVertices\": 0",
         "f.json: checker.maxVertices: must be above 0"},
        {"\"hitRadius\": 0.3", "\"hitRadius\": null",
         "f.json: checker.hitRadius: must be a number"},
        {"\"fill\": \"#fff\"", "\"fill\": \"white\"",
         "f.json: unfinished[0].fill: 'white' is not a colour"},
        {"M 0 0 L 1 1", "L 1 1", "f.json: missing[0].path: 'L' before any M"},
        {"M 0 0 L 1 1", "M 0 0 X 1", "f.json: missing[0].path: unknown path command 'X'"},
        {"[[0, 0]]", "[[0]]", "f.json: targets[0]: must be a point [x, y]"},
        {"{\"box\": [0, 0, 2, 2]}", "{\"box\": [0, 0, -2, 2]}",
         "f.json: startZones[0].box: width and height"},
        {"\"startZones\"", "\"startZonez\"", "f.json: startZones: is missing"},
        {"{\"circle\": [0, 0, 1], \"fill\": \"#fff\"}", "{\"circle\": [0, 0, 1]}",
         "f.json: unfinished[0]: needs a fill"},
        {"\"id\": 4,", "", "f.json: id: must be a whole number"},
    };
    for (const auto& c : cases) {
        auto parsed = with(c.from, c.to);
        // A refused level carries an error and no def, so a caller can tell success from failure
        // by testing def.
        EXPECT_FALSE(parsed.def) << c.error;
        // rfind with position 0 can match at index 0 and nowhere else, which makes this a "starts
        // with" test. The cases may therefore leave out the end of a message, as "width and
        // height" does.
        EXPECT_EQ(parsed.error.rfind(c.error, 0), 0u) << "got: " << parsed.error;
    }
    EXPECT_EQ(Vorlicket::ParseLevel("{ not json", "f.json").error, "f.json: not valid JSON");
}

// One path string mixes relative and absolute commands. ParsePathData returns its error text, so
// an empty string means success, and the commands are appended to `path`.
TEST(LevelFiles, PathDataAndColours) {
    engine::VectorPath path;
    EXPECT_EQ(
        Vorlicket::ParsePathData("M 0 0 h 1 v 1 l -1 0 z m 2 2 C 3 3 4 3 4 2 Q 5 1 6 2", path), "");
    using K = engine::PathCommand::Kind;
    std::vector<K> kinds;
    for (auto& c : path.commands()) kinds.push_back(c.kind);
    // The h, v and l commands all end up as LineTo, and the quadratic Q is stored as a CubicTo
    // like C, so code that walks the commands meets just four kinds here.
    EXPECT_EQ(kinds, (std::vector<K>{K::MoveTo, K::LineTo, K::LineTo, K::LineTo, K::Close,
                                     K::MoveTo, K::CubicTo, K::CubicTo}));
    // Traced from M 0 0: h 1 gives (1,0), then v 1 gives (1,1), which is command 2.
    EXPECT_EQ(path.commands()[2].points[0], (Vec2{1, 1})) << "relative moves add up";
    // The last drawn point before z is (0,1), but closing returns the pen to (0,0), so m 2 2 lands
    // on (2,2) and not on (2,3).
    EXPECT_EQ(path.commands()[5].points[0], (Vec2{2, 2}))
        << "a relative M after Z starts at the sub-path's start";
    auto c = Vorlicket::ParseColor("#f80");
    ASSERT_TRUE(c);
    // In the three-digit form each digit is doubled: the green 8 of #f80 becomes 0x88, or 136 of
    // 255.
    EXPECT_FLOAT_EQ(c->g, 0x88 / 255.0f);
    // Eight digits carry alpha in the last pair: 80 is 128 of 255, about half opaque.
    EXPECT_FLOAT_EQ(Vorlicket::ParseColor("#00000080")->a, 128 / 255.0f);
    EXPECT_FALSE(Vorlicket::ParseColor("#12345"));
    EXPECT_FALSE(Vorlicket::ParseColor("red"));
}

// Runs over the files in the folder rather than the catalogue lists, so a template that no list
// names is checked as well.
TEST(ShippedLevels, TheMarksOfTheMissingPartDrawOverEveryShapeOfThePicture) {
    std::string content = app::FindContentDir();
    Vorlicket::LevelTemplates templates(content + "/Level");
    // Collects the sorting order of the shapes below one part of a level. The part is dereferenced
    // at once, so Find must have found it.
    auto orders = [](const engine::Object* part) {
        std::vector<engine::ShapeRenderer*> shapes;
        part->GetComponentsInChildren(shapes, true);
        std::vector<int> out;
        for (auto* r : shapes) out.push_back(r->sortingOrder);
        return out;
    };
    for (const auto& file : std::filesystem::directory_iterator(content + "/Level")) {
        // Drops the five letters of "level" and reads the rest as the id. A file in this folder
        // with another kind of name would make stoi throw and end the test.
        int id = std::stoi(file.path().stem().string().substr(5));  // "level<ID>"
        std::string error;
        const engine::Object* level = templates.Get(id, error);
        ASSERT_NE(level, nullptr) << error;
        std::vector<int> marks = orders(level->Find("Disappear"));
        // Starting from 0 means marks must lie above 0 even where the picture's own orders are
        // negative. With picture orders 0 to 3, a mark needs at least 4.
        int top = 0;
        for (const char* picture : {"Unfinished", "Finished"})
            for (int order : orders(level->Find(picture))) top = std::max(top, order);
        // Strictly above: with equal orders, the sorting order alone would not put the mark in
        // front.
        for (int mark : marks) EXPECT_GT(mark, top) << "level" << id;
    }
}

TEST(LevelFiles, DrawingOrdersAtTheEndsOfTheirRangeBuildWithoutOverflow) {
    // The marks go above the picture's highest order; near the end of int's range they stay at
    // its end instead of wrapping round to the bottom. A level file's orders are refused far
    // sooner, so the extremes are set on a parsed level, as a generator could make one.
    struct Case {
        int pictureOrder, markOrder;
    };
    for (const Case& c : std::vector<Case>{{2147483647, 0},
                                           {0, 2147483647},
                                           {2147483647, 2147483647},
                                           {-2147483648, -2147483648}}) {
        const std::string text =
            R"({"id": 1, "checker": {"required": 0, "maxVertices": 200, "maxCrossings": 1,
                "hitRadius": 0.3},
                "unfinished": [{"path": "M -1 1 V -1 H 1 V 1", "stroke": "#000"}],
                "missing": [{"path": "M -1 1 H 1", "stroke": "#000"}],
                "disappear": [{"path": "M -1 1 H 1", "stroke": "#000"}],
                "targets": [], "startZones": [{"box": [0, 0, 3, 3]}]})";
        auto parsed = Vorlicket::ParseLevel(text, "f.json");
        ASSERT_TRUE(parsed.def) << parsed.error;
        // Changed between parsing and building, so BuildLevelTemplate meets the extreme numbers
        // directly.
        parsed.def->unfinished[0].order = c.pictureOrder;
        parsed.def->disappear[0].order = c.markOrder;
        auto level = Vorlicket::BuildLevelTemplate(*parsed.def, {});
        std::vector<engine::ShapeRenderer*> marks, picture;
        level->Find("Disappear")->GetComponentsInChildren(marks, true);
        level->Find("Unfinished")->GetComponentsInChildren(picture, true);
        // One path in each part must give one shape, which the indexing with [0] below relies on.
        ASSERT_EQ(marks.size(), 1u);
        ASSERT_EQ(picture.size(), 1u);
        // Equality is allowed because no int lies above 2147483647: when the picture already sits
        // there, the mark can at best share that order. A wrapped sum would be negative and fail
        // here.
        EXPECT_GE(marks[0]->sortingOrder, picture[0]->sortingOrder)
            << c.pictureOrder << " " << c.markOrder;
    }
}

// Loads each template the six lists name, then plays template 1 with the solution stored in its
// own file, so the shipped data is tested against the real checker as well as the parser.
TEST(ShippedLevels, EveryListedTemplateLoadsAndTheFallbackIsSolvable) {
    std::string content = app::FindContentDir();
    auto catalogue = Vorlicket::LoadCatalogue(content);
    Vorlicket::LevelTemplates templates(content + "/Level");
    // The set folds repeated ids together, so a template listed for many levels is loaded once.
    std::set<int> ids;
    for (auto* list : {&catalogue.indexRandom, &catalogue.lstRdType1, &catalogue.lstRdType2,
                       &catalogue.listSquuidGame, &catalogue.listSuperHero, &catalogue.listCute})
        ids.insert(list->begin(), list->end());
    ASSERT_TRUE(ids.count(1)) << "template 1 serves every level above 1400";
    for (int id : ids) {
        std::string error;
        EXPECT_NE(templates.Get(id, error), nullptr) << error;
    }
    EXPECT_GE(catalogue.indexRandom.size(), 350u);

    // Template 1 also serves every level above 1400: its solution solves it in the play scene.
    std::string text = engine::ReadFile(templates.FileOf(1)).value();
    auto def = Vorlicket::ParseLevel(text, templates.FileOf(1)).def;
    ASSERT_TRUE(def);
    // A stroke needs a start and an end; Stroke also reads the first and last points, which an
    // empty list does not have.
    ASSERT_GE(def->solution.size(), 2u);
    // Swaps the fixture for the shipped content before the scene is built. The lambda runs inside
    // the constructor, so capturing `content` by reference is sound.
    PlayHarness h([&](engine::Store&, Vorlicket::PlaySceneContent& c) {
        c = Vorlicket::LoadPlaySceneContent(content);
    });
    // 1401 is the first level past 1400, so it takes the fallback to template 1. GenerateObject
    // leaves _level at 1, which is why solving it gives 2 below.
    h.mgr().GenerateObject(1401);
    h.Frames(1);
    h.Stroke(def->solution);
    EXPECT_EQ(h.mgr()._level, 2);
}

// Several whole numbers here would look valid if cut to 32 bits: 4294967301 is 2^32 + 5 and would
// become 5, and -4294967291 would become 5 too. 18446744073709551617 is 2^64 + 1 and does the same
// at 64 bits. 1e39 exceeds the largest float, about 3.4e38, and would turn infinite.
TEST(SceneSettingsFile, NumbersBeyondTheirRangeAreRefusedNotWrappedOrMadeInfinite) {
    struct Case {
        const char* key;
        const char* value;
        const char* logged;
    } cases[] = {
        {"playableMaximum", "4294967301", "playableMaximum: must be a whole number from 1 to 1400"},
        {"playableMaximum", "18446744073709551617", "playableMaximum: must be a whole number"},
        {"firstLevelLoad", "4294967297", "firstLevelLoad: must be a whole number from 1 to"},
        {"startLayer", "4294967305", "startLayer: must be a whole number from 0 to 31"},
        {"tapCode", "-4294967291", "tapCode: must be a whole number from 1 to 50"},
        {"winStarDuration", "1e39", "winStarDuration: must be a number from 0 to 60"},
        {"penOffset", "-1e39", "penOffset: must be a number from 0 to 2"},
    };
    for (const auto& c : cases) {
        testsupport::TempDir dir;
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the settings are read.
        std::ofstream(dir / "settings.json") << "{ \"" << c.key << "\": " << c.value << " }";
        engine::log::LogCapture log;
        Vorlicket::SceneSettings s = Vorlicket::LoadSceneSettings(dir.path());
        // Each case checks all six settings, so one bad key must not disturb the others. For
        // firstLevelLoad and tapCode the wrapped number equals the default, 1 and 5, so there it
        // is the log line that tells a refusal from a wrap.
        EXPECT_EQ(s.playableMaximum, 1400) << c.value;
        EXPECT_EQ(s.firstLevelLoad, 1) << c.value;
        EXPECT_EQ(s.startLayer, Vorlicket::Layers::kStartDefault) << c.value;
        EXPECT_EQ(s.tapCode, 5) << c.value;
        EXPECT_EQ(s.winStarDuration, 0.5f) << c.value;
        EXPECT_EQ(s.penOffset, 0.3f) << c.value;
        EXPECT_TRUE(log.Contains(spdlog::level::err, "settings.json: " + std::string(c.logged)))
            << c.key << " = " << c.value;
    }
}

// 4294967299 is 2^32 + 3 and would pass as template 3 if cut to 32 bits. One bad id discards the
// whole list, including the valid 1 and 2 before it, and the fallback of kBandSize ones takes its
// place.
TEST(CatalogueFile, AnIdPastTheIntegerRangeRefusesTheCatalogue) {
    testsupport::TempDir dir;
    std::ofstream(dir / "catalogue.json") << R"({ "indexRandom": [1, 2, 4294967299] })";
    engine::log::LogCapture log;
    Vorlicket::LevelCatalogue c = Vorlicket::LoadCatalogue(dir.path());
    EXPECT_EQ(c.indexRandom, std::vector<int>(Vorlicket::kBandSize, 1)) << "the fallback lists";
    EXPECT_TRUE(
        log.Contains(spdlog::level::err, "catalogue.json: indexRandom[2]: must be a whole"));
}

// Covers numbers that are valid JSON but do not fit their field. 4294967298 would wrap to 2, the
// very order in the valid text, and 3.5e38 is just past the float limit. 2147483647 does fit an
// int and is still refused, since a drawing order has a tighter range of its own.
TEST(LevelFiles, NumbersBeyondTheirRangeNameTheirField) {
    const std::string good =
        R"({"id": 4, "checker": {"required": 1, "maxVertices": 10, "maxCrossings": 0, "hitRadius": 0.3},
        "unfinished": [{"circle": [0, 0, 1], "fill": "#fff", "order": 2}], "missing": [{"path": "M 0 0 L 1 1", "stroke": "#000"}],
        "targets": [[0, 0]], "startZones": [{"box": [0, 0, 2, 2]}]})";
    ASSERT_TRUE(Vorlicket::ParseLevel(good, "f.json").def);
    struct Case {
        std::string from, to, error;
    } cases[] = {
        {"\"id\": 4", "\"id\": 4294967297", "f.json: id: must be a whole number from 1 to"},
        {"\"order\": 2", "\"order\": 2147483647", "f.json: unfinished[0].order: must be a whole"},
        {"\"order\": 2", "\"order\": 4294967298", "f.json: unfinished[0].order: must be a whole"},
        {"\"maxVertices\": 10", "\"maxVertices\": 1e39", "f.json: checker.maxVertices: must be a"},
        {"\"hitRadius\": 0.3", "\"hitRadius\": 1e300", "f.json: checker.hitRadius: must be a"},
        {"[[0, 0]]", "[[0, -1e39]]", "f.json: targets[0][1]: must be a number"},
        {"[0, 0, 1]", "[0, 0, 3.5e38]", "f.json: unfinished[0].circle[2]: must be a number"},
        {"M 0 0 L 1 1", "M 0 0 L 1e39 1", "f.json: missing[0].path: L needs x y"},
    };
    for (const auto& c : cases) {
        std::string text = good;
        text.replace(text.find(c.from), c.from.size(), c.to);
        auto parsed = Vorlicket::ParseLevel(text, "f.json");
        EXPECT_FALSE(parsed.def) << c.to;
        EXPECT_EQ(parsed.error.rfind(c.error, 0), 0u) << c.to << " got: " << parsed.error;
    }
}

// A value from 1 to 1400 is taken as it stands; 0, 1401, 1000000 and a string all give 1400.
TEST(SceneSettingsFile, AHighestPlayableLevelOutsideTheCatalogueFallsBackWithALogLine) {
    struct Case {
        const char* value;
        int expected;
    } cases[] = {{"900", 900},   {"1400", 1400},    {"0", 1400},
                 {"1401", 1400}, {"1000000", 1400}, {"\"many\"", 1400}};
    for (const auto& c : cases) {
        testsupport::TempDir dir;
        std::ofstream(dir / "settings.json") << "{ \"playableMaximum\": " << c.value << " }";
        engine::log::LogCapture log;
        EXPECT_EQ(Vorlicket::LoadSceneSettings(dir.path()).playableMaximum, c.expected) << c.value;
        // A log line is expected exactly when the result differs from the written number. For 900
        // both sides are 900, so none is due; for "many" atoi stops at the quote and yields 0,
        // which is not 1400, so one is.
        EXPECT_EQ(log.Contains(spdlog::level::err, "playableMaximum"),
                  c.expected != std::atoi(c.value))
            << c.value;
    }
}
