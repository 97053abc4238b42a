#pragma once
// The rating prompt: a panel of five stars shown after solved levels (first at a configured
// level, then every N solved levels) until the player has tapped the stars once. Five stars hand
// the player to the store's page of this app; fewer only close the panel. The panel starts no
// stroke under it.
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Image.h"

namespace Vorlicket {

class Popuprate : public engine::Behaviour<Popuprate> {
public:
    static inline engine::Ref<Popuprate> ins;
    // The stars, first at index 0. A star's chosen look shows its button's image and hides the
    // image on its first child; the unchosen look the other way round.
    std::vector<engine::Ref<engine::Image>> imageStar;
    engine::Ref<engine::Object> PopupRateStar;  // the panel
    bool isRate = false;                        // "isRate": the stars were tapped once
    bool isshowrate = false;                    // "isshowrate": the first prompt was shown

    void btnclick1(int _index);  // a tap on star number _index (1 to 5)
    void checkStar();            // hides every star's button image
    void CheckrateData();
    void CheckShowrate();
    // Shows the panel (and calls checkStar) unless the player rated; then hides it.
    void PresentPrompt();

    virtual void load();
    virtual void save();
    virtual void loadShowrate();
    virtual void saveShowrate();

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Routine timePopupStar();
    engine::Routine Rateinapp();
};

}  // namespace Vorlicket
