#include "shell/ScreenKit.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/Camera.h"
#include "engine/log/Log.h"
#include "services/Rv_Ads.h"
#include "services/Rv_Interface.h"
#include "services/Rv_KeepObjects.h"
#include "services/Rv_PushMoreGames.h"
#include "shell/Bg_Sound.h"
#include "shell/Button_Sound.h"
#include "shell/FixResolutionCanvas.h"
#include "shell/Loading.h"
#include "shell/ReferenceSize.h"
#include "shell/SettingUI.h"
#include "shell/SoundMng.h"
#include "shell/Sound_Win.h"
#include "shell/vibration.h"

namespace Vorlicket {

using namespace engine;
using namespace palette;

Text* Label(Engine& e, Object* parent, const std::string& text, float fontSize, Color color) {
    Object* o = UiObject(e, "Label", parent, parent->RectSize(), {});
    auto* t = o->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->bold = true;
    t->color = color;
    return t;
}

Object* RoundButton(Engine& e, const char* name, Object* parent, Vec2 size, Vec3 position,
                    Vec2 anchor, Color color, const std::string& text) {
    Object* o = UiObject(e, name, parent, size, position, anchor);
    auto* image = o->AddComponent<Image>();
    image->color = color;
    image->cornerRadius = size.y / 2;
    o->AddComponent<Button>();
    Label(e, o, text, size.y * 0.45f, kWhite);
    return o;
}

void CoverScreenHeight(Object* panel) {
    panel->stretch.y = true;
    panel->size.y = 0;  // the canvas's height, nothing added
}

void DimBehind(Object* panel) {
    CoverScreenHeight(panel);
    auto* dim = panel->AddComponent<Image>();
    dim->color = Color{kInk.r, kInk.g, kInk.b, 0.45f};
}

Object* PopupCard(Engine& e, const char* name, Object* parent, Vec2 size, Vec3 position) {
    Object* card = UiObject(e, name, parent, size, position);
    auto* image = card->AddComponent<Image>();
    image->color = kWhite;
    image->cornerRadius = 28;
    image->outline = kInk;
    image->outlineWidth = 4;
    return card;
}

void KeepServices(Engine& e, const ServiceSettings& settings) {
    // The keeper first and the facade next: a copy's facade removes the object before the
    // components after it wake, so a copy's ad adapter never takes Rv_Ads::Current. The batch
    // holds every wake until all are added, also when no scene builder is running: a copy
    // removed while it is still being filled would leave `services` dangling.
    Engine::WakeBatch batch(e);
    Object* services = e.CreateObject("Services");
    services->AddComponent<Rv_KeepObjects>();
    services->AddComponent<Rv_Interface>()->settings = settings;
    auto* ads = services->AddComponent<Rv_Ads>();
    ads->appKey_android = settings.adAppKeyAndroid;
    ads->appKey_iOS = settings.adAppKeyIos;
    services->AddComponent<Rv_PushMoreGames>()->moreGamesHost = settings.moreGamesHost;
}

Camera* ScreenCamera(Engine& e) {
    Object* cameraObject = e.CreateObject("MainCamera");
    cameraObject->tag = "MainCamera";
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->orthographicSize = 5;
    camera->background = kPaper;
    return camera;
}

Object* ScreenCanvas(Engine& e) {
    Object* canvas = e.CreateObject("Canvas");
    canvas->AddComponent<Canvas>()->sortingOrder = 10;
    canvas->AddComponent<CanvasScaler>()->referenceResolution = kReferenceSize;
    FitToScreen(canvas);
    return canvas;
}

void FitToScreen(Object* canvas) {
    auto* fit = canvas->AddComponent<FixResolutionCanvas>();
    fit->factors = {
        {"Tall phone", 0.45f, 0}, {"Phone 9:16", 0.5625f, 0},     {"Wider than 9:16", 0.5626f, 1},
        {"Tablet 3:4", 0.75f, 1}, {"Landscape 16:9", 1.7778f, 1},
    };
}

Object* FindChild(const Object& parent, std::string_view path) {
    Object* child = parent.Find(path);
    if (!child) engine::log::Error("'{}' has no child '{}'", parent.name, path);
    return child;
}

bool onClick(Object* button, std::function<void()> action) {
    if (!button) {
        engine::log::Error("A press is wired to a missing control: nothing is wired");
        return false;
    }
    auto* b = button->GetComponent<Button>();
    if (!b) {
        engine::log::Error("'{}' has no Button: its press is not wired", button->name);
        return false;
    }
    b->onClick.AddListener(std::move(action));
    return true;
}

void KeepWorldWidth::Fit() {
    auto* camera = GetComponent<Camera>();
    if (!camera || engine().screenWidth <= 0 || engine().screenHeight <= 0) return;
    float aspect = float(engine().screenWidth) / float(engine().screenHeight);
    camera->orthographicSize = std::max(halfHeight, minWidth / (2 * aspect));
}

void TitleBlock(Engine& e, Object* parent, float y) {
    Label(e, UiObject(e, "Title", parent, {480, 90}, {0, y, 0}), "Missing Line", 60, kInk);
    Text* tagline =
        Label(e, UiObject(e, "Tagline", parent, {480, 50}, {0, y - 65, 0}), kHowToPlay, 24, kInk);
    tagline->bold = false;
}

namespace {

// One switch of the settings panel: its name, and a button showing ON or OFF. Returns the button.
Object* SwitchRow(Engine& e, Object* panel, const char* name, const char* button, float y,
                  Ref<Image>& onIcon, Ref<Image>& offIcon, Ref<Text>& onText, Ref<Text>& offText) {
    Object* caption = UiObject(e, "Caption", panel, {220, 70}, {-110, y, 0});
    Text* t = Label(e, caption, name, 32, kInk);
    t->bold = false;
    Object* b = UiObject(e, button, panel, {170, 70}, {120, y, 0});
    b->AddComponent<Button>();
    auto icon = [&](const char* n, Color c) {
        Object* o = UiObject(e, n, b, {170, 70}, {});
        auto* image = o->AddComponent<Image>();
        image->color = c;
        image->cornerRadius = 35;
        return image;
    };
    onIcon = icon("On", kGreen);
    offIcon = icon("Off", kGrey);
    // The button's own hit area: the icons show the state, this catches the press.
    auto* hit = b->AddComponent<Image>();
    hit->color = Color{1, 1, 1, 0};
    onText = Label(e, UiObject(e, "OnText", b, {170, 70}, {}), "ON", 30, kWhite);
    offText = Label(e, UiObject(e, "OffText", b, {170, 70}, {}), "OFF", 30, kWhite);
    return b;
}

}  // namespace

// The settings panel: music, sounds and vibration switches, and the way back.
SettingsPanel BuildSettingsPanel(Engine& e, Object* canvas, GameCtr::SoundManager::SoundMng& s) {
    using GameCtr::SoundManager::SoundMng;
    Object* panel = UiObject(e, "Setting", canvas, kReferenceSize, {});
    CoverScreenHeight(panel);
    // An opaque sheet: on screens wider than the layout it covers the sides as well, where the
    // main screen's background would show beside it. Its controls are centred, so none moves.
    panel->stretch.x = true;
    panel->size.x = 0;
    panel->AddComponent<Image>()->color = kPaper;
    auto* ui = panel->AddComponent<SettingUI>();
    Label(e, UiObject(e, "SettingTitle", panel, {400, 80}, {0, 300, 0}), "Settings", 48, kInk);
    Object* music = SwitchRow(e, panel, "Music", "BtnMusic", 140, s.MusicON, s.MusicOFF,
                              s.MusicONtxt, s.MusicOfftxt);
    Object* sound = SwitchRow(e, panel, "Sounds", "BtnSound", 40, s.SoundOn, s.SoundOff,
                              s.SoundOntxt, s.SoundOfftxt);
    Object* vibrate = SwitchRow(e, panel, "Vibration", "BtnVibrate", -60, s.VibrateON, s.VibrateOff,
                                s.VibrateONtxt, s.VibrateOfftxt);
    // The live rig's switches: the one kept across scenes, whichever screen made it.
    auto wire = [](Object* b, void (SoundMng::*press)()) {
        onClick(b, [press] {
            if (SoundMng* m = SoundMng::Soundmng.Get()) (m->*press)();
        });
    };
    wire(music, &SoundMng::OnButtonPressMusic);
    wire(sound, &SoundMng::OnButtonPressSound);
    wire(vibrate, &SoundMng::OnButtonPressVibrate);
    s.ShowIcons();  // a rig kept from an earlier scene shows its switches on this panel at once
    Object* back =
        RoundButton(e, "BtnBack", panel, {240, 84}, {0, -250, 0}, {0.5f, 0.5f}, kBlue, "BACK");
    panel->SetActive(false);
    return {panel, ui, back};
}

// The switches, the music cycle, the click, the win sound with its claps, and vibration.
GameCtr::SoundManager::SoundMng& BuildSound(Engine& e, const std::string& soundDir) {
    using namespace GameCtr::SoundManager;
    // One rig for the whole run: the music goes on across scenes and a click that switches the
    // scene is heard to its end.
    if (SoundMng* kept = SoundMng::Soundmng.Get()) return *kept;
    Object* sound = e.CreateObject("Sound");
    e.DontDestroyOnLoad(sound);
    std::error_code ec;
    bool haveSounds = e.services.audio && std::filesystem::is_directory(soundDir, ec);
    if (!haveSounds) engine::log::Warning("No sounds in '{}': the game plays silent", soundDir);
    auto load = [&](const std::string& name) {
        return haveSounds ? e.audio().LoadClip(soundDir + "/" + name + ".ogg") : nullptr;
    };
    auto source = [&](const std::string& name) {
        return e.CreateObject(name, sound)->AddComponent<AudioSource>();
    };
    auto* switches = sound->AddComponent<SoundMng>();
    auto* music = sound->AddComponent<Bg_Sound>();
    for (size_t k = 0; k < 5; ++k) {
        music->_audio[k] = source("Music" + std::to_string(k + 1));
        music->clip[k] = load("music" + std::to_string(k + 1));
    }
    auto* click = sound->AddComponent<Button_Sound>();
    click->_audio = source("Click");
    click->_clipWin = load("click");
    auto* win = sound->AddComponent<Sound_Win>();
    win->_audio = source("Win");
    win->_clipWin = load("win");
    win->_audioClap = source("Clap");
    win->_clipClap1 = load("clap1");
    win->_clipClap2 = load("clap2");
    win->_clipClap3 = load("clap3");
    sound->AddComponent<vibration>();
    return *switches;
}

Object* Spinner(Engine& e, Object* parent, Vec3 position, float diameter, Color color) {
    Object* spinner = UiObject(e, "Spinner", parent, {diameter, diameter}, position);
    constexpr int kDots = 10;
    const float scale = diameter / 120;
    for (int i = 0; i < kDots; ++i) {
        float angle = 2 * std::numbers::pi_v<float> * float(i) / kDots;
        float dotSize = (12 + 8 * float(i) / kDots) * scale;
        Object* dot =
            UiObject(e, "Dot", spinner, {dotSize, dotSize},
                     {0.4f * diameter * std::cos(angle), 0.4f * diameter * std::sin(angle), 0});
        auto* image = dot->AddComponent<Image>();
        image->color = Color{color.r, color.g, color.b, 0.15f + 0.85f * float(i) / kDots};
        image->cornerRadius = dotSize / 2;
        image->raycastTarget = false;
    }
    spinner->AddComponent<Loading>();
    return spinner;
}

}  // namespace Vorlicket
