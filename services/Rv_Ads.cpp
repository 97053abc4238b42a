#include "services/Rv_Ads.h"

// Placeholder bodies until the adapter is built on the ad SDK: nothing is asked of any SDK.
namespace Vorlicket {

void Rv_Ads::InitAndConfigMediation() {}
void Rv_Ads::LoadInterstitial() {}
void Rv_Ads::ShowInterstitial() {}
void Rv_Ads::ShowRewardedVideo(std::function<void()>, std::function<void()> over) {
    if (over) over();
}
void Rv_Ads::LoadBanner(int) {}
void Rv_Ads::ShowBanner() {}
void Rv_Ads::DestroyBanner() {}
void Rv_Ads::Awake() {
    Current = this;
}
void Rv_Ads::OnDestroy() {}
void Rv_Ads::OnApplicationPause(bool) {}

}  // namespace Vorlicket
