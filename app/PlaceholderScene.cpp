/*
 * Fills an engine with a bare scene: a camera that sets the background colour, and a canvas with
 * two lines of text as its children. The canvas is created before the texts because each takes it
 * as parent.
 */
#include "app/PlaceholderScene.h"

#include "engine/input/Camera.h"
#include "engine/render/Widgets.h"

namespace app {

void BuildPlaceholderScene(engine::Engine& e) {
    using namespace engine;
    Object* cameraObject = e.CreateObject("MainCamera");
    cameraObject->tag = "MainCamera";
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->orthographicSize = 5;
    camera->background = Color::Rgb(0xfdf6e3);

    Object* canvasObject = e.CreateObject("Canvas");
    canvasObject->AddComponent<Canvas>();
    canvasObject->AddComponent<CanvasScaler>();

    Object* title = e.CreateObject("Title", canvasObject);
    title->size = {480, 120};
    title->localPosition = {0, 80, 0};
    auto* titleText = title->AddComponent<Text>();
    titleText->text = "Missing Line";
    titleText->fontSize = 56;
    titleText->bold = true;
    titleText->color = Color::Rgb(0x2b3a55);

    // The two positions are 100 apart and the half heights add up to 60 + 30 = 90, so boxes
    // centred on their positions stay 10 apart.
    Object* note = e.CreateObject("Note", canvasObject);
    note->size = {480, 60};
    note->localPosition = {0, -20, 0};
    auto* noteText = note->AddComponent<Text>();
    noteText->text = "Draw the missing part in one stroke";
    noteText->fontSize = 24;
    noteText->color = Color::Rgb(0x5c6b80);
}

}  // namespace app
