#include "shell/LoadingScene.h"

#include "engine/render/Widgets.h"
#include "net/NetMonobehavior.h"
#include "net/PushMessaging.h"
#include "services/AdsConfig.h"
#include "shell/ReferenceSize.h"
#include "shell/SceneLoader.h"
#include "shell/ScreenKit.h"

namespace Vorlicket {

using namespace engine;
using namespace palette;

void BuildLoadingScene(Engine& e, const TzNetWork::ServerSettings& server) {
    ScreenCamera(e);
    Object* canvas = ScreenCanvas(e);
    Object* screen = UiObject(e, "LoadingScreen", canvas, kReferenceSize, {});
    TitleBlock(e, screen, 260);
    Spinner(e, screen, {0, 40, 0}, 120, kInk);

    Object* barObject = UiObject(e, "LoadingBar", screen, {360, 26}, {0, -150, 0});
    auto* bar = barObject->AddComponent<Slider>();
    bar->interactable = false;
    bar->handleColor.reset();
    bar->backgroundColor = Color::Rgb(0xe8dfc8);
    bar->fillColor = kGreen;
    Text* caption = Label(e, UiObject(e, "LoadingText", screen, {360, 44}, {0, -200, 0}),
                          "Loading\u2026", 26, kInk);
    caption->bold = false;

    auto* loader = e.CreateObject("SceneLoader")->AddComponent<SceneLoader>();
    loader->loadingBar = bar;

    // The server conversation starts at launch and lasts the whole run. The transport and the
    // cadence settings keep their objects, which hold nothing else: a later copy of either
    // destroys its whole object.
    e.CreateObject("NetMonobehavior")->AddComponent<NetMonobehavior>()->Configure(server);
    e.CreateObject("AdsConfig")->AddComponent<AdsConfig>();
    // Push messages may arrive at any time of the run, so the listener is kept too.
    Object* push = e.CreateObject("PushMessaging");
    push->AddComponent<PushMessaging>();
    e.DontDestroyOnLoad(push);
}

}  // namespace Vorlicket
