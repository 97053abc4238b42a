#pragma once
// The service facade. Remote settings, ads and store links arrive with the services layer; for
// now it carries the level-group selector (0 until a remote configuration sets it) and takes
// rewarded-ad requests that it logs and never grants.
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

protected:
    void Awake() override;
};

}  // namespace Vorlicket
