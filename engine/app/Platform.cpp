#include "engine/app/Platform.h"

#include "engine/audio/AudioSystem.h"
#include "engine/device/FakeDevice.h"
#include "engine/device/SystemDevice.h"
#include "engine/http/HttpClient.h"
#include "engine/log/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/ImageDecode.h"
#include "engine/render/UiSystem.h"
#include "engine/sdk/SimulatedPushSdk.h"
#include "engine/store/Store.h"

namespace engine {

namespace {
DependencyStatus PushStatusNamed(const std::string& name) {
    if (auto status = DependencyStatusFromName(name)) return *status;
    log::Warning("'{}' is no status of the push SDK's dependency check; it reports Available",
                 name);
    return DependencyStatus::Available;
}
}  // namespace

Platform::Platform()
    : physics(std::make_unique<PhysicsWorld>()),
      ui(std::make_unique<UiSystem>()),
      http(std::make_unique<HttpClient>()),
      push(std::make_unique<SimulatedPushSdk>()),
      ads(std::make_unique<SimulatedAdSdk>()) {}

Platform::~Platform() = default;

std::unique_ptr<Platform> Platform::Create(const PlatformOptions& options) {
    // In a window, frames keep real time: a downloaded icon finds its decoder loaded. A headless
    // run's frames do not, and most never decode a picture, so it loads it on first need.
    if (!options.headless) PrepareImageDecoding();
    auto p = std::make_unique<Platform>();
    p->audio = options.headless ? AudioSystem::CreateHeadless() : AudioSystem::CreateDevice();
    p->store = Store::Open(StoreFileIn(options.dataDir));
    SystemDevice::Settings settings;
    settings.dataDir = options.dataDir;
    settings.packageId = options.packageId;
    settings.versionText = options.versionText;
    settings.seed = options.seed;
    settings.headless = options.headless;
    p->device = std::make_unique<SystemDevice>(settings);
    p->push->SetDependencyStatus(PushStatusNamed(options.pushDependencyStatus));
    p->ads->SetSimulation(options.adSimulation);
    return p;
}

std::unique_ptr<Platform> Platform::CreateForTests() {
    auto p = std::make_unique<Platform>();
    p->audio = AudioSystem::CreateHeadless();
    p->store = Store::OpenMemory();
    p->device = std::make_unique<FakeDevice>();
    // Tests of play never meet an ad; a test of ads sets the simulation it wants.
    p->ads->SetSimulation(AdSimulation::FillsNothing());
    return p;
}

void Platform::Install(Engine& engine) {
    engine.services.input = &input;
    engine.services.physics = physics.get();
    engine.services.ui = ui.get();
    engine.services.audio = audio.get();
    engine.services.store = store.get();
    engine.services.http = http.get();
    engine.services.device = device.get();
    engine.services.push = push.get();
    engine.services.ads = ads.get();
    engine.AddSystem(http.get());
    engine.AddSystem(push.get());
    // Before the UI: an ad that opens or closes at the start of a frame is already in place when
    // the UI routes that frame's press, so the press lands on the ad, not on the game behind it.
    engine.AddSystem(ads.get());
    engine.AddSystem(ui.get());
    engine.AddSystem(audio.get());
    engine.AddSystem(physics.get());
    // Last: a change the store's file refused is tried again at the end of later frames.
    engine.AddSystem(store.get());
}

}  // namespace engine
