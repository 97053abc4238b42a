#include "shell/RatePanel.h"

#include <string>

#include "engine/render/Widgets.h"
#include "services/Popuprate.h"
#include "shell/ReferenceSize.h"
#include "shell/ScreenKit.h"
#include "shell/SoundMng.h"

namespace Vorlicket {

using namespace engine;
using namespace palette;

namespace {

constexpr int kStars = 5;
constexpr float kStarSize = 72;     // layout units
constexpr float kStarSpacing = 84;  // layout units between star centres

// Star number `number` (1 to 5): a gold disc (chosen), a grey ring over the same place as its
// first child (unchosen), and the star glyph over both.
Image* BuildStar(Engine& e, Object* row, int number) {
    const std::string name = "Star" + std::to_string(number);
    const float x = (float(number) - (kStars + 1) / 2.0f) * kStarSpacing;
    Object* star = UiObject(e, name.c_str(), row, {kStarSize, kStarSize}, {x, 0, 0});
    auto* chosen = star->AddComponent<Image>();
    chosen->color = kGold;
    chosen->cornerRadius = kStarSize / 2;
    star->AddComponent<Button>();
    Object* off = UiObject(e, "Unchosen", star, {kStarSize, kStarSize}, {});
    auto* unchosen = off->AddComponent<Image>();
    unchosen->color = kWhite;
    unchosen->cornerRadius = kStarSize / 2;
    unchosen->outline = kGrey;
    unchosen->outlineWidth = 4;
    Label(e, star, "\u2605", kStarSize * 0.6f, kInk);
    return chosen;
}

}  // namespace

Popuprate* BuildRatePanel(Engine& e, Object* canvas) {
    Object* panel = UiObject(e, "PopupRateStar", canvas, kReferenceSize, {});
    DimBehind(panel);
    Object* card = PopupCard(e, "RateCard", panel, {460, 350});
    Label(e, UiObject(e, "RateTitle", card, {420, 56}, {0, 115, 0}), "Enjoying the game?", 32,
          kInk);
    Label(e, UiObject(e, "RateText", card, {420, 44}, {0, 65, 0}), "Tap a star to rate it", 24,
          kGrey);
    Object* row = UiObject(e, "RateStars", card, {kStars * kStarSpacing, kStarSize}, {0, -20, 0});
    // A way out without rating: the panel closes and the schedule asks again later.
    Object* later = RoundButton(e, "BtnRateLater", card, {200, 56}, {0, -115, 0}, {0.5f, 0.5f},
                                kGrey, "NOT NOW");
    onClick(later, [panel = Ref<Object>(panel)] {
        GameCtr::SoundManager::SoundMng::PlayClick();
        if (panel) panel->SetActive(false);
    });

    Object* controller = e.CreateObject("Popuprate");
    auto* rate = controller->AddComponent<Popuprate>();
    rate->PopupRateStar = panel;
    for (int number = 1; number <= kStars; ++number) {
        Image* star = BuildStar(e, row, number);
        rate->imageStar.push_back(star);
        onClick(&star->object(), [ref = Ref<Popuprate>(rate), number] {
            if (Popuprate* r = ref.Get()) r->btnclick1(number);
        });
    }
    panel->SetActive(false);  // until the schedule shows it
    return rate;
}

}  // namespace Vorlicket
