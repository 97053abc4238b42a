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
#include "game/LevelTemplates.h"
#include "game/MoveWinStar.h"
#include "game/PenPos.h"
#include "shell/Confetti.h"
#include "shell/GameUIMgr.h"
#include "shell/HackPanel.h"
#include "shell/LevelGrid.h"
#include "shell/LevelSelectionUI.h"
#include "shell/LvlMainsceen.h"
#include "shell/MainUI.h"
#include "shell/Popup.h"
#include "shell/ReferenceSize.h"
#include "shell/ScreenKit.h"
#include "shell/SettingUI.h"
#include "shell/SoundMng.h"

namespace Vorlicket {

using namespace engine;
using GameCtr::DrawLineController::DrawLineCtr;
using GameCtr::DrawLineController::PenPos;
using GameCtr::DrawLineController::StrokeLine;
using namespace palette;

namespace {

constexpr int kStrokeLayer = 8;

Object* BuildLineTemplate(Engine& e) {
    Object* line = e.CreateTemplate("Line");
    line->layer = kStrokeLayer;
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

void BuildPlayScene(Engine& e, const PlaySceneContent& content) {
    const SceneSettings& settings = content.settings;
    Object* cameraObject = e.CreateObject("MainCamera");
    cameraObject->tag = "MainCamera";
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->orthographicSize = 5;
    camera->background = kPaper;
    cameraObject->AddComponent<KeepWorldWidth>()->halfHeight = camera->orthographicSize;

    KeepServices(e);
    if (!LvlMainsceen::ins) e.CreateObject("LvlMainsceen")->AddComponent<LvlMainsceen>();
    auto& switches = BuildSound(e, content.soundDir);

    auto* data = e.CreateObject("GameData")->AddComponent<GameData::GameData>();
    data->LevelLoad = settings.firstLevelLoad;
    auto* mgr = e.CreateObject("GameMgr")->AddComponent<GameMgr>();
    static_cast<LevelCatalogue&>(*mgr) = content.catalogue;
    mgr->templates = content.templates;
    mgr->LevelParent = e.CreateObject("LevelParent");

    Object* drawLine = e.CreateObject("DrawLine");
    auto* drawer = drawLine->AddComponent<DrawLineCtr>();
    Object* lineTemplate = BuildLineTemplate(e);
    drawer->lineTemplate = lineTemplate;
    drawer->layermark = 1u << settings.startLayer;
    mgr->_lineDrawer = drawer;
    BuildPen(e, settings.penOffset);

    // The HUD.
    Object* canvas = e.CreateObject("Canvas");
    canvas->AddComponent<Canvas>()->sortingOrder = 10;
    canvas->AddComponent<CanvasScaler>()->referenceResolution = kReferenceSize;
    FitToScreen(canvas);
    Object* panel = UiObject(e, "MainUI", canvas, {540, 960}, {});
    auto* hud = panel->AddComponent<MainUI>();
    hud->CheckMaxNextLv = settings.playableMaximum;
    hud->_DrawLineCtr = drawer;
    hud->DrawLine = drawLine;
    hud->LineTemplate = lineTemplate;
    Object* levelLabel = UiObject(e, "Leveltext", panel, {320, 64}, {0, -70, 0}, {0.5f, 1});
    hud->Leveltext = Label(e, levelLabel, "LEVEL 1", 38, kInk);
    hud->sugg = RoundButton(e, "sugg", panel, {84, 84}, {-70, -70, 0}, {1, 1}, kGold, "?");
    hud->NextLv =
        RoundButton(e, "NextLv", panel, {260, 88}, {0, 150, 0}, {0.5f, 0}, kGreen, "NEXT");

    Object* star = UiObject(e, "WinStar", panel, {140, 140}, {0, 250, 0});
    Label(e, star, "\u2605", 96, kGold);
    auto* glide = star->AddComponent<MoveWinStar>();
    glide->startPos = UiObject(e, "WinStarStart", panel, {0, 0}, {});
    glide->endPos = UiObject(e, "WinStarEnd", panel, {0, 0},
                             {0, 338, 0});  // under the level label, above the picture
    glide->duration = settings.winStarDuration;
    hud->WinStar = star;

    Object* selection = UiObject(e, "Levelselection", canvas, {540, 960}, {});
    auto* selectionUi = selection->AddComponent<LevelSelectionUI>();
    selectionUi->ManUI = panel;
    selectionUi->DrawLine = drawLine;
    selectionUi->LineTemplate = lineTemplate;
    selectionUi->_DrawLineCtr = drawer;
    hud->Levelselection = selection;
    Object* popup = UiObject(e, "Poppup", canvas, {540, 960}, {});
    auto* dim = popup->AddComponent<Image>();  // dims the level behind and keeps presses off it
    dim->color = Color{kInk.r, kInk.g, kInk.b, 0.45f};
    auto* popupUi = popup->AddComponent<Popup>();
    Object* body = UiObject(e, "PopupBody", popup, {440, 340}, {});
    body->localScale = {0.5f, 0.5f, 0.5f};
    auto* bodyImage = body->AddComponent<Image>();
    bodyImage->color = kWhite;
    bodyImage->cornerRadius = 28;
    bodyImage->outline = kInk;
    bodyImage->outlineWidth = 4;
    Object* message = UiObject(e, "PopupText", body, {380, 160}, {0, 50, 0});
    Label(e, message, "More levels are on the way. Check back soon!", 30, kInk);
    Object* back =
        RoundButton(e, "BtnPopupReturn", body, {220, 80}, {0, -95, 0}, {0.5f, 0.5f}, kBlue, "OK");
    popupUi->imagePopup = body;
    popupUi->DrawLine = drawLine;
    popupUi->LineTemplate = lineTemplate;
    hud->Poppup = popup;
    selectionUi->Poppup = popup;

    Object* settingButton =
        RoundButton(e, "BtnSetting", panel, {84, 84}, {70, -70, 0}, {0, 1}, kGrey, "\u2699");
    Object* settingsPanel = BuildSettingsPanel(e, canvas, switches);

    mgr->_ManUI = hud;
    mgr->_LvSelection = selectionUi;
    auto* handlers = e.CreateObject("GameUIMgr")->AddComponent<GameCtr::GameUIManager::GameUIMgr>();
    Object* celebration = e.CreateTemplate("Celebration");
    celebration->AddComponent<Confetti>();
    handlers->particle = celebration;
    Object* burstAt = e.CreateObject("CelebrationPos");
    burstAt->localPosition = {0, -0.5f, 0};
    handlers->particlePos = burstAt;
    BuildLevelSelection(e, selection);
    Ref<Object> selectionPanel(selection);
    back->GetComponent<Button>()->onClick.AddListener(
        [ui = Ref<GameCtr::GameUIManager::GameUIMgr>(handlers), selectionPanel] {
            if (auto* h = ui.Get()) h->PopupreturnLvSelection();
            // Back where the popup was opened from: the level grid stays, otherwise the HUD shows
            // again.
            bool choosing = selectionPanel && selectionPanel->activeSelf();
            if (auto* shown = MainUI::Ins.Get(); shown && !choosing) shown->Show(true);
        });
    // The panel starts hidden, so its SettingUI wakes only when first shown: reach it directly.
    Ref<SettingUI> settingUi(settingsPanel->GetComponent<SettingUI>());
    settingButton->GetComponent<Button>()->onClick.AddListener(
        [ui = Ref<GameCtr::GameUIManager::GameUIMgr>(handlers), settingUi] {
            if (auto* h = ui.Get()) h->_OnclickSetting();
            if (auto* panelUi = settingUi.Get()) panelUi->Show(true);
        });
    settingsPanel->Find("BtnBack")->GetComponent<Button>()->onClick.AddListener(
        [ui = Ref<GameCtr::GameUIManager::GameUIMgr>(handlers), settingUi] {
            if (auto* h = ui.Get()) h->backSetting();
            if (auto* panelUi = settingUi.Get()) panelUi->Show(false);
            if (auto* shown = MainUI::Ins.Get()) shown->Show(true);
        });
    popupUi->Setting = settingsPanel;
    Object* selectionButton = RoundButton(e, "BtnLevelSelection", panel, {84, 84}, {70, -170, 0},
                                          {0, 1}, kBlue, "\u2630");
    selectionButton->GetComponent<Button>()->onClick.AddListener(
        [&e, ui = Ref<GameCtr::GameUIManager::GameUIMgr>(handlers),
         selectionUi = Ref<LevelSelectionUI>(selectionUi), cells = settings.playableMaximum + 1] {
            auto* grid = selectionUi.Get();
            auto* progress = GameData::GameData::Ins.Get();
            if (grid && progress) FillLevelGrid(e, *grid, *progress, cells);
            if (auto* h = ui.Get()) h->Btn_LVSelection();
            GameMgr* levels = GameMgr::Instance();
            if (!grid || !levels) return;
            grid->UpdateLvSelection("Now playing: LEVEL " + std::to_string(levels->_level));
            ShowCellOf(*grid, levels->_level);
        });
    Object* moreGames =
        RoundButton(e, "BtnMoreGames", panel, {84, 84}, {-70, -170, 0}, {1, 1}, kBlue, "");
    Object* moreIcon = UiObject(e, "IconMoreGames", moreGames, {48, 48}, {});
    auto* icon = moreIcon->AddComponent<Image>();
    icon->color = kGold;  // a neutral tile until a promoted app's icon is shown
    icon->cornerRadius = 12;
    icon->outline = kWhite;
    icon->outlineWidth = 3;
    icon->raycastTarget = false;
    handlers->imgMoregameSetting = icon;
    moreGames->GetComponent<Button>()->onClick.AddListener(
        [ui = Ref<GameCtr::GameUIManager::GameUIMgr>(handlers)] {
            if (auto* h = ui.Get()) h->_OnClickMoregames();
        });
    selection->Find("BtnBackLevelSelection")
        ->GetComponent<Button>()
        ->onClick.AddListener([ui = Ref<GameCtr::GameUIManager::GameUIMgr>(handlers)] {
            if (auto* h = ui.Get()) h->Btn_BackLevelSlt();
        });
    selection->Find("BtnSettingLevelSelection")
        ->GetComponent<Button>()
        ->onClick.AddListener([ui = Ref<GameCtr::GameUIManager::GameUIMgr>(handlers), settingUi,
                               selectionUi = Ref<LevelSelectionUI>(selectionUi)] {
            if (auto* h = ui.Get()) h->nextSetting();
            if (auto* grid = selectionUi.Get()) grid->Show(false);
            if (auto* panelUi = settingUi.Get()) panelUi->Show(true);
        });
    hud->sugg->GetComponent<Button>()->onClick.AddListener(
        [ui = Ref<GameCtr::GameUIManager::GameUIMgr>(handlers)] {
            if (auto* h = ui.Get()) h->Hints();
        });
    hud->NextLv->GetComponent<Button>()->onClick.AddListener(
        [handlers = Ref<GameCtr::GameUIManager::GameUIMgr>(handlers)] {
            if (auto* h = handlers.Get()) h->Btn_NextLV();
        });
    Object* hand = BuildHand(e);
    BuildHackPanel(e, canvas, settings.tapCode, hand);
}

}  // namespace Vorlicket
