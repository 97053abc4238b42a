/*
 * Builds the offline panel and its loading indicator side by side under one canvas of their own.
 * The root gets its canvas, scaler and screen fitting first, then the panel with its CheckInternet
 * component, then the indicator, which is handed to that component. From there the component
 * decides which of the two is seen, and the retry button is the player's way into it.
 */
#include "shell/InternetPanel.h"

#include "engine/render/Canvas.h"
#include "engine/render/Widgets.h"
#include "shell/Canvas.h"
#include "shell/CheckInternet.h"
#include "shell/ReferenceSize.h"
#include "shell/ScreenKit.h"
#include "shell/SoundMng.h"

namespace Vorlicket {

using namespace palette;
using engine::Color;
using engine::Engine;
using engine::Image;
using engine::Object;
using engine::Text;

namespace {

constexpr int kKeptCanvasOrder = 500;  // over every screen's canvas (10), under the ads (1000)

Object* BuildLoading(Engine& e, Object* root) {
    Object* loading = UiObject(e, "InternetLoading", root, kReferenceSize, {});
    loading->AddComponent<Image>()->color = Color{kInk.r, kInk.g, kInk.b, 0.2f};  // takes presses
    // The reference size alone may not reach the top and bottom of a tall screen, and presses
    // there would get past the indicator.
    CoverScreenHeight(loading);
    Object* disc = UiObject(e, "InternetLoadingDisc", loading, {132, 132}, {});
    auto* discImage = disc->AddComponent<Image>();
    discImage->color = Color{kInk.r, kInk.g, kInk.b, 0.85f};
    // Half of the 132 side, which makes the square a circle.
    discImage->cornerRadius = 66;
    // Presses on the disc fall through to the full-screen image behind it, which takes them.
    discImage->raycastTarget = false;
    Spinner(e, disc, {}, 96, kWhite);
    // Hidden until a retry finds the device offline.
    loading->SetActive(false);
    return loading;
}

CheckInternet* BuildPanel(Engine& e, Object* root) {
    Object* panel = UiObject(e, "InternetPanel", root, kReferenceSize, {});
    DimBehind(panel);
    Object* card = PopupCard(e, "InternetCard", panel, {440, 400});
    Label(e, UiObject(e, "InternetSign", card, {120, 90}, {0, 125, 0}), "\u26a0", 64, kGold);
    Label(e, UiObject(e, "InternetTitle", card, {390, 50}, {0, 50, 0}), "No internet connection",
          30, kInk);
    // This label is kept because the component changes its words after a failed retry; the sign
    // and title stay as they are.
    Text* line = Label(e, UiObject(e, "InternetText", card, {380, 90}, {0, -25, 0}),
                       CheckInternet::kNeedsConnection, 22, kInk);
    line->bold = false;
    line->balanceLines = true;
    Object* retry = RoundButton(e, "BtnRetryInternet", card, {240, 80}, {0, -130, 0}, {0.5f, 0.5f},
                                kGreen, "RETRY");
    // On the panel itself, so hiding the panel also makes the component's object inactive.
    auto* check = panel->AddComponent<CheckInternet>();
    check->explanation = line;
    // The handler holds a reference, not a pointer, because a duplicate panel can be removed; a
    // press then does no more than click.
    onClick(retry, [ref = engine::Ref<CheckInternet>(check)] {
        GameCtr::SoundManager::SoundMng::PlayClick();
        if (CheckInternet* c = ref.Get()) c->CloseInternet();
    });
    return check;
}

}  // namespace

CheckInternet* BuildInternetPanel(Engine& e) {
    Object* root = e.CreateObject("KeptCanvas");
    root->AddComponent<engine::Canvas>()->sortingOrder = kKeptCanvasOrder;
    root->AddComponent<engine::CanvasScaler>()->referenceResolution = kReferenceSize;
    FitToScreen(root);
    // The unqualified name is this namespace's own Canvas, a different component from the
    // engine::Canvas added above.
    root->AddComponent<Canvas>();
    CheckInternet* check = BuildPanel(e, root);
    // Under the root rather than the panel, so that it can be seen while the panel is hidden.
    check->loading = BuildLoading(e, root);
    return check;
}

}  // namespace Vorlicket
