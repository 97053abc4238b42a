// The bot: a fresh install, launched through the loading scene and the main screen's play
// button, plays every level number, first to last, through the play scene. Each
// level's solving stroke is drawn frame by frame through the pointer, the rating prompt is
// answered with one star where it comes (level 10), the next-level button is clicked on screen,
// and the run ends at the end-of-levels popup with the progress keys stored.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <iostream>
#include <memory>
#include <string>

#include "app/ContentDir.h"
#include "app/GameScenes.h"
#include "engine/app/Game.h"
#include "engine/app/HeadlessDriver.h"
#include "engine/log/Log.h"
#include "engine/sdk/SimulatedAdSdk.h"
#include "engine/store/Store.h"
#include "game/DrawLineCtr.h"
#include "game/GameMgr.h"
#include "game/LevelTemplates.h"
#include "net/SenderDiagnostics.h"
#include "services/Popuprate.h"
#include "shell/MainUI.h"
#include "shell/PlayScene.h"
#include "shell/Popup.h"
#include "tools/leveltool/Solutions.h"
#include "tools/leveltool/Strokes.h"

namespace {

using engine::Game;
using engine::Object;
using Vorlicket::GameMgr;
using Vorlicket::MainUI;
using Vorlicket::PlaySceneContent;
using Vorlicket::GameCtr::DrawLineController::DrawLineCtr;

constexpr double kNextButtonDelay = 1.5;  // seconds from the solve to the next-level button
constexpr double kFrame = Game::kHeadlessFrame;
constexpr double kInterstitialDelay = 1.0;  // seconds from the solve to the cadence's decision
constexpr int kFirstRatingLevel = 10;       // the remote configuration's default

void IdleFrame(Game& game) {
    game.input().BeginFrame();
    game.Frame(Game::kHeadlessFrame);
}

// Runs frames until `ready` holds, at most `limit` of them; false when it never did.
template <class Ready>
bool FramesUntil(Game& game, int limit, Ready ready) {
    for (int i = 0; i < limit && !ready(); ++i) IdleFrame(game);
    return ready();
}

// The game as a fresh install opens it: launched on the loading scene, on to the main screen,
// and its play button pressed. Returns nullptr when a screen did not come; the bot's one tie to
// how the game is entered.
// Ads fill as `ads` says (as on the test platform, by default nothing fills: the bot plays).
std::unique_ptr<Game> OpenFirstLevel(
    const std::shared_ptr<const PlaySceneContent>& content,
    const engine::AdSimulation& ads = engine::AdSimulation::FillsNothing()) {
    auto platform = engine::Platform::CreateForTests();
    platform->ads->SetSimulation(ads);
    auto game = std::make_unique<Game>(std::move(platform), app::GameScenes(content));
    game->Boot(0);
    engine::Engine& e = game->engine();
    if (!FramesUntil(*game, 600, [&] { return e.activeScene() == 1 && e.Find("BtnPlay"); }))
        return nullptr;
    if (!engine::ClickControl(*game, *e.Find("BtnPlay"))) return nullptr;
    if (!FramesUntil(*game, 10, [&] { return e.activeScene() == 2 && MainUI::Ins; }))
        return nullptr;
    IdleFrame(*game);
    return game;
}

// The first warning or error in `log`, or "". The sender's own warnings (it writes three before
// every report, and one when a report reaches no server, as with the shipped settings) are how it
// reports, not faults.
std::string Complaint(const engine::log::LogCapture& log) {
    for (const auto& line : log.Lines()) {
        const bool senders =
            line.level == spdlog::level::warn && TzNetWork::IsSenderDiagnostic(line.text);
        if (line.level >= spdlog::level::warn && !senders)
            return "the game logged \"" + line.text + "\"";
    }
    return "";
}

std::string Active(const Object* o) {
    return !o ? "missing" : o->activeInHierarchy() ? "shown" : "hidden";
}

// A level's picture and its solving stroke as an unhurried, slightly unsteady finger draws it.
struct HandSolution {
    int templateId;
    std::vector<engine::Vec2> stroke;
};
engine::Result<HandSolution> HandSolutionFor(const PlaySceneContent& content, int level) {
    auto solution = leveltool::SolutionForLevel(content.catalogue, *content.templates, level);
    if (!solution) return engine::Fail(solution.error());
    return HandSolution{
        solution->templateId,
        leveltool::HandDrawn(solution->stroke, leveltool::kHandSpeed, leveltool::kHandWobble,
                             static_cast<std::uint32_t>(level))};
}

// Each step returns "" when the game did what it should, otherwise what was seen.
class Bot {
public:
    explicit Bot(Game& game) : game_(game) {}

    // Level `level` is on screen: checks it, draws `stroke`, waits for the next-level button.
    std::string Solve(int level, int templateId, const std::vector<engine::Vec2>& stroke) {
        MainUI* hud = MainUI::Ins.Get();
        GameMgr* mgr = GameMgr::Instance();
        DrawLineCtr* drawer = DrawLineCtr::Instance();
        if (!hud || !mgr || !drawer || !hud->Leveltext) return "the play scene is not running";
        std::string label = "LEVEL " + std::to_string(level);
        if (hud->Leveltext->text != label)
            return "the label reads \"" + hud->Leveltext->text + "\" before the stroke";
        Object* shown = mgr->newObj.Get();
        std::string name = "level" + std::to_string(templateId);
        if (!shown || shown->name != name)
            return "the level on screen is " + (shown ? shown->name : "none");
        if (drawer->_levelComplete || hud->NextLv->activeSelf())
            return "it is solved before the stroke";

        engine::PointerStroke(game_, stroke);
        if (!drawer->_levelComplete || mgr->_level != level + 1)
            return "the stroke of " + std::to_string(stroke.size()) +
                   " points did not solve it (level number " + std::to_string(mgr->_level) + ")";
        if (Object* finished = shown->Find("Finished"); !finished || !finished->activeInHierarchy())
            return "solved, but the finished picture is " + Active(finished);

        double solvedAt = game_.engine().time.time;
        solvedAt_ = solvedAt;
        while (!hud->NextLv->activeSelf() &&
               game_.engine().time.time - solvedAt < 2 * kNextButtonDelay)
            IdleFrame(game_);
        double delay = game_.engine().time.time - solvedAt;
        if (!hud->NextLv->activeSelf()) return "the next-level button did not appear";
        if (delay < kNextButtonDelay - 1e-3 || delay > kNextButtonDelay + kFrame + 1e-3)
            return "the next-level button appeared " + std::to_string(delay) + " s after the solve";
        return "";
    }

    // The rating prompt after solving `level`: with the shipped schedule it comes once, at
    // level 10, and a tap on one star closes it for good.
    std::string AnswerRatingPrompt(int level) {
        Vorlicket::Popuprate* rate = Vorlicket::Popuprate::ins.Get();
        Object* panel = rate ? rate->PopupRateStar.Get() : nullptr;
        if (!panel) return "the play scene has no rating prompt";
        const bool expected = level == kFirstRatingLevel;
        if (panel->activeSelf() != expected)
            return std::string("the rating prompt is ") + (expected ? "hidden" : "shown");
        if (!expected) return "";
        Object* star = game_.engine().Find("Star1");
        if (!star || !engine::ClickControl(game_, *star)) return "the first star is not on screen";
        if (!FramesUntil(game_, 30, [&] { return !panel->activeSelf(); }))
            return "the rating prompt stayed open after a star";
        return "";
    }

    // With ads filling, after a solve: the interstitial the cadence asks for comes up over the
    // level with drawing off, and is closed through its close button once that appears, which
    // brings drawing back.
    std::string CloseTheInterstitial(const engine::AdSimulation& ads) {
        engine::SimulatedAdSdk& sdk = *game_.platform().ads;
        engine::Engine& e = game_.engine();
        if (!FramesUntil(game_, 120, [&] { return sdk.showingFullScreenAd(); }))
            return "no interstitial came up after the solve";
        if (DrawLineCtr::Instance()->object().activeSelf())
            return "drawing stays on under the interstitial";
        if (!FramesUntil(game_, 600, [&] { return e.Find("BtnCloseInterstitial") != nullptr; }))
            return "the interstitial's close button never appeared";
        // Asked for 1 s after the solve, up on the next frame, its button closeButtonSeconds later.
        const double due = kInterstitialDelay + ads.closeButtonSeconds;
        const double wait = e.time.time - solvedAt_;
        if (wait < due - 1e-3 || wait > due + 2 * kFrame + 1e-3)
            return "the close button appeared " + std::to_string(wait) + " s after the solve";
        if (!engine::ClickControl(game_, *e.Find("BtnCloseInterstitial")))
            return "the close button is not on screen";
        if (!FramesUntil(game_, 2, [&] { return !sdk.showingFullScreenAd(); }))
            return "the interstitial stayed up after its close button";
        // The closed event reaches the game on the next frame, and drawing comes back with it.
        if (!FramesUntil(game_, 2, [] { return DrawLineCtr::Instance()->object().activeSelf(); }))
            return "drawing stayed off after the interstitial";
        return "";
    }

    // Clicks the next-level button after solving `level`, which is below the last.
    std::string GoOn(int level) {
        MainUI* hud = MainUI::Ins.Get();
        Object* before = GameMgr::Instance()->newObj.Get();
        if (!engine::ClickControl(game_, *hud->NextLv))
            return "the next-level button is not on screen";
        if (GameMgr::Instance()->newObj.Get() == before) return "the click loaded no level";
        int stored = store().GetInt("curReachedlevel", 0);
        if (stored != level + 1)
            return "the click stored \"curReachedlevel\" " + std::to_string(stored);
        if (hud->NextLv->activeSelf() || hud->WinStar->activeSelf() ||
            DrawLineCtr::Instance()->_levelComplete)
            return "after the click the button is " + Active(hud->NextLv.Get()) +
                   ", the win star " + Active(hud->WinStar.Get()) + ", drawing " +
                   (DrawLineCtr::Instance()->_levelComplete ? "blocked" : "open");
        return "";
    }

    // Clicks the next-level button after solving the last level.
    std::string PressPastTheLast(int last) {
        MainUI* hud = MainUI::Ins.Get();
        Object* before = GameMgr::Instance()->newObj.Get();
        if (!engine::ClickControl(game_, *hud->NextLv))
            return "the next-level button is not on screen";
        IdleFrame(game_);
        Vorlicket::Popup* popup = Vorlicket::Popup::ins.Get();
        if (!hud->Poppup->activeInHierarchy() || !popup || !popup->isPopup)
            return "the end-of-levels popup is " + Active(hud->Poppup.Get());
        if (GameMgr::Instance()->newObj.Get() != before) return "a level was loaded past the last";
        if (int stored = store().GetInt("curReachedlevel", 0); stored != last)
            return "\"curReachedlevel\" changed to " + std::to_string(stored);
        return "";
    }

    engine::Store& store() { return *game_.platform().store; }

private:
    Game& game_;
    double solvedAt_ = 0;  // game time of the last solve
};

TEST(Bot, PlaysEveryLevelInOrderToTheEndOfLevelsPopup) {
    // One info line a level, and the sender's three warnings a report, are noise here; the
    // capture below still reads every line.
    engine::log::SetConsoleLevel(spdlog::level::err);
    auto content =
        std::make_shared<PlaySceneContent>(Vorlicket::LoadPlaySceneContent(app::FindContentDir()));
    const int last = content->settings.playableMaximum;
    ASSERT_EQ(last, Vorlicket::kLastMappedLevel) << "every level the catalogue maps is playable";

    engine::log::LogCapture log;
    auto started = std::chrono::steady_clock::now();
    auto game = OpenFirstLevel(content);
    ASSERT_NE(game, nullptr) << "the game did not get from launch to the play scene";
    Bot bot(*game);
    for (int level = 1; level <= last; ++level) {
        auto solution = HandSolutionFor(*content, level);
        ASSERT_TRUE(solution) << "level " << level << ": " << solution.error();
        std::string seen = bot.Solve(level, solution->templateId, solution->stroke);
        if (seen.empty()) seen = bot.AnswerRatingPrompt(level);
        if (seen.empty()) seen = level < last ? bot.GoOn(level) : bot.PressPastTheLast(last);
        if (seen.empty()) seen = Complaint(log);
        log.Clear();
        ASSERT_EQ(seen, "") << "level " << level << " (template " << solution->templateId << ")";
    }
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::cout << "bot: " << last << " levels in " << game->engine().time.frameCount << " frames, "
              << wall << " s wall time\n";

    // Solving 1..last in order: the best level solved is the last (both copies), the level
    // reached is one past it, and the level to open is the last one loaded.
    EXPECT_EQ(bot.store().GetInt("curReachedlevel", 0), last);
    EXPECT_EQ(bot.store().GetInt("reachedlevel", 0), last + 1);
    EXPECT_EQ(bot.store().GetInt("SaveLlMax", 0), last);
    EXPECT_EQ(bot.store().GetInt("lvMaxMainSceen", 0), last);
}

// The first levels again with every ad filling: each solve brings an interstitial (the shipped
// cadence asks for one per solved level), which the bot closes through its button before it
// answers the rating prompt and goes on. Every level is still checked as above.
TEST(Bot, PlaysTheFirstThirtyLevelsClosingEveryAdThroughItsButton) {
    engine::log::SetConsoleLevel(spdlog::level::err);
    auto content =
        std::make_shared<PlaySceneContent>(Vorlicket::LoadPlaySceneContent(app::FindContentDir()));
    const engine::AdSimulation ads;  // every format fills
    engine::log::LogCapture log;
    auto game = OpenFirstLevel(content, ads);
    ASSERT_NE(game, nullptr) << "the game did not get from launch to the play scene";
    Bot bot(*game);
    for (int level = 1; level <= 30; ++level) {
        auto solution = HandSolutionFor(*content, level);
        ASSERT_TRUE(solution) << "level " << level << ": " << solution.error();
        std::string seen = bot.Solve(level, solution->templateId, solution->stroke);
        if (seen.empty()) seen = bot.CloseTheInterstitial(ads);
        if (seen.empty()) seen = bot.AnswerRatingPrompt(level);
        if (seen.empty()) seen = bot.GoOn(level);
        if (seen.empty()) seen = Complaint(log);
        log.Clear();
        ASSERT_EQ(seen, "") << "level " << level << " (template " << solution->templateId << ")";
    }
    EXPECT_EQ(bot.store().GetInt("SaveLlMax", 0), 30);
    EXPECT_EQ(bot.store().GetInt("MatchPlayNumber", -1), 0) << "every solve took its turn";
}

}  // namespace
