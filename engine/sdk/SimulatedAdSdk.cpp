#include "engine/sdk/SimulatedAdSdk.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/log/Log.h"
#include "engine/render/Widgets.h"

namespace engine {

// The screens' objects. Refs, because the engine owns them and destroys them with its world.
struct SimulatedAdSdk::Screens {
    Ref<Object> root;
    Ref<Object> interstitial;
    Ref<Object> interstitialClose;
    Ref<Text> interstitialCountdown;
    Ref<Object> rewarded;
    Ref<Text> rewardedCountdown;
    Ref<Object> rewardedProgress;
    Ref<Text> rewardedCloseLabel;
    Ref<Object> banner;
    std::vector<Ref<CanvasScaler>> scalers;
};

namespace {

// The screens are laid out in the SDK's own units, for a portrait phone, whatever the game's
// layout: the whole of it shows on every screen shape (see FitScreens).
constexpr Vec2 kLayoutSize{540, 960};
// The standard banner's shape (320 x 50), in those units.
constexpr Vec2 kBannerSize{480, 75};
constexpr float kProgressWidth = 400;

const Color kWhite = Color::Rgb(0xffffff);
const Color kMuted = Color::Rgb(0xc7ced9);

Text* Label(Engine& e, const char* name, Object* parent, Vec2 size, Vec3 position,
            const std::string& text, float fontSize, Color color, bool bold = false) {
    auto* t = UiObject(e, name, parent, size, position)->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    t->bold = bold;
    return t;
}

Image* Fill(Object* o, Color color, float cornerRadius = 0) {
    auto* image = o->AddComponent<Image>();
    image->color = color;
    image->cornerRadius = cornerRadius;
    return image;
}

// A canvas of its own over the whole screen, above the game's.
Object* ScreenCanvas(Engine& e, const char* name, Object* root, int order,
                     std::vector<Ref<CanvasScaler>>& scalers) {
    Object* o = e.CreateObject(name, root);
    o->AddComponent<Canvas>()->sortingOrder = order;
    auto* scaler = o->AddComponent<CanvasScaler>();
    scaler->referenceResolution = kLayoutSize;
    scalers.emplace_back(scaler);
    return o;
}

// A full-screen ad: a backdrop that catches every press over the screen, and clicks on it
// (anywhere but its buttons) as clicks on the ad.
Object* FullScreen(Engine& e, const char* name, Object* root, Color backdrop,
                   std::vector<Ref<CanvasScaler>>& scalers, std::function<void()> click) {
    Object* o = ScreenCanvas(e, name, root, kAdCanvasSortingOrder, scalers);
    Fill(o, backdrop);
    auto* body = o->AddComponent<Button>();
    body->pressedScale = 1;  // the whole screen does not shrink under the finger
    body->onClick.AddListener(std::move(click));
    o->SetActive(false);
    return o;
}

// A pill-shaped button in the screen's top-right corner.
Object* CornerButton(Engine& e, const char* name, Object* screen, const std::string& text,
                     Ref<Text>* label, std::function<void()> click) {
    Object* o = UiObject(e, name, screen, {170, 64}, {-105, -62, 0}, {1, 1});
    Fill(o, Color::Rgb(0x4a90d9), 32);
    o->AddComponent<Button>()->onClick.AddListener(std::move(click));
    Text* t = Label(e, "Label", o, o->size, {}, text, 28, kWhite, true);
    if (label) *label = t;
    return o;
}

// The placeholder "picture" in the middle of a full-screen ad.
void Picture(Engine& e, const char* name, Object* screen, Vec2 size, const std::string& what) {
    Object* o = UiObject(e, name, screen, size, {0, 40, 0});
    Fill(o, Color::Rgb(0x3b4a63), 24)->outline = Color::Rgb(0x6b7a93);
    Label(e, "Label", o, {size.x - 40, size.y - 40}, {},
          what + "\n\nA placeholder: this build shows no real ads and reaches no ad network", 26,
          kMuted);
}

// Whole seconds left, as a countdown shows them.
int SecondsLeft(double seconds) {
    return std::max(0, int(std::ceil(seconds - kTimeTolerance)));
}

void SetText(Text* t, const std::string& text) {
    if (t && t->text != text) t->text = text;
}

void SetActive(const Ref<Object>& o, bool active) {
    if (Object* obj = o.Get(); obj && obj->activeSelf() != active) obj->SetActive(active);
}

}  // namespace

AdSimulation AdSimulation::FillsNothing() {
    AdSimulation s;
    s.interstitial.fills = false;
    s.rewardedVideo.fills = false;
    s.banner.fills = false;
    return s;
}

SimulatedAdSdk::SimulatedAdSdk(AdSimulation simulation) : simulation_(std::move(simulation)) {}

SimulatedAdSdk::~SimulatedAdSdk() = default;

void SimulatedAdSdk::ValidateIntegration() {
    auto fills = [](bool f) { return f ? "fills" : "fills nothing"; };
    log::Info(
        "Ad SDK integration check: this is the simulated ad SDK; it reaches no ad network and "
        "shows placeholder screens");
    log::Info(
        "Ad SDK integration check: initialised {}, app key {}, user id {}, client-side reward "
        "callbacks {}; interstitial {}, rewarded video {}, banner {}",
        initialised_ ? "yes" : "no", appKey_.empty() ? "not set" : "set",
        userId_.empty() ? "not set" : "set", clientSideCallbacks_ ? "on" : "off",
        fills(simulation_.interstitial.fills), fills(simulation_.rewardedVideo.fills),
        fills(simulation_.banner.fills));
}

void SimulatedAdSdk::Init(const std::string& appKey) {
    if (initialised_) {
        log::Info("Ad SDK: already initialised; the second Init is ignored");
        return;
    }
    initialised_ = true;
    appKey_ = appKey;
    rewarded_ = Load::Loading;
    rewardedDue_ = DueTime(clock_, simulation_.loadSeconds);
}

// ---------------------------------------------------------------- events

void SimulatedAdSdk::Queue(Delivery delivery) {
    queue_.push_back(std::move(delivery));
}

template <class Handler, class... Args>
void SimulatedAdSdk::QueueEvent(Handler AdEvents::*handler, Args... args) {
    Queue([handler, args...](const AdEvents& events) {
        if (events.*handler) (events.*handler)(args...);
    });
}

int SimulatedAdSdk::Subscribe(AdEvents events) {
    subscribers_.emplace_back(nextSubscription_, std::move(events));
    return nextSubscription_++;
}

void SimulatedAdSdk::Unsubscribe(int subscription) {
    std::erase_if(subscribers_, [&](const auto& s) { return s.first == subscription; });
}

void SimulatedAdSdk::DeliverEvents() {
    // Events that handlers cause wait for the next frame.
    auto queue = std::move(queue_);
    queue_.clear();
    for (auto& deliver : queue) {
        // Each subscriber's handlers are called from a copy, so a handler may unsubscribe (its
        // own or another's) while it runs; one removed before its turn gets nothing.
        auto subscribers = subscribers_;
        for (auto& [id, events] : subscribers) {
            if (std::none_of(subscribers_.begin(), subscribers_.end(),
                             [id = id](const auto& s) { return s.first == id; }))
                continue;
            try {
                deliver(events);
            } catch (const std::exception& ex) {
                log::Error("An ad SDK event handler failed: {}", ex.what());
            } catch (...) {
                log::Error("An ad SDK event handler failed");
            }
        }
    }
}

// ---------------------------------------------------------------- requests

void SimulatedAdSdk::LoadInterstitial() {
    if (!initialised_) {
        QueueEvent(&AdEvents::interstitialLoadFailed, kAdNotInitialised);
    } else if (interstitial_ == Load::Ready) {
        QueueEvent(&AdEvents::interstitialReady);
    } else if (interstitial_ == Load::None) {
        interstitial_ = Load::Loading;
        interstitialDue_ = DueTime(clock_, simulation_.loadSeconds);
    }  // a load on the way reports once, when it ends
}

void SimulatedAdSdk::ShowInterstitial() {
    if (!initialised_) return QueueEvent(&AdEvents::interstitialShowFailed, kAdNotInitialised);
    if (askedFor_ != Showing::None || showing_ != Showing::None)
        return QueueEvent(&AdEvents::interstitialShowFailed, kAdAlreadyShowing);
    if (interstitial_ != Load::Ready)
        return QueueEvent(&AdEvents::interstitialShowFailed, kAdNotReady);
    interstitial_ = Load::None;  // shown or failed, the loaded ad is used up
    if (simulation_.interstitial.showFails)
        return QueueEvent(&AdEvents::interstitialShowFailed, simulation_.interstitial.showFailure);
    askedFor_ = Showing::Interstitial;
}

void SimulatedAdSdk::ShowRewardedVideo() {
    if (!initialised_) return QueueEvent(&AdEvents::rewardedVideoShowFailed, kAdNotInitialised);
    if (askedFor_ != Showing::None || showing_ != Showing::None)
        return QueueEvent(&AdEvents::rewardedVideoShowFailed, kAdAlreadyShowing);
    if (rewarded_ != Load::Ready)
        return QueueEvent(&AdEvents::rewardedVideoShowFailed, kAdNotReady);
    if (simulation_.rewardedVideo.showFails) {
        // No close will come: the next video is on its way at once.
        rewarded_ = Load::Loading;
        rewardedDue_ = DueTime(clock_, simulation_.loadSeconds);
        return QueueEvent(&AdEvents::rewardedVideoShowFailed,
                          simulation_.rewardedVideo.showFailure);
    }
    rewarded_ = Load::None;  // the next one loads after this one closes
    askedFor_ = Showing::Rewarded;
}

void SimulatedAdSdk::LoadBanner(BannerPosition position) {
    if (!initialised_) return QueueEvent(&AdEvents::bannerLoadFailed, kAdNotInitialised);
    // The new banner replaces the old one at once, and waits for its own display request.
    banner_ = Load::Loading;
    bannerDue_ = DueTime(clock_, simulation_.loadSeconds);
    bannerPosition_ = position;
    bannerWanted_ = false;
}

void SimulatedAdSdk::DisplayBanner() {
    // Asked before the banner has loaded, it shows once it has.
    if (initialised_ && banner_ != Load::None) bannerWanted_ = true;
}

void SimulatedAdSdk::HideBanner() {
    bannerWanted_ = false;
}

bool SimulatedAdSdk::bannerDisplayed() const {
    if (!screens_) return false;
    Object* strip = screens_->banner.Get();
    return strip && strip->activeInHierarchy();
}

// ---------------------------------------------------------------- frames

void SimulatedAdSdk::BeginFrame(Engine& engine) {
    engine_ = &engine;
    if (!paused_) clock_ += double(engine.time.unscaledDeltaTime);
    FinishDueLoads();
    CloseVanished();
    RunCountdowns();
    OpenAskedFor();
    if (screens_ || bannerWanted_) {
        ShowBannerIfWanted();
        FitScreens();
    }
    DeliverEvents();
}

void SimulatedAdSdk::FinishDueLoads() {
    if (interstitial_ == Load::Loading && clock_ >= interstitialDue_) {
        if (simulation_.interstitial.fills) {
            interstitial_ = Load::Ready;
            QueueEvent(&AdEvents::interstitialReady);
        } else {
            interstitial_ = Load::None;
            QueueEvent(&AdEvents::interstitialLoadFailed, simulation_.interstitial.noFill);
        }
    }
    if (rewarded_ == Load::Loading && clock_ >= rewardedDue_) {
        if (simulation_.rewardedVideo.fills) {
            rewarded_ = Load::Ready;
        } else {
            // Nothing to show yet. It keeps trying, so a simulation set later can fill it.
            rewardedDue_ = DueTime(clock_, simulation_.loadSeconds);
        }
    }
    if (banner_ == Load::Loading && clock_ >= bannerDue_) {
        if (simulation_.banner.fills) {
            banner_ = Load::Ready;
            QueueEvent(&AdEvents::bannerLoaded);
        } else {
            banner_ = Load::None;
            QueueEvent(&AdEvents::bannerLoadFailed, simulation_.banner.noFill);
        }
    }
}

// An ad whose screen went with its world (destroyed by hand, or its engine replaced) counts as
// closed, so the game still hears the close it waits for and the next ad can show.
void SimulatedAdSdk::CloseVanished() {
    if (showing_ == Showing::None) return;
    if (screens_ &&
        (showing_ == Showing::Interstitial ? screens_->interstitial : screens_->rewarded))
        return;
    if (showing_ == Showing::Interstitial)
        CloseInterstitial();
    else
        CloseRewarded();
}

void SimulatedAdSdk::OpenAskedFor() {
    if (askedFor_ == Showing::None || !engine_) return;
    Screens* s = ScreensIn(*engine_);
    showing_ = std::exchange(askedFor_, Showing::None);
    shownAt_ = clock_;
    countdownEnded_ = false;
    if (showing_ == Showing::Interstitial) {
        countdownSeconds_ = simulation_.closeButtonSeconds;
        SetActive(s->interstitialClose, false);
        SetActive(s->interstitial, true);
        QueueEvent(&AdEvents::interstitialOpened);
        QueueEvent(&AdEvents::interstitialShowSucceeded);
    } else {
        countdownSeconds_ = simulation_.videoSeconds;
        SetText(s->rewardedCloseLabel.Get(), "Skip");
        SetActive(s->rewarded, true);
        QueueEvent(&AdEvents::rewardedVideoOpened);
        QueueEvent(&AdEvents::rewardedVideoStarted);
    }
    RunCountdowns();  // the labels show the whole countdown from the first frame
}

void SimulatedAdSdk::RunCountdowns() {
    if (showing_ == Showing::None || !screens_) return;
    const double elapsed = clock_ - shownAt_;
    const bool ends = !countdownEnded_ && clock_ >= DueTime(shownAt_, countdownSeconds_);
    const int left = SecondsLeft(countdownSeconds_ - elapsed);
    Screens& s = *screens_;
    if (showing_ == Showing::Interstitial) {
        if (ends) SetActive(s.interstitialClose, true);
        SetText(s.interstitialCountdown.Get(),
                ends || countdownEnded_
                    ? ""
                    : "You can close this ad in " + std::to_string(left) + " s");
    } else {
        if (ends) {
            SetText(s.rewardedCloseLabel.Get(), "Close");
            QueueEvent(&AdEvents::rewardedVideoEnded);
            QueueEvent(&AdEvents::rewardedVideoRewarded, kAdRewardedPlacement);
        }
        const bool over = ends || countdownEnded_;
        SetText(s.rewardedCountdown.Get(),
                over ? "Reward earned: " + std::to_string(kAdRewardedPlacement.rewardAmount) + " " +
                           kAdRewardedPlacement.rewardName
                     : "The video ends in " + std::to_string(left) + " s");
        if (Object* bar = s.rewardedProgress.Get()) {
            double done = countdownSeconds_ > 0 ? std::min(1.0, elapsed / countdownSeconds_) : 1;
            bar->size.x = kProgressWidth * float(over ? 1 : done);
        }
    }
    if (ends) countdownEnded_ = true;
}

void SimulatedAdSdk::CloseInterstitial() {
    if (showing_ != Showing::Interstitial) return;
    showing_ = Showing::None;
    if (screens_) SetActive(screens_->interstitial, false);
    QueueEvent(&AdEvents::interstitialClosed);
}

void SimulatedAdSdk::CloseRewarded() {
    if (showing_ != Showing::Rewarded) return;
    showing_ = Showing::None;
    if (screens_) SetActive(screens_->rewarded, false);
    // Closed before its end, the video earns nothing.
    QueueEvent(&AdEvents::rewardedVideoClosed);
    rewarded_ = Load::Loading;
    rewardedDue_ = DueTime(clock_, simulation_.loadSeconds);
}

void SimulatedAdSdk::ClickInterstitial() {
    if (showing_ == Showing::Interstitial) QueueEvent(&AdEvents::interstitialClicked);
}

void SimulatedAdSdk::ClickRewarded() {
    if (showing_ == Showing::Rewarded)
        QueueEvent(&AdEvents::rewardedVideoClicked, kAdRewardedPlacement);
}

void SimulatedAdSdk::ClickBanner() {
    QueueEvent(&AdEvents::bannerClicked);
    QueueEvent(&AdEvents::bannerScreenPresented);
    QueueEvent(&AdEvents::bannerScreenDismissed);
}

void SimulatedAdSdk::ShowBannerIfWanted() {
    const bool shown = bannerWanted_ && banner_ == Load::Ready;
    if (!shown && !screens_) return;
    Screens* s = ScreensIn(*engine_);
    Object* strip = s->banner.Get();
    if (!strip) return;
    const bool top = bannerPosition_ == BannerPosition::Top;
    strip->anchor = {0.5f, top ? 1.0f : 0.0f};
    strip->pivot = strip->anchor;
    SetActive(s->banner, shown);
}

// The SDK's layout fits the screen as a whole: screens as narrow as the layout or narrower fit
// its width, wider ones its height.
void SimulatedAdSdk::FitScreens() {
    if (!screens_ || !engine_ || engine_->screenHeight <= 0) return;
    const float aspect = float(engine_->screenWidth) / float(engine_->screenHeight);
    const float match = aspect > kLayoutSize.x / kLayoutSize.y ? 1.0f : 0.0f;
    for (auto& scaler : screens_->scalers)
        if (CanvasScaler* c = scaler.Get()) c->matchWidthOrHeight = match;
}

SimulatedAdSdk::Screens* SimulatedAdSdk::ScreensIn(Engine& e) {
    if (screens_ && screens_->root && screens_->root->engine() == &e) return screens_.get();
    screens_ = std::make_unique<Screens>();
    Screens& s = *screens_;
    // The buttons outlive nothing of the SDK's: a click after the SDK is gone does nothing.
    auto call = [alive = std::weak_ptr<int>(life_), this](void (SimulatedAdSdk::*step)()) {
        return [alive, this, step] {
            if (alive.lock()) (this->*step)();
        };
    };

    Object* root = e.CreateObject("AdScreens");
    e.DontDestroyOnLoad(root);
    s.root = root;

    Object* inter = FullScreen(e, "AdInterstitial", root, Color::Rgb(0x1e2430), s.scalers,
                               call(&SimulatedAdSdk::ClickInterstitial));
    s.interstitial = inter;
    Label(e, "AdInterstitialTitle", inter, {480, 80}, {0, 330, 0}, "Advertisement", 48, kWhite,
          true);
    Picture(e, "AdInterstitialPicture", inter, {440, 440}, "Simulated interstitial");
    s.interstitialCountdown =
        Label(e, "AdInterstitialCountdown", inter, {480, 50}, {0, -300, 0}, "", 28, kMuted);
    s.interstitialClose = CornerButton(e, "BtnCloseInterstitial", inter, "Close", nullptr,
                                       call(&SimulatedAdSdk::CloseInterstitial));

    Object* rewarded = FullScreen(e, "AdRewarded", root, Color::Rgb(0x14202b), s.scalers,
                                  call(&SimulatedAdSdk::ClickRewarded));
    s.rewarded = rewarded;
    Label(e, "AdRewardedTitle", rewarded, {480, 80}, {0, 330, 0}, "Rewarded video", 44, kWhite,
          true);
    Picture(e, "AdRewardedPicture", rewarded, {440, 360}, "Simulated video");
    Object* track = UiObject(e, "AdRewardedTrack", rewarded, {kProgressWidth, 14}, {0, -220, 0});
    Fill(track, Color::Rgb(0x3b4a63), 7);
    Object* bar =
        UiObject(e, "AdRewardedProgress", track, {0, 14}, {0, 0, 0}, {0, 0.5f}, {0, 0.5f});
    Fill(bar, Color::Rgb(0xf2b134), 7);
    s.rewardedProgress = bar;
    s.rewardedCountdown =
        Label(e, "AdRewardedCountdown", rewarded, {480, 50}, {0, -300, 0}, "", 28, kMuted);
    CornerButton(e, "BtnCloseRewarded", rewarded, "Skip", &s.rewardedCloseLabel,
                 call(&SimulatedAdSdk::CloseRewarded));

    // Below the full-screen ads, above the game; only the strip catches the pointer.
    Object* bannerCanvas =
        ScreenCanvas(e, "AdBannerCanvas", root, kAdCanvasSortingOrder - 1, s.scalers);
    Object* strip = UiObject(e, "AdBanner", bannerCanvas, kBannerSize, {}, {0.5f, 0}, {0.5f, 0});
    Fill(strip, Color::Rgb(0x2b3a55))->outline = Color::Rgb(0x6b7a93);
    strip->AddComponent<Button>()->onClick.AddListener(call(&SimulatedAdSdk::ClickBanner));
    Label(e, "Label", strip, {kBannerSize.x - 20, kBannerSize.y - 10}, {},
          "Advertisement: a simulated banner", 24, kWhite);
    strip->SetActive(false);
    s.banner = strip;
    return screens_.get();
}

}  // namespace engine
