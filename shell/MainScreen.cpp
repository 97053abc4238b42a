#include "shell/MainScreen.h"

#include <algorithm>
#include <memory>

#include "engine/input/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Widgets.h"
#include "shell/BGScale.h"
#include "shell/GameCtrMainScreen.h"
#include "shell/LoadScene.h"
#include "shell/LvlMainsceen.h"
#include "shell/ReferenceSize.h"
#include "shell/ScreenKit.h"
#include "shell/SettingUI.h"

namespace Vorlicket {

using namespace engine;
using namespace palette;

namespace {

// Shows the best level kept by LvlMainsceen, following it when it changes.
class BestLevelLabel : public Behaviour<BestLevelLabel> {
public:
    Ref<Text> label;

protected:
    void Update() override {
        LvlMainsceen* best = LvlMainsceen::ins.Get();
        Text* text = label.Get();
        if (!best || !text || best->lvMaxMainSceen == shown_) return;
        shown_ = best->lvMaxMainSceen;
        text->text = "BEST LEVEL " + std::to_string(shown_);
    }

private:
    int shown_ = -1;
};

// The picture the game is about: a square with its top side missing, the side dashed in gold.
void BuildEmblem(Engine& e, Object* parent) {
    Object* emblem = UiObject(e, "Emblem", parent, {200, 200}, {0, 55, 0});
    auto side = [&](Vec2 size, Vec3 at, Color color) {
        auto* image = UiObject(e, "Side", emblem, size, at)->AddComponent<Image>();
        image->color = color;
        image->cornerRadius = std::min(size.x, size.y) / 2;
        image->raycastTarget = false;
    };
    side({14, 200}, {-93, 0, 0}, kInk);
    side({14, 200}, {93, 0, 0}, kInk);
    side({200, 14}, {0, -93, 0}, kInk);
    for (int i = 0; i < 5; ++i) side({26, 12}, {-80 + 40 * float(i), 93, 0}, kGold);
}

// A more-games icon: a neutral tile until cross-promotion gives it an app's icon.
Image* MoreGamesIcon(Engine& e, const char* name, Object* parent, Vec3 at) {
    Object* icon = UiObject(e, name, parent, {64, 64}, at);
    auto* image = icon->AddComponent<Image>();
    image->color = kGold;
    image->cornerRadius = 16;
    image->outline = kWhite;
    image->outlineWidth = 3;
    return image;
}

// A soft band of the palette's gold, clear at its top edge and deepening towards its bottom;
// BGScale stretches it to the screen, so it only needs enough pixels for its edges to stay crisp.
std::shared_ptr<const CachedImage> SoftBand() {
    constexpr int kWidth = 512, kHeight = 256;
    draw::SurfaceHandle pixels(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight));
    cairo_t* cr = cairo_create(pixels.get());
    cairo_pattern_t* fade = cairo_pattern_create_linear(0, 0, 0, kHeight);
    cairo_pattern_add_color_stop_rgba(fade, 0, kGold.r, kGold.g, kGold.b, 0);
    cairo_pattern_add_color_stop_rgba(fade, 1, kGold.r, kGold.g, kGold.b, 0.22);
    cairo_set_source(cr, fade);
    cairo_paint(cr);
    cairo_pattern_destroy(fade);
    cairo_destroy(cr);
    cairo_surface_flush(pixels.get());
    return std::make_shared<const CachedImage>(CachedImage{std::move(pixels), kWidth, kHeight});
}

// The band behind the lower half of the screen, under the play and more-games buttons.
void BuildBackground(Engine& e, float halfHeight) {
    Object* band = e.CreateObject("Background");
    band->localPosition = {0, -halfHeight / 2, 0};  // the centre of the view's lower half
    auto* sprite = band->AddComponent<SpriteRenderer>();
    sprite->picture = SoftBand();
    sprite->sortingOrder = -10;  // behind anything else in the world
    band->AddComponent<BGScale>()->spr = sprite;
}

}  // namespace

void BuildMainScreen(Engine& e, const std::string& soundDir, const ServiceSettings& services) {
    Camera* camera = ScreenCamera(e);
    BuildBackground(e, camera->orthographicSize);
    Object* canvas = ScreenCanvas(e);
    KeepServices(e, services);
    if (!LvlMainsceen::ins) e.CreateObject("LvlMainsceen")->AddComponent<LvlMainsceen>();
    auto& switches = BuildSound(e, soundDir);

    Object* flow = e.CreateObject("MainScreen");
    auto* ctr = flow->AddComponent<GameCtrMainScreen>();
    auto* loader = flow->AddComponent<LoadScene>();

    Object* panel = UiObject(e, "MainPanel", canvas, kReferenceSize, {});
    CoverScreenHeight(panel);  // the settings button keeps to the screen's top corner
    TitleBlock(e, panel, 290);
    BuildEmblem(e, panel);
    Object* best = UiObject(e, "BestLevel", panel, {400, 50}, {0, -110, 0});
    Text* bestText = Label(e, best, "BEST LEVEL 1", 28, kInk);
    bestText->bold = false;
    best->AddComponent<BestLevelLabel>()->label = bestText;

    Object* play =
        RoundButton(e, "BtnPlay", panel, {300, 110}, {0, -210, 0}, {0.5f, 0.5f}, kGreen, "PLAY");
    Object* setting =
        RoundButton(e, "BtnSetting", panel, {84, 84}, {70, -70, 0}, {0, 1}, kGrey, "\u2699");
    Object* more =
        RoundButton(e, "BtnMoreGames", panel, {300, 96}, {0, -345, 0}, {0.5f, 0.5f}, kBlue, "");
    // The button's label moves aside for the icon.
    if (Object* moreLabel = FindChild(*more, "Label")) {
        moreLabel->size = {210, 96};
        moreLabel->localPosition = {32, 0, 0};
        if (auto* moreText = moreLabel->GetComponent<Text>()) {
            moreText->text = "MORE GAMES";
            moreText->fontSize = 24;
            moreText->wrap = false;
        }
    }
    ctr->imgMoregames = MoreGamesIcon(e, "IconMoreGames", more, {-105, 0, 0});

    SettingsPanel settings = BuildSettingsPanel(e, canvas, switches);
    Object* moreCaption = UiObject(e, "Caption", settings.panel, {220, 70}, {-110, -150, 0});
    Label(e, moreCaption, "More games", 32, kInk)->bold = false;
    Object* moreInSettings =
        UiObject(e, "BtnMoreGamesSetting", settings.panel, {64, 64}, {120, -150, 0});
    moreInSettings->AddComponent<Button>();
    ctr->imgMoregameSetting = MoreGamesIcon(e, "IconMoreGamesSetting", moreInSettings, {});

    // The panel starts hidden, so its SettingUI wakes only when first shown: reach it directly.
    Ref<SettingUI> settingUi(settings.ui);
    Ref<GameCtrMainScreen> controls(ctr);
    onClick(play, [controls, flowRef = Ref<LoadScene>(loader)] {
        if (auto* c = controls.Get()) c->Btn_Play();
        if (auto* l = flowRef.Get()) l->LoadPlayScene();
    });
    onClick(setting, [controls, settingUi] {
        if (auto* s = settingUi.Get()) s->Show(true);
        if (auto* c = controls.Get()) c->nextSetting();
    });
    onClick(settings.back, [controls, settingUi] {
        if (auto* s = settingUi.Get()) s->Show(false);
        if (auto* c = controls.Get()) c->backSetting();
    });
    onClick(more, ctr, &GameCtrMainScreen::_OnClickMoregames);
    onClick(moreInSettings, ctr, &GameCtrMainScreen::_OnClickMoregames);
}

}  // namespace Vorlicket
