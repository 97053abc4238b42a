// Cross-promotion's data: the more-games list fetched from the maker's web host, the icon
// rotation and its downloads, and the promoted app read from the remote configuration.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Game.h"
#include "engine/app/HeadlessDriver.h"
#include "engine/device/FakeDevice.h"
#include "engine/log/Log.h"
#include "engine/render/Image.h"
#include "engine/render/ImageDecode.h"
#include "engine/store/Store.h"
#include "net/NetManager.h"
#include "net/RemoteConfigManager.h"
#include "services/Rv_PushMoreGames.h"
#include "tests/net/NetTestKit.h"
#include "tests/support/PngBytes.h"

using nettest::RecordingServer;
using testsupport::PngBytes;
using Vorlicket::Rv_PushMoreGames;

namespace {

// The path the component requests beneath its host. The tests use it both as a key of
// WebHost::files and as the path looked up among the requests seen, so a different path in the
// component would show as a 404 and an empty list.
constexpr const char* kDocument = "/more_game/files/android.xml";

// A device whose random draws can be scripted, and which counts them (one per pick of an app).
class PickingDevice : public engine::FakeDevice {
public:
    std::deque<int> draws;  // handed out first, in order
    int picks = 0;
    int RandomRange(int minInclusive, int maxExclusive) override {
        // Counted before the script is looked at, so scripted and fallback draws both add to
        // `picks`.
        ++picks;
        // Once the script runs out, FakeDevice draws. A scripted value is returned without a check
        // against the range, so a test has to script indexes that fit its list: 0 or 1 for two
        // apps.
        if (draws.empty()) return FakeDevice::RandomRange(minInclusive, maxExclusive);
        int v = draws.front();
        draws.pop_front();
        return v;
    }
};

// What the maker's web host answers, by path; anything else is "Page not found".
struct WebHost {
    // Looked up anew for each request, so a test may add files after the server has started. That
    // is how a document can contain addresses made with Url(), which needs the running server.
    std::map<std::string, std::string> files;
    // Declared after `files`, so it is destroyed first and the handler cannot read a map that is
    // already gone.
    std::unique_ptr<RecordingServer> server;

    explicit WebHost(std::map<std::string, std::string> served) : files(std::move(served)) {
        // The handler captures `this`, so a WebHost has to stay where it was built; a moved one
        // would leave the handler pointing at the old object.
        server = std::make_unique<RecordingServer>([this](const auto& req, auto& res) {
            auto it = files.find(req.path);
            if (it == files.end()) {
                res.status = 404;
                res.set_content("Page not found", "text/plain");
            } else {
                // XML and PNG files go out under the same neutral content type, so a test that
                // passes shows the client judged the bytes and not the header.
                res.set_content(it->second, "application/octet-stream");
            }
        });
    }
    std::string Url(const std::string& path) const { return server->Url(path); }
};

// A game whose one scene holds the cross-promotion component, as the kept Services object does,
// and two more-games images; this app is "com.studio.missingline".
class PromoGame {
public:
    // An empty `host` builds a game without a list to fetch; the tests that fill the lists by hand
    // use that. The constructor boots scene 0, so the component exists as soon as it returns.
    explicit PromoGame(const std::string& host) {
        auto platform = engine::Platform::CreateForTests();
        auto device = std::make_unique<PickingDevice>();
        device->package = "com.studio.missingline";
        // The plain pointer is taken before ownership moves to the platform. It stays valid as
        // long as `game_` lives.
        device_ = device.get();
        platform->device = std::move(device);
        game_ = std::make_unique<engine::Game>(
            std::move(platform), std::vector<engine::SceneBuilder>{[host](engine::Engine& e) {
                // `host` is captured by value because the builder is stored in the game and must
                // not depend on the constructor's parameter.
                e.CreateObject("Services")->AddComponent<Rv_PushMoreGames>()->moreGamesHost = host;
                // The tint is deliberately not white: a test can then tell an image that shows an
                // icon, whose colour becomes {1, 1, 1, 1}, from one left as it was.
                for (const char* name : {"IconA", "IconB"})
                    e.CreateObject(name)->AddComponent<engine::Image>()->color = {0.9f, 0.7f, 0.2f,
                                                                                  1};
            }});
        game_->Boot(0);
    }
    ~PromoGame() {
        // The accepted configuration and the network manager are shared by the whole process.
        // Without these two calls a later test would start with what this one left. They run
        // before `game_` is destroyed, as a destructor's body comes before its members.
        RemoteConfigManager::Forget();
        TzNetWork::NetManager::Destroy();
    }

    // Needs a booted game: `current` is static and is dereferenced without a check.
    Rv_PushMoreGames& promo() { return *Rv_PushMoreGames::current; }
    engine::Image& image(const char* name) {
        return *engine().Find(name)->GetComponent<engine::Image>();
    }
    engine::Engine& engine() { return game_->engine(); }
    PickingDevice& device() { return *device_; }
    engine::Store& store() { return *game_->platform().store; }
    double now() { return engine().time.time; }

    void Frame() { game_->Frame(engine::Game::kHeadlessFrame); }
    // Frames at headless speed until the scaled clock reaches `t`.
    void RunUntil(double t) {
        while (now() < t - 1e-6) Frame();
    }
    // Frames at real-time pace until no request is pending.
    void Settle() { engine::HeadlessDriver(*game_).Settle(5); }
    // Past the list's 1 s wait, with its answer in.
    void FetchList() {
        // The extra 0.05 s carries the clock past the wait, so the request is already pending when
        // Settle looks. Settling earlier would find nothing to wait for and return without the
        // list.
        RunUntil(1.05);
        Settle();
    }

private:
    std::unique_ptr<engine::Game> game_;
    PickingDevice* device_ = nullptr;
};

// The texts are pasted in without XML escaping, so an argument holding "&" or "<" would change the
// document's structure instead of its text.
std::string App(const std::string& link, const std::string& icon, const std::string& name) {
    return "<app><link>" + link + "</link><icon>" + icon + "</icon><name>" + name + "</name></app>";
}

const std::string kRivers = "https://play.example.com/store/apps/details?id=com.studio.rivers";
const std::string kLanterns = "https://play.example.com/store/apps/details?id=com.studio.lanterns";
// Its id equals the package PromoGame gives the device; that match is what makes the entry this
// app's own.
const std::string kOwn = "https://play.example.com/store/apps/details?id=com.studio.missingline";

// Only the headers any request carries (and the server's own notes): nothing of ours.
void ExpectPlainGet(const nettest::Seen& seen) {
    EXPECT_EQ(seen.method, "GET");
    for (const auto& [name, value] : seen.headers) {
        // The names are compared exactly, upper and lower case included. A header such as
        // User-Agent or Cookie is not on this list and fails the check, with its name and value in
        // the message.
        const bool plain = name == "Host" || name == "Accept" || name.starts_with("REMOTE_") ||
                           name.starts_with("LOCAL_");
        EXPECT_TRUE(plain) << seen.path << " carries " << name << ": " << value;
    }
}

}  // namespace

TEST(MoreGames, TheListIsReadFromTheDocumentAndEveryFaultKeepsItsThreeListsEqual) {
    struct Case {
        const char* what;
        std::string document;
        std::vector<std::string> links;  // linkApp afterwards
        // Empty when the case makes no claim about the log.
        std::string logged;              // a line that says what happened
    };
    // This test starts no icon rotation, so the address is just text for the reader.
    const std::string icon = "http://127.0.0.1:1/i.png";
    // The faults differ in what survives. A missing icon stops the reading at that entry: Rivers
    // stays, and X is not read although it is complete. A missing link in the first entry leaves
    // nothing, even with Rivers behind it. Malformed XML discards the complete Rivers entry as
    // well, since the document is refused as a whole.
    const std::vector<Case> cases = {
        {"this app's own entry is skipped",
         "<?xml version=\"1.0\"?><moregames>" + App(kRivers, icon, "Rivers") +
             App(kOwn, icon, "Missing Line") + App(kLanterns, icon, "Lanterns") + "</moregames>",
         {kRivers, kLanterns},
         ""},
        {"Page not found", "", {}, "don't load!"},  // the host has no document at all
        {"an empty answer", "", {}, "don't load!"},
        {"an entry without its icon ends the list; those before stay",
         "<moregames>" + App(kRivers, icon, "Rivers") + "<app><link>" + kLanterns +
             "</link><name>Lanterns</name></app>" +
             App("https://play.example.com/x?id=com.studio.x", icon, "X") + "</moregames>",
         {kRivers},
         "has no icon"},
        {"an entry without its link",
         "<moregames><app><icon>i</icon><name>n</name></app>" + App(kRivers, icon, "Rivers") +
             "</moregames>",
         {},
         "has no link"},
        {"malformed XML",
         "<moregames>" + App(kRivers, icon, "Rivers") + "<app><link>",
         {},
         "no XML"},
        {"an HTML page that is well formed",
         "<!DOCTYPE html><html><body><h1>Welcome</h1></body></html>",
         {},
         " something else!"},
        {"an HTML page that is not", "<html><body><p>Moved<br></body></html>", {}, "no XML"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::map<std::string, std::string> files;
        // Two cases carry an empty document but differ here: "Page not found" leaves the path out
        // of the map and gets a 404, while "an empty answer" stores an empty text and gets a
        // successful response without a body.
        if (c.what != std::string("Page not found")) files[kDocument] = c.document;
        WebHost host(files);
        engine::log::LogCapture log;
        PromoGame game(host.Url(""));
        // Just short of the wait, so a request seen by now was sent too early.
        game.RunUntil(0.95);
        EXPECT_TRUE(host.server->seen().empty()) << "the fetch waits 1 s";
        game.FetchList();
        auto& promo = game.promo();
        EXPECT_EQ(promo.IdGame, "com.studio.missingline");
        EXPECT_EQ(promo.linkApp, c.links);
        // The three lists are parallel: index i has to name the same app in all of them. A fault
        // halfway through an entry must therefore not leave a link behind without its icon and
        // name.
        EXPECT_EQ(promo.linkIcon.size(), promo.linkApp.size());
        EXPECT_EQ(promo.lstNamegames.size(), promo.linkApp.size());
        if (!c.logged.empty()) {
            EXPECT_TRUE(log.Contains(c.logged));
        }
        // An ASSERT, because the next line reads element 0.
        ASSERT_EQ(host.server->seenAt(kDocument).size(), 1u) << "fetched once";
        ExpectPlainGet(host.server->seenAt(kDocument)[0]);
    }
}

TEST(MoreGames, TheListKeepsTheDocumentsOrderAndTexts) {
    // The second entry mixes the ways XML can hold text. Its link is a CDATA section, and its name
    // is split over nested elements and an empty one: L + a + n + t + e + r + n + s, joined in
    // document order, gives "Lanterns".
    WebHost host({{kDocument, "<moregames>" + App(kRivers, "http://h/r.png", "Rivers") +
                                  "<app><link><![CDATA[" + kLanterns +
                                  "]]></link><icon>http://h/l.png</icon><name>L<b>a<i>n</i>t</"
                                  "b>e<c/>r<d><e>n</e></d>s</name>"
                                  "</app></moregames>"}});
    PromoGame game(host.Url(""));
    game.FetchList();
    EXPECT_EQ(game.promo().linkApp, (std::vector<std::string>{kRivers, kLanterns}));
    EXPECT_EQ(game.promo().linkIcon,
              (std::vector<std::string>{"http://h/r.png", "http://h/l.png"}));
    EXPECT_EQ(game.promo().lstNamegames, (std::vector<std::string>{"Rivers", "Lanterns"}));
}

// A hostile document may nest elements far deeper than a stack of calls holds: the reader
// itself, whatever size of answer the transport lets through, still reads the texts.
TEST(MoreGames, ALinkNestedDeeperThanTheStackHoldsIsReadWhole) {
    // At 3 bytes for an opening and 4 for a closing tag, the nesting alone makes about 2.1 million
    // bytes. A reader that called itself once per element would exhaust the stack here.
    constexpr int kDepth = 300000;
    std::string link = "<link>";
    for (int i = 0; i < kDepth; ++i) link += "<b>";
    link += kRivers;
    for (int i = 0; i < kDepth; ++i) link += "</b>";
    link += "</link>";
    std::vector<std::string> links, icons, names;
    // Called directly, without a host or a game, so the transport has no part in the result. The
    // output lists come in the order links, icons, names.
    Vorlicket::ReadMoreGames("<moregames><app>" + link +
                                 "<icon>http://h/r.png</icon><name>Rivers</name></app></moregames>",
                             "com.studio.missingline", links, icons, names);
    EXPECT_EQ(links, (std::vector<std::string>{kRivers}));
    EXPECT_EQ(names, (std::vector<std::string>{"Rivers"}));
}

TEST(MoreGames, WithoutAHostNothingIsFetched) {
    engine::log::LogCapture log;
    PromoGame game("");
    // Past the 1 s wait, so the empty list is the result of the missing host and not of looking
    // too early.
    game.RunUntil(1.5);
    EXPECT_TRUE(game.promo().linkApp.empty());
    EXPECT_TRUE(log.Contains("no more-games host"));
}

TEST(MoreGames, TheFirstPickBeforeTheListChangesNothingAndThePickFiveSecondsLaterShowsAnIcon) {
    // The icon is served first because the document needs its address, which exists once the
    // server runs. The document is then added to the same map.
    WebHost host({{"/r.png", PngBytes(8, 8)}});
    host.files[kDocument] =
        "<moregames>" + App(kRivers, host.Url("/r.png"), "Rivers") + "</moregames>";
    PromoGame game(host.Url(""));
    engine::Image& icon = game.image("IconA");
    // Started at the beginning of the run, before the list is in, so this pick finds nothing to
    // choose from. The rotation has to survive that and try again 5 s later.
    game.promo().RandomIconMoregame(&icon);
    game.FetchList();
    ASSERT_EQ(game.promo().linkApp.size(), 1u);
    EXPECT_FALSE(game.promo().urlMoregames) << "the pick came before the list";
    EXPECT_FALSE(icon.picture);
    // 4.9 and 5.05 enclose the second pick: nothing may show before 5 s, and just after it the
    // download has begun for Settle to wait on.
    game.RunUntil(4.9);
    EXPECT_FALSE(icon.picture);
    game.RunUntil(5.05);
    game.Settle();
    EXPECT_EQ(game.promo().urlMoregames, kRivers);
    EXPECT_EQ(game.promo().urlIconMoreGames, host.Url("/r.png"));
    ASSERT_TRUE(icon.picture);
    EXPECT_EQ(icon.picture->width, 8);
    // The scene gave this image the tint {0.9, 0.7, 0.2, 1}, so white proves that the colour was
    // set along with the picture.
    EXPECT_EQ(icon.color, (engine::Color{1, 1, 1, 1})) << "the icon shows its own colours";
    ASSERT_EQ(host.server->seenAt("/r.png").size(), 1u);
    ExpectPlainGet(host.server->seenAt("/r.png")[0]);
}

TEST(MoreGames, AnImageHasOneRotationAndARestartPicksAtOnce) {
    PromoGame game("");
    auto& promo = game.promo();
    // Filled by hand in place of a fetched list. The three lists must have equal lengths, as one
    // drawn index serves for all of them.
    promo.linkApp = {kRivers, kLanterns};
    promo.linkIcon = {"", ""};
    promo.lstNamegames = {"Rivers", "Lanterns"};
    engine::Image& icon = game.image("IconA");
    promo.RandomIconMoregame(&icon);
    EXPECT_EQ(game.device().picks, 1) << "the first pick comes at once";
    game.RunUntil(2);
    // Restarting at 2 s moves the turns: picks come at 0, 2, 7 and 12 s. Had the old rotation gone
    // on beside the new one, there would be a further pick at 5 s.
    promo.RandomIconMoregame(&icon);
    EXPECT_EQ(game.device().picks, 2) << "a restart picks at once too";
    game.RunUntil(5.5);
    EXPECT_EQ(game.device().picks, 2) << "the first rotation's turn at 5 s is gone";
    game.RunUntil(7.1);
    EXPECT_EQ(game.device().picks, 3) << "one pick 5 s after the restart";
    game.RunUntil(12.1);
    EXPECT_EQ(game.device().picks, 4);

    // `icon` refers to a destroyed component from here on and must not be used again. Running to
    // 22.1 s passes the turns due at 17 and 22 s, so a rotation that outlived its image would
    // raise the count.
    game.engine().Destroy(&icon.object());
    game.RunUntil(22.1);
    EXPECT_EQ(game.device().picks, 4) << "a rotation ends with its image";
}

TEST(MoreGames, TwoImagesShareTheAppPickedLast) {
    PromoGame game("");
    auto& promo = game.promo();
    promo.linkApp = {kRivers, kLanterns};
    promo.linkIcon = {"", ""};
    promo.lstNamegames = {"Rivers", "Lanterns"};
    // Index 0 is Rivers and 1 is Lanterns. The first two draws serve the immediate picks of A and
    // B, the last two their turns at 5 s, in the order the rotations were started.
    game.device().draws = {0, 1, 1, 0};
    promo.RandomIconMoregame(&game.image("IconA"));
    EXPECT_EQ(promo.urlMoregames, kRivers);
    promo.RandomIconMoregame(&game.image("IconB"));
    EXPECT_EQ(promo.urlMoregames, kLanterns);
    // The click takes no image: it opens whatever `urlMoregames` holds at that moment, here B's
    // Lanterns although A still has Rivers as its own pick.
    promo.OnClickMoreGame();
    game.RunUntil(5.05);  // A picks Lanterns, then B picks Rivers
    EXPECT_EQ(promo.urlMoregames, kRivers);
    promo.OnClickMoreGame();
    EXPECT_EQ(game.device().openedUrls, (std::vector<std::string>{kLanterns, kRivers}));
}

TEST(MoreGames, AnIconThatIsTooBigOrNoImageLeavesTheImageAsItWas) {
    // A tiny valid image padded to one byte over the limit. With 4 by 4 pixels its dimensions give
    // no reason to refuse it, so the byte count has to.
    std::string tooManyBytes = PngBytes(4, 4);
    tooManyBytes.resize(engine::kMaxEncodedImageBytes + 1, '\0');
    // 513 pixels is one more than the 512 of the good icon further down, so the two together pin
    // the limit on width. "/missing.png" is left out on purpose and gets a 404.
    WebHost host({{"/bytes.png", tooManyBytes},
                  {"/pixels.png", PngBytes(513, 4)},
                  {"/page.png", "<html><body>Moved</body></html>"}});
    for (const char* path : {"/bytes.png", "/pixels.png", "/page.png", "/missing.png"}) {
        SCOPED_TRACE(path);
        PromoGame game("");
        auto& promo = game.promo();
        promo.linkApp = {kRivers};
        promo.linkIcon = {host.Url(path)};
        promo.lstNamegames = {"Rivers"};
        promo.linkIconPush = host.Url(path);
        engine::log::LogCapture log;
        engine::Image& icon = game.image("IconA");
        engine::Image& pushIcon = game.image("IconB");
        // A copy, to compare with after the failed download.
        const engine::Color before = icon.color;
        // The rotation reads `linkIcon` and the popup's icon reads `linkIconPush`. Both are given
        // the same bad address, so one run covers both ways of loading an icon.
        promo.RandomIconMoregame(&icon);
        promo.CreateIconPush(&pushIcon);
        game.Settle();
        EXPECT_FALSE(icon.picture);
        EXPECT_EQ(icon.color, before);
        EXPECT_FALSE(pushIcon.picture);
        EXPECT_TRUE(log.Contains("FAILED CREATE ICON: "));
        // The link is chosen before its icon is known to load, so a click still opens the app when
        // the picture is refused.
        EXPECT_EQ(promo.urlMoregames, kRivers) << "the pick itself stands";
    }
    // The same host's good icon is taken, for the rotation and the popup alike.
    host.files["/good.png"] = PngBytes(512, 512);
    PromoGame game("");
    game.promo().linkApp = {kRivers};
    game.promo().linkIcon = {host.Url("/good.png")};
    game.promo().lstNamegames = {"Rivers"};
    game.promo().linkIconPush = host.Url("/good.png");
    game.promo().RandomIconMoregame(&game.image("IconA"));
    game.promo().CreateIconPush(&game.image("IconB"));
    game.Settle();
    EXPECT_TRUE(game.image("IconA").picture);
    EXPECT_TRUE(game.image("IconB").picture);
}

TEST(MoreGames, ThePromotedAppComesFromTheRemoteConfigurationWithItsPackage) {
    struct Case {
        std::string link;
        std::string package;
    };
    // The package is what follows the first "?id=", with "/id" and further "?id=" taken out
    // wherever they stand. So "com.x/idy/id" loses two pieces and gives "com.xy", and "com.x?id=y"
    // gives the same. With nothing after "?id=" the package becomes empty.
    const std::vector<Case> cases = {
        {"https://play.example.com/store/apps/details?id=com.x.y", "com.x.y"},
        {"market://details?id=com.x.y", "com.x.y"},
        {"https://play.example.com/store/apps/details?id=", ""},
        {"https://apps.example.com/app/rivers", "kept"},  // no "?id=": the package stays
        {"https://apps.example.com/app?id=/id1234567", "1234567"},
        {"https://apps.example.com/app?id=com.x/idy/id", "com.xy"},
        {"https://example.com/a?id=com.x?id=y", "com.xy"},
    };
    PromoGame game("");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        RemoteConfigData record;
        record.data.Push_Adr_isOpenShow = true;
        record.data.Push_Adr_linkGame = c.link;
        record.data.Push_Adr_linkIcon = "https://cdn.example.com/icon.png";
        record.data.Push_Adr_nameGame = "Rivers";
        // The order matters: the record is put in place first, then the callback tells the
        // component to read it.
        RemoteConfigManager::Config(record);
        // Written anew for each case, so that "kept" shows an untouched package and not a leftover
        // of the case before.
        game.promo().packagePush = "kept";
        engine::log::LogCapture log;
        TzNetWork::NetManager::OnCallback.Raise();
        EXPECT_EQ(game.promo().packagePush, c.package);
        EXPECT_TRUE(game.promo().isPush);
        EXPECT_EQ(game.promo().linkPush, c.link);
        EXPECT_EQ(game.promo().linkIconPush, "https://cdn.example.com/icon.png");
        EXPECT_EQ(game.promo().nameGame, "Rivers");
        EXPECT_TRUE(log.Contains("LINK PUSH = " + c.link));
    }
}

TEST(MoreGames, AConfigurationAcceptedBeforeItWokeCountsAndAStoredOneDoesNot) {
    RemoteConfigData promoted;
    promoted.data.Push_Adr_isOpenShow = true;
    promoted.data.Push_Adr_linkGame = kRivers;
    // The same text serves as the server's answer in the first half and as the stored record in
    // the second, so the results differ by where it came from and not by its content.
    const std::string text = ToJsonText(promoted);
    // No frame runs between adding the component and the checks, so the accepted configuration has
    // to be read while the component is being added. The returned pointer is valid as long as
    // `net` is.
    auto wake = [](nettest::NetGame& net) {
        net.engine().CreateObject("Services")->AddComponent<Rv_PushMoreGames>();
        return Rv_PushMoreGames::current.Get();
    };
    {
        // The answer arrives in the loading scene, before any screen makes the component.
        RecordingServer server([text](const auto& req, auto& res) {
            res.set_content(req.path == "/api/remote_config.jsp" ? text : "{}", "application/json");
        });
        nettest::NetGame net(nettest::SettingsFor(server));
        // The callback has already been raised when the component appears, so it cannot learn of
        // the promotion by listening.
        net.Settle();
        ASSERT_EQ(server.seenAt("/api/remote_config.jsp").size(), 1u);
        Rv_PushMoreGames* promo = wake(net);
        EXPECT_TRUE(promo->isPush);
        EXPECT_EQ(promo->packagePush, "com.studio.rivers");
    }
    // Clears the record accepted above; otherwise the offline game would find it in memory and the
    // test could not tell it from a stored one.
    RemoteConfigManager::Forget();
    // A run without an answer: the record stored by an earlier run is not read.
    nettest::NetGame offline(TzNetWork::ServerSettings{}, [&text](engine::Platform& p) {
        p.store->SetString(RemoteConfigManager::REMOTE_CONFIG_KEY, text);
    });
    offline.Settle();
    Rv_PushMoreGames* promo = wake(offline);
    EXPECT_FALSE(promo->isPush);
    EXPECT_TRUE(promo->linkPush.empty());
    RemoteConfigManager::Forget();
}

TEST(MoreGames, TheDevserversSamplesListThreeOtherAppsAndPromoteOneWithIconsThatDecode) {
    const std::filesystem::path samples =
        std::filesystem::path(ML_TEST_DATA_DIR) / "../../tools/devserver";
    // A file that cannot be opened reads as an empty string, so a missing sample shows as a failed
    // expectation below.
    auto read = [](const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // An icon address of the samples names a file of the more-games folder.
    auto decodes = [&](const std::string& url) {
        // The part after the prefix is looked up on disk: an address ending in "files/a.png" is
        // read from "moregames/a.png" beneath the samples. An address elsewhere counts as a
        // failure.
        const std::string prefix = "http://127.0.0.1:8787/more_game/files/";
        if (!url.starts_with(prefix)) return false;
        return bool(engine::DecodeImage(read(samples / "moregames" / url.substr(prefix.size()))));
    };
    WebHost host({{kDocument, read(samples / "moregames/android.xml")}});
    PromoGame game(host.Url(""));
    game.FetchList();
    const auto& promo = game.promo();
    EXPECT_GE(promo.linkApp.size(), 3u);
    for (std::size_t i = 0; i < promo.linkApp.size(); ++i) {
        SCOPED_TRACE(promo.linkApp[i]);
        EXPECT_TRUE(decodes(promo.linkIcon[i]));
        EXPECT_FALSE(promo.lstNamegames[i].empty());
    }
    // Without such an entry in the sample, the list check above would pass with the filter for the
    // own app never having been used.
    EXPECT_NE(read(samples / "moregames/android.xml").find("?id=com.studio.missingline</link>"),
              std::string::npos)
        << "the sample shows this app's own entry being left out";

    auto config = ParseRemoteConfigData(read(samples / "remote_config.json"));
    ASSERT_TRUE(config) << config.error();
    EXPECT_TRUE(config->data.Push_Adr_isOpenShow);
    // The popup needs both parts: an http link to open at all, and "?id=" to yield the package
    // under which a followed link is remembered.
    EXPECT_NE(config->data.Push_Adr_linkGame.find("http"), std::string::npos);
    EXPECT_NE(config->data.Push_Adr_linkGame.find("?id="), std::string::npos);
    EXPECT_TRUE(decodes(config->data.Push_Adr_linkIcon));
    // Compared as plain text, spacing included. The host has to agree with the prefix `decodes`
    // expects.
    EXPECT_NE(read(samples / "dev.json").find("\"moreGamesHost\": \"http://127.0.0.1:8787\""),
              std::string::npos);
}
