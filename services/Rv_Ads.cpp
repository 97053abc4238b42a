/*
 * Connects the game to the platform's ad SDK: requests go out through the load and show methods,
 * and results come back through the handlers subscribed in InitAndConfigMediation. Without an SDK
 * the requests do nothing, except that a rewarded one still runs its `over`. An interstitial is
 * ordered at the start, after a close, and when a show finds none ready. A rewarded video pays out
 * at its close, if the rewarded event came first. Opened full-screen ads switch drawing off
 * through HoldDrawing, and their close or failure gives it back through ReleaseDrawing.
 */
#include "services/Rv_Ads.h"

#include <utility>

#include "engine/log/Log.h"
#include "game/DrawLineCtr.h"

// Every line starts with kTag and names the operation or the event. The SDK's failure texts are
// written quoted and escaped, so whatever they hold each line stays one line. A failed load is
// an info line: no fill is an ordinary answer of an ad network (a run without ads meets one for
// every request); a failed show is a warning.
namespace Vorlicket {

namespace {
constexpr const char* kTag = "[Rv_Ads]";
}

void Rv_Ads::Awake() {
    Current = this;
    sdk_ = engine().services.ads;
}

void Rv_Ads::InitAndConfigMediation() {
    if (!sdk_) {
        engine::log::Info("{} InitAndConfigMediation: this platform has no ad SDK; ads are off",
                          kTag);
        return;
    }
    engine::log::Info("{} InitAndConfigMediation: starting the ad SDK", kTag);
    sdk_->ValidateIntegration();
    sdk_->SetClientSideCallbacks(true);
    sdk_->SetUserId(uniqueUserId);
    sdk_->Init(appKey_android);
    // A repeated call drops the old subscription first. With two of them a single close would run
    // its handler twice and take two entries off pendingOver_.
    if (subscription_) sdk_->Unsubscribe(subscription_);
    subscription_ = sdk_->Subscribe(Handlers());
    LoadInterstitial();
    LoadBanner(2);
}

void Rv_Ads::OnDestroy() {
    if (sdk_ && subscription_) sdk_->Unsubscribe(subscription_);
    // 0 stands for no subscription, here and in the test before subscribing.
    subscription_ = 0;
}

void Rv_Ads::OnApplicationPause(bool paused) {
    if (!sdk_) return;
    engine::log::Info("{} OnApplicationPause: {}", kTag, paused ? "paused" : "resumed");
    sdk_->OnApplicationPause(paused);
}

// ---------------------------------------------------------------- interstitials

void Rv_Ads::LoadInterstitial() {
    if (!sdk_) return;
    engine::log::Info("{} LoadInterstitial: an interstitial is requested", kTag);
    sdk_->LoadInterstitial();
}

void Rv_Ads::ShowInterstitial() {
    if (!sdk_) return;
    if (sdk_->IsInterstitialReady()) {
        engine::log::Info("{} ShowInterstitial: showing the interstitial", kTag);
        sdk_->ShowInterstitial();
        return;
    }
    // The interstitial ordered here is not shown when it arrives, since InterstitialAdReadyEvent
    // only logs. The caller has to ask again.
    LoadInterstitial();
    engine::log::Info("{} ShowInterstitial: no interstitial was ready; one is ordered", kTag);
}

// ---------------------------------------------------------------- rewarded videos

void Rv_Ads::ShowRewardedVideo(std::function<void()> callback, std::function<void()> over) {
    if (!sdk_) {
        // `over` runs before this call returns and the reward callback is dropped, so a caller
        // must have finished its own preparations, such as pausing a timer, before asking.
        if (over) over();
        return;
    }
    engine::log::Info("{} ShowRewardedVideo: a rewarded video is requested", kTag);
    if (!sdk_->IsRewardedVideoAvailable()) {
        engine::log::Info(
            "{} ShowRewardedVideo: no rewarded video is available; the request is "
            "dropped",
            kTag);
        if (over) over();
        return;
    }
    sdk_->ShowRewardedVideo();
    // Stored after the show: the SDK reports nothing before this call has returned.
    isWatchedVideo = false;
    RewardedCompleteCallback = std::move(callback);
    // An empty `over` is queued too. The queue then holds one entry per shown video, and a close
    // or failure takes off the entry that belongs to it.
    pendingOver_.push_back(std::move(over));
}

void Rv_Ads::RewardedRequestOver() {
    if (pendingOver_.empty()) return;
    // Moved out and removed before it runs, so an `over` that asks for another video meets a queue
    // without itself and cannot be run a second time.
    std::function<void()> over = std::move(pendingOver_.front());
    pendingOver_.pop_front();
    if (over) over();
}

// ---------------------------------------------------------------- banner

void Rv_Ads::LoadBanner(int Position) {
    if (!sdk_ || (Position != 1 && Position != 2)) return;
    const bool top = Position == 1;
    engine::log::Info("{} LoadBanner: a banner at the {} is requested", kTag,
                      top ? "top" : "bottom");
    sdk_->LoadBanner(top ? engine::BannerPosition::Top : engine::BannerPosition::Bottom);
}

void Rv_Ads::ShowBanner() {
    if (!sdk_) return;
    if (!isLoadedBanner) {
        engine::log::Info("{} ShowBanner: no banner has loaded; one is ordered", kTag);
        // This call displays nothing. BannerAdLoadedEvent sets isLoadedBanner, which lets a later
        // call through to DisplayBanner.
        LoadBanner(2);
        return;
    }
    engine::log::Info("{} ShowBanner: showing the banner", kTag);
    sdk_->DisplayBanner();
}

void Rv_Ads::DestroyBanner() {
    if (!sdk_) return;
    engine::log::Info("{} DestroyBanner: hiding the banner", kTag);
    // The banner is only hidden and isLoadedBanner stays set, so the next ShowBanner displays it
    // without a new load.
    sdk_->HideBanner();
}

// ---------------------------------------------------------------- drawing behind full-screen ads

void Rv_Ads::HoldDrawing(FullScreenAd ad) {
    using GameCtr::DrawLineController::DrawLineCtr;
    // Read before this ad's own flag is set. If a rewarded video opens while an interstitial is
    // up, recording again would store the drawer as inactive, and drawing would stay off after
    // both had closed.
    const bool alreadyHeld = heldFor_[kInterstitial] || heldFor_[kRewarded];
    heldFor_[ad] = true;
    if (alreadyHeld) return;  // an ad is up already: keep the state from before the first one
    DrawLineCtr* drawer = DrawLineCtr::Instance();
    if (!drawer) {
        // With no stroke controller there is nothing to restore. Clearing the record keeps
        // ReleaseDrawing from acting on an older one.
        held_ = {};
        return;
    }
    engine::Object* line = drawer->lineTemplate.Get();
    // The states must be read before the two SetActive calls below. An object that was already off
    // is recorded as off and is not switched on when the ad ends.
    held_ = {&drawer->object(), line, drawer->object().activeSelf(), line && line->activeSelf()};
    drawer->object().SetActive(false);
    if (line) line->SetActive(false);
}

void Rv_Ads::ReleaseDrawing(FullScreenAd ad) {
    if (!heldFor_[ad]) return;  // a failure of an ad that never opened
    heldFor_[ad] = false;
    // The other kind of ad is still up, so drawing stays off until its own release: with both
    // flags set, the first close stops here and the second restores.
    if (heldFor_[kInterstitial] || heldFor_[kRewarded]) return;
    // The recorded state is put back, not simply "on". An object destroyed while the ad was up is
    // skipped, as its Ref yields nothing.
    if (engine::Object* drawer = held_.drawer.Get()) drawer->SetActive(held_.drawerWasActive);
    if (engine::Object* line = held_.line.Get()) line->SetActive(held_.lineWasActive);
    held_ = {};
}

// ---------------------------------------------------------------- events

engine::AdEvents Rv_Ads::Handlers() {
    // A handler reaches this adapter through a Ref: once it is destroyed its handlers do nothing.
    engine::Ref<Rv_Ads> self(this);
    // Wraps a member function as an SDK handler. The argument pack lets one wrapper serve events
    // with no argument, with an AdError or with an AdPlacement, and the Ref is tested anew at each
    // event.
    auto bind = [self](auto handler) {
        return [self, handler](const auto&... args) {
            if (Rv_Ads* ads = self.Get()) (ads->*handler)(args...);
        };
    };
    engine::AdEvents e;
    e.interstitialReady = bind(&Rv_Ads::InterstitialAdReadyEvent);
    e.interstitialLoadFailed = bind(&Rv_Ads::InterstitialAdLoadFailedEvent);
    e.interstitialShowSucceeded = bind(&Rv_Ads::InterstitialAdShowSucceededEvent);
    e.interstitialShowFailed = bind(&Rv_Ads::InterstitialAdShowFailedEvent);
    e.interstitialClicked = bind(&Rv_Ads::InterstitialAdClickedEvent);
    e.interstitialOpened = bind(&Rv_Ads::InterstitialAdOpenedEvent);
    e.interstitialClosed = bind(&Rv_Ads::InterstitialAdClosedEvent);
    e.rewardedVideoOpened = bind(&Rv_Ads::RewardedVideoAdOpenedEvent);
    e.rewardedVideoClosed = bind(&Rv_Ads::RewardedVideoAdClosedEvent);
    e.rewardedVideoStarted = bind(&Rv_Ads::RewardedVideoAdStartedEvent);
    e.rewardedVideoEnded = bind(&Rv_Ads::RewardedVideoAdEndedEvent);
    e.rewardedVideoRewarded = bind(&Rv_Ads::RewardedVideoAdRewardedEvent);
    e.rewardedVideoShowFailed = bind(&Rv_Ads::RewardedVideoAdShowFailedEvent);
    e.rewardedVideoClicked = bind(&Rv_Ads::RewardedVideoAdClickedEvent);
    e.bannerLoaded = bind(&Rv_Ads::BannerAdLoadedEvent);
    e.bannerLoadFailed = bind(&Rv_Ads::BannerAdLoadFailedEvent);
    e.bannerClicked = bind(&Rv_Ads::BannerAdClickedEvent);
    e.bannerScreenPresented = bind(&Rv_Ads::BannerAdScreenPresentedEvent);
    e.bannerScreenDismissed = bind(&Rv_Ads::BannerAdScreenDismissedEvent);
    e.bannerLeftApplication = bind(&Rv_Ads::BannerAdLeftApplicationEvent);
    return e;
}

void Rv_Ads::InterstitialAdReadyEvent() {
    engine::log::Info("{} InterstitialAdReadyEvent", kTag);
}

void Rv_Ads::InterstitialAdLoadFailedEvent(const engine::AdError& error) {
    engine::log::Info("{} InterstitialAdLoadFailedEvent: code {}, {:?}", kTag, error.code,
                      error.description);
}

void Rv_Ads::InterstitialAdShowSucceededEvent() {
    engine::log::Info("{} InterstitialAdShowSucceededEvent", kTag);
}

void Rv_Ads::InterstitialAdShowFailedEvent(const engine::AdError& error) {
    ReleaseDrawing(kInterstitial);
    engine::log::Warning("{} InterstitialAdShowFailedEvent: code {}, {:?}", kTag, error.code,
                         error.description);
}

void Rv_Ads::InterstitialAdClickedEvent() {
    engine::log::Info("{} InterstitialAdClickedEvent", kTag);
}

void Rv_Ads::InterstitialAdOpenedEvent() {
    HoldDrawing(kInterstitial);
    engine::log::Info("{} InterstitialAdOpenedEvent", kTag);
}

void Rv_Ads::InterstitialAdClosedEvent() {
    ReleaseDrawing(kInterstitial);
    // Ordered before the log line, so the next one is on its way when the cadence asks again.
    LoadInterstitial();
    engine::log::Info("{} InterstitialAdClosedEvent", kTag);
}

void Rv_Ads::RewardedVideoAdOpenedEvent() {
    HoldDrawing(kRewarded);
    engine::log::Info("{} RewardedVideoAdOpenedEvent", kTag);
}

void Rv_Ads::RewardedVideoAdClosedEvent() {
    // Drawing is restored before the callbacks run, so whatever they do to the stroke controller
    // is not overwritten by the recorded state.
    ReleaseDrawing(kRewarded);
    engine::log::Info("{} RewardedVideoAdClosedEvent: {}", kTag,
                      isWatchedVideo ? "the reward was earned" : "closed without the reward");
    // ShowRewardedVideo cleared isWatchedVideo and RewardedVideoAdRewardedEvent sets it, so a
    // video closed without a reward skips the callback.
    if (isWatchedVideo && RewardedCompleteCallback) {
        // A copy: the callback may ask for the next video, which replaces the stored one.
        std::function<void()> callback = RewardedCompleteCallback;
        callback();
    }
    // Runs after the reward callback. If that callback showed another video, the new `over` went
    // to the back of the queue, and the front one still belongs to the video just closed.
    RewardedRequestOver();
}

void Rv_Ads::RewardedVideoAdStartedEvent() {
    engine::log::Info("{} RewardedVideoAdStartedEvent", kTag);
}

void Rv_Ads::RewardedVideoAdEndedEvent() {
    engine::log::Info("{} RewardedVideoAdEndedEvent", kTag);
}

void Rv_Ads::RewardedVideoAdRewardedEvent(const engine::AdPlacement& placement) {
    // Only notes the reward; the callback waits for RewardedVideoAdClosedEvent, when the ad no
    // longer covers the game.
    isWatchedVideo = true;
    engine::log::Info("{} RewardedVideoAdRewardedEvent: {:?}", kTag, placement.name);
}

void Rv_Ads::RewardedVideoAdShowFailedEvent(const engine::AdError& error) {
    ReleaseDrawing(kRewarded);
    engine::log::Warning("{} RewardedVideoAdShowFailedEvent: code {}, {:?}", kTag, error.code,
                         error.description);
    // A failed show ends the request without a reward: `over` runs, while the stored reward
    // callback does not.
    RewardedRequestOver();
}

void Rv_Ads::RewardedVideoAdClickedEvent(const engine::AdPlacement& placement) {
    engine::log::Info("{} RewardedVideoAdClickedEvent: {:?}", kTag, placement.rewardName);
}

void Rv_Ads::BannerAdLoadedEvent() {
    isLoadedBanner = true;
    engine::log::Info("{} BannerAdLoadedEvent", kTag);
}

void Rv_Ads::BannerAdLoadFailedEvent(const engine::AdError& error) {
    // isLoadedBanner is left alone, so a failed load after an earlier success does not stop
    // ShowBanner.
    engine::log::Info("{} BannerAdLoadFailedEvent: code {}, {:?}", kTag, error.code,
                      error.description);
}

void Rv_Ads::BannerAdClickedEvent() {
    engine::log::Info("{} BannerAdClickedEvent", kTag);
}

void Rv_Ads::BannerAdScreenPresentedEvent() {
    engine::log::Info("{} BannerAdScreenPresentedEvent", kTag);
}

void Rv_Ads::BannerAdScreenDismissedEvent() {
    engine::log::Info("{} BannerAdScreenDismissedEvent", kTag);
}

void Rv_Ads::BannerAdLeftApplicationEvent() {
    engine::log::Info("{} BannerAdLeftApplicationEvent", kTag);
}

}  // namespace Vorlicket
