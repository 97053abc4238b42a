#pragma once
// AdSdk: what the game asks of the platform's ad mediation SDK. Interstitials (load, ready,
// show), rewarded videos (available, show, reward), one banner (load at the top or bottom,
// display, hide), the integration self-check, the client-side reward switch, the user id, the
// initialisation with an app key and the application's pause notification; and the events the
// SDK reports back. Main thread only. Every event reaches its handlers on the main thread, inside
// a BeginFrame after the call that caused it has returned, never from inside a call.
#include <functional>
#include <string>

#include "engine/core/Engine.h"

namespace engine {

// A failure the SDK reports: its code and its own description of it.
struct AdError {
    int code = 0;
    std::string description;
    bool operator==(const AdError&) const = default;
};

// A rewarded video's placement as the SDK names it, with the reward it gives.
struct AdPlacement {
    std::string name;        // e.g. "DefaultRewardedVideo"
    std::string rewardName;  // e.g. "Virtual Item"
    int rewardAmount = 1;
};

enum class BannerPosition { Top, Bottom };

// The handlers of one subscriber, one per event; an empty one is not called.
struct AdEvents {
    std::function<void()> interstitialReady;
    std::function<void(const AdError&)> interstitialLoadFailed;
    std::function<void()> interstitialShowSucceeded;
    std::function<void(const AdError&)> interstitialShowFailed;
    std::function<void()> interstitialClicked;
    std::function<void()> interstitialOpened;
    std::function<void()> interstitialClosed;

    std::function<void()> rewardedVideoOpened;
    std::function<void()> rewardedVideoClosed;
    std::function<void()> rewardedVideoStarted;
    std::function<void()> rewardedVideoEnded;
    std::function<void(const AdPlacement&)> rewardedVideoRewarded;
    std::function<void(const AdError&)> rewardedVideoShowFailed;
    std::function<void(const AdPlacement&)> rewardedVideoClicked;

    std::function<void()> bannerLoaded;
    std::function<void(const AdError&)> bannerLoadFailed;
    std::function<void()> bannerClicked;
    std::function<void()> bannerScreenPresented;
    std::function<void()> bannerScreenDismissed;
    std::function<void()> bannerLeftApplication;
};

// The platform owns one, sets engine.services.ads to it and registers it with AddSystem.
class AdSdk : public System {
public:
    // Checks how the SDK was integrated and writes its report to the device log.
    virtual void ValidateIntegration() = 0;
    // On: rewards arrive as events in the app (rewardedVideoRewarded), not only on a server.
    virtual void SetClientSideCallbacks(bool enabled) = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    // Starts the SDK for the app the key names (issued per app by the SDK's provider; a secret:
    // never log it). Loads and shows before it are refused with a failure event.
    virtual void Init(const std::string& appKey) = 0;

    virtual void LoadInterstitial() = 0;
    virtual bool IsInterstitialReady() = 0;
    virtual void ShowInterstitial() = 0;  // shows the loaded one; a failure event when none is

    virtual bool IsRewardedVideoAvailable() = 0;
    virtual void ShowRewardedVideo() = 0;  // a failure event when none is available

    // One banner of the SDK's standard size; a new load replaces the old one. Loading does not
    // display it.
    virtual void LoadBanner(BannerPosition position) = 0;
    virtual void DisplayBanner() = 0;
    virtual void HideBanner() = 0;  // it stays loaded

    // The application went to the background (true) or came back (false).
    virtual void OnApplicationPause(bool paused) = 0;

    // Returns a subscription id (never 0) for Unsubscribe; unknown ids and 0 are ignored there.
    // A subscriber removed while events are being delivered gets no more of them.
    virtual int Subscribe(AdEvents events) = 0;
    virtual void Unsubscribe(int subscription) = 0;
};

}  // namespace engine
