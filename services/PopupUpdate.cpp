#include "services/PopupUpdate.h"

#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "game/DrawLineCtr.h"
#include "services/Rv_Interface.h"
#include "services/VersionNumber.h"

namespace Vorlicket {

using GameCtr::DrawLineController::DrawLineCtr;

namespace {

// The stroke controller's object and the line template every stroke is made from: both off
// while the panel is up, so no stroke can start behind it.
void SetDrawing(bool on) {
    DrawLineCtr* drawer = DrawLineCtr::Instance();
    if (!drawer) return;
    drawer->object().SetActive(on);
    if (engine::Object* line = drawer->lineTemplate.Get()) line->SetActive(on);
}

}  // namespace

void PopupUpdate::Awake() {
    installed_ = engine().services.device ? engine().device().versionText() : std::string();
    if (std::optional<float> number = ReadVersionNumber(installed_)) {
        version = *number;
        versionIsNumber_ = true;
    } else {
        engine::log::Warning(
            "PopupUpdate: the installed version \"{}\" is not a decimal number; the update "
            "check is skipped",
            installed_);
    }
    object().SetActive(false);
    // By name, so hiding the panel's own object just now does not cancel it.
    Invoke("CheckVersion", 2.0, [this] { CheckVersion(); });
}

void PopupUpdate::CheckVersion() {
    Rv_Interface* facade = Rv_Interface::current.Get();
    if (!facade || !versionIsNumber_) return;
    if (version < facade->version_Adr) {
        Open();
        engine::log::Info("Check version");
    }
    engine::log::Info("PopupUpdate: installed version {}", installed_);
}

void PopupUpdate::Open() {
    object().SetActive(true);
    SetDrawing(false);
}

void PopupUpdate::Start() {
    Rv_Interface* facade = Rv_Interface::current.Get();
    engine::Text* label = txtversion.Get();
    if (facade && label) label->text = "Version " + WriteVersionNumber(facade->version_Adr);
}

void PopupUpdate::close() {
    if (Rv_Interface* facade = Rv_Interface::current.Get()) facade->OpenUpdate();
    object().SetActive(false);
    SetDrawing(true);
}

void UpdatePanel::Update() {
    if (engine().services.input && engine().input().GetPointerDown()) object().SetActive(false);
}

}  // namespace Vorlicket
