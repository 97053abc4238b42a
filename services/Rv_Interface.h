#pragma once
// The service facade. For now it carries the level-group selector, copied from the remote
// configuration on its first frame and whenever a new one is accepted, and takes rewarded-ad
// requests that it logs and never grants; ads and store links arrive with the services layer.
#include <functional>
#include <string>

#include "engine/core/Engine.h"

namespace Vorlicket {

class Rv_Interface : public engine::Behaviour<Rv_Interface> {
public:
    static inline engine::Ref<Rv_Interface> current;
    int indexLoadLevelGroup = 0;  // which list serves levels 1 to 350

    // Asks for a rewarded ad at `where` for the player at `level`; `onReward` runs once the ad
    // has been watched to the end. Without an ad network nothing is shown and nothing granted.
    void ShowRewardAds(const std::string& where, int level, std::function<void()> onReward);
    // Copies the settings the game reads from the current remote configuration.
    void GetRemoteConfig();

protected:
    void Awake() override;
    void Start() override { GetRemoteConfig(); }
};

}  // namespace Vorlicket
