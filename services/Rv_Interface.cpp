#include "services/Rv_Interface.h"

#include "engine/log/Log.h"
#include "game/SingleInstance.h"
#include "net/NetManager.h"
#include "net/RemoteConfigManager.h"

namespace Vorlicket {

void Rv_Interface::ShowRewardAds(std::function<void()> callback, const std::string& where,
                                 int level) {
    (void)callback;
    engine::log::Info("Rewarded ad requested at {} (level {}): no ad network yet", where, level);
}

void Rv_Interface::GetRemoteConfig() {
    indexLoadLevelGroup = RemoteConfigManager::Config().data.indexLoadLevelGroup;
}

void Rv_Interface::ShowInterAds(const std::string&, int) {}
void Rv_Interface::LoadBanner(int) {}
void Rv_Interface::ShowBanner(const std::string&, int) {}
void Rv_Interface::DestroyBanner() {}
void Rv_Interface::OpenUpdate() {}
void Rv_Interface::RateInApp() {}
void Rv_Interface::ShowReviewInApp() {}
void Rv_Interface::OnOpenGamePush() {}
void Rv_Interface::JoinGroup() {}
void Rv_Interface::OpenMoreGame() {}

void Rv_Interface::Awake() {
    if (!RegisterFirst(current, *this)) return;
    engine().DontDestroyOnLoad(&object());
    TzNetWork::NetManager::OnCallback.Subscribe(engine::Ref<Rv_Interface>(this),
                                                [this] { GetRemoteConfig(); });
}

}  // namespace Vorlicket
