#include "services/AdsConfig.h"

#include "net/NetManager.h"
#include "net/RemoteConfigManager.h"

namespace Vorlicket {

void AdsConfig::GetConfig() {
    const DataRemote& remote = RemoteConfigManager::Config().data;
    timeAutoShowAds = remote.Ads_TimeAutoShow;
    indexShowAds = remote.Ads_IndexShowAds;
    levelStartShowAds = remote.Ads_LevelStartAds;
    timer = 0;
    isAutoShowAds = timeAutoShowAds >= 1;
}

void AdsConfig::OnHandlerWhenRewardAds(bool _isReward) {
    if (_isReward && isAutoShowAds) {
        isChangeByReward = true;
        isAutoShowAds = false;
    } else if (!_isReward && isChangeByReward) {
        // Back to timer mode, unless a configuration accepted during the video turned the
        // settings to counter mode: resuming then would run a timer of 0 s or less and make an
        // interstitial due at every solved level for the rest of the run.
        isAutoShowAds = timeAutoShowAds >= 1;
        isChangeByReward = false;
    }
}

void AdsConfig::Awake() {
    ZQSDK_PersistentSingleton::Awake();
    // A copy subscribes too, as it always has; its handler dies with it and is never called.
    TzNetWork::NetManager::OnCallback.Subscribe(engine::Ref<AdsConfig>(this),
                                                [this] { GetConfig(); });
    // One made on first use (by a solved level's decision, with no scene holding one) is asked
    // at once, before its first frame: it must answer with the configured settings, not zeros.
    GetConfig();
}

void AdsConfig::Start() {
    isShowing = false;
    GetConfig();
}

void AdsConfig::Update() {
    if (!isAutoShowAds || isShowing) return;
    timer += engine().time.deltaTime;
    if (timer >= float(timeAutoShowAds)) {
        isShowing = true;
        timer = 0;
    }
}

}  // namespace Vorlicket
