#pragma once
// The play scene with the services a real run gives it: a remote configuration of the test's
// choosing, the interstitial cadence's settings (which the loading scene makes in the game) and an
// ad adapter, so the facade's requests reach one and are logged ("=======================Show
// interads"). Helpers solve the fixture level, go on to the next one and count the requests.
#include <functional>
#include <string_view>

#include "PlayHarness.h"
#include "engine/device/FakeDevice.h"
#include "engine/log/Log.h"
#include "net/NetManager.h"
#include "net/RemoteConfigManager.h"
#include "services/AdsConfig.h"
#include "services/Rv_Ads.h"
#include "services/Rv_Interface.h"
#include "shell/MainUI.h"

namespace playtest {

// A remote configuration (the defaults with `edit` applied) for one test. Installed in a game's
// store before the scene starts, it is the current record, and stays so when the transport,
// made by the first report, takes that store. The next test starts from nothing again.
class RemoteRecord {
public:
    explicit RemoteRecord(const std::function<void(DataRemote&)>& edit) {
        if (edit) edit(record_.data);
    }
    ~RemoteRecord() { RemoteConfigManager::Forget(); }
    RemoteRecord(const RemoteRecord&) = delete;
    RemoteRecord& operator=(const RemoteRecord&) = delete;

    void Install(engine::Store& store) const {
        RemoteConfigManager::UseStore(&store);
        RemoteConfigManager::Config(record_);
    }

    // A newer record accepted during the run: made current and announced.
    static void Arrives(const std::function<void(DataRemote&)>& edit) {
        RemoteConfigData record = RemoteConfigManager::Config();
        edit(record.data);
        RemoteConfigManager::Config(record);
        TzNetWork::NetManager::OnCallback.Raise();
    }

private:
    RemoteConfigData record_;
};

class ServicesPlay {
public:
    using Prepare = std::function<void(engine::Store&, Vorlicket::PlaySceneContent&)>;
    using SetUpPlatform = std::function<void(engine::Platform&)>;

    explicit ServicesPlay(const std::function<void(DataRemote&)>& remote,
                          const Prepare& prepare = {}, const SetUpPlatform& setUpPlatform = {})
        : record(remote),
          h(
              [this, prepare](engine::Store& store, Vorlicket::PlaySceneContent& content) {
                  record.Install(store);
                  if (prepare) prepare(store, content);
              },
              setUpPlatform) {
        Vorlicket::AdsConfig::Instance();
        h.engine().CreateObject("Rv_Ads")->AddComponent<Vorlicket::Rv_Ads>();
        h.Frames(1);
    }

    // In this order: the record is current and the capture listening before the scene starts.
    RemoteRecord record;
    engine::log::LogCapture log;
    PlayHarness h;

    Vorlicket::AdsConfig& cadence() { return *Vorlicket::AdsConfig::Instance(); }
    Vorlicket::Rv_Interface& facade() { return *Vorlicket::Rv_Interface::current.Get(); }
    Vorlicket::MainUI& hud() { return *Vorlicket::MainUI::Ins.Get(); }
    engine::FakeDevice& device() {
        return static_cast<engine::FakeDevice&>(*h.game->platform().device);
    }
    double now() { return h.engine().time.time; }

    // Interstitials the facade handed to the ad adapter so far.
    int Interstitials() const { return log.LinesWith("=======================Show interads"); }

    void Seconds(double s) { h.Frames(int(s * 60 + 0.5)); }
    // Draws the fixture level's solving stroke; false when it did not solve the level.
    bool Solve() {
        h.Stroke(TopSide());
        return h.drawer()._levelComplete;
    }
    // After a solve: waits for the next-level button (1.5 s, by which the interstitial decision
    // at 1.0 s has run) and clicks it; false when it never came.
    bool Next() {
        for (int i = 0; i < 120 && !hud().NextLv->activeSelf(); ++i) h.Frames(1);
        return engine::ClickControl(*h.game, *hud().NextLv);
    }
    bool SolveAndGoOn() { return Solve() && Next(); }
};

}  // namespace playtest
