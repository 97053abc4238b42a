/*
 * Grows the popup's body in and closes it again. The static calls go through ins, so with no live
 * popup the flag and message stay untouched.
 */
#include "shell/Popup.h"

#include "game/SingleInstance.h"

namespace Vorlicket {

void Popup::Awake() {
    RegisterFirst(ins, *this);
}

void Popup::checkScalePopup() {
    engine::Object* body = imagePopup.Get();
    if (!body) return;
    engine::Vec3& s = body->localScale;
    s = {s.x + 0.05f, s.y + 0.05f, s.z + 0.05f};
    // isPopup stays set at full size, so every later frame steps to 1.05 and this puts it back to
    // 1.
    if (s.x >= 1 && s.y >= 1 && s.z >= 1) s = {1, 1, 1};
}

void Popup::Reset() {
    object().SetActive(false);
    isPopup = false;
    if (engine::Object* body = imagePopup.Get()) body->localScale = {0.5f, 0.5f, 0.5f};
}

void Popup::SetOpen(engine::Object* poppup, bool open) {
    if (poppup) poppup->SetActive(open);
    if (Popup* popup = ins.Get()) popup->isPopup = open;
}

void Popup::Say(const char* text) {
    if (Popup* popup = ins.Get(); popup && popup->message) popup->message->text = text;
}

void Popup::PopupreturnLvSelection() {
    Reset();
    for (auto* hidden : {DrawLine.Get(), LineTemplate.Get(), Setting.Get()})
        if (hidden) hidden->SetActive(false);
}

}  // namespace Vorlicket
