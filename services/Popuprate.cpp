/*
 * Asks the player for a star rating until one has been given, and keeps that fact in the store as
 * 0 or 1. Waking loads the stored flags, and PresentPrompt opens the panel on request. A tap saves
 * the flag at once, paints the stars and starts the delayed routines that reset them and hide the
 * panel.
 */
#include "services/Popuprate.h"

#include "engine/store/Store.h"
#include "services/Rv_Interface.h"

namespace Vorlicket {

namespace {

// A star's two looks: chosen shows its button's image and hides the one on its first child.
void Look(engine::Image& star, bool chosen) {
    star.SetEnabled(chosen);
    if (engine::Object* child = star.object().GetChild(0))
        if (auto* unchosen = child->GetComponent<engine::Image>()) unchosen->SetEnabled(!chosen);
}

// Gives a missing key the value 0 and leaves an existing one alone, so an earlier rating survives
// each start.
void WriteMissingAsZero(engine::Store& store, const char* key) {
    if (!store.HasKey(key)) store.SetInt(key, 0);
}

}  // namespace

void Popuprate::Awake() {
    if (!ins)
        ins = this;
    else if (ins.Get() != this)
        engine().Destroy(&object());
    CheckrateData();
    CheckShowrate();
}

void Popuprate::Start() {
    if (engine::Object* panel = PopupRateStar.Get()) panel->SetActive(false);
}

void Popuprate::PresentPrompt() {
    engine::Object* panel = PopupRateStar.Get();
    if (!panel) return;
    if (isRate) {
        panel->SetActive(false);
        return;
    }
    panel->SetActive(true);
    // Hides the button images only; the images on the first children keep the state the last Look
    // gave them.
    checkStar();
}

void Popuprate::btnclick1(int _index) {
    isRate = true;
    save();
    // _index counts from 1 and i from 0: a tap on star 3 gives the chosen look to indices 0, 1 and
    // 2.
    for (size_t i = 0; i < imageStar.size(); ++i)
        if (engine::Image* star = imageStar[i].Get()) Look(*star, int(i) < _index);
    // Five stars start both routines: timePopupStar hides the panel after 0.1 s, and Rateinapp
    // calls the facade after 0.2 s.
    if (imageStar.size() > 4 && _index >= 5) StartRoutine(Rateinapp());
    StartRoutine(timePopupStar());
}

void Popuprate::checkStar() {
    for (const auto& ref : imageStar)
        if (engine::Image* star = ref.Get()) star->SetEnabled(false);
}

void Popuprate::CheckrateData() {
    WriteMissingAsZero(engine().store(), "isRate");
    load();
}

void Popuprate::CheckShowrate() {
    WriteMissingAsZero(engine().store(), "isshowrate");
    loadShowrate();
}

void Popuprate::load() {
    isRate = engine().store().GetInt("isRate", 0) == 1;
}
void Popuprate::save() {
    engine().store().SetInt("isRate", isRate ? 1 : 0);
}
void Popuprate::loadShowrate() {
    isshowrate = engine().store().GetInt("isshowrate", 0) == 1;
}
void Popuprate::saveShowrate() {
    engine().store().SetInt("isshowrate", isshowrate ? 1 : 0);
}

engine::Routine Popuprate::timePopupStar() {
    co_await engine::Wait(0.1);
    for (const auto& ref : imageStar)
        if (engine::Image* star = ref.Get()) Look(*star, false);
    if (engine::Object* panel = PopupRateStar.Get()) panel->SetActive(false);
}

engine::Routine Popuprate::Rateinapp() {
    co_await engine::Wait(0.2);
    for (const auto& ref : imageStar)
        if (engine::Image* star = ref.Get()) Look(*star, false);
    if (Rv_Interface* facade = Rv_Interface::current.Get()) facade->RateInApp();
    if (engine::Object* panel = PopupRateStar.Get()) panel->SetActive(false);
}

}  // namespace Vorlicket
