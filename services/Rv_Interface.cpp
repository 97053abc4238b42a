#include "services/Rv_Interface.h"

#include "engine/log/Log.h"
#include "game/SingleInstance.h"
#include "net/NetManager.h"
#include "net/RemoteConfigManager.h"

namespace Vorlicket {

void Rv_Interface::ShowRewardAds(const std::string& where, int level,
                                 std::function<void()> onReward) {
    (void)onReward;
    engine::log::Info("Rewarded ad requested at {} (level {}): no ad network yet", where, level);
}

void Rv_Interface::GetRemoteConfig() {
    indexLoadLevelGroup = RemoteConfigManager::Config().data.indexLoadLevelGroup;
}

void Rv_Interface::Awake() {
    if (!RegisterFirst(current, *this)) return;
    engine().DontDestroyOnLoad(&object());
    TzNetWork::NetManager::OnCallback.Subscribe(engine::Ref<Rv_Interface>(this),
                                                [this] { GetRemoteConfig(); });
}

}  // namespace Vorlicket
