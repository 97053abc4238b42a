/*
 * Copies the player's progress from the store into plain fields and fills in the level grid. Awake
 * must run before Start, because Start takes LevelLoad from the value Awake read. The copies do
 * not follow the store by themselves: a later change there shows once the matching load method
 * runs again.
 */
#include "game/GameData.h"

#include <string>
#include <typeinfo>

#include "engine/log/Log.h"
#include "engine/render/Text.h"
#include "engine/store/Store.h"
#include "game/SingleInstance.h"

namespace Vorlicket::GameData {

void GameData::Awake() {
    RegisterFirst(Ins, *this);
    CheckLoadLevel();
}

void GameData::Start() {
    LevelLoad = curReachedlevel;
    checkLockLevel();
    LoadLevelMax();
}

void GameData::CheckLoadLevel() {
    curReachedlevel = engine().store().GetInt("curReachedlevel", LevelLoad);
}
void GameData::checkLockLevel() {
    reachedlevel = engine().store().GetInt("reachedlevel", 1);
}
void GameData::LoadLevelMax() {
    SaveLlMax = engine().store().GetInt("SaveLlMax", 1);
}

void GameData::StoreLevelToOpen(int level) {
    // Set before the read-back, because CheckLoadLevel uses LevelLoad as its default. For level 7,
    // LevelLoad, the stored value and curReachedlevel all end as 7.
    LevelLoad = level;
    engine().store().SetInt("curReachedlevel", level);
    CheckLoadLevel();
}

namespace {

engine::Object* ChildAt(engine::Object* o, size_t i) {
    return o && i < o->children().size() ? o->children()[i].get() : nullptr;
}

// The object's first live T. A component of exactly that type, the usual case, is told by its
// type alone, which is cheaper than a dynamic_cast across thousands of cells.
template <class T>
T* ComponentOf(engine::Object* o) {
    if (!o) return nullptr;
    for (const auto& c : o->components()) {
        const engine::Component& component = *c;
        // C++ does not promise one type_info address per type, so a mismatch here is not final:
        // the GetComponent call below still searches.
        if (&typeid(component) == &typeid(T) && !c->IsDestroyed()) return static_cast<T*>(c.get());
    }
    return o->GetComponent<T>();
}

void SetLabel(engine::Text& label, const std::string& text, float fontSize) {
    label.text = text;
    label.fontSize = fontSize;
}

}  // namespace

void GameData::CLevelSelection() {
    const engine::Color white{1, 1, 1, 1};
    for (auto* list : {&LvBtns, &Btnulocks}) list->reserve(list->size() + levels.size());
    imglocks.reserve(imglocks.size() + levels.size());
    const size_t numberedBefore = LvBtns.size();
    for (size_t i = 0; i < levels.size(); ++i) {
        engine::Object* cell = levels[i].Get();
        engine::Object* group = ChildAt(cell, 0);
        engine::Object* unlocked = ChildAt(cell, 1);
        engine::Object* locked = ChildAt(cell, 2);
        auto* groupLabel = ComponentOf<engine::Text>(ChildAt(group, 0));
        auto* button = ComponentOf<engine::Button>(ChildAt(group, 1));
        auto* face = ComponentOf<engine::Button>(unlocked);
        auto* faceLabel = ComponentOf<engine::Text>(ChildAt(unlocked, 0));
        auto* lockImage = ComponentOf<engine::Image>(locked);
        auto* lockLabel = ComponentOf<engine::Text>(ChildAt(locked, 0));
        // ChildAt and ComponentOf pass null along, so this one test covers a missing cell, child
        // or component before anything is changed. A skipped cell adds to none of the three lists;
        // they stay in step with each other but not with levels. If cell 3 is skipped on the first
        // run, LvBtns[2] is level 4's button.
        if (!groupLabel || !button || !face || !faceLabel || !lockImage || !lockLabel) {
            engine::log::Error(
                "Level cell {} lacks a label, button or image; it is left unnumbered", i + 1);
            continue;
        }
        std::string n = std::to_string(i + 1);
        SetLabel(*groupLabel, n, 30);
        LvBtns.emplace_back(button);
        SetLabel(*faceLabel, n, 60);
        faceLabel->color = white;
        Btnulocks.emplace_back(face);
        SetLabel(*lockLabel, n, 60);
        lockLabel->color = white;
        // Only the two faces are relabelled: of 10 cells, the last keeps "10" on its group label.
        if (i + 1 == levels.size()) {
            SetLabel(*faceLabel, "Coming Soon", 35);
            SetLabel(*lockLabel, "Coming Soon", 35);
        }
        imglocks.emplace_back(lockImage);
    }
    // Without a cell added in this run there is no new last entry, and back() on an empty list
    // would be undefined behaviour.
    if (LvBtns.size() == numberedBefore) return;
    levelBtn = LvBtns.back();
    Btnunlock = Btnulocks.back();
    imagelock = imglocks.back();
}

}  // namespace Vorlicket::GameData
