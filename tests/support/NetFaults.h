#pragma once
// The network faults the game is tested (tests/net/FaultTests.cpp) and measured
// (bench/NetFaultBench.cpp) against, one row each, and a session of the shipped game that meets
// one of them: launch, main screen, play, two levels solved while the fault happens, paced to the
// wall clock as a device's frames are.
//
// The servers answer well unless the row says otherwise: the remote configuration switches the
// promotion popup on from level 1 with an icon, the more-games document lists two apps with
// icons, reports get 200. A row breaks every server (refused, no answer...) or one answer (the
// configuration, the document, the icons).
#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "app/ContentDir.h"
#include "app/GameScenes.h"
#include "engine/app/Game.h"
#include "engine/app/HeadlessDriver.h"
#include "engine/http/HttpClient.h"
#include "engine/input/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/ImageDecode.h"
#include "engine/render/UiSystem.h"
#include "game/GameMgr.h"
#include "net/NetManager.h"
#include "shell/MainUI.h"
#include "shell/PlayScene.h"
#include "tests/engine/http/LoopbackServer.h"
#include "tests/support/FaultServer.h"
#include "tests/support/PngBytes.h"
#include "tools/leveltool/Solutions.h"
#include "tools/leveltool/Strokes.h"

namespace netfaults {

using testsupport::FaultReply;
using testsupport::FaultRequest;

inline const std::string kPackage = "com.example.app";  // what the test device reports
inline const std::string kAccessKey = "5f0c6a2e-91d4-4b7a-8e3f-2c1d0b9a8e7f";
inline const std::string kLoggingKey = "Qw3rTy7uIo9pAs2dFg4hJk6lZx8cVb1n";
inline const std::string kPromoted =
    "https://store.example/store/apps/details?id=com.studio.rivers";
inline constexpr const char* kConfigPath = "/api/remote_config.jsp";
inline constexpr const char* kDocumentPath = "/more_game/files/android.xml";

// Which answers a row spoils.
enum class Spoils { Everything, Config, Document, Icons };

struct NetFault {
    std::string name;
    Spoils spoils = Spoils::Everything;
    // The spoilt answer, given the request and the answer it would have had.
    std::function<FaultReply(const FaultRequest&, const FaultReply& good)> serve;
    bool refused = false;       // every address is a port that refuses connections
    bool unresolvable = false;  // every address is a host name that does not resolve
};

// Test output names a row by its name.
inline void PrintTo(const NetFault& fault, std::ostream* out) {
    *out << fault.name;
}

// ---- the good answers ----

inline std::string GoodConfig(const std::string& base) {
    nlohmann::ordered_json data = {
        {"indexShowAds", 1},
        {"Rate_indexShow", 10},
        {"Rate_levelStartShow", 10},
        {"Push_Adr_isOpenShow", true},
        {"Push_Adr_linkGame", kPromoted},
        {"Push_Adr_linkIcon", base + "/icons/promo.png"},
        {"Push_Adr_nameGame", "Rivers"},
        {"Push_indexShow", 20},
        {"Push_levelStartShow", 1},
        {"version_Adr", 0.4},
        {"indexLoadLevelGroup", 0},
    };
    return nlohmann::ordered_json{{"code", "0"}, {"msg", "ok"}, {"data", data}}.dump();
}

inline std::string GoodDocument(const std::string& base) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><moregames>"
           "<app><link>https://store.example/store/apps/details?id=com.studio.lanterns</link>"
           "<icon>" +
           base +
           "/icons/lanterns.png</icon><name>Lanterns</name></app>"
           "<app><link>https://store.example/store/apps/details?id=com.studio.planes</link>"
           "<icon>" +
           base + "/icons/planes.png</icon><name>Paper Planes</name></app></moregames>";
}

inline const std::string& GoodIcon() {
    static const std::string png = testsupport::PngBytes(64, 64);
    return png;
}

inline FaultReply GoodAnswer(const FaultRequest& request, const std::string& base) {
    if (request.path == kConfigPath)
        return FaultReply::With(200, "application/json", GoodConfig(base));
    if (request.path == kDocumentPath)
        return FaultReply::With(200, "application/xml", GoodDocument(base));
    if (request.path.starts_with("/icons/")) return FaultReply::With(200, "image/png", GoodIcon());
    return FaultReply::With(200, "application/json", R"({"code":0,"msg":"ok"})");
}

inline bool IsSpoilt(Spoils spoils, const FaultRequest& request) {
    switch (spoils) {
        case Spoils::Everything:
            return true;
        case Spoils::Config:
            return request.path == kConfigPath;
        case Spoils::Document:
            return request.path == kDocumentPath;
        case Spoils::Icons:
            return request.path.starts_with("/icons/");
    }
    return false;
}

// ---- the rows ----

inline FaultReply Body(int status, std::string type, std::string body) {
    return FaultReply::With(status, std::move(type), std::move(body));
}

// A configuration answer holding `data` as its settings.
inline std::function<FaultReply(const FaultRequest&, const FaultReply&)> ConfigData(
    std::string data) {
    return [data](const FaultRequest&, const FaultReply&) {
        return Body(200, "application/json", R"({"code":"0","msg":"ok","data":)" + data + "}");
    };
}

inline std::function<FaultReply(const FaultRequest&, const FaultReply&)> Document(
    std::string text, std::string type = "application/xml") {
    return [text, type](const FaultRequest&, const FaultReply&) { return Body(200, type, text); };
}

// A PNG's signature and header chunk for a picture of that size, and no picture data: what a
// decoder would have to allocate is all in the header.
inline std::string PngHeaderOnly(std::uint32_t width, std::uint32_t height) {
    std::string png = testsupport::PngBytes(1, 1);
    auto put = [&png](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) png[at + std::size_t(i)] = char((v >> (24 - 8 * i)) & 0xff);
    };
    put(16, width);
    put(20, height);
    return png;
}

// A side x side PNG icon with a little noise in every pixel, so it is neither trivial to decode
// nor over 1 MiB (up to 1024 x 1024).
inline std::string NoisyIcon(int side) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    std::uint32_t noise = 12345;
    for (int y = 0; y < side; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
        for (int x = 0; x < side; ++x) {
            noise = noise * 1664525u + 1013904223u;
            const std::uint32_t v = (std::uint32_t(x / 4) & 0xffu) ^ ((noise >> 28) & 1u);
            row[x] = 0xff000000u | (v << 16) | ((v ^ 0x40u) << 8) | (255u - v);
        }
    }
    cairo_surface_mark_dirty(s);
    std::string out;
    cairo_surface_write_to_png_stream(
        s,
        [](void* closure, const unsigned char* bytes, unsigned int length) {
            static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(bytes),
                                                       length);
            return CAIRO_STATUS_SUCCESS;
        },
        &out);
    cairo_surface_destroy(s);
    return out;
}

inline const std::vector<NetFault>& Faults() {
    using K = FaultReply::Kind;
    auto kind = [](K k) {
        return [k](const FaultRequest&, const FaultReply& good) {
            FaultReply r = good;
            r.kind = k;
            return r;
        };
    };
    auto status = [](int code, std::string page) {
        return [code, page](const FaultRequest&, const FaultReply&) {
            return Body(code, "text/html", page);
        };
    };
    // The good answer padded with white space to that many MiB: only its size is wrong.
    auto padded = [](std::size_t mebibytes) {
        return [mebibytes](const FaultRequest&, const FaultReply& good) {
            FaultReply r = good;
            r.body.append((mebibytes << 20) - r.body.size(), ' ');
            return r;
        };
    };
    static const std::vector<NetFault> faults = {
        {"none", Spoils::Everything, [](const FaultRequest&, const FaultReply& g) { return g; }},
        {"connection refused", Spoils::Everything, {}, true},
        {"name does not resolve", Spoils::Everything, {}, false, true},
        {"no answer", Spoils::Everything, kind(K::Silent)},
        {"a byte a second", Spoils::Everything, kind(K::Trickle)},
        {"reset mid-body", Spoils::Everything, kind(K::Reset)},
        {"status 500", Spoils::Everything, status(500, "<html><body>Internal error</body></html>")},
        {"status 404", Spoils::Everything, status(404, "<html><body>Not here</body></html>")},
        {"2 MiB body", Spoils::Everything, padded(2)},
        {"10 MiB body", Spoils::Everything, padded(10)},
        {"invalid JSON", Spoils::Config, ConfigData(R"({"indexShowAds": 3, "Rate_indexShow": )")},
        {"wrong shape: integer", Spoils::Config,
         ConfigData(R"({"indexShowAds": "3", "Rate_indexShow": 7})")},
        {"wrong shape: integer out of range", Spoils::Config,
         ConfigData(R"({"indexShowAds": 4294967301, "Rate_indexShow": 7})")},
        {"wrong shape: boolean", Spoils::Config,
         ConfigData(R"({"Push_Adr_isOpenShow": 1, "Push_Adr_linkGame": ")" + kPromoted +
                    R"(", "Push_levelStartShow": 1, "Rate_indexShow": 7})")},
        {"wrong shape: text", Spoils::Config,
         ConfigData(R"({"Push_Adr_isOpenShow": true, "Push_Adr_linkGame": 42, )"
                    R"("Push_levelStartShow": 1, "Rate_indexShow": 7})")},
        {"wrong shape: float", Spoils::Config,
         ConfigData(R"({"version_Adr": "9.5", "Rate_indexShow": 7})")},
        {"wrong shape: record", Spoils::Config, ConfigData(R"([1, 2, 3])")},
        {"wrong shape: null", Spoils::Config,
         ConfigData(R"({"indexShowAds": null, "Rate_indexShow": 7})")},
        {"wrong shape: not an object", Spoils::Config, Document(R"(["data"])", "application/json")},
        {"100 KiB of JSON", Spoils::Config,
         [](const FaultRequest&, const FaultReply& good) {
             FaultReply r = good;
             std::string values = "\"more\":[0";
             while (values.size() < (std::size_t{100} << 10)) values += ",0";
             r.body.insert(1, values + "],");
             return r;
         }},
        {"deeply nested JSON", Spoils::Config,
         ConfigData(R"({"indexShowAds": )" + std::string(30000, '[') + std::string(30000, ']') +
                    "}")},
        {"invalid UTF-8 in JSON", Spoils::Config,
         ConfigData("{\"Push_Adr_nameGame\": \"Riv\xff\xfe"
                    "ers\", \"Rate_indexShow\": 7}")},
        {"invalid UTF-8 in XML", Spoils::Document,
         [](const FaultRequest& req, const FaultReply& good) {
             FaultReply r = good;
             const std::size_t at = r.body.find("Lanterns</name>");
             if (at != std::string::npos) r.body.insert(at, "\xff\xfe\xc0");
             (void)req;
             return r;
         }},
        {"300 KiB document", Spoils::Document,
         [](const FaultRequest&, const FaultReply& good) {
             FaultReply r = good;
             const std::string app =
                 "<app><link>https://store.example/x</link><icon></icon>"
                 "<name>x</name></app>";
             std::string apps;
             while (apps.size() < (std::size_t{300} << 10) - r.body.size()) apps += app;
             r.body.insert(r.body.find("</moregames>"), apps);
             return r;
         }},
        {"deeply nested XML", Spoils::Document,
         [](const FaultRequest&, const FaultReply& good) {
             FaultReply r = good;
             std::string open, close;
             for (int i = 0; i < 35000; ++i) open += "<a>", close += "</a>";
             r.body.insert(r.body.find("https://store.example"), open);
             r.body.insert(r.body.find("</link>"), close);
             return r;
         }},
        {"malformed XML", Spoils::Document,
         Document("<moregames><app><link>https://store.example/x</link><icon>")},
        {"HTML in place of XML", Spoils::Document,
         Document("<!DOCTYPE html><html><head><title>Welcome</title></head>"
                  "<body><p>Parked domain<br></body></html>",
                  "text/html")},
        {"not an image", Spoils::Icons, Document("<html>no picture here</html>", "image/png")},
        {"largest icon taken", Spoils::Icons,
         [](const FaultRequest&, const FaultReply&) {
             static const std::string png = NoisyIcon(engine::kMaxDecodedImageSide);
             return Body(200, "image/png", png);
         }},
        {"1024 x 1024 icon", Spoils::Icons,
         [](const FaultRequest&, const FaultReply&) {
             static const std::string png = NoisyIcon(1024);
             return Body(200, "image/png", png);
         }},
        {"huge image", Spoils::Icons,
         [](const FaultRequest&, const FaultReply&) {
             return Body(200, "image/png", PngHeaderOnly(40000, 40000));
         }},
    };
    return faults;
}

// ---- a session against one row ----

class FaultSession {
public:
    using Clock = std::chrono::steady_clock;

    explicit FaultSession(const NetFault& fault) : fault_(fault) {
        std::string base;
        if (fault.refused) {
            refusing_ = std::make_unique<httptest::RefusingPort>();
            base = "http://127.0.0.1:" + std::to_string(refusing_->port());
        } else if (fault.unresolvable) {
            base = "http://missingline-faults.invalid";
        } else {
            server_ = std::make_unique<testsupport::FaultServer>(
                [this, spoils = fault.spoils, serve = fault.serve](const FaultRequest& req) {
                    FaultReply good = GoodAnswer(req, base_);
                    return IsSpoilt(spoils, req) ? serve(req, good) : good;
                });
            base = server_->Url("");
        }
        base_ = base;
        TzNetWork::ServerSettings servers;
        servers.apiServer = base;
        servers.accessKey = kAccessKey;
        servers.loggingEndpoints[kPackage] = base + "/?apikey=" + kLoggingKey;
        Vorlicket::ServiceSettings services;
        services.storeHost = "https://store.example";
        services.moreGamesHost = base;
        static const auto content = std::make_shared<const Vorlicket::PlaySceneContent>(
            Vorlicket::LoadPlaySceneContent(app::FindContentDir()));
        content_ = content;
        game_ = std::make_unique<engine::Game>(engine::Platform::CreateForTests(),
                                               app::GameScenes(content_, servers, services));
        game_->Boot(0);
        next_ = Clock::now();
    }
    ~FaultSession() {
        game_.reset();  // the requests go before the servers
        TzNetWork::NetManager::Destroy();
    }
    FaultSession(const FaultSession&) = delete;
    FaultSession& operator=(const FaultSession&) = delete;

    // Draw each frame, as a window does (the benchmark's frames), or only step it (the tests').
    bool render = false;

    engine::Game& game() { return *game_; }
    engine::Engine& engine() { return game_->engine(); }
    const testsupport::FaultServer* server() const { return server_.get(); }

    // ---- what the session saw ----
    int frames = 0;
    int framesWhilePending = 0;  // frames that ended with a request still in flight
    double worstFrameMs = 0;     // the longest frame (its steps, and its drawing when rendered)
    double worstFrameInFlightMs =
        0;           // the longest of those begun or ended with a request in flight
    int solved = 0;  // levels solved
    bool pendingAtLastSolve = false;

    // One frame (fed with this frame's input, if any), then a sleep to the next 1/60 s of wall
    // time.
    void Frame(const std::function<void(engine::Input&)>& feed = {}) {
        engine::Input& in = game_->input();
        in.BeginFrame();
        if (feed) feed(in);
        const bool pendingBefore = Pending();
        const auto start = Clock::now();
        game_->Frame(engine::Game::kHeadlessFrame);
        if (render) game_->Render();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        worstFrameMs = std::max(worstFrameMs, ms);
        ++frames;
        if (Pending()) ++framesWhilePending;
        if (pendingBefore || Pending()) worstFrameInFlightMs = std::max(worstFrameInFlightMs, ms);
        next_ += std::chrono::microseconds(16667);
        if (next_ > Clock::now())
            std::this_thread::sleep_until(next_);
        else
            next_ = Clock::now();
    }
    bool Pending() { return game_->platform().http->pending() > 0; }
    bool Until(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit && !done(); ++i) Frame();
        return done();
    }
    // Presses and releases the control once it is on screen (two frames).
    bool Click(const char* name) {
        if (!Until([&] { return engine().Find(name) != nullptr; }, 600)) return false;
        const engine::UiSystem* ui = engine().services.ui;
        auto px = ui ? ui->ScreenPointOf(*engine().Find(name)) : std::nullopt;
        if (!px) return false;
        Frame([&](engine::Input& in) { in.PointerDown(*px); });
        Frame([&](engine::Input& in) { in.PointerUp(*px); });
        return true;
    }
    // Draws the level's solving stroke as a hand would, one point a frame.
    bool Solve(int level) {
        auto solution =
            leveltool::SolutionForLevel(content_->catalogue, *content_->templates, level);
        if (!solution) return false;
        auto stroke = leveltool::HandDrawn(solution->stroke, leveltool::kHandSpeed,
                                           leveltool::kHandWobble, std::uint32_t(level));
        Pointer(engine::PointerAction::Press, stroke.front());
        for (std::size_t i = 1; i < stroke.size(); ++i)
            Pointer(engine::PointerAction::Move, stroke[i]);
        Pointer(engine::PointerAction::Release, stroke.back());
        const bool ok =
            Vorlicket::GameMgr::Instance() && Vorlicket::GameMgr::Instance()->_level == level + 1;
        if (ok) {
            ++solved;
            pendingAtLastSolve = Pending();
        }
        return ok;
    }

    // The whole walk: the main screen a second and a half (the document is asked for after
    // one), play, two levels solved and NEXT pressed after each; a promotion popup after the
    // first is looked at (once its icon request is over) and closed. False at the first step
    // that did not happen.
    bool Play() {
        if (!Until([&] { return engine().activeScene() == 1 && engine().Find("BtnPlay"); }, 600))
            return false;
        for (int i = 0; i < 90; ++i) Frame();
        if (!Click("BtnPlay")) return false;
        if (!Until([&] { return Vorlicket::MainUI::Ins.Get() != nullptr; }, 60)) return false;
        for (int i = 0; i < 30; ++i) Frame();
        for (int level = 1; level <= 2; ++level) {
            if (!Solve(level)) return false;
            auto* hud = Vorlicket::MainUI::Ins.Get();
            if (!hud || !Until([&] { return hud->NextLv->activeSelf(); }, 300)) return false;
            if (level == 1 && engine().Find("PopupPush")) {
                popupShown = true;
                const auto until = Clock::now() + std::chrono::seconds(6);
                while (Pending() && Clock::now() < until) Frame();
                popupIconShown = HasPicture("imgIconPush");
                if (!Click("BtnClosePush")) return false;
            }
            if (!Click("NextLv")) return false;
        }
        return true;
    }
    bool popupShown = false;      // the promotion popup came up after level 1
    bool popupIconShown = false;  // with the promoted app's icon
    // Whether the image of that name on screen shows a downloaded picture.
    bool HasPicture(const char* name) {
        engine::Object* object = engine().Find(name);
        auto* image = object ? object->GetComponent<engine::Image>() : nullptr;
        return image && image->picture != nullptr;
    }

    // Frames at the same pace until no request is in flight (at most `seconds`).
    void Settle(double seconds = 12) {
        const auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                              std::chrono::duration<double>(seconds));
        do Frame();
        while (Pending() && Clock::now() < until);
    }

private:
    void Pointer(engine::PointerAction action, engine::Vec2 at) {
        engine::Camera* camera = engine::Camera::Main(engine());
        const engine::Vec2 px = camera ? camera->WorldToScreen(at) : engine::Vec2{};
        Frame([&](engine::Input& in) {
            if (action == engine::PointerAction::Press) in.PointerDown(px);
            if (action == engine::PointerAction::Move) in.PointerMove(px);
            if (action == engine::PointerAction::Release) in.PointerUp(px);
        });
    }

    NetFault fault_;
    std::string base_;
    std::unique_ptr<httptest::RefusingPort> refusing_;
    std::unique_ptr<testsupport::FaultServer> server_;
    std::shared_ptr<const Vorlicket::PlaySceneContent> content_;
    std::unique_ptr<engine::Game> game_;
    Clock::time_point next_;
};

}  // namespace netfaults
