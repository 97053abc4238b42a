#pragma once
// The offline panel: keeps the puzzle from being played while the device reports no network.
// The component lives on the panel itself; the loading indicator shown while a re-test is due is
// a sibling of the panel. Drawing is switched off and on through the stroke controller's object.
#include "engine/core/Engine.h"
#include "engine/render/Text.h"

namespace Vorlicket {

class CheckInternet : public engine::Behaviour<CheckInternet> {
public:
    static inline engine::Ref<CheckInternet> instance;

    engine::Ref<engine::Object> loading;
    // The panel's explanation (optional): after a retry that found the device still offline it
    // says so, so the player sees the retry happened.
    engine::Ref<engine::Text> explanation;
    static constexpr const char* kNeedsConnection =
        "Missing Line needs a connection to play. Check Wi-Fi or mobile data, then try again.";
    static constexpr const char* kStillOffline =
        "Still no connection. Check Wi-Fi or mobile data, then try again.";

    // Logs the check and returns whether the device reports any network reachable.
    bool CheckInternetConnection();
    // Online: hides the panel (and the indicator, and gives drawing back if this check took it).
    // Offline: shows the panel.
    void CheckOnInternet();
    // Shows the panel, hides the indicator and switches drawing off.
    void OnInternet();
    // Hides the panel; online, gives drawing back if the offline check took it; offline, shows
    // the indicator and tests again 0.1 s later.
    void CloseInternet();

    // The live panel's CheckOnInternet and CloseInternet; nothing in a scene without the panel.
    static void CheckNow();
    static void CloseNow();

protected:
    void Awake() override;
    void Start() override;

private:
    void ShowPanel(bool shown);
    void ShowLoading(bool shown);
    void ReleaseDrawing();
    void Explain(const char* text);

    bool holdsDrawing_ = false;  // drawing is off because this check switched it off
};

}  // namespace Vorlicket
