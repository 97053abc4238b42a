#pragma once
// What the services are told about the outside world: the ad SDK's app keys, the app store and
// the maker's pages, and the host of the more-games document. Build settings (docs/settings.md),
// shipped empty: a link built on an empty setting is logged ("no store configured") and not
// opened, and with no more-games host no list is fetched. The app keys are secrets: never log
// them.
#include <string>

namespace Vorlicket {

struct ServiceSettings {
    std::string adAppKeyAndroid;  // the ad SDK's key of the Android build (9 hex characters)
    std::string adAppKeyIos;      // the same for an iOS build; this build does not use it
    std::string storeHost;        // the app store's web address, e.g. "https://play.example.com"
    std::string developerId;      // the maker's id on the store ("/store/apps/dev?id=")
    std::string groupAppLink;     // the maker's group, as a deep link into the network's app
    std::string groupWebPage;     // the same group's web page
    std::string linkPush;         // what OnOpenGamePush opens
    std::string moreGamesHost;    // serves "/more_game/files/android.xml" and its icons
    bool operator==(const ServiceSettings&) const = default;
};

}  // namespace Vorlicket
