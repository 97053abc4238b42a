#pragma once
// The main screen's controls: the clicks of its buttons, the more-games link and icons.
#include "engine/core/Engine.h"
#include "engine/render/Image.h"

namespace Vorlicket {

class GameCtrMainScreen : public engine::Behaviour<GameCtrMainScreen> {
public:
    engine::Ref<engine::Image> imgMoregames;        // the more-games icon on the main screen
    engine::Ref<engine::Image> imgMoregameSetting;  // the more-games icon on its settings panel

    // The play, settings and settings-back buttons: a click when sound effects are on.
    void Btn_Play() { Click(); }
    void nextSetting() { Click(); }
    void backSetting() { Click(); }
    // The more-games button: opens the link of the promoted app picked last, if any.
    void _OnClickMoregames();
    // Asks cross-promotion for an icon for both images.
    void OnRandomMoregames();

protected:
    void Start() override { OnRandomMoregames(); }

private:
    void Click();
};

}  // namespace Vorlicket
