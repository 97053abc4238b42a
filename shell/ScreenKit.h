#pragma once
// The pieces every screen of the game is built from: the palette, the camera and canvas, laid-out
// UI objects, labels, round buttons, the checked lookup and the button wire, the sound rig
// (switches, music, effects, vibration) and the settings panel.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/render/Widgets.h"
#include "services/ServiceSettings.h"

namespace engine {
class Camera;
}

namespace Vorlicket {

namespace GameCtr::SoundManager {
class SoundMng;
}
class SettingUI;

namespace palette {
inline const engine::Color kInk = engine::Color::Rgb(0x2b3a55);
inline const engine::Color kPaper = engine::Color::Rgb(0xfdf6e3);
inline const engine::Color kGreen = engine::Color::Rgb(0x3aa657);
inline const engine::Color kBlue = engine::Color::Rgb(0x4a90d9);
inline const engine::Color kGold = engine::Color::Rgb(0xf2b134);
inline const engine::Color kGrey = engine::Color::Rgb(0x9aa5b1);
inline const engine::Color kWhite = engine::Color::Rgb(0xffffff);
}  // namespace palette

// The game's one-line instruction: the main screen's tagline and the first levels' hint.
inline constexpr const char* kHowToPlay = "Draw the missing part in one stroke";

// Makes a full-screen panel (built at kReferenceSize, centred on the canvas) as tall as the
// canvas: on screens taller than 9:16 what is anchored to its top or bottom edge keeps to the
// screen's edge. It stays as wide as the reference layout, so 9:16 and wider screens, where the
// canvas is the reference layout's height, show it as before.
void CoverScreenHeight(engine::Object* panel);
// Dims what lies under a full-screen panel and takes every press over it, so no stroke starts
// under the panel; the panel covers the screen's height (CoverScreenHeight).
void DimBehind(engine::Object* panel);
// The body of a popup: a white card with rounded corners and an ink outline.
engine::Object* PopupCard(engine::Engine& e, const char* name, engine::Object* parent,
                          engine::Vec2 size, engine::Vec3 position = {});

using engine::UiObject;
// A bold label filling its parent, on a child object named "Label".
engine::Text* Label(engine::Engine& e, engine::Object* parent, const std::string& text,
                    float fontSize, engine::Color color);
// A pill-shaped button with a white label.
engine::Object* RoundButton(engine::Engine& e, const char* name, engine::Object* parent,
                            engine::Vec2 size, engine::Vec3 position, engine::Vec2 anchor,
                            engine::Color color, const std::string& text);

// The service components kept across scenes (the facade, the ad adapter, cross-promotion), on an
// object named "Services" that every screen makes: the first one is kept, and a later screen's
// copy removes itself as its facade wakes.
void KeepServices(engine::Engine& e, const ServiceSettings& services);

// A screen's camera, on "MainCamera": the paper background and a view 10 world units high
// (orthographic size 5).
engine::Camera* ScreenCamera(engine::Engine& e);
// A screen's canvas ("Canvas", drawn over the world) with its UI scaler, fitted to the screen.
engine::Object* ScreenCanvas(engine::Engine& e);

// Gives the canvas (with its UI scaler) the screen-shape table: screens as narrow as the 9:16
// layout or narrower fit its width, wider ones (tablets, landscape windows) its height, so the
// whole reference layout (kReferenceSize) always shows.
void FitToScreen(engine::Object* canvas);

// The descendant of `parent` at `path` ("Panel/Button"). Without one (a child renamed or moved)
// it logs an error naming the child and the parent and returns nullptr, so the caller wires
// nothing to it.
engine::Object* FindChild(const engine::Object& parent, std::string_view path);

// Wires `action` to presses of the Button on `button`. Without the object or its Button it logs
// an error and wires nothing; returns whether it wired.
bool onClick(engine::Object* button, std::function<void()> action);
// Wires presses to `(target->*press)()`, through a Ref: once the target is destroyed a press
// does nothing.
template <class T>
bool onClick(engine::Object* button, T* target, void (T::*press)()) {
    return onClick(button, [ref = engine::Ref<T>(target), press] {
        if (T* t = ref.Get()) (t->*press)();
    });
}

// Keeps the camera's view at least `minWidth` world units wide: on screens narrower than the
// camera's own height allows, it widens the view (raising the half-height above `halfHeight`),
// so a level's picture and its target points are never cut off at the sides.
class KeepWorldWidth : public engine::Behaviour<KeepWorldWidth> {
public:
    float halfHeight = 5;   // world units, the view's half-height on screens wide enough
    float minWidth = 5.4f;  // world units

protected:
    void Awake() override { Fit(); }
    void Update() override { Fit(); }

private:
    void Fit();
};

// The game's name and tagline, the name's centre `y` layout units above the parent's centre.
void TitleBlock(engine::Engine& e, engine::Object* parent, float y);

// The switches, the music cycle, the click, the win sound with its claps, and vibration, on an
// object named "Sound" kept across scenes; a later scene gets the rig already made. Without an
// audio system or a sound folder the game plays silent.
GameCtr::SoundManager::SoundMng& BuildSound(engine::Engine& e, const std::string& soundDir);

// The settings panel ("Setting", hidden, carrying SettingUI): music, sounds and vibration
// switches wired to the live switches, and "BtnBack", whose wiring is the caller's.
struct SettingsPanel {
    engine::Object* panel;
    SettingUI* ui;  // the panel's; it wakes only when first shown, so reach it from here
    engine::Object* back;
};
SettingsPanel BuildSettingsPanel(engine::Engine& e, engine::Object* canvas,
                                 GameCtr::SoundManager::SoundMng& switches);

// A spinner ("Spinner"): a ring of `diameter` layout units of dots in `color`, fading from the
// colour to nothing, turned by the Loading component.
engine::Object* Spinner(engine::Engine& e, engine::Object* parent, engine::Vec3 position,
                        float diameter, engine::Color color);

}  // namespace Vorlicket
