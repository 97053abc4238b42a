#pragma once
// The end-of-levels popup: it grows in when opened, and its return button closes it.
#include "engine/core/Engine.h"
#include "engine/render/Text.h"

namespace Vorlicket {

class Popup : public engine::Behaviour<Popup> {
public:
    // What it says past the last level: after solving it, or on the grid's last tile.
    static constexpr const char* kAllSolved = "Congratulations, you have solved every level!";
    static constexpr const char* kComingSoon = "More levels are on the way. Check back soon!";

    static inline engine::Ref<Popup> ins;
    engine::Ref<engine::Text> message;
    engine::Ref<engine::Object> imagePopup;  // the body; its scale animates
    bool isPopup = false;                    // the body grows every frame while set
    engine::Ref<engine::Object> DrawLine, LineTemplate, Setting;  // hidden when it returns

    // One growth step: 0.05 more on each axis, exactly 1 once every axis reaches it.
    void checkScalePopup();
    // Closes the popup, its body back at half size.
    void PopupreturnLvSelection();
    // Hides it with its body at half size (the HUD's reset).
    void Reset();
    // Shows or hides the popup object `poppup` and starts or stops the growth, leaving the
    // body's scale as it is.
    static void SetOpen(engine::Object* poppup, bool open);
    // The live popup's message.
    static void Say(const char* text);

protected:
    void Awake() override;
    void Start() override { object().SetActive(false); }
    void Update() override {
        if (isPopup) checkScalePopup();
    }
};

}  // namespace Vorlicket
