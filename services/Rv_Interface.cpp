/*
 * Gives the game one place to ask for ads, store pages and group links, and holds the prompt and
 * ad settings copied from the remote configuration. Ad requests go to the current Rv_Ads and do
 * nothing when there is none. Pages are built from the settings and pass through Open, which logs
 * an empty address instead of opening it. Awake keeps a single facade and subscribes
 * GetRemoteConfig to NetManager's callback.
 */
#include "services/Rv_Interface.h"

#include "engine/device/Device.h"
#include "engine/log/Log.h"
#include "net/NetManager.h"
#include "net/RemoteConfigManager.h"
#include "services/AdsConfig.h"
#include "services/Rv_Ads.h"

namespace Vorlicket {

void Rv_Interface::GetRemoteConfig() {
    const DataRemote& remote = RemoteConfigManager::Config().data;
    indexLoadLevelGroup = remote.indexLoadLevelGroup;
    indexShowAds = remote.indexShowAds;
    indexStartShowRate = remote.Rate_levelStartShow;
    indexShowRate = remote.Rate_indexShow;
    levelStartShowPush = remote.Push_levelStartShow;
    indexShowPush = remote.Push_indexShow;
    version_Adr = remote.version_Adr;
}

void Rv_Interface::ShowInterAds(const std::string&, int) {
    Rv_Ads* ads = Rv_Ads::Current.Get();
    if (!ads) return;
    ads->ShowInterstitial();
    engine::log::Info("=======================Show interads");
}

void Rv_Interface::ShowRewardAds(std::function<void()> callback, const std::string&, int) {
    Rv_Ads* ads = Rv_Ads::Current.Get();
    // Must come before the timer is paused: without an adapter no `over` would run to resume it.
    if (!ads) return;
    // The interstitial timer stands still while the video is up and runs again once the request
    // is over, however it ends (closed, failed, or no video at all).
    if (auto* cadence = Vorlicket::AdsConfig::Instance()) cadence->OnHandlerWhenRewardAds(true);
    ads->ShowRewardedVideo(std::move(callback), [] {
        if (auto* cadence = Vorlicket::AdsConfig::Instance())
            cadence->OnHandlerWhenRewardAds(false);
    });
}

void Rv_Interface::LoadBanner(int position) {
    // Any position but 1 becomes 2 (bottom), so 0 or 7 still loads a banner, where
    // Rv_Ads::LoadBanner would ignore them.
    if (Rv_Ads* ads = Rv_Ads::Current.Get()) ads->LoadBanner(position == 1 ? 1 : 2);
}

void Rv_Interface::ShowBanner(const std::string&, int) {
    if (Rv_Ads* ads = Rv_Ads::Current.Get()) ads->ShowBanner();
}

void Rv_Interface::DestroyBanner() {
    if (Rv_Ads* ads = Rv_Ads::Current.Get()) ads->DestroyBanner();
}

std::string Rv_Interface::StorePage() {
    if (settings.storeHost.empty() || !engine().services.device) return "";
    return settings.storeHost + "/store/apps/details?id=" + engine().device().packageId();
}

void Rv_Interface::OpenUpdate() {
    Open(StorePage(), "no store configured; this app's store page");
}

void Rv_Interface::RateInApp() {
    StartRoutine(WaitReview());
}

void Rv_Interface::ShowReviewInApp() {
    RateInApp();
}

engine::Routine Rv_Interface::WaitReview() {
    engine::log::Info("RATE IN GOOGLE PLAY");
    engine::log::Info("package{}",
                      engine().services.device ? engine().device().packageId() : std::string());
    Open(StorePage(), "no store configured; this app's store page");
    // Makes this function a coroutine, which StartRoutine needs, although it waits for nothing.
    co_return;
}

void Rv_Interface::OnOpenGamePush() {
    // Returns here so that a run without a promotion link does not log a line with an empty name
    // from Open.
    if (linkPush.empty()) return;
    Open(linkPush, "");
}

void Rv_Interface::JoinGroup() {
    auto clock = [this] {
        return sceneClock ? sceneClock() : float(engine().time.timeSinceLevelLoad);
    };
    const float t0 = clock();
    Open(settings.groupAppLink, "no group configured; the group's app link");
    const float t1 = clock();
    // The web page follows when the clock moved by 1 s or less across the first call: from 12.0 to
    // 12.5 it opens, from 12.0 to 14.0 it does not.
    if (t1 - t0 <= 1.0f) Open(settings.groupWebPage, "no group configured; the group's web page");
}

void Rv_Interface::OpenMoreGame() {
    std::string page;
    if (!settings.storeHost.empty() && !settings.developerId.empty())
        page = settings.storeHost + "/store/apps/dev?id=" + settings.developerId;
    Open(page, "no store configured; the maker's store page");
}

void Rv_Interface::Open(const std::string& url, const char* what) {
    if (url.empty()) {
        engine::log::Info("Rv_Interface: {} is not opened", what);
        return;
    }
    if (engine().services.device) engine().device().OpenUrl(url);
}

void Rv_Interface::Awake() {
    if (current && current.Get() != this) {
        // A second facade (a screen loaded again) goes at once, with the object it came on.
        engine().DestroyImmediate(&object());
        // Nothing may touch this component after DestroyImmediate, and the first facade stays
        // current with its subscription.
        return;
    }
    current = this;
    linkPush = settings.linkPush;
    TzNetWork::NetManager::OnCallback.Subscribe(engine::Ref<Rv_Interface>(this),
                                                [this] { GetRemoteConfig(); });
}

}  // namespace Vorlicket
