/*
 * Builds the promotion popup as a hidden tree: a dimmed root carrying PopupPush, and a card whose
 * icon and name widgets are handed to that component to fill. The presses are wired before the
 * root is hidden.
 */
#include "shell/PushPopup.h"

#include "engine/render/Widgets.h"
#include "services/PopupPush.h"
#include "shell/ReferenceSize.h"
#include "shell/ScreenKit.h"

namespace Vorlicket {

using namespace engine;
using namespace palette;

PopupPush* BuildPushPopup(Engine& e, Object* canvas) {
    Object* popup = UiObject(e, "PopupPush", canvas, kReferenceSize, {});
    DimBehind(popup);
    auto* push = popup->AddComponent<PopupPush>();

    Object* card = PopupCard(e, "PushCard", popup, {440, 540});
    Text* title =
        Label(e, UiObject(e, "PushTitle", card, {380, 60}, {0, 205, 0}), "Try our game", 32, kInk);
    title->bold = false;

    Object* icon = UiObject(e, "imgIconPush", card, {180, 180}, {0, 65, 0});
    auto* iconImage = icon->AddComponent<Image>();
    iconImage->color = kGrey;  // a neutral tile until the app's icon arrives
    iconImage->cornerRadius = 32;
    iconImage->raycastTarget = false;
    push->imgIconPush = iconImage;

    Object* name = UiObject(e, "txtNameGame", card, {380, 60}, {0, -65, 0});
    auto* nameText = name->AddComponent<Text>();
    nameText->fontSize = 36;
    nameText->bold = true;
    nameText->color = kInk;
    // The app's name is not known here, so a long one shrinks to stay inside the 380 by 60 box.
    nameText->shrinkToFit = true;
    push->txtNameGame = nameText;

    Object* download = RoundButton(e, "BtnDownloadGame", card, {300, 80}, {0, -170, 0},
                                   {0.5f, 0.5f}, kGreen, "DOWNLOAD");
    // Anchored to the card's corner, 20 units in on both axes; RoundButton rounds by half the
    // height, so 64 by 64 gives a circle of radius 32.
    Object* close =
        RoundButton(e, "BtnClosePush", card, {64, 64}, {-20, -20, 0}, {1, 1}, kGrey, "\u00d7");
    onClick(download, push, &PopupPush::_OnClickDownloadGame);
    // Holds a Ref rather than the raw pointer, so a press does nothing once the component is gone.
    onClick(close, [ref = Ref<PopupPush>(push)] {
        if (PopupPush* p = ref.Get()) p->Close();
    });
    popup->SetActive(false);
    return push;
}

}  // namespace Vorlicket
