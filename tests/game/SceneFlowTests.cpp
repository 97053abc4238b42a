// From launch to play: the loading scene, the main screen and its buttons, the switch to play.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "PlayHarness.h"
#include "app/ContentDir.h"
#include "engine/app/Game.h"
#include "engine/app/HeadlessDriver.h"
#include "engine/device/FakeDevice.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/UiLayout.h"
#include "engine/render/UiSystem.h"
#include "engine/render/Widgets.h"
#include "engine/store/Store.h"
#include "services/Rv_PushMoreGames.h"
#include "shell/Bg_Sound.h"
#include "shell/Button_Sound.h"
#include "shell/Canvas.h"
#include "shell/CheckInternet.h"
#include "shell/Loading.h"
#include "shell/LoadingScene.h"
#include "shell/LvlMainsceen.h"
#include "shell/MainScreen.h"
#include "shell/PlayScene.h"
#include "shell/SceneIndex.h"
#include "shell/SceneLoader.h"
#include "shell/SoundMng.h"

using Vorlicket::LvlMainsceen;
using Vorlicket::SceneLoader;
using Vorlicket::GameCtr::SoundManager::Button_Sound;

namespace {

// The game's three scenes (loading, main screen, play) on a test platform, with the shipped
// sounds so clicks can be heard, and the play scene on the fixture level.
class FlowGame {
public:
    // Scene numbers follow the order of the builders below: 0 is loading, 1 the main screen, 2
    // play. A test can boot straight into one of them, and scenes it opens later are built by the
    // same list.
    explicit FlowGame(int firstScene, const std::function<void(engine::Store&)>& prepare = {}) {
        // The play content is loaded once and shared by pointer. The builder's lambda keeps its
        // own reference, so the content outlives this constructor and serves each time the play
        // scene is built.
        auto play = std::make_shared<Vorlicket::PlaySceneContent>(
            Vorlicket::LoadPlaySceneContent(playtest::FixtureContent()));
        std::string sounds = app::FindContentDir() + "/Sounds";
        auto platform = engine::Platform::CreateForTests();
        // Stored values must go in here, before the platform is moved into the game and the first
        // scene boots, or that scene would start without them. The test for an empty function is
        // needed because calling one throws.
        if (prepare) prepare(*platform->store);
        game = std::make_unique<engine::Game>(
            std::move(platform),
            std::vector<engine::SceneBuilder>{
                [](engine::Engine& e) { Vorlicket::BuildLoadingScene(e, {}); },
                [sounds](engine::Engine& e) { Vorlicket::BuildMainScreen(e, sounds); },
                [play](engine::Engine& e) { Vorlicket::BuildPlayScene(e, *play); }});
        game->Boot(firstScene);
    }
    std::unique_ptr<engine::Game> game;

    engine::Engine& engine() { return game->engine(); }
    engine::Store& store() { return *game->platform().store; }
    engine::FakeDevice& device() {
        // Casting to a reference throws std::bad_cast if the platform's device is of another type,
        // so a wrong set-up stops the test instead of yielding null.
        return dynamic_cast<engine::FakeDevice&>(*game->platform().device);
    }
    engine::Object* Find(const char* name) { return engine::FindObjectByName(engine(), name); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            // Input is begun anew before each frame, in the same order as in Click. Frames have a
            // fixed length, so a count of frames stands for the same game time on each run.
            game->input().BeginFrame();
            game->Frame(engine::Game::kHeadlessFrame);
        }
    }
    // Presses and releases the pointer on the control's screen point (two frames).
    void Click(const char* name) {
        engine::Object* o = Find(name);
        // A failed ASSERT returns from Click only, not from the test that called it. The failure
        // is recorded, the press is not made, and the calling test runs on.
        ASSERT_NE(o, nullptr) << name;
        auto px = engine().services.ui->ScreenPointOf(*o);
        ASSERT_TRUE(px.has_value()) << name << " is not on screen";
        auto& in = game->input();
        in.BeginFrame();
        in.PointerDown(*px);
        game->Frame(engine::Game::kHeadlessFrame);
        // The release belongs to a frame of its own, so the interface sees the pointer down in one
        // frame and up in the next. Tests that count frames or compare times must allow two for
        // each Click.
        in.BeginFrame();
        in.PointerUp(*px);
        game->Frame(engine::Game::kHeadlessFrame);
    }
};

}  // namespace

// The test puts its own load object in place of the engine's, so it can set progress and isDone by
// hand and watch what the loader writes to the bar.
TEST(SceneFlow, TheBarShowsTheLoadsProgressOverPointNineAndIsLeftAloneOnceDone) {
    FlowGame g(0);
    auto* loader = g.engine().FindObjectOfType<SceneLoader>();
    ASSERT_NE(loader, nullptr);
    auto held = std::make_shared<engine::SceneLoad>();
    int asked = -1;
    loader->startLoad = [held, &asked](int index) {
        asked = index;
        return held;
    };
    engine::Slider* bar = loader->loadingBar.Get();
    ASSERT_NE(bar, nullptr);
    g.Frames(1);
    EXPECT_EQ(asked, 1) << "the first frame loads the main screen";
    // The bar shows progress divided by 0.9: 0.45 / 0.9 = 0.5 and 0.9 / 0.9 = 1. The last row goes
    // from 0.9 back to 0, which shows that the bar follows the current value and does not hold on
    // to its highest.
    struct Case {
        float progress, bar;
    } cases[] = {{0.45f, 0.5f}, {0.09f, 0.1f}, {0.9f, 1.0f}, {0.0f, 0.0f}};
    for (const auto& c : cases) {
        held->progress = c.progress;
        g.Frames(1);
        EXPECT_NEAR(bar->value, c.bar, 1e-6) << "progress " << c.progress;
    }
    held->progress = 0.9f;
    g.Frames(1);
    // Progress drops in the same step as the load is marked done. Were the bar still written after
    // that, it would fall to 0.45 / 0.9 = 0.5, so a value still at 1 proves the loader has
    // stopped.
    held->progress = 0.45f;
    held->isDone = true;
    g.Frames(3);
    EXPECT_EQ(bar->value, 1.0f) << "a finished load leaves the bar as it was";
}

TEST(SceneFlow, TheLoadingSceneFillsItsBarFromTheEnginesLoadAndOpensTheMainScreen) {
    FlowGame g(0);
    auto* loader = g.engine().FindObjectOfType<SceneLoader>();
    ASSERT_NE(loader, nullptr);
    std::shared_ptr<engine::SceneLoad> load;
    engine::Engine& e = g.engine();
    // This still runs the engine's own load, but keeps a pointer to it so the test can compare its
    // progress with the bar.
    loader->startLoad = [&load, &e](int index) { return load = e.LoadSceneAsync(index); };
    // The slider is destroyed along with the loading scene while the loop below runs. The Ref then
    // reads as false, which is what ends the loop before the bar is read again.
    engine::Ref<engine::Slider> bar(loader->loadingBar.Get());
    g.Frames(1);
    ASSERT_TRUE(load);
    int frames = 1;
    float last = bar->value;
    // The cap of 120 frames ends the loop if the main screen never opens; the checks after it then
    // report the failure instead of the test hanging.
    while (g.engine().activeScene() == 0 && frames < 120) {
        float progress = load->progress;  // what the routine reads on the next frame
        g.Frames(1);
        ++frames;
        if (!bar) break;  // the loading scene is gone
        // Progress beyond 0.9 would give more than a full bar, for instance 1 / 0.9 = 1.11, so the
        // expected value is cut off at 1.
        EXPECT_NEAR(bar->value, std::min(1.0f, progress / 0.9f), 1e-6) << "frame " << frames;
        EXPECT_GE(bar->value, last);
        last = bar->value;
    }
    EXPECT_EQ(g.engine().activeScene(), 1);
    EXPECT_GE(last, 0.85f) << "nearly full on the last frame the loading scene was seen";
    EXPECT_TRUE(load->isDone);
    EXPECT_LT(frames, 60) << "the main screen opens within a second";
    EXPECT_EQ(g.Find("LoadingBar"), nullptr);
    g.Frames(1);
    ASSERT_NE(g.Find("BtnPlay"), nullptr);
    EXPECT_TRUE(g.Find("BtnPlay")->activeInHierarchy());
}

TEST(SceneFlow, TheMainScreenShowsTheStoredBestLevelOrOneOnAFirstRun) {
    struct Case {
        int stored;  // 0: nothing stored
        int best;
    } cases[] = {{0, 1}, {37, 37}};
    for (const auto& c : cases) {
        // The lambda may capture the case by reference because the constructor runs it at once and
        // does not keep it.
        FlowGame g(1, [&](engine::Store& s) {
            // For the first-run case nothing is written at all, so the key is truly absent.
            // Storing a 0 would be a different case and would spoil the HasKey check below.
            if (c.stored) s.SetInt("lvMaxMainSceen", c.stored);
        });
        g.Frames(1);
        ASSERT_TRUE(LvlMainsceen::ins);
        EXPECT_EQ(LvlMainsceen::ins->lvMaxMainSceen, c.best);
        auto* label = g.Find("BestLevel")->GetComponentInChildren<engine::Text>();
        EXPECT_EQ(label->text, "BEST LEVEL " + std::to_string(c.best));
        if (!c.stored) {
            EXPECT_FALSE(g.store().HasKey("lvMaxMainSceen")) << "reading writes nothing";
        }
    }
}

TEST(SceneFlow, PlayOpensTheNextSceneAndTheBestLevelKeeperGoesWithIt) {
    FlowGame g(1);
    g.Frames(2);
    // The addresses are taken on the main screen and compared after the switch: an equal address
    // and a count of one together show that the same object was carried over, not replaced by a
    // like one.
    LvlMainsceen* keeper = LvlMainsceen::ins.Get();
    Vorlicket::Rv_PushMoreGames* promo = Vorlicket::Rv_PushMoreGames::current.Get();
    ASSERT_NE(keeper, nullptr);
    ASSERT_NE(promo, nullptr);
    g.Click("BtnPlay");
    EXPECT_EQ(g.engine().activeScene(), 2);
    EXPECT_EQ(g.Find("BtnPlay"), nullptr) << "the main screen is gone";
    g.Frames(2);
    EXPECT_EQ(LvlMainsceen::ins.Get(), keeper);
    EXPECT_FALSE(keeper->object().IsDestroyed());
    EXPECT_EQ(g.engine().FindObjectsOfType<LvlMainsceen>().size(), 1u)
        << "the play scene made no second one";
    EXPECT_EQ(Vorlicket::Rv_PushMoreGames::current.Get(), promo) << "the services are kept too";
    auto* level = g.Find("Leveltext")->GetComponentInChildren<engine::Text>();
    EXPECT_EQ(level->text, "LEVEL 1");
}

TEST(SceneFlow, TheOfflinePanelsRootIsKeptAndAPlaySceneOpenedAgainAddsNoSecond) {
    FlowGame g(2);
    g.Frames(2);
    Vorlicket::Canvas* root = Vorlicket::Canvas::instance.Get();
    Vorlicket::CheckInternet* check = Vorlicket::CheckInternet::instance.Get();
    ASSERT_NE(root, nullptr);
    ASSERT_NE(check, nullptr);
    // The test starts in play, so this goes to the main screen and then builds the play scene a
    // second time. That second build is the one that could bring in another root and panel.
    for (int scene : {1, 2}) {
        g.engine().LoadScene(scene);
        g.Frames(2);
        EXPECT_EQ(Vorlicket::Canvas::instance.Get(), root);
        EXPECT_EQ(g.engine().FindObjectsOfType<Vorlicket::Canvas>().size(), 1u) << scene;
        EXPECT_EQ(g.engine().FindObjectsOfType<Vorlicket::CheckInternet>(true).size(), 1u)
            << "the later copy went, panel and all";
    }
    EXPECT_EQ(Vorlicket::CheckInternet::instance.Get(), check);
    // The network is cut before play is opened for the third time. The panel checked afterwards is
    // the pointer taken from the first play scene, so it is the kept object that has to react.
    g.device().network = engine::Reachability::NotReachable;
    g.engine().LoadScene(2);
    g.Frames(2);
    EXPECT_TRUE(check->object().activeSelf()) << "the kept panel serves the new play scene";
}

// A stored isturnOff of 1 means sound effects are off. Each case presses settings, back and play
// in turn and expects the same answer from all three, while the buttons themselves must work
// either way.
TEST(SceneFlow, TheMainScreensButtonsClickOnlyWhileSoundEffectsAreOn) {
    struct Case {
        const char* what;
        int stored;          // "isturnOff" at start
        bool switchOffHere;  // then switched off on the main screen's own settings panel
        bool clicks;
    } cases[] = {
        {"on", 0, false, true},
        {"stored off", 1, false, false},
        // Switching off stops the win sounds but leaves the click its clip: the buttons must check.
        {"switched off on this screen", 0, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FlowGame g(1, [&](engine::Store& s) { s.SetInt("isturnOff", c.stored); });
        g.Frames(2);
        // The panel is closed again after the switch, so this case enters the presses below from
        // the same screen as the others.
        if (c.switchOffHere) {
            g.Click("BtnSetting");
            g.Click("BtnSound");
            ASSERT_EQ(g.store().GetInt("isturnOff"), 1);
            g.Click("BtnBack");
        }
        engine::Ref<engine::AudioSource> click(Button_Sound::btn_sound->_audio.Get());
        ASSERT_TRUE(click);
        // Silence is checked just before the press, so a sound heard right after it can only come
        // from this press and not from the one before.
        auto clickOf = [&](const char* name) {
            g.Frames(60);  // the last click has ended
            EXPECT_FALSE(click->isPlaying()) << name;
            g.Click(name);
            return click->isPlaying();
        };
        EXPECT_EQ(clickOf("BtnSetting"), c.clicks) << "settings";
        EXPECT_TRUE(g.Find("Setting")->activeSelf());
        EXPECT_EQ(clickOf("BtnBack"), c.clicks) << "back";
        EXPECT_FALSE(g.Find("Setting")->activeSelf());

        // The play button's click goes on sounding in the play scene: the sounds are kept.
        g.Frames(60);
        g.Click("BtnPlay");
        EXPECT_EQ(g.engine().activeScene(), 2);
        // The Ref is tested first because the scene has changed: had the source been destroyed
        // with the main screen, this would read as false and fail the first case instead of
        // following a null.
        EXPECT_EQ(click && click->isPlaying(), c.clicks) << "play";
    }
}

TEST(SceneFlow, TheMainScreensSwitchesWorkThere) {
    FlowGame g(1, [](engine::Store& s) { s.SetInt("isturnOff", 1); });
    g.Frames(2);
    engine::Ref<engine::AudioSource> click(Button_Sound::btn_sound->_audio.Get());
    // Effects are still off for this press, so it makes no sound. The click heard after the next
    // one is therefore the switch's own, which means the new setting already counts for the press
    // that made it.
    g.Click("BtnSetting");
    g.Click("BtnSound");
    EXPECT_EQ(g.store().GetInt("isturnOff"), 0);
    EXPECT_TRUE(click->isPlaying()) << "turning sound effects on clicks";
    auto& music = *Vorlicket::GameCtr::SoundManager::Bg_Sound::BG_sound.Get();
    EXPECT_TRUE(music._audio[0]->isPlaying()) << "the first track plays on the main screen";
    g.Click("BtnMusic");
    EXPECT_EQ(g.store().GetInt("muted"), 1);
    EXPECT_FALSE(music._audio[0]->isPlaying());
}

TEST(SceneFlow, TheMusicGoesOnIntoPlayAndThePlaySettingsShowTheSwitches) {
    using Vorlicket::GameCtr::SoundManager::Bg_Sound;
    using Vorlicket::GameCtr::SoundManager::SoundMng;
    FlowGame g(1);
    // The track gets a long lead before the switch. The click and the wait after it take only four
    // frames, so a track that started over would be far behind the time noted here.
    g.Frames(120);
    Bg_Sound* music = Bg_Sound::BG_sound.Get();
    ASSERT_NE(music, nullptr);
    engine::Ref<engine::AudioSource> track(music->_audio[0].Get());
    ASSERT_TRUE(track->isPlaying());
    float before = track->time();
    g.Click("BtnPlay");
    g.Frames(2);
    EXPECT_EQ(Bg_Sound::BG_sound.Get(), music) << "one music player for the run";
    ASSERT_TRUE(track);
    EXPECT_TRUE(track->isPlaying());
    EXPECT_GT(track->time(), before) << "the track goes on, it does not start over";
    EXPECT_EQ(g.engine().FindObjectsOfType<SoundMng>().size(), 1u);

    g.Click("BtnSetting");
    engine::Object* panel = g.Find("Setting");
    ASSERT_NE(panel, nullptr);
    // Paths are looked up from the play scene's settings panel, so the icons read are that panel's
    // own. An icon is shown or hidden through its Image's enabled flag, not by switching its
    // object on or off.
    auto enabled = [&](const char* path) {
        return panel->Find(path)->GetComponent<engine::Image>()->enabled();
    };
    EXPECT_TRUE(enabled("BtnMusic/On"));
    EXPECT_FALSE(enabled("BtnMusic/Off"));
    g.Click("BtnMusic");
    EXPECT_FALSE(enabled("BtnMusic/On")) << "the play panel's own icons follow the switch";
    EXPECT_TRUE(enabled("BtnMusic/Off"));
    EXPECT_FALSE(track->isPlaying());
}

TEST(SceneFlow, MoreGamesOpensTheAppPickedLastAndNothingBeforeOne) {
    FlowGame g(1);
    g.Frames(2);
    g.Click("BtnMoreGames");
    EXPECT_TRUE(g.device().openedUrls.empty()) << "no app picked yet";
    const std::string url = "https://play.google.com/store/apps/details?id=com.example.other";
    // The address is set by hand on the services object. That object is kept across scenes, which
    // is why the button in play, found under the same name as the main screen's, opens it as well.
    Vorlicket::Rv_PushMoreGames::current->urlMoregames = url;
    g.Click("BtnMoreGames");
    g.Click("BtnSetting");
    g.Click("BtnMoreGamesSetting");
    EXPECT_EQ(g.device().openedUrls, (std::vector<std::string>{url, url}));
    g.Click("BtnBack");
    g.Click("BtnPlay");
    g.Frames(2);
    g.Click("BtnMoreGames");  // the HUD's, in play
    EXPECT_EQ(g.device().openedUrls, (std::vector<std::string>{url, url, url}));
}

TEST(SceneFlow, TheSpinnerTurnsAFrameAtATimeAndStartsOverAt360) {
    FlowGame g(0);
    auto* loader = g.engine().FindObjectOfType<SceneLoader>();
    ASSERT_NE(loader, nullptr);
    auto held = std::make_shared<engine::SceneLoad>();  // never done: the loading scene stays
    loader->startLoad = [held](int) { return held; };
    auto* spinner = g.engine().FindObjectOfType<Vorlicket::Loading>();
    ASSERT_NE(spinner, nullptr);
    // A frame adds 2 plus its own length in seconds. With k for that length, 178 frames give 356 +
    // 178k, still below 360, and 179 give 358 + 179k, which reaches 360 once k is about 0.0112 or
    // more.
    constexpr float kStep = 2 + engine::Game::kHeadlessFrame;  // degrees a frame
    g.Frames(1);
    EXPECT_NEAR(spinner->Rotation, kStep, 1e-5);
    EXPECT_EQ(spinner->object().localRotation, spinner->Rotation);
    g.Frames(177);  // 178 frames: just short of 360
    // The tolerance is wider than for a single step because rounding errors add up over 178 float
    // additions.
    EXPECT_NEAR(spinner->Rotation, 178 * kStep, 1e-2);
    EXPECT_LT(spinner->Rotation, 360.0f);
    g.Frames(1);
    // The angle is set to exactly 0 and the part beyond 360 is dropped, so the next frame gives
    // one plain step again.
    EXPECT_EQ(spinner->Rotation, 0.0f) << "reaching 360 starts over";
    EXPECT_EQ(spinner->object().localRotation, 0.0f);
    g.Frames(1);
    EXPECT_NEAR(spinner->Rotation, kStep, 1e-5);
}

// Each screen's full-size panel is scaled to the screen: it fills the width of a tall phone and
// the height of a landscape window, and shows whole (centred) on both.
TEST(SceneFlow, EveryScreensLayoutIsScaledToFitTheScreen) {
    struct Screen {
        int scene;
        const char* panel;
    } screens[] = {{Vorlicket::kLoadingScene, "LoadingScreen"},
                   {Vorlicket::kMainScreenScene, "MainPanel"},
                   {Vorlicket::kPlayScene, "MainUI"}};
    for (const auto& s : screens)
        for (auto [w, h, fitsWidth] :
             {std::tuple{1080, 2400, true}, std::tuple{1280, 720, false}}) {
            FlowGame flow(s.scene);
            flow.game->Resize(w, h);
            flow.Frames(2);
            engine::Object* panel = flow.Find(s.panel);
            ASSERT_NE(panel, nullptr) << s.panel;
            engine::Rect box = engine::ScreenRectOf(*panel);
            // Only the side that limits the fit is compared with the screen: the width at 1080 x
            // 2400, the height at 1280 x 720. The other side may be smaller, and the last two
            // checks only keep it from sticking out.
            const float fitted = fitsWidth ? box.w : box.h;
            EXPECT_NEAR(fitted, float(fitsWidth ? w : h), 1.0f)
                << s.panel << " at " << w << "x" << h;
            EXPECT_NEAR(box.x + box.w / 2, float(w) / 2, 1.0f)
                << s.panel << " at " << w << "x" << h;
            EXPECT_NEAR(box.y + box.h / 2, float(h) / 2, 1.0f)
                << s.panel << " at " << w << "x" << h;
            EXPECT_LE(box.w, float(w) + 0.5f);
            EXPECT_LE(box.h, float(h) + 0.5f);
        }
}

TEST(SceneFlow, TheMainScreensBackgroundBandFillsTheLowerHalfOfAnyScreen) {
    for (auto [w, h] : {std::pair{540, 960}, std::pair{400, 900}, std::pair{1280, 720}}) {
        FlowGame flow(Vorlicket::kMainScreenScene);
        // The resize comes before the first frame, so the scene starts with the screen already in
        // this shape.
        flow.game->Resize(w, h);
        flow.Frames(2);
        engine::Object* band = flow.Find("Background");
        ASSERT_NE(band, nullptr);
        auto* sprite = band->GetComponent<engine::SpriteRenderer>();
        auto* camera = engine::Camera::Main(flow.engine());
        ASSERT_TRUE(sprite && camera);
        // Both rectangles are in world units, with y as the lower edge. The band must share the
        // view's left and bottom edges and full width but only half its height: a view 10 units
        // high needs a band of 5.
        engine::Rect seen = camera->ViewRect(), drawn = sprite->bounds();
        EXPECT_NEAR(drawn.x, seen.x, 1e-3f) << w << " x " << h;
        EXPECT_NEAR(drawn.w, seen.w, 1e-3f) << w << " x " << h;
        EXPECT_NEAR(drawn.y, seen.y, 1e-3f) << w << " x " << h << ": from the bottom edge";
        EXPECT_NEAR(drawn.h, seen.h / 2, 1e-3f) << w << " x " << h << ": to the middle";
    }
}
