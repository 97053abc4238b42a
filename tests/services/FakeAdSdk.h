#pragma once
// FakeAdSdk: an ad SDK for tests. It records every call, answers readiness and availability from
// public fields, and queues the events a test asks for; they reach the subscribers only when the
// test calls Deliver() or in the next BeginFrame (install it as a system), never inside a call.
// A show queues the opening events of that ad, or its show failure when none is ready; loads and
// closes come only when the test emits them.
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/app/Game.h"
#include "engine/log/Log.h"
#include "engine/sdk/AdSdk.h"

namespace adtest {

class FakeAdSdk : public engine::AdSdk {
public:
    // ---- answers (set freely) ----
    bool interstitialReady = false;
    bool rewardedAvailable = true;

    // ---- records ----
    // Every call in order, as "Name" or "Name(argument)"; the app key is recorded here and
    // nowhere else.
    std::vector<std::string> calls;
    std::vector<bool> pauses;  // every OnApplicationPause, in order

    static inline const engine::AdPlacement kPlacement{"DefaultRewardedVideo", "Virtual Item", 1};

    // Points the engine at this SDK and delivers its events in every BeginFrame.
    void Install(engine::Engine& e) {
        e.services.ads = this;
        e.AddSystem(this);
    }

    int Count(const std::string& call) const {
        int n = 0;
        for (const std::string& c : calls) n += c == call;
        return n;
    }

    // Queues an event for every subscriber: Emit(&AdEvents::bannerLoaded), or with its argument,
    // Emit(&AdEvents::interstitialLoadFailed, AdError{509, "No ads to show"}).
    template <class... A>
    void Emit(std::function<void(A...)> engine::AdEvents::*event, std::decay_t<A>... args) {
        queue_.push_back([event, args...](const engine::AdEvents& e) {
            if (e.*event) (e.*event)(args...);
        });
    }
    // The reward, then the close of the video on screen (a video watched to the end).
    void WatchToTheEnd() {
        Emit(&engine::AdEvents::rewardedVideoEnded);
        Emit(&engine::AdEvents::rewardedVideoRewarded, kPlacement);
        Emit(&engine::AdEvents::rewardedVideoClosed);
    }
    void Skip() { Emit(&engine::AdEvents::rewardedVideoClosed); }

    // Hands every queued event to the subscribers, in order (events queued meanwhile too).
    void Deliver() {
        while (!queue_.empty()) {
            auto event = std::move(queue_.front());
            queue_.erase(queue_.begin());
            for (std::size_t i = 0; i < subscribers_.size(); ++i) {
                auto [id, handlers] = subscribers_[i];  // a copy: a handler may unsubscribe
                if (id) event(handlers);
            }
        }
    }
    std::size_t queued() const { return queue_.size(); }
    int subscriptions() const {
        int n = 0;
        for (auto& s : subscribers_) n += s.first != 0;
        return n;
    }

    void BeginFrame(engine::Engine&) override { Deliver(); }

    void ValidateIntegration() override { Record("ValidateIntegration"); }
    void SetClientSideCallbacks(bool enabled) override {
        Record("SetClientSideCallbacks", enabled ? "true" : "false");
    }
    void SetUserId(const std::string& userId) override { Record("SetUserId", userId); }
    void Init(const std::string& appKey) override { Record("Init", appKey); }
    void LoadInterstitial() override { Record("LoadInterstitial"); }
    bool IsInterstitialReady() override { return interstitialReady; }
    void ShowInterstitial() override {
        Record("ShowInterstitial");
        if (!interstitialReady) {
            Emit(&engine::AdEvents::interstitialShowFailed, engine::AdError{520, "Not ready"});
            return;
        }
        interstitialReady = false;
        Emit(&engine::AdEvents::interstitialOpened);
        Emit(&engine::AdEvents::interstitialShowSucceeded);
    }
    bool IsRewardedVideoAvailable() override { return rewardedAvailable; }
    void ShowRewardedVideo() override {
        Record("ShowRewardedVideo");
        if (!rewardedAvailable) {
            Emit(&engine::AdEvents::rewardedVideoShowFailed, engine::AdError{509, "No video"});
            return;
        }
        Emit(&engine::AdEvents::rewardedVideoOpened);
        Emit(&engine::AdEvents::rewardedVideoStarted);
    }
    void LoadBanner(engine::BannerPosition position) override {
        Record("LoadBanner", position == engine::BannerPosition::Top ? "top" : "bottom");
    }
    void DisplayBanner() override { Record("DisplayBanner"); }
    void HideBanner() override { Record("HideBanner"); }
    void OnApplicationPause(bool paused) override {
        Record("OnApplicationPause", paused ? "true" : "false");
        pauses.push_back(paused);
    }
    int Subscribe(engine::AdEvents events) override {
        Record("Subscribe");
        subscribers_.emplace_back(++lastId_, std::move(events));
        return lastId_;
    }
    void Unsubscribe(int subscription) override {
        Record("Unsubscribe");
        for (auto& s : subscribers_)
            if (subscription && s.first == subscription) s = {0, {}};
    }

private:
    // Also logged (without the argument), so a test can read the SDK's calls and the adapter's
    // lines in one order.
    void Record(const std::string& name, const std::string& argument = "") {
        calls.push_back(argument.empty() ? name : name + "(" + argument + ")");
        engine::log::Info("FakeAdSdk: {}", name);
    }

    std::vector<std::function<void(const engine::AdEvents&)>> queue_;
    std::vector<std::pair<int, engine::AdEvents>> subscribers_;
    int lastId_ = 0;
};

}  // namespace adtest
