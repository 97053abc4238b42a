#pragma once
// The update panel of the play screen: 2 s after the screen loads it opens when the remote
// configuration announces a newer version than the installed one. Drawing is off while it is up;
// its button opens this app's store page and closes it.
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Text.h"

namespace Vorlicket {

class PopupUpdate : public engine::Behaviour<PopupUpdate> {
public:
    float version = 0;  // the installed version, read from the device's version text on waking
    engine::Ref<engine::Text> txtversion;

    void CheckVersion();  // runs once, 2.0 s of scaled time after waking
    void Open();
    void close();  // the update button

protected:
    void Awake() override;
    void Start() override;  // the shown panel's first frame: fills txtversion

private:
    std::string installed_;         // the device's version text as it was read
    bool versionIsNumber_ = false;  // false: the text is no decimal number and nothing is checked
};

// A panel that hides itself at the first press anywhere after it becomes visible.
class UpdatePanel : public engine::Behaviour<UpdatePanel> {
protected:
    void Update() override;
};

}  // namespace Vorlicket
