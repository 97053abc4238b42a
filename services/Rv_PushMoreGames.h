#pragma once
// Cross-promotion of the maker's other apps: the more-games icons and the link they open.
// The app list arrives with the services layer; until then there is no promoted app, so the
// icons keep the placeholder the scene drew and the more-games link has no value.
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Image.h"

namespace Vorlicket {

class Rv_PushMoreGames : public engine::Behaviour<Rv_PushMoreGames> {
public:
    static inline engine::Ref<Rv_PushMoreGames> current;  // the instance that woke last
    std::optional<std::string> urlMoregames;              // store link of the app picked last

    // Shows a promoted app's icon on `img`. With no app list there is none to show: the image
    // is left as it is.
    void RandomIconMoregame(engine::Image* img);

    // Opens the store link of the app picked last.
    void OnClickMoreGame();

protected:
    void Awake() override;
};

}  // namespace Vorlicket
