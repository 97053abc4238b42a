#include "services/Rv_PushMoreGames.h"

#include <pugixml.hpp>

#include <exception>
#include <memory>
#include <utility>

#include "engine/device/Device.h"
#include "engine/http/PendingRequest.h"
#include "engine/log/Log.h"
#include "engine/render/ImageDecode.h"
#include "engine/store/Store.h"
#include "net/NetManager.h"
#include "net/RemoteConfigManager.h"

namespace Vorlicket {

namespace {

constexpr const char* kDocumentPath = "/more_game/files/android.xml";
constexpr double kRotationSeconds = 5.0;
// A longer document is a failed fetch: it is not read further, nor parsed on a frame (a list of
// dozens of apps takes a few kilobytes; parsing a megabyte of them takes 16 ms).
constexpr std::size_t kMaxDocumentBytes = std::size_t{256} << 10;

// A plain GET: the maker's web host is no server of ours, so it gets no access key or other
// header of our own.
engine::HttpRequest PlainGet(std::string url, bool image) {
    engine::HttpRequest request;
    request.url = std::move(url);
    request.binary = image;
    // A larger icon is refused anyway; stop receiving it there.
    request.maxResponseBytes = image ? engine::kMaxEncodedImageBytes : kMaxDocumentBytes;
    return request;
}

// Every piece of text inside the element, in document order. A walk, not a recursion: the
// document comes from outside, and markup nested tens of thousands deep must not run the stack
// out.
std::string InnerText(const pugi::xml_node& element) {
    std::string text;
    for (pugi::xml_node n = element.first_child(); n;) {
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) text += n.value();
        if (n.type() == pugi::node_element && n.first_child()) {
            n = n.first_child();
            continue;
        }
        while (!n.next_sibling() && n.parent() != element) n = n.parent();
        n = n.next_sibling();  // none after the element's last child
    }
    return text;
}

// `text` without any occurrence of `part` (one pass, left to right).
std::string WithoutEvery(const std::string& text, const std::string& part) {
    std::string out;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find(part, from)) != std::string::npos; from = at + part.size())
        out.append(text, from, at - from);
    out.append(text, from);
    return out;
}

// Gives the image the downloaded picture, or says why there is none; the image is left as it was
// unless a picture was made.
engine::Result<void> ShowIcon(engine::Image* img, const engine::Result<engine::HttpResponse>& got) {
    if (!got) return engine::Fail(got.error());
    if (!got->success()) return engine::Fail("HTTP " + std::to_string(got->status));
    auto picture = engine::DecodeImage(got->body);
    if (!picture) return engine::Fail(picture.error());
    if (!img) return engine::Done();
    img->picture = *picture;
    // The placeholder tile's colour would tint the icon: show its own colours.
    img->color = {1, 1, 1, img->color.a};
    return engine::Done();
}

}  // namespace

void ReadMoreGames(const std::string& text, const std::string& ownId,
                   std::vector<std::string>& links, std::vector<std::string>& icons,
                   std::vector<std::string>& names) {
    pugi::xml_document xml;
    const pugi::xml_parse_result parsed = xml.load_buffer(text.data(), text.size());
    if (!parsed) {
        engine::log::Error("More games: the list is no XML document ({} at byte {}); no app added",
                           parsed.description(), parsed.offset);
        return;
    }
    const pugi::xpath_node_set apps = xml.select_nodes("/moregames/app");
    if (apps.empty()) {
        engine::log::Info(" something else!");
        return;
    }
    for (const pugi::xpath_node& entry : apps) {
        const pugi::xml_node app = entry.node();
        const pugi::xml_node link = app.child("link");
        if (!link) {
            engine::log::Error("More games: an app of the list has no link; the list ends there");
            return;
        }
        const std::string linkText = InnerText(link);
        if (linkText.find(ownId) != std::string::npos) continue;  // this app's own entry
        const pugi::xml_node icon = app.child("icon");
        const pugi::xml_node name = app.child("name");
        if (!icon || !name) {
            engine::log::Error("More games: an app of the list has no {}; the list ends there",
                               !icon ? "icon" : "name");
            return;
        }
        // All three or none, so the lists always have one length.
        links.push_back(linkText);
        icons.push_back(InnerText(icon));
        names.push_back(InnerText(name));
    }
}

void Rv_PushMoreGames::Awake() {
    current = this;
    TzNetWork::NetManager::OnCallback.Subscribe(engine::Ref<Rv_PushMoreGames>(this),
                                                [this] { HandleRemoteUpdate(); });
    // The first screen with this component comes after the loading scene, where the answer often
    // arrives: a notification raised before it woke still counts. A record stored by an earlier
    // run never does.
    if (TzNetWork::NetManager::Instance().remoteConfigAccepted) HandleRemoteUpdate();
}

void Rv_PushMoreGames::Start() {
    StartRoutine(IELoadXmlMoreGame());
}

engine::Routine Rv_PushMoreGames::IELoadXmlMoreGame() {
    co_await engine::Wait(1.0);
    IdGame = engine().services.device ? engine().device().packageId() : std::string();
    if (moreGamesHost.empty() || !engine().services.http) {
        engine::log::Info("More games: no more-games host is set; the list is not fetched");
        co_return;
    }
    engine::PendingRequest document(engine().http(),
                                    PlainGet(moreGamesHost + kDocumentPath, false));
    while (!document.done()) co_await engine::NextFrame();
    std::string text;
    if (document.answer())
        text = document.answer()->body;
    else
        engine::log::Warning("More games: the list did not arrive: {}", document.answer().error());
    if (text == "Page not found" || text.empty()) {
        engine::log::Info("don't load!");
        co_return;
    }

    ReadMoreGames(text, IdGame, linkApp, linkIcon, lstNamegames);
}

void Rv_PushMoreGames::RandomIconMoregame(engine::Image* img) {
    std::erase_if(rotations_, [this, img](const Rotation& r) {
        engine::Image* shown = r.image.Get();
        if (shown && shown != img) return false;
        StopRoutine(r.routine);  // a restart for the same image, or one whose image is gone
        return true;
    });
    if (!img) return;
    rotations_.push_back({img, StartRoutine(_RandomMoreGame(img))});
}

engine::Routine Rv_PushMoreGames::_RandomMoreGame(engine::Ref<engine::Image> img) {
    while (engine::Image* shown = img.Get()) {
        GeneralIcon(shown);
        co_await engine::Wait(kRotationSeconds);
    }
}

void Rv_PushMoreGames::GeneralIcon(engine::Image* img) {
    try {
        RandomApp(img);
    } catch (const std::exception& e) {
        engine::log::Warning("More games: no app was picked: {}", e.what());
    }
}

void Rv_PushMoreGames::RandomApp(engine::Image* _img) {
    _numb = 0;
    if (!linkApp.empty()) {
        if (engine().services.device) _numb = engine().device().RandomRange(0, int(linkApp.size()));
        if (!linkApp.at(std::size_t(_numb)).empty()) urlMoregames = linkApp.at(std::size_t(_numb));
    }
    if (!linkIcon.empty() && !linkIcon.at(std::size_t(_numb)).empty()) {
        urlIconMoreGames = linkIcon.at(std::size_t(_numb));
        StartRoutine(createIcon(_img));
    }
}

engine::Routine Rv_PushMoreGames::createIcon(engine::Ref<engine::Image> img) {
    if (!urlIconMoreGames || urlIconMoreGames->empty() || !img) co_return;
    engine::PendingRequest icon(engine().http(), PlainGet(*urlIconMoreGames, true));
    while (!icon.done()) co_await engine::NextFrame();
    if (auto shown = ShowIcon(img.Get(), icon.answer()); !shown)
        engine::log::Info("More games: the icon is not shown: {}", shown.error());
}

void Rv_PushMoreGames::CreateIconPush(engine::Image* img) {
    StartRoutine(IECreateIconPush(img));
}

engine::Routine Rv_PushMoreGames::IECreateIconPush(engine::Ref<engine::Image> img) {
    if (linkIconPush.empty() || !img) co_return;
    engine::PendingRequest icon(engine().http(), PlainGet(linkIconPush, true));
    while (!icon.done()) co_await engine::NextFrame();
    if (auto shown = ShowIcon(img.Get(), icon.answer()); !shown)
        engine::log::Warning("FAILED CREATE ICON: {}", shown.error());
}

void Rv_PushMoreGames::OnClickMoreGame() {
    if (!urlMoregames) {
        engine::log::Info("More games: there is no promoted app yet");
        return;
    }
    if (engine().services.device) engine().device().OpenUrl(*urlMoregames);
}

void Rv_PushMoreGames::HandleRemoteUpdate() {
    const DataRemote& remote = RemoteConfigManager::Config().data;
    isPush = remote.Push_Adr_isOpenShow;
    linkPush = remote.Push_Adr_linkGame;
    engine::log::Info("LINK PUSH = {}", linkPush);
    if (const std::size_t at = linkPush.find("?id="); at != std::string::npos)
        packagePush = linkPush.substr(at);
    linkIconPush = remote.Push_Adr_linkIcon;
    nameGame = remote.Push_Adr_nameGame;
    packagePush = WithoutEvery(packagePush, "?id=");
    packagePush = WithoutEvery(packagePush, "/id");
}

bool Rv_PushMoreGames::CheckDownloadedGame() {
    const std::string key = keySaveGame + packagePush;
    const int value = engine().store().GetInt(key, 0);
    engine::log::Info("key save game {} is download{}", key, value);
    return value == 1 || packagePush.empty();
}

void Rv_PushMoreGames::OnDownloadedGame() {
    engine().store().SetInt(keySaveGame + packagePush, 1);
    if (engine().services.device) engine().device().OpenUrl(linkPush);
}

}  // namespace Vorlicket
