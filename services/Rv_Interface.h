#pragma once
// The service facade: the one way the game reaches its outside services. It forwards ad requests
// to the ad adapter (Rv_Ads), opens the store's pages for this app and for the maker, hands the
// player to the store for a rating, opens the maker's group, and keeps a copy of the remote
// settings that the other rules read (refreshed on its first frame and on every accepted remote
// configuration). One lives at a time: a second one destroys its whole object as it wakes.
#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "services/ServiceSettings.h"

namespace Vorlicket {

class Rv_Interface : public engine::Behaviour<Rv_Interface> {
public:
    static inline engine::Ref<Rv_Interface> current;
    ServiceSettings settings;  // set by the scene builder before the first frame
    std::string linkPush;      // opened by OnOpenGamePush; from settings.linkPush

    int indexShowAds = 0;
    int indexShowRate = 0;
    int indexStartShowRate = 0;
    int levelStartShowPush = 0;
    int indexShowPush = 0;
    float version_Adr = 0;
    int indexLoadLevelGroup = 0;  // which list serves levels 1 to 350

    void GetRemoteConfig();
    void ShowInterAds(const std::string& where, int level);
    // `callback` runs when the video closes after the player earned the reward; never when none
    // was available. The interstitial timer is paused around the video.
    void ShowRewardAds(std::function<void()> callback, const std::string& where, int level);
    void LoadBanner(int position);  // 1 top, anything else bottom
    void ShowBanner(const std::string& where, int level);
    void DestroyBanner();
    void OpenUpdate();  // this app's store page
    void RateInApp();   // starts WaitReview
    void ShowReviewInApp();
    void OnOpenGamePush();
    void JoinGroup();
    void OpenMoreGame();

    // The scene clock JoinGroup reads: seconds since the scene loaded, as of this frame's start.
    // Tests replace it to put the two readings exactly 1.0 s apart.
    std::function<float()> sceneClock;

protected:
    void Awake() override;
    void Start() override { GetRemoteConfig(); }

private:
    engine::Routine WaitReview();
    // This app's page on the store; "" when no store is configured.
    std::string StorePage();
    // Hands an address to the device; an empty one (built on an empty setting) is logged with
    // `what` and not opened.
    void Open(const std::string& url, const char* what);
};

}  // namespace Vorlicket
