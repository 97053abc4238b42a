// Addresses from outside the game (the promoted app of the remote configuration, the apps of the
// more-games document) and the update prompt's store page, opened through the desktop's real
// launcher with a stand-in opener on PATH: each is refused, or reaches the opener as exactly one
// argument, unchanged, and no shell ever runs what it says.
#include <gtest/gtest.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Files.h"
#include "engine/device/SystemDevice.h"
#include "engine/log/Log.h"
#include "net/NetManager.h"
#include "services/Rv_Interface.h"
#include "services/Rv_PushMoreGames.h"
#include "tests/net/NetTestKit.h"
#include "tests/support/NetFaults.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

struct Attempt {
    std::string link;    // as the outside sends it
    std::string opened;  // what the opener must get as its one argument; "" when refused
};

// The hostile addresses; `pwned` is a file that must never come to exist.
std::vector<Attempt> Attempts(const std::string& pwned) {
    const std::string touch = "touch${IFS}" + pwned;
    const std::string store = "https://play.google.com/store/apps/details?id=";
    return {
        {"file:///etc/passwd", ""},
        {"javascript:alert(document.cookie)", ""},
        {"https://x.example/a b", ""},
        {"https://x.example/a\nb", ""},
        {"https://x.example/;touch " + pwned, ""},
        {"--help", ""},
        {"https://x.example/?id=a$(" + touch + ")", "https://x.example/?id=a$(" + touch + ")"},
        {"https://x.example/?id=b`" + touch + "`", "https://x.example/?id=b`" + touch + "`"},
        {"https://x.example/?id=c;" + touch + ";", "https://x.example/?id=c;" + touch + ";"},
        {"market://details?id=d|" + touch, store + "d|" + touch},
    };
}

// The game against a local server whose document lists every hostile address, on a desktop
// device whose opener is a script on PATH that writes down how many arguments it got and them.
class LinkSession {
public:
    LinkSession() {
        opener_ = dir_.path() + "/xdg-open";
        record_ = dir_.path() + "/opened";
        pwned_ = dir_.path() + "/pwned";
        {
            std::ofstream s(opener_);
            s << "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$*\" >> '" << record_ << "'\n";
        }
        fs::permissions(opener_, fs::perms::owner_all);
        const char* path = std::getenv("PATH");
        savedPath_ = path ? path : "";
        setenv("PATH", (dir_.path() + ":" + savedPath_).c_str(), 1);
    }
    ~LinkSession() { setenv("PATH", savedPath_.c_str(), 1); }

    const std::string& pwned() const { return pwned_; }

    // The lines the opener wrote, once there are `count` (or 5 s have passed).
    std::vector<std::string> Opened(std::size_t count) const {
        std::vector<std::string> lines;
        for (int i = 0; i < 500; ++i) {
            lines.clear();
            if (auto text = engine::ReadFile(record_)) {
                std::size_t from = 0;
                for (std::size_t at; (at = text->find('\n', from)) != std::string::npos;
                     from = at + 1)
                    lines.push_back(text->substr(from, at - from));
            }
            if (lines.size() >= count) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return lines;
    }

    std::unique_ptr<engine::Platform> Platform() {
        auto platform = engine::Platform::CreateForTests();
        engine::SystemDeviceSettings device;
        device.dataDir = dir_.path();
        device.packageId = netfaults::kPackage;
        device.versionText = "1.0";
        device.seed = 7u;
        platform->device = std::make_unique<engine::SystemDevice>(device);
        platform->device->SetReachabilityOverride(engine::Reachability::ViaLocalArea);
        return platform;
    }

private:
    testsupport::TempDir dir_{"links"};
    std::string opener_, record_, pwned_, savedPath_;
};

TEST(OutsideLinks, AreRefusedOrHandedToTheOpenerAsOneArgumentAndNothingRuns) {
    engine::log::SetConsoleLevel(spdlog::level::off);
    LinkSession links;
    const std::vector<Attempt> attempts = Attempts(links.pwned());

    std::string document = "<moregames>";
    for (const Attempt& a : attempts)
        document += "<app><link><![CDATA[" + a.link + "]]></link><icon></icon><name>x</name></app>";
    document += "</moregames>";
    nettest::RecordingServer server([&](const httplib::Request& req, httplib::Response& res) {
        if (req.path == netfaults::kDocumentPath)
            res.set_content(document, "application/xml");
        else
            res.set_content("{}", "application/json");
    });
    ASSERT_TRUE(server.running());
    Vorlicket::ServiceSettings services;
    services.storeHost = "https://play.google.com";
    services.moreGamesHost = server.Url("");
    static const auto content = std::make_shared<const Vorlicket::PlaySceneContent>(
        Vorlicket::LoadPlaySceneContent(app::FindContentDir()));
    engine::Game game(links.Platform(),
                      app::GameScenes(content, nettest::SettingsFor(server), services));
    game.Boot(0);
    engine::HeadlessDriver driver(game);
    driver.RunFrames(120);  // the main screen, and the second after which the list is asked for
    driver.Settle();
    auto* promo = Vorlicket::Rv_PushMoreGames::current.Get();
    ASSERT_NE(promo, nullptr);
    ASSERT_EQ(promo->linkApp.size(), attempts.size()) << "every address of the list was taken";

    engine::log::LogCapture log;
    std::multiset<std::string> expected;
    int tried = 0;
    // The more-games buttons: each app picked at random in turn, then its button pressed.
    std::set<std::string> picked;
    for (int i = 0; i < 400 && picked.size() < attempts.size(); ++i) {
        promo->RandomApp(nullptr);
        if (!promo->urlMoregames || !picked.insert(*promo->urlMoregames).second) continue;
        promo->OnClickMoreGame();
        ++tried;
    }
    ASSERT_EQ(picked.size(), attempts.size());
    // The promotion popup's DOWNLOAD, with each address as the configuration's promoted app.
    for (const Attempt& a : attempts) {
        nlohmann::json answer = {
            {"data", {{"Push_Adr_isOpenShow", true}, {"Push_Adr_linkGame", a.link}}}};
        TzNetWork::WebRequest www;
        www.text = answer.dump();
        TzNetWork::NetManager::Instance().CallbackSuccess(www);
        ASSERT_EQ(promo->linkPush, a.link);
        promo->OnDownloadedGame();
        ++tried;
        if (!a.opened.empty()) expected.insert("1|" + a.opened);
        if (!a.opened.empty()) expected.insert("1|" + a.opened);  // and its more-games pick
    }
    // The update prompt's store page.
    ASSERT_TRUE(Vorlicket::Rv_Interface::current);
    Vorlicket::Rv_Interface::current->OpenUpdate();
    ++tried;
    expected.insert("1|https://play.google.com/store/apps/details?id=" + netfaults::kPackage);

    const std::vector<std::string> opened = links.Opened(expected.size());
    EXPECT_EQ(std::multiset<std::string>(opened.begin(), opened.end()), expected)
        << "each opened address is one argument, as sent";
    int refused = 0;
    for (const auto& line : log.Lines())
        refused += line.text.starts_with("Device: refused to open");
    EXPECT_EQ(tried, 2 * int(attempts.size()) + 1);
    EXPECT_EQ(refused + int(expected.size()), tried) << "every attempt refused or opened";
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(fs::exists(links.pwned())) << "no address was run as a command";
    std::cout << "[ links ] " << tried << " attempts: " << refused << " refused, "
              << expected.size() << " opened as one argument, none run" << std::endl;
}

}  // namespace
