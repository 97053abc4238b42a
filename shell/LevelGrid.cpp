#include "shell/LevelGrid.h"

#include <algorithm>
#include <string>

#include "engine/render/Widgets.h"
#include "game/GameData.h"
#include "shell/GameUIMgr.h"
#include "shell/LevelSelectionUI.h"
#include "shell/ScreenKit.h"

namespace Vorlicket {

using namespace engine;
using namespace palette;

namespace {

constexpr int kGridColumns = 4;
constexpr float kCellPitch = 120, kCellMargin = 8, kCellSize = 104;
// The grid fills the panel's height but for a band for the title at its top and a margin at its
// bottom.
constexpr float kGridTop = -145, kGridBottom = 25;
// The grid sits a little left of the middle to leave the panel's right edge to its scroll bar,
// whose rectangle is wide enough for a thumb while the bar is drawn thin down its middle.
constexpr float kGridShift = -14, kBarWidth = 44, kBarThickness = 8;

// One cell of the level grid: its level group (a caption and the level button, the tile that
// catches the press), its unlocked face (the number over the tile) and its locked face (the grey
// "Coming Soon" tile of the last cell). The numbers are written by GameData::CLevelSelection.
Object* BuildLevelCell(Engine& e, Object* content, int n, Vec3 at, bool placeholder) {
    const Vec2 size{kCellSize, kCellSize};
    Object* cell = UiObject(e, ("Cell" + std::to_string(n)).c_str(), content, size, at, {0, 1});
    cell->pivot = {0, 1};
    Object* group = UiObject(e, "LevelGroup", cell, size, {});
    Object* caption = UiObject(e, "Caption", group, size, {});
    caption->AddComponent<Text>();
    caption->SetActive(false);  // the faces show the number
    Object* tile = UiObject(e, ("BtnLevel" + std::to_string(n)).c_str(), group, size, {});
    auto* tileImage = tile->AddComponent<Image>();
    static const Color kBands[] = {kBlue, kGreen, Color::Rgb(0xe4572e), Color::Rgb(0x8e6bbf),
                                   kGold};
    tileImage->color = kBands[((n - 1) / 100) % 5];
    tileImage->cornerRadius = 22;
    tile->AddComponent<Button>();
    onClick(tile, [n] {  // the cell's own number, wired
        if (auto* h = GameCtr::GameUIManager::GameUIMgr::Ins.Get()) h->Btn_LevelSlt(n);
    });

    auto face = [&](const char* name, bool shown) {
        Object* o = UiObject(e, name, cell, size, {});
        Object* label = UiObject(e, "Label", o, {size.x - 12, size.y - 12}, {});
        auto* t = label->AddComponent<Text>();
        t->bold = true;
        t->shrinkToFit = true;  // four-digit numbers and "Coming Soon" get smaller, never split
        o->SetActive(shown);
        return o;
    };
    // The unlocked face draws only its label and catches no press (that is the tile's): its
    // button has no image, which would be clear and is one component less in each of 1401 cells.
    Object* unlocked = face("Unlocked", !placeholder);
    unlocked->AddComponent<Button>()->interactable = false;
    Object* locked = face("Locked", placeholder);
    auto* grey = locked->AddComponent<Image>();
    grey->color = kGrey;
    grey->cornerRadius = 22;
    grey->raycastTarget = false;
    return cell;
}

// The tile (the level button's image) of a level cell, or nullptr.
Image* TileOf(const Object* cell) {
    Object* group = cell ? cell->GetChild(0) : nullptr;
    Object* button = group ? group->GetChild(1) : nullptr;
    return button ? button->GetComponent<Image>() : nullptr;
}

}  // namespace

LevelSelectionButtons BuildLevelSelection(Engine& e, LevelSelectionUI& ui) {
    Object* panel = &ui.object();
    panel->AddComponent<Image>()->color = kPaper;
    Label(e, UiObject(e, "LevelSelectionTitle", panel, {300, 70}, {0, -60, 0}, {0.5f, 1}), "Levels",
          44, kInk);
    Object* subtitle = UiObject(e, "LevelSelectionText", panel, {400, 40}, {0, -112, 0}, {0.5f, 1});
    Text* playing = Label(e, subtitle, "", 24, kInk);
    playing->bold = false;
    ui.Leveltext = playing;
    Object* back = RoundButton(e, "BtnBackLevelSelection", panel, {84, 84}, {62, -62, 0}, {0, 1},
                               kBlue, "\u2190");
    Object* setting = RoundButton(e, "BtnSettingLevelSelection", panel, {84, 84}, {-62, -62, 0},
                                  {1, 1}, kGrey, "\u2699");
    const float gridWidth = kGridColumns * kCellPitch;
    // Stretched: the height is what it adds to the panel's.
    const float heightToPanel = kGridTop - kGridBottom;
    Object* view = UiObject(e, "LevelGrid", panel, {gridWidth, heightToPanel},
                            {kGridShift, kGridTop, 0}, {0.5f, 1});
    view->pivot = {0.5f, 1};
    view->stretch.y = true;
    view->AddComponent<Image>()->color =
        Color{1, 1, 1, 0};  // catches the wheel and drags between cells
    Object* content =
        UiObject(e, "LevelGridContent", view, {kGridColumns * kCellPitch, 0}, {}, {0.5f, 1});
    content->pivot = {0.5f, 1};
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->content = content;
    scroll->cullContentChildren = true;  // 1401 cells, a few dozen in view
    // Level 700 is a drag of the bar away, or a few flicks.
    Object* barObject =
        UiObject(e, "LevelGridScrollbar", panel, {kBarWidth, heightToPanel},
                 {kGridShift + gridWidth / 2 + kBarWidth / 2, kGridTop, 0}, {0.5f, 1});
    barObject->pivot = {0.5f, 1};
    barObject->stretch.y = true;  // as tall as the grid on any screen
    auto* bar = barObject->AddComponent<Scrollbar>();
    bar->thickness = kBarThickness;
    bar->trackColor = Color{kGrey.r, kGrey.g, kGrey.b, 0.3f};
    bar->handleColor = kInk;
    scroll->verticalScrollbar = bar;
    return {back, setting};
}

namespace {

Object* GridContent(LevelSelectionUI& panel) {
    return FindChild(panel.object(), "LevelGrid/LevelGridContent");
}

// Makes cells made.size()+1 up to `upTo` (at most `cells`) into the grid's content.
void MakeCells(Engine& e, Object& content, std::vector<Ref<Object>>& made, int cells, int upTo) {
    if (made.empty()) {
        int rows = (cells + kGridColumns - 1) / kGridColumns;
        content.size.y = float(rows) * kCellPitch + kCellMargin;
        made.reserve(size_t(cells));
    }
    for (int i = int(made.size()); i < std::min(upTo, cells); ++i) {
        Vec3 at{kCellMargin + float(i % kGridColumns) * kCellPitch,
                -kCellMargin - float(i / kGridColumns) * kCellPitch, 0};
        made.emplace_back(BuildLevelCell(e, &content, i + 1, at, i + 1 == cells));
    }
}

}  // namespace

bool LevelGridCells::MakeMore(int count) {
    Object* content = panel ? GridContent(*panel) : nullptr;
    if (!content || int(made_.size()) >= cells) return true;
    MakeCells(engine(), *content, made_, cells, int(made_.size()) + count);
    return int(made_.size()) >= cells;
}

std::vector<Ref<Object>> LevelGridCells::TakeMade() {
    return std::move(made_);
}

void LevelGridCells::Update() {
    // A short session (a test, the catalogue's verifier, a quick look) never pays for the cells.
    if (engine().time.timeSinceLevelLoad < kStartAfterSeconds) return;
    if (MakeMore(kCellsPerFrame)) SetEnabled(false);
}

void FillLevelGrid(Engine& e, LevelSelectionUI& panel, GameData::GameData& data, int cells,
                   LevelGridCells* ahead) {
    if (!data.levels.empty()) return;
    Object* content = GridContent(panel);
    if (!content) return;
    std::vector<Ref<Object>> made;
    if (ahead) {
        made = ahead->TakeMade();
        ahead->SetEnabled(false);
    }
    MakeCells(e, *content, made, cells, cells);
    data.levels = std::move(made);
    data.CLevelSelection();
}

void ShowCellOf(LevelSelectionUI& panel, int level) {
    Object* grid = FindChild(panel.object(), "LevelGrid");
    auto* scroll = grid ? grid->GetComponent<ScrollRect>() : nullptr;
    auto* data = GameData::GameData::Ins.Get();
    if (!scroll || !data) return;
    // Only the grid rings a tile, one at a time: unringing the last one it rang is enough.
    if (Image* ringed = panel.ringedTile.Get()) ringed->outline.reset();
    panel.ringedTile = nullptr;
    if (level < 1 || size_t(level) > data->levels.size()) return;
    Object* cell = data->levels[size_t(level - 1)].Get();
    if (!cell) return;
    if (Image* tile = TileOf(cell)) {
        tile->outline = kInk;
        tile->outlineWidth = 6;
        panel.ringedTile = tile;
    }
    scroll->SetVerticalNormalizedPosition(1);
    scroll->ScrollBy(-cell->localPosition.y -
                     kCellMargin);  // the row's distance under the content's top
}

}  // namespace Vorlicket
