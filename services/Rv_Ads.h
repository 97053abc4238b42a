#pragma once
// The ad mediation adapter: the only component that talks to the ad SDK (engine/sdk/AdSdk.h).
// It starts the SDK on its first frame, keeps an interstitial on order, shows interstitials and
// rewarded videos when the facade asks, hands a rewarded video's reward to the caller, loads,
// shows and hides the banner, and passes the application's pause and resume to the SDK. While a
// full-screen ad is up the player cannot draw behind it: drawing is switched off when the ad
// opens and restored as it was when it closes.
#include <deque>
#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/sdk/AdSdk.h"

namespace Vorlicket {

class Rv_Ads : public engine::Behaviour<Rv_Ads> {
public:
    static inline engine::Ref<Rv_Ads> Current;  // the one that woke last
    static inline const std::string uniqueUserId = "Quintelle";
    // The SDK's app keys (build settings adAppKeyAndroid, adAppKeyIos), set by the scene
    // builder before the first frame. Secrets: never logged.
    std::string appKey_android;
    std::string appKey_iOS;

    bool isWatchedVideo = false;  // the video last shown earned its reward
    std::function<void()> RewardedCompleteCallback;
    bool isLoadedBanner = false;  // a banner has loaded once; never cleared

    void InitAndConfigMediation();
    void LoadInterstitial();
    void ShowInterstitial();
    // Shows a rewarded video; `callback` runs at its close when it earned the reward. `over`
    // (may be empty) runs exactly once when this request is over: at once when no video was
    // available, at the video's close, or when its show failed. The facade uses it to resume
    // the interstitial timer.
    void ShowRewardedVideo(std::function<void()> callback, std::function<void()> over = {});
    void LoadBanner(int Position);  // 1 top, 2 bottom, anything else nothing
    void ShowBanner();
    void DestroyBanner();

protected:
    void Awake() override;
    void Start() override { InitAndConfigMediation(); }
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    // The SDK's events, each bound to its handler through a Ref to this adapter.
    engine::AdEvents Handlers();
    void InterstitialAdReadyEvent();
    void InterstitialAdLoadFailedEvent(const engine::AdError& error);
    void InterstitialAdShowSucceededEvent();
    void InterstitialAdShowFailedEvent(const engine::AdError& error);
    void InterstitialAdClickedEvent();
    void InterstitialAdOpenedEvent();
    void InterstitialAdClosedEvent();
    void RewardedVideoAdOpenedEvent();
    void RewardedVideoAdClosedEvent();
    void RewardedVideoAdStartedEvent();
    void RewardedVideoAdEndedEvent();
    void RewardedVideoAdRewardedEvent(const engine::AdPlacement& placement);
    void RewardedVideoAdShowFailedEvent(const engine::AdError& error);
    void RewardedVideoAdClickedEvent(const engine::AdPlacement& placement);
    void BannerAdLoadedEvent();
    void BannerAdLoadFailedEvent(const engine::AdError& error);
    void BannerAdClickedEvent();
    void BannerAdScreenPresentedEvent();
    void BannerAdScreenDismissedEvent();
    void BannerAdLeftApplicationEvent();

    // Drawing while a full-screen ad is up: off when the first one opens, back as it was when
    // the last one ends (closed or failed to show).
    enum FullScreenAd { kInterstitial, kRewarded };
    void HoldDrawing(FullScreenAd ad);
    void ReleaseDrawing(FullScreenAd ad);
    // The oldest rewarded request still on screen is over (closed or failed): its `over` runs.
    void RewardedRequestOver();

    engine::AdSdk* sdk_ = nullptr;  // the platform's, as of waking; none: ads are off
    int subscription_ = 0;
    // One `over` per video shown and not yet closed or failed, oldest first.
    std::deque<std::function<void()>> pendingOver_;
    struct HeldDrawing {
        engine::Ref<engine::Object> drawer;  // the stroke controller's object
        engine::Ref<engine::Object> line;    // its line template
        bool drawerWasActive = false;
        bool lineWasActive = false;
    };
    bool heldFor_[2] = {false, false};  // by FullScreenAd
    HeldDrawing held_;
};

}  // namespace Vorlicket
