#pragma once
// Cross-promotion of the maker's other apps. Once per run it fetches the more-games document
// (settings.moreGamesHost + "/more_game/files/android.xml"), rotates a random app's icon on the
// images it is given (every 5 s) and opens the store link picked last; it also holds the
// promoted app of the remote configuration, the followed-link keys and the popup's icon.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Image.h"

namespace Vorlicket {

// Reads the more-games document `text`: appends each app's link, icon and name to the three lists,
// in document order, skipping the app whose link contains `ownId`. A document that is no XML or
// lists no app adds nothing; an app without one of the three ends the list there. Logs each case.
void ReadMoreGames(const std::string& text, const std::string& ownId,
                   std::vector<std::string>& links, std::vector<std::string>& icons,
                   std::vector<std::string>& names);

class Rv_PushMoreGames : public engine::Behaviour<Rv_PushMoreGames> {
public:
    static inline engine::Ref<Rv_PushMoreGames> current;  // the one that woke last
    std::string moreGamesHost;  // set by the scene builder; "" fetches no document

    int _numb = 0;
    std::string IdGame;
    std::vector<std::string> linkApp;  // these three always have one length
    std::vector<std::string> linkIcon;
    std::vector<std::string> lstNamegames;
    std::optional<std::string> urlMoregames;
    std::optional<std::string> urlIconMoreGames;
    std::string linkPush;
    std::string packagePush;
    std::string nameGame;
    bool isPush = false;
    std::string linkIconPush;
    static inline const std::string keySaveGame = "pushDownloaded_";

    void RandomIconMoregame(engine::Image* img);
    void OnClickMoreGame();
    void HandleRemoteUpdate();
    bool CheckDownloadedGame();
    void OnDownloadedGame();
    void CreateIconPush(engine::Image* img);
    void GeneralIcon(engine::Image* img);
    void RandomApp(engine::Image* _img);

protected:
    void Awake() override;
    void Start() override;

private:
    // One icon rotation: the image it shows on and its routine.
    struct Rotation {
        engine::Ref<engine::Image> image;
        engine::RoutineId routine = 0;
    };

    engine::Routine IELoadXmlMoreGame();
    engine::Routine _RandomMoreGame(engine::Ref<engine::Image> img);
    engine::Routine createIcon(engine::Ref<engine::Image> img);
    engine::Routine IECreateIconPush(engine::Ref<engine::Image> img);

    std::vector<Rotation> rotations_;  // at most one per image
};

}  // namespace Vorlicket
