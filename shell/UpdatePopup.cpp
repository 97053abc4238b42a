/*
 * Builds the update panel from the screen kit's pieces and returns its PopupUpdate for the caller
 * to use.
 */
#include "shell/UpdatePopup.h"

#include "engine/render/Widgets.h"
#include "services/PopupUpdate.h"
#include "shell/ReferenceSize.h"
#include "shell/ScreenKit.h"

namespace Vorlicket {

using namespace engine;
using namespace palette;

PopupUpdate* BuildUpdatePopup(Engine& e, Object* canvas) {
    Object* panel = UiObject(e, "PopupUpdate", canvas, kReferenceSize, {});
    DimBehind(panel);
    Object* card = PopupCard(e, "UpdateCard", panel, {440, 320});
    Label(e, UiObject(e, "UpdateTitle", card, {400, 56}, {0, 95, 0}), "Update available", 32, kInk);
    // Filled on the panel's first shown frame; blank until then, as on the frame it opens.
    Text* version = Label(e, UiObject(e, "txtversion", card, {400, 44}, {0, 35, 0}), "", 26, kGrey);
    Object* button =
        RoundButton(e, "BtnUpdate", card, {240, 80}, {0, -85, 0}, {0.5f, 0.5f}, kGreen, "UPDATE");

    // Added once the card is complete, since the component hides the panel as it wakes; the
    // version label is handed over right after.
    auto* popup = panel->AddComponent<PopupUpdate>();
    popup->txtversion = version;
    // Wired through a Ref, so a press after the popup is destroyed does nothing.
    onClick(button, popup, &PopupUpdate::close);
    return popup;
}

}  // namespace Vorlicket
