#include "shell/PlayScene.h"

#include "engine/input/Camera.h"
#include "engine/physics/EdgeCollider.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/Widgets.h"
#include "game/DrawLineCtr.h"
#include "game/GameData.h"
#include "game/GameMgr.h"
#include "game/HandHints.h"
#include "game/Layers.h"
#include "game/LevelTemplates.h"
#include "game/MoveWinStar.h"
#include "game/PenPos.h"
#include "services/PopupPush.h"
#include "shell/Confetti.h"
#include "shell/GameUIMgr.h"
#include "shell/Hack.h"
#include "shell/HackPanel.h"
#include "shell/InternetPanel.h"
#include "shell/LevelGrid.h"
#include "shell/LevelSelectionUI.h"
#include "shell/LvlMainsceen.h"
#include "shell/MainUI.h"
#include "shell/Popup.h"
#include "shell/PushPopup.h"
#include "shell/RatePanel.h"
#include "shell/ReferenceSize.h"
#include "shell/ScreenKit.h"
#include "shell/SettingUI.h"
#include "shell/SoundMng.h"
#include "shell/TutorialLine.h"
#include "shell/UpdatePopup.h"

namespace Vorlicket {

using namespace engine;
using GameCtr::DrawLineController::DrawLineCtr;
using GameCtr::DrawLineController::PenPos;
using GameCtr::DrawLineController::StrokeLine;
using GameCtr::GameUIManager::GameUIMgr;
using GameCtr::SoundManager::SoundMng;
using namespace palette;

namespace {

Object* BuildLineTemplate(Engine& e) {
    Object* line = e.CreateTemplate("Line");
    line->layer = Layers::kStroke;
    auto* r = line->AddComponent<LineRenderer>();
    r->SetPositionCount(2);
    r->width = 0.14f;
    r->color = kInk;
    r->sortingOrder = 50;
    line->AddComponent<EdgeCollider>();
    line->AddComponent<StrokeLine>();
    return line;
}

Object* BuildPen(Engine& e, float offset) {
    Object* pen = e.CreateObject("Pen");
    auto* shape = pen->AddComponent<ShapeRenderer>();
    // A pencil whose tip sits on the object's origin, pointing down-left at the fingertip.
    shape->path.MoveTo({0, 0})
        .LineTo({0.12f, 0.32f})
        .LineTo({0.62f, 0.82f})
        .LineTo({0.82f, 0.62f})
        .LineTo({0.32f, 0.12f})
        .Close();
    shape->fill = kGold;
    shape->stroke = kInk;
    shape->strokeWidth = 0.03f;
    shape->sortingOrder = 60;
    auto* pos = pen->AddComponent<PenPos>();
    pos->spriterenderer = shape;
    pos->offset = offset;
    return pen;
}

// The tutorial hand: a pointing fingertip that glides along the missing part.
Object* BuildHand(Engine& e) {
    Object* hand = e.CreateObject("HandHints");
    hand->AddComponent<HandHints>();
    auto* finger = hand->AddComponent<ShapeRenderer>();
    finger->path.AddRoundedRect({-0.09f, -0.62f, 0.18f, 0.55f}, 0.09f)
        .AddRoundedRect({-0.28f, -0.95f, 0.5f, 0.42f}, 0.16f);
    finger->fill = Color::Rgb(0xffffff, 0.92f);
    finger->stroke = kInk;
    finger->strokeWidth = 0.04f;
    finger->sortingOrder = 65;
    auto* tip = hand->AddComponent<ShapeRenderer>();
    tip->path.AddCircle({0, 0}, 0.1f);
    tip->fill = Color::Rgb(0xe4572e, 0.8f);
    tip->sortingOrder = 66;
    return hand;
}

// The first levels' instruction, under the lowest a picture reaches, where NEXT shows after a
// solve (never at the same time).
void BuildTutorialLine(Engine& e, Object* panel) {
    Object* o = UiObject(e, "TutorialLine", panel, {500, 44}, {0, 170, 0}, {0.5f, 0});
    auto* tutorial = o->AddComponent<TutorialLine>();
    tutorial->line = Label(e, o, kHowToPlay, 26, kInk);
    tutorial->line->bold = false;
    tutorial->line->SetEnabled(false);  // until the first frame knows the level
}

// What the scene builders made, for the wiring to connect. Every pointer is set.

// The world: the camera, the services and sound kept across scenes, the progress store and the
// level manager (both must wake before the HUD, which reads them when it wakes), the stroke
// controller with its line template, and the pen.
struct PlayWorld {
    SoundMng* switches;
    GameMgr* levels;
    Object* drawLine;
    DrawLineCtr* drawer;
    Object* lineTemplate;
};

// The HUD: the canvas, the panel with the level label, the win star and the buttons, the
// handlers behind the buttons with the celebration effect, and the tutorial hand.
struct PlayHud {
    Object* canvas;
    Object* panel;
    MainUI* ui;
    Object* hint;
    Object* nextLevel;
    Object* settingButton;
    Object* selectionButton;
    Object* moreGames;
    GameUIMgr* handlers;
    Object* hand;
};

// The panels over the HUD, in drawing order: level selection, the end-of-levels popup, the rating
// prompt, the promotion popup, the update panel, the settings and the testers' panel; the offline
// panel over them all, on its own root kept across scenes.
struct PlayPopups {
    Object* selection;
    LevelSelectionUI* selectionUi;
    LevelSelectionButtons selectionButtons;
    Object* popup;
    Popup* popupUi;
    Object* popupReturn;
    PopupPush* push;
    SettingsPanel settings;
    Hack* testers;
};

PlayWorld BuildWorld(Engine& e, const PlaySceneContent& content, const ServiceSettings& services) {
    const SceneSettings& settings = content.settings;
    Camera* camera = ScreenCamera(e);
    // On screens narrower than the layout the view widens, so the picture keeps its sides.
    camera->object().AddComponent<KeepWorldWidth>()->halfHeight = camera->orthographicSize;

    KeepServices(e, services);
    if (!LvlMainsceen::ins) e.CreateObject("LvlMainsceen")->AddComponent<LvlMainsceen>();
    PlayWorld w{};
    w.switches = &BuildSound(e, content.soundDir);

    auto* data = e.CreateObject("GameData")->AddComponent<GameData::GameData>();
    data->LevelLoad = settings.firstLevelLoad;
    w.levels = e.CreateObject("GameMgr")->AddComponent<GameMgr>();
    w.levels->catalogue = content.catalogue;
    w.levels->templates = content.templates;
    w.levels->LevelParent = e.CreateObject("LevelParent");

    w.drawLine = e.CreateObject("DrawLine");
    w.drawer = w.drawLine->AddComponent<DrawLineCtr>();
    w.lineTemplate = BuildLineTemplate(e);
    w.drawer->lineTemplate = w.lineTemplate;
    w.drawer->layermark = LayerBit(settings.startLayer);
    w.levels->_lineDrawer = w.drawer;
    BuildPen(e, settings.penOffset);
    return w;
}

PlayHud BuildHud(Engine& e, const SceneSettings& settings) {
    PlayHud h{};
    h.canvas = ScreenCanvas(e);
    h.panel = UiObject(e, "MainUI", h.canvas, kReferenceSize, {});
    CoverScreenHeight(h.panel);  // the top row keeps to the screen's top, NEXT to its bottom
    h.ui = h.panel->AddComponent<MainUI>();
    h.ui->CheckMaxNextLv = settings.playableMaximum;
    Object* levelLabel = UiObject(e, "Leveltext", h.panel, {320, 64}, {0, -70, 0}, {0.5f, 1});
    h.ui->Leveltext = Label(e, levelLabel, "LEVEL 1", 38, kInk);
    h.hint = RoundButton(e, "sugg", h.panel, {84, 84}, {-70, -70, 0}, {1, 1}, kGold, "?");
    h.ui->sugg = h.hint;
    h.nextLevel =
        RoundButton(e, "NextLv", h.panel, {260, 88}, {0, 150, 0}, {0.5f, 0}, kGreen, "NEXT");
    h.ui->NextLv = h.nextLevel;

    Object* star = UiObject(e, "WinStar", h.panel, {140, 140}, {0, 250, 0});
    Label(e, star, "\u2605", 96, kGold);
    auto* glide = star->AddComponent<MoveWinStar>();
    glide->startPos = UiObject(e, "WinStarStart", h.panel, {0, 0}, {});
    glide->endPos = UiObject(e, "WinStarEnd", h.panel, {0, 0},
                             {0, 338, 0});  // under the level label, above the picture
    glide->duration = settings.winStarDuration;
    h.ui->WinStar = star;

    h.settingButton =
        RoundButton(e, "BtnSetting", h.panel, {84, 84}, {70, -70, 0}, {0, 1}, kGrey, "\u2699");
    h.selectionButton = RoundButton(e, "BtnLevelSelection", h.panel, {84, 84}, {70, -170, 0},
                                    {0, 1}, kBlue, "\u2630");
    h.moreGames =
        RoundButton(e, "BtnMoreGames", h.panel, {84, 84}, {-70, -170, 0}, {1, 1}, kBlue, "");
    Object* moreIcon = UiObject(e, "IconMoreGames", h.moreGames, {48, 48}, {});
    auto* icon = moreIcon->AddComponent<Image>();
    icon->color = kGold;  // a neutral tile until a promoted app's icon is shown
    icon->cornerRadius = 12;
    icon->outline = kWhite;
    icon->outlineWidth = 3;
    icon->raycastTarget = false;

    h.handlers = e.CreateObject("GameUIMgr")->AddComponent<GameUIMgr>();
    Object* celebration = e.CreateTemplate("Celebration");
    celebration->AddComponent<Confetti>();
    h.handlers->particle = celebration;
    Object* burstAt = e.CreateObject("CelebrationPos");
    burstAt->localPosition = {0, -0.5f, 0};
    h.handlers->particlePos = burstAt;
    h.handlers->imgMoregameSetting = icon;
    h.hand = BuildHand(e);
    BuildTutorialLine(e, h.panel);
    return h;
}

PlayPopups BuildPopups(Engine& e, Object* canvas, const SceneSettings& settings,
                       SoundMng& switches) {
    PlayPopups p{};
    p.selection = UiObject(e, "Levelselection", canvas, kReferenceSize, {});
    CoverScreenHeight(p.selection);
    p.selectionUi = p.selection->AddComponent<LevelSelectionUI>();
    p.selectionButtons = BuildLevelSelection(e, *p.selectionUi);

    p.popup = UiObject(e, "Poppup", canvas, kReferenceSize, {});
    DimBehind(p.popup);
    p.popupUi = p.popup->AddComponent<Popup>();
    Object* body = PopupCard(e, "PopupBody", p.popup, {440, 340});
    body->localScale = {0.5f, 0.5f, 0.5f};
    Object* message = UiObject(e, "PopupText", body, {380, 160}, {0, 50, 0});
    p.popupUi->message = Label(e, message, Popup::kComingSoon, 30, kInk);
    p.popupUi->message->balanceLines = true;
    p.popupReturn =
        RoundButton(e, "BtnPopupReturn", body, {220, 80}, {0, -95, 0}, {0.5f, 0.5f}, kBlue, "OK");
    p.popupUi->imagePopup = body;
    p.selectionUi->Poppup = p.popup;
    BuildRatePanel(e, canvas);
    p.push = BuildPushPopup(e, canvas);
    BuildUpdatePopup(e, canvas);

    p.settings = BuildSettingsPanel(e, canvas, switches);
    p.popupUi->Setting = p.settings.panel;
    p.testers = BuildHackPanel(e, canvas, settings.tapCode);
    BuildInternetPanel(e);
    return p;
}

// The connections between the parts: the objects each panel hides and shows, then every button.
void Wire(Engine& e, const SceneSettings& settings, const PlayWorld& world, const PlayHud& hud,
          const PlayPopups& popups) {
    // What the HUD, the level selection and the popup hide and show around the level.
    hud.ui->_DrawLineCtr = world.drawer;
    hud.ui->DrawLine = world.drawLine;
    hud.ui->LineTemplate = world.lineTemplate;
    hud.ui->Levelselection = popups.selection;
    hud.ui->Poppup = popups.popup;
    popups.selectionUi->ManUI = hud.panel;
    popups.selectionUi->DrawLine = world.drawLine;
    popups.selectionUi->LineTemplate = world.lineTemplate;
    popups.selectionUi->_DrawLineCtr = world.drawer;
    popups.popupUi->DrawLine = world.drawLine;
    popups.popupUi->LineTemplate = world.lineTemplate;
    world.levels->_ManUI = hud.ui;
    world.levels->_LvSelection = popups.selectionUi;
    world.levels->popupPush = popups.push;
    popups.testers->HandHint = hud.hand;

    // The buttons.
    Ref<GameUIMgr> handlers(hud.handlers);
    Ref<LevelSelectionUI> selectionUi(popups.selectionUi);
    Ref<SettingUI> settingUi(popups.settings.ui);
    Ref<Object> selectionPanel(popups.selection);
    onClick(hud.hint, hud.handlers, &GameUIMgr::Hints);
    onClick(hud.nextLevel, hud.handlers, &GameUIMgr::Btn_NextLV);
    onClick(hud.moreGames, hud.handlers, &GameUIMgr::_OnClickMoregames);
    onClick(hud.settingButton, [handlers, settingUi] {
        if (auto* h = handlers.Get()) h->_OnclickSetting();
        if (auto* panelUi = settingUi.Get()) panelUi->Show(true);
    });
    // The grid's cells are made ahead once the level has been shown a few seconds, a slice a
    // frame, on an object that is always active.
    auto* ahead = world.levels->object().AddComponent<LevelGridCells>();
    ahead->panel = popups.selectionUi;
    ahead->cells = settings.playableMaximum + 1;
    Ref<LevelGridCells> cellsAhead(ahead);
    onClick(hud.selectionButton,
            [&e, handlers, selectionUi, cellsAhead, cells = settings.playableMaximum + 1] {
                auto* grid = selectionUi.Get();
                auto* progress = GameData::GameData::Ins.Get();
                if (grid && progress) FillLevelGrid(e, *grid, *progress, cells, cellsAhead.Get());
                if (auto* h = handlers.Get()) h->Btn_LVSelection();
                GameMgr* levels = GameMgr::Instance();
                if (!grid || !levels) return;
                // The level on screen, also after a solve (when the current number is the next
                // level's).
                int shown = levels->levelOnScreen > 0 ? levels->levelOnScreen : levels->_level;
                grid->UpdateLvSelection("Now playing: LEVEL " + std::to_string(shown));
                ShowCellOf(*grid, shown);
            });
    onClick(popups.selectionButtons.back, hud.handlers, &GameUIMgr::Btn_BackLevelSlt);
    onClick(popups.selectionButtons.setting, [handlers, settingUi, selectionUi] {
        if (auto* h = handlers.Get()) h->nextSetting();
        if (auto* grid = selectionUi.Get()) grid->Show(false);
        if (auto* panelUi = settingUi.Get()) panelUi->Show(true);
    });
    onClick(popups.popupReturn, [handlers, selectionPanel] {
        if (auto* h = handlers.Get()) h->PopupreturnLvSelection();
        // Back where the popup was opened from: the level grid stays, otherwise the HUD shows
        // again.
        bool choosing = selectionPanel && selectionPanel->activeSelf();
        if (auto* shown = MainUI::Ins.Get(); shown && !choosing) shown->Show(true);
    });
    onClick(popups.settings.back, [handlers, settingUi] {
        if (auto* h = handlers.Get()) h->backSetting();
        if (auto* panelUi = settingUi.Get()) panelUi->Show(false);
        if (auto* shown = MainUI::Ins.Get()) shown->Show(true);
    });
}

}  // namespace

PlaySceneContent LoadPlaySceneContent(const std::string& contentDir) {
    PlaySceneContent c;
    c.settings = LoadSceneSettings(contentDir);
    c.catalogue = LoadCatalogue(contentDir);
    LevelLook look;
    look.startLayer = c.settings.startLayer;
    c.templates = std::make_shared<LevelTemplates>(contentDir + "/Level", look);
    c.soundDir = contentDir + "/Sounds";
    return c;
}

// Creation order is wake order and scene order: the world first, then the HUD over it, then the
// panels over the HUD.
void BuildPlayScene(Engine& e, const PlaySceneContent& content, const ServiceSettings& services) {
    PlayWorld world = BuildWorld(e, content, services);
    PlayHud hud = BuildHud(e, content.settings);
    PlayPopups popups = BuildPopups(e, hud.canvas, content.settings, *world.switches);
    Wire(e, content.settings, world, hud, popups);
}

}  // namespace Vorlicket
