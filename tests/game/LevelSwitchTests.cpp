// Switching levels: the next level's picture drawn ahead on the template library's thread, the
// first frame that pastes it, and the small cache of levels kept in memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <future>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/ContentDir.h"
#include "engine/core/Files.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Canvas.h"
#include "engine/render/ShapeRenderer.h"
#include "game/LevelTemplates.h"
#include "tests/engine/render/RenderScene.h"
#include "tests/game/PlayHarness.h"

namespace {

using engine::Object;
using playtest::PlayHarness;

std::vector<std::uint8_t> Pixels(const engine::Surface& s) {
    const std::uint8_t* first = s.data();
    return {first, first + std::size_t(s.stride()) * std::size_t(s.height())};
}

// Each shape of a level by where it stands and how many path commands it has.
std::vector<std::string> ShapePaths(const Object& level) {
    std::vector<engine::ShapeRenderer*> all;
    level.GetComponentsInChildren(all, true);
    std::vector<std::string> out;
    for (auto* r : all)
        out.push_back(r->object().parent()->name + "/" + r->object().name + " " +
                      std::to_string(r->path.commands().size()));
    return out;
}

std::vector<engine::ShapeRenderer*> ShapesShown(const Object& level) {
    std::vector<engine::ShapeRenderer*> all, shown;
    level.GetComponentsInChildren(all, true);
    for (auto* r : all)
        if (r->object().activeInHierarchy()) shown.push_back(r);
    return shown;
}

bool AllPastePrepared(const Object& level) {
    auto shapes = ShapesShown(level);
    for (auto* r : shapes)
        if (!r->PastesPrepared()) return false;
    return !shapes.empty();
}

// The solved look, as the checker leaves a level after a solve.
void ShowFinished(Object& level) {
    level.Find("Disappear")->SetActive(false);
    level.Find("Unfinished")->SetActive(false);
    level.Find("Finished")->SetActive(true);
}

std::optional<Vorlicket::LevelDef> ShippedLevel(int id) {
    std::string file = app::FindContentDir() + "/Level/level" + std::to_string(id) + ".json";
    return Vorlicket::ParseLevel(engine::ReadFile(file).value(), file).def;
}

TEST(PreparedPicture, PastesExactlyThePixelsTheMainThreadKeepsForEveryShape) {
    // Levels with few and many shapes, strokes, a missing part and marks that disappear.
    for (int id : {1, 5, 203, 231}) {
        auto def = ShippedLevel(id);
        ASSERT_TRUE(def) << id;
        rendertest::RenderScene s(1080, 2400);
        engine::PhysicsWorld physics;  // the level's zones join it
        s.engine.services.physics = &physics;
        engine::Camera* camera = s.AddCamera();
        Object* parent = s.engine.CreateObject("LevelParent");
        // Placed and scaled: a level keeps its world position under it but takes its scale.
        parent->localPosition = {0.3f, -0.45f, 0};
        parent->localScale = {1.25f, 1.25f, 1};
        auto place = [&](const Object& tree) {
            Object* o = s.engine.Instantiate(tree);
            o->SetParent(parent, true);
            o->localScale = {1, 1, 1};
            return o;
        };

        // Drawn on the main thread: the first frame keeps the pixels it pastes.
        auto drawnTree = Vorlicket::BuildLevelTemplate(*def, {});
        Object* drawn = place(*drawnTree);
        s.Render();
        std::vector<std::uint8_t> mainPicture = Pixels(s.surface);
        ShowFinished(*drawn);
        s.Render();
        std::vector<std::uint8_t> mainFinished = Pixels(s.surface);

        // Drawn ahead on another thread for the view while the first copy is shown, offered to
        // the template, and pasted by its copy's very first frame.
        Vorlicket::PictureView view{engine::WorldToPixels(*camera), drawn->WorldMatrix(),
                                    s.engine.screenWidth, s.engine.screenHeight};
        auto picture = std::async(std::launch::async, [&] {
                           return Vorlicket::PreparePicture(*def, view);
                       }).get();
        auto preparedTree = Vorlicket::BuildLevelTemplate(*def, {});
        Vorlicket::OfferPicture(*preparedTree, *picture);
        s.engine.DestroyImmediate(drawn);
        Object* prepared = place(*preparedTree);
        s.Render();
        EXPECT_TRUE(AllPastePrepared(*prepared)) << "level" << id;
        EXPECT_TRUE(Pixels(s.surface) == mainPicture) << "level" << id;
        ShowFinished(*prepared);
        s.Render();
        EXPECT_TRUE(AllPastePrepared(*prepared)) << "level" << id << " finished";
        EXPECT_TRUE(Pixels(s.surface) == mainFinished) << "level" << id << " finished";
        EXPECT_NE(mainPicture, mainFinished) << "level" << id << ": the pictures differ";
    }
}

PlayHarness ShippedPlay() {
    return PlayHarness([](engine::Store&, Vorlicket::PlaySceneContent& c) {
        c = Vorlicket::LoadPlaySceneContent(app::FindContentDir());
    });
}

TEST(LevelSwitch, TheFirstFrameAfterTheReadAheadPastesAndAChangedScreenDrawsAgain) {
    PlayHarness h = ShippedPlay();
    auto& templates = *h.mgr().templates;
    auto switchTo = [&](int level) {
        templates.WaitForReadAhead();  // a solve and the next-level button's delay give it time
        h.mgr().GenerateObject(level);
        h.Frames(1);
        h.game->Render();
        return h.mgr().newObj.Get();
    };
    for (int level : {2, 3}) EXPECT_TRUE(AllPastePrepared(*switchTo(level))) << level;

    // The screen changed after the read-ahead: the new level draws itself as it always did, and
    // the next read-ahead is for the new screen.
    templates.WaitForReadAhead();
    h.game->Resize(600, 1000);
    Object* resized = switchTo(4);
    for (auto* r : ShapesShown(*resized)) EXPECT_FALSE(r->PastesPrepared());
    EXPECT_TRUE(AllPastePrepared(*switchTo(5)));
}

TEST(LevelTemplates, KeepsOnlyTheLastFewLevelsAndReadsAForgottenOneAgain) {
    constexpr std::size_t kKept = 3;
    Vorlicket::LevelTemplates templates(app::FindContentDir() + "/Level", {}, kKept);
    std::string error;
    std::vector<std::string> firstShapes;
    for (int id = 1; id <= 12; ++id) {
        const Object* tree = templates.Get(id, error);
        ASSERT_NE(tree, nullptr) << error;
        if (id == 1) firstShapes = ShapePaths(*tree);
        templates.Prefetch({id + 1});
        templates.WaitForReadAhead();
        EXPECT_LE(templates.KeptCount(), kKept) << "after level " << id;
    }
    std::size_t read = templates.FilesRead();
    ASSERT_NE(templates.Get(13, error), nullptr);
    EXPECT_EQ(templates.FilesRead(), read) << "a kept level is not read again";
    const Object* again = templates.Get(1, error);
    ASSERT_NE(again, nullptr) << error;
    EXPECT_EQ(templates.FilesRead(), read + 1) << "a forgotten level is read again";
    EXPECT_EQ(ShapePaths(*again), firstShapes);
}

TEST(LevelSwitch, ALevelTheCacheForgotLoadsAgainAndPlaysTheSame) {
    PlayHarness h = ShippedPlay();
    auto& templates = *h.mgr().templates;
    const std::string first = h.mgr().newObj->name;
    // More distinct templates than the cache keeps, then level 1 again.
    std::set<std::string> seen{first};
    for (int level = 2; seen.size() <= Vorlicket::LevelTemplates::kKeptLevels; ++level) {
        h.mgr().GenerateObject(level);
        h.Frames(1);
        seen.insert(h.mgr().newObj->name);
        EXPECT_LE(templates.KeptCount(), Vorlicket::LevelTemplates::kKeptLevels);
    }
    templates.WaitForReadAhead();
    std::size_t read = templates.FilesRead();
    h.mgr().GenerateObject(1);
    h.Frames(1);
    EXPECT_GT(templates.FilesRead(), read) << "level 1's file is read again";
    ASSERT_EQ(h.mgr().newObj->name, first);

    std::string error;
    auto def = templates.Def(std::stoi(first.substr(5)), error);  // "level<ID>"
    ASSERT_TRUE(def) << error;
    h.Stroke(def->solution);
    EXPECT_TRUE(h.drawer()._levelComplete) << "the level read again is solved by its solution";
}

}  // namespace
