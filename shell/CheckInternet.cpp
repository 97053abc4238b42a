#include "shell/CheckInternet.h"

#include "engine/device/Device.h"
#include "engine/log/Log.h"
#include "game/DrawLineCtr.h"
#include "game/SingleInstance.h"

namespace Vorlicket {

namespace {

constexpr double kRetestSeconds = 0.1;

engine::Object* StrokeControllerObject() {
    auto* drawer = GameCtr::DrawLineController::DrawLineCtr::Instance();
    return drawer ? &drawer->object() : nullptr;
}

}  // namespace

void CheckInternet::Awake() {
    RegisterFirst(instance, *this);
}

void CheckInternet::Start() {
    if (instance.Get() == this) CheckOnInternet();  // a copy on its way out checks nothing
}

void CheckInternet::CheckNow() {
    if (CheckInternet* check = instance.Get()) check->CheckOnInternet();
}

void CheckInternet::CloseNow() {
    if (CheckInternet* check = instance.Get()) check->CloseInternet();
}

bool CheckInternet::CheckInternetConnection() {
    engine::log::Info("===============Check internet============= ");
    return engine().device().reachability() != engine::Reachability::NotReachable;
}

void CheckInternet::CheckOnInternet() {
    if (CheckInternetConnection()) {
        // Also after a re-test that found the network back: the indicator goes and drawing
        // comes back, so the game is never left with drawing off and no panel.
        ShowPanel(false);
        ShowLoading(false);
        ReleaseDrawing();
        Explain(kNeedsConnection);
        return;
    }
    engine::log::Info("======================= Mat mang===========");
    OnInternet();
}

void CheckInternet::OnInternet() {
    ShowPanel(true);
    ShowLoading(false);
    if (engine::Object* drawing = StrokeControllerObject(); drawing && drawing->activeSelf()) {
        drawing->SetActive(false);
        holdsDrawing_ = true;
    }
}

void CheckInternet::CloseInternet() {
    const bool retry = object().activeSelf();  // the panel was up: the player asked again
    bool connected = CheckInternetConnection();
    ShowPanel(false);
    if (connected) {
        ShowLoading(false);
        ReleaseDrawing();
        return;
    }
    ShowLoading(true);
    CancelInvoke("CheckOnInternet");  // one re-test, however often the game moved on
    Invoke("CheckOnInternet", kRetestSeconds, [this, retry] {
        Explain(retry ? kStillOffline : kNeedsConnection);  // seen only if the panel comes back
        CheckOnInternet();
    });
}

void CheckInternet::ReleaseDrawing() {
    if (!holdsDrawing_) return;
    holdsDrawing_ = false;
    if (engine::Object* drawing = StrokeControllerObject()) drawing->SetActive(true);
}

void CheckInternet::Explain(const char* text) {
    if (engine::Text* line = explanation.Get()) line->text = text;
}

void CheckInternet::ShowPanel(bool shown) {
    object().SetActive(shown);
}

void CheckInternet::ShowLoading(bool shown) {
    if (engine::Object* indicator = loading.Get()) indicator->SetActive(shown);
}

}  // namespace Vorlicket
