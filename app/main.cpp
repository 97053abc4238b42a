// missingline: the game. Opens a window, or runs headless for tests, bots and screenshots.
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <iostream>
#include <sstream>

#include "app/AppInfo.h"
#include "app/BuildSettings.h"
#include "app/ContentDir.h"
#include "app/GameScenes.h"
#include "engine/app/Game.h"
#include "engine/app/HeadlessDriver.h"
#include "engine/app/Platform.h"
#include "engine/app/Script.h"
#include "engine/app/WindowDriver.h"
#include "engine/core/Files.h"
#include "engine/device/Device.h"
#include "engine/log/Log.h"
#include "engine/store/Store.h"
#include "shell/SceneIndex.h"

namespace {

// Exit code for a bad command line and for a --config or --script file that cannot be used;
// failures of the run itself return 1.
constexpr int kUsageError = 2;

// Reads the store and touches nothing on disk: no folder, file or lock file is created and a
// damaged store is not moved. No store yet is "no progress": {} with success; a store that is
// there but cannot be read is an error.
int PrintPrefs(const std::string& dataDir) {
    const std::string path = engine::StoreFileIn(dataDir);
    auto store = engine::Store::OpenReadOnly(path);
    if (!store) {
        std::cerr << "missingline: --print-prefs: cannot read the saved progress: " << store.error()
                  << "\n";
        return 1;
    }
    // Made an object explicitly so that a store without entries prints {} and not null. The
    // ordered type keeps the keys in the order All() gives them.
    nlohmann::ordered_json all = nlohmann::ordered_json::object();
    for (const auto& entry : (*store)->All()) {
        if (entry.isText)
            all[entry.key] = entry.textValue;
        else
            all[entry.key] = entry.intValue;
    }
    std::cout << all.dump() << "\n";
    return 0;
}

// "WxH" (each 100 to 10000 pixels) into width and height; false when it is not that.
bool ParseSize(const std::string& text, int& width, int& height) {
    char x = 0;
    std::istringstream in(text);
    // The eof test refuses anything after the height: "1280x720" passes, while "1280x720p" stops
    // at the p and fails. On false, `width` and `height` may already have been overwritten.
    if (!(in >> width >> x >> height) || x != 'x' || !in.eof()) return false;
    return width >= 100 && width <= 10000 && height >= 100 && height <= 10000;
}

}  // namespace

int main(int argc, char** argv) {
    const app::AppInfo& info = app::GameInfo();
    // Comes before anything below can log, so every line carries the game's name.
    engine::log::SetLoggerName(info.loggerName);
    const std::string referenceSize =
        std::to_string(info.referenceWidth) + "x" + std::to_string(info.referenceHeight);

    CLI::App cli{info.title + ": draw the missing part of each picture in one stroke."};
    bool headless = false, printPrefs = false;
    std::string scriptPath, dataDir, configPath, screenshot, size;
    // -1 stands for "not given", which a user cannot enter because the option's check refuses
    // negatives; the headless run at the end tells it apart from an explicit 0.
    int frames = -1;
    // Empty when no seed was given, so that 0 remains a seed like any other.
    std::optional<std::uint32_t> seed;
    cli.add_flag("--headless", headless,
                 "Run without a window or audio device, 60 frames a second");
    cli.add_option("--script", scriptPath, "Run a headless session script (see docs/headless.md)");
    cli.add_option("--frames", frames, "Headless: number of frames to run (after the script)")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--data-dir", dataDir,
                   "Folder for the saved progress (default: the user's data folder)")
        ->check([](const std::string& v) {
            // An empty name would quietly mean the user's own folder, or the working folder.
            return v.empty() ? std::string("expected the name of a folder, not an empty text")
                             : std::string();
        });
    cli.add_option("--config", configPath, "A JSON file laid over the build settings");
    cli.add_option("--seed", seed, "Seed for the game's random numbers");
    cli.add_option("--size", size,
                   "Screen size in pixels, e.g. 1280x720 (default " + referenceSize +
                       "): the window's first size, or the headless screen")
        ->check([](const std::string& v) {
            // Scratch variables: the check only judges the text, and the real width and height are
            // read from it further down.
            int w = 0, h = 0;
            return ParseSize(v, w, h) ? std::string()
                                      : std::string("expected WxH, each 100 to 10000 pixels");
        });
    cli.add_option("--screenshot", screenshot, "Write the last frame as a PNG file at exit");
    cli.add_flag("--print-prefs", printPrefs,
                 "Print every saved key and value as one JSON object, then exit");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        // CallForHelp is itself a kind of ParseError, so it must be caught first; otherwise --help
        // would end with the usage error code.
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        // Called for the message it prints; its own exit code is dropped in favour of kUsageError.
        cli.exit(e);
        return kUsageError;
    }

    if (dataDir.empty()) dataDir = engine::DefaultDataDir(info.dataFolderName);
    // Leaves before the content, the settings and the platform are touched, so printing works
    // without a display and ignores options such as --config and --script.
    if (printPrefs) return PrintPrefs(dataDir);

    std::string contentDir = app::FindContentDir();
    app::BuildSettings settings = app::BuildSettings::Load(contentDir);
    if (!configPath.empty()) {
        // Stricter than for the shipped file, where a failure is logged and the defaults are used:
        // a file the user asked for by name must be readable or the run ends.
        if (auto overlaid = settings.Overlay(configPath); !overlaid) {
            std::cerr << "missingline: --config: " << overlaid.error() << "\n";
            return kUsageError;
        }
    }

    std::vector<engine::ScriptCommand> script;
    if (!scriptPath.empty()) {
        // Read and parsed in full before the platform exists, so a mistake in the script ends the
        // run before any of the game has started.
        engine::Result<std::string> text = engine::ReadFile(scriptPath);
        if (!text) {
            std::cerr << "missingline: --script: " << text.error() << "\n";
            return kUsageError;
        }
        auto parsed = engine::ParseScript(*text);
        if (!parsed) {
            std::cerr << "missingline: " << scriptPath << ": " << parsed.error() << "\n";
            return kUsageError;
        }
        script = std::move(parsed).value();
        // A script implies --headless, so this must come before `headless` is copied into the
        // platform options and tested for a display.
        headless = true;
    }

    engine::PlatformOptions options;
    options.headless = headless;
    options.dataDir = dataDir;
    options.seed = seed;
    // Taken from the settings and not from `info`, so that the shipped file and --config can
    // replace the identity.
    options.packageId = settings.packageId;
    options.versionText = settings.versionText;
    options.pushDependencyStatus = settings.pushSimulation.dependencyStatus;
    options.adSimulation = settings.adSimulation;

    if (!headless) {
        // Asked before the platform is created, so that without a display the program ends with a
        // hint and nothing to undo.
        if (auto display = engine::WindowDriver::DisplayAvailable(); !display) {
            std::cerr << "missingline: cannot open a window: " << display.error() << "\n"
                      << "Run it headless instead, for example:\n"
                      << "  missingline --headless --frames 120 --screenshot shot.png\n";
            return 1;
        }
    }

    int width = info.referenceWidth, height = info.referenceHeight;
    // The option's check has already accepted this text, so the result needs no second look.
    // Without --size the reference size stands.
    if (!size.empty()) ParseSize(size, width, height);
    // The platform first: its audio device opens on a thread of its own while the content is read.
    std::unique_ptr<engine::Platform> platform = engine::Platform::Create(options);
    engine::Game game(std::move(platform), app::GameScenes(contentDir, settings));
    game.Resize(width, height);
    // Headless runs count as online until a script says otherwise, whatever this machine's
    // network: what a run does never depends on where it runs.
    auto setOnline = [&](bool online) {
        game.platform().device->SetReachabilityOverride(
            online ? engine::Reachability::ViaLocalArea : engine::Reachability::NotReachable);
    };
    // Must come before Boot, because the loading scene starts the server conversation and should
    // find the network state already fixed.
    if (headless) setOnline(true);
    game.Boot(Vorlicket::kLoadingScene);

    if (!headless) {
        engine::WindowOptions window;
        window.title = info.title;
        window.width = width;
        window.height = height;
        window.screenshotAtExit = screenshot;
        // A window run makes no difference between "not given" and an explicit 0: -1 and 0 both
        // pass 0.
        window.maxFrames = frames > 0 ? frames : 0;
        return engine::WindowDriver::Run(game, window);
    }

    engine::HeadlessDriver driver(game);
    // The lambda refers to `game`, which is declared before the driver and therefore outlives it.
    driver.onNet = setOnline;
    int rc = driver.RunScript(script, std::cerr);
    // A failed script ends the run here: no further frames are run and no screenshot is written.
    if (rc != 0) return rc;
    // An explicit count wins, 0 included, and is added after the script's own frames. Without one,
    // a run with no script commands gets 60 frames, one second at 60 a second, and a run with a
    // script gets none extra.
    driver.RunFrames(frames >= 0 ? frames : (script.empty() ? 60 : 0));
    if (!screenshot.empty()) {
        if (auto shot = driver.Screenshot(screenshot); !shot) {
            std::cerr << "missingline: --screenshot: " << shot.error() << "\n";
            return 1;
        }
    }
    return 0;
}
