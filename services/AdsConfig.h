#pragma once
// The interstitial cadence's settings and its timer: one instance for the whole run, kept across
// scenes (a copy destroys its whole object, so it lives on an object of its own). It copies its
// settings from the remote configuration as it wakes, on its first frame and whenever a new one is
// accepted. Timer mode (Ads_TimeAutoShow of 1 or more) makes an interstitial due every
// timeAutoShowAds seconds of scaled game time; otherwise the cadence counts solved levels.
#include "net/Singleton.h"

namespace Vorlicket {

class AdsConfig : public TzSDK::Singleton::ZQSDK_PersistentSingleton<AdsConfig> {
public:
    int timeAutoShowAds = 0;        // seconds until an interstitial is due (timer mode)
    float timer = 0;                // seconds counted towards timeAutoShowAds
    int indexShowAds = 0;           // solved levels per interstitial (counter mode)
    int levelStartShowAds = 0;      // counter mode counts from this highest solved level on
    bool isChangeByReward = false;  // timer mode paused for a rewarded ad, to be resumed

    bool IsAutoShowAds() const { return isAutoShowAds; }
    bool IsShowing() const { return isShowing; }
    void IsShowing(bool value) { isShowing = value; }

    // Copies the settings from the current remote configuration and restarts the timer.
    void GetConfig();
    // Pauses timer mode for a rewarded ad (true) and resumes it afterwards (false), if the
    // settings still ask for timer mode then.
    void OnHandlerWhenRewardAds(bool _isReward);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    bool isAutoShowAds = false;
    bool isShowing = false;
};

}  // namespace Vorlicket
