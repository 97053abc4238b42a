#pragma once
// SimulatedAdSdk: the ad mediation SDK of a machine without one. Loads fill or fail as its
// AdSimulation says, after seconds of unscaled game time, and the ads it shows are honest
// placeholder screens drawn with the engine's own widgets, in the window and headless alike:
//   AdInterstitial  full screen: "Advertisement", a countdown, then BtnCloseInterstitial
//   AdRewarded      full screen: a video countdown and BtnCloseRewarded ("Skip", then "Close")
//   AdBanner        a strip of the standard banner shape at the top or bottom edge
// They sit on canvases of their own above every game canvas, on an object ("AdScreens") made
// when the first ad shows and kept across scene loads, so scripts and tests click their buttons by
// name like any control. While the application is paused the SDK's clock stands still: loads and
// countdowns wait. A full-screen ad catches every press over it; a click on it anywhere but on its
// button gives its clicked event. A banner click gives clicked, screen presented and screen
// dismissed (the simulated landing page closes at once) and never left-application: the
// simulation opens no other app.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/sdk/AdSdk.h"

namespace engine {

// What a load that does not fill reports.
inline const AdError kAdNoFill{509, "No ads to show"};
// What a show step that is set to fail reports, unless the simulation names another failure.
inline const AdError kAdShowFailure{520, "The ad could not be shown"};
// Loads and shows before Init.
inline const AdError kAdNotInitialised{508, "The SDK is not initialised"};
// A show with nothing loaded (or available) to show.
inline const AdError kAdNotReady{510, "No ad is ready to show"};
// A show while another full-screen ad is up.
inline const AdError kAdAlreadyShowing{511, "Another ad is showing"};

// The placement every rewarded video of the simulation is shown in, with its reward.
inline const AdPlacement kAdRewardedPlacement{"DefaultRewardedVideo", "Virtual Item", 1};

// An interstitial's or a rewarded video's behaviour.
struct FullScreenAdSimulation {
    bool fills = true;           // a load gets an ad (a rewarded video becomes available)
    AdError noFill = kAdNoFill;  // the load failure when it does not fill
    bool showFails = false;      // the show step fails even with an ad loaded
    AdError showFailure = kAdShowFailure;
    bool operator==(const FullScreenAdSimulation&) const = default;
};

struct BannerSimulation {
    bool fills = true;
    AdError noFill = kAdNoFill;
    bool operator==(const BannerSimulation&) const = default;
};

// How the simulated SDK behaves. Seconds are unscaled game time (Time::unscaledDeltaTime), so a
// paused or slowed game does not hold an ad up and headless runs are exact.
struct AdSimulation {
    FullScreenAdSimulation interstitial;
    FullScreenAdSimulation rewardedVideo;
    BannerSimulation banner;
    double loadSeconds = 0.5;       // a load's time; a rewarded video's time to become available
    double videoSeconds = 5;        // a rewarded video's length: its reward comes at the end
    double closeButtonSeconds = 2;  // an interstitial's close button appears after this
    bool operator==(const AdSimulation&) const = default;

    // Every format fails to load with kAdNoFill: tests and tools that play, not watch ads.
    static AdSimulation FillsNothing();
};

// The ad screens' canvas order: above every canvas of the game.
inline constexpr int kAdCanvasSortingOrder = 1000;

class SimulatedAdSdk : public AdSdk {
public:
    explicit SimulatedAdSdk(AdSimulation simulation = {});
    ~SimulatedAdSdk() override;
    SimulatedAdSdk(const SimulatedAdSdk&) = delete;
    SimulatedAdSdk& operator=(const SimulatedAdSdk&) = delete;

    void ValidateIntegration() override;
    void SetClientSideCallbacks(bool enabled) override { clientSideCallbacks_ = enabled; }
    void SetUserId(const std::string& userId) override { userId_ = userId; }
    void Init(const std::string& appKey) override;

    void LoadInterstitial() override;
    bool IsInterstitialReady() override { return interstitial_ == Load::Ready; }
    void ShowInterstitial() override;

    bool IsRewardedVideoAvailable() override { return rewarded_ == Load::Ready; }
    void ShowRewardedVideo() override;

    void LoadBanner(BannerPosition position) override;
    void DisplayBanner() override;
    void HideBanner() override;

    void OnApplicationPause(bool paused) override { paused_ = paused; }

    int Subscribe(AdEvents events) override;
    void Unsubscribe(int subscription) override;

    // Advances the SDK's clock (unless the application is paused), finishes the loads and
    // countdowns that are due, puts up the ads asked for, then delivers the queued events.
    void BeginFrame(Engine& engine) override;

    // ---- for tests and tools ----
    // Governs what happens from now on: the loads that end, the shows asked for and the
    // countdowns and loads that start.
    void SetSimulation(const AdSimulation& simulation) { simulation_ = simulation; }
    const AdSimulation& simulation() const { return simulation_; }
    bool initialised() const { return initialised_; }
    // The key Init was given. A secret: never log it.
    const std::string& appKey() const { return appKey_; }
    const std::string& userId() const { return userId_; }
    bool clientSideCallbacks() const { return clientSideCallbacks_; }
    bool applicationPaused() const { return paused_; }
    int subscribers() const { return int(subscribers_.size()); }
    // A full-screen ad is on screen.
    bool showingFullScreenAd() const { return showing_ != Showing::None; }
    bool bannerLoaded() const { return banner_ == Load::Ready; }
    bool bannerDisplayed() const;
    // Seconds (unscaled, paused time left out) the SDK has run through BeginFrame.
    double clock() const { return clock_; }

private:
    enum class Load { None, Loading, Ready };
    enum class Showing { None, Interstitial, Rewarded };
    struct Screens;  // the placeholder screens' objects

    using Delivery = std::function<void(const AdEvents&)>;
    void Queue(Delivery delivery);
    template <class Handler, class... Args>
    void QueueEvent(Handler AdEvents::*handler, Args... args);
    void DeliverEvents();

    void FinishDueLoads();
    void CloseVanished();
    void OpenAskedFor();
    void RunCountdowns();
    void CloseInterstitial();
    void CloseRewarded();
    void ClickInterstitial();
    void ClickRewarded();
    void ClickBanner();

    Screens* ScreensIn(Engine& engine);
    void ShowBannerIfWanted();
    void FitScreens();

    AdSimulation simulation_;
    bool initialised_ = false;
    std::string appKey_;
    std::string userId_;
    bool clientSideCallbacks_ = false;
    bool paused_ = false;
    double clock_ = 0;

    Load interstitial_ = Load::None;
    double interstitialDue_ = 0;
    Load rewarded_ = Load::None;
    double rewardedDue_ = 0;
    Load banner_ = Load::None;
    double bannerDue_ = 0;
    BannerPosition bannerPosition_ = BannerPosition::Bottom;
    bool bannerWanted_ = false;  // displayed once loaded, until hidden or replaced

    Showing askedFor_ = Showing::None;  // shown at the next frame
    Showing showing_ = Showing::None;
    double shownAt_ = 0;           // the clock when the ad on screen opened
    double countdownSeconds_ = 0;  // its close button's or its video's countdown
    bool countdownEnded_ = false;

    int nextSubscription_ = 1;
    std::vector<std::pair<int, AdEvents>> subscribers_;
    std::vector<Delivery> queue_;

    Engine* engine_ = nullptr;  // the engine of the last frame
    std::unique_ptr<Screens> screens_;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);  // the screens' buttons hold it weakly
};

}  // namespace engine
