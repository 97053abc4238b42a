#pragma once
// The promotion popup: the promoted app's name and icon, a download button that follows its
// store link, and a close button. It starts no stroke under it.
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "services/PopupBase.h"

namespace Vorlicket {

class PopupPush : public engine::Behaviour<PopupPush, PopupBase> {
public:
    engine::Ref<engine::Text> txtNameGame;
    engine::Ref<engine::Image> imgIconPush;

    void Open() override { PopupBase::Open(); }
    // Fills and opens the popup when the promotion link is an http(s) address.
    void _Init();
    void _OnClickDownloadGame();
};

}  // namespace Vorlicket
