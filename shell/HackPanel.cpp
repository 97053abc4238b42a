/*
 * Assembles the tester panel from code and wires it to a Hack component. The two tap targets are
 * world objects found by a physics query, while the panel and the readout are interface objects on
 * the given canvas. Hack receives references to both, and its methods become the buttons'
 * handlers. The readout refreshes its own text each frame from the level manager while it is
 * shown.
 */
#include "shell/HackPanel.h"

#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/render/Widgets.h"
#include "game/GameMgr.h"
#include "game/Layers.h"
#include "shell/Hack.h"
#include "shell/ScreenKit.h"

namespace Vorlicket {

using namespace engine;
using namespace palette;

namespace {

// The readout the panel reveals: the level number, the picture on screen and the frame rate.
class HackReport : public Behaviour<HackReport> {
public:
    Ref<Text> label;

protected:
    void Update() override {
        // Unscaled time keeps the frame rate true when the game's time is slowed or paused.
        float dt = engine().time.unscaledDeltaTime;
        // The first frame is taken as it is, then each new one counts for a tenth: at 60, a frame
        // of 1/30 s gives 54 + 3 = 57. A zero step is skipped to avoid dividing by it.
        if (dt > 0) fps_ = fps_ == 0 ? 1 / dt : fps_ * 0.9f + 0.1f / dt;
        GameMgr* mgr = GameMgr::Instance();
        Text* text = label.Get();
        if (!mgr || !text) return;
        Object* shown = mgr->newObj.Get();
        // The rate is rounded, not cut: 59.6 shows as 60.
        text->text = "level " + std::to_string(mgr->_level) + " \u00b7 picture " +
                     (shown ? shown->name : "none") + " \u00b7 " +
                     std::to_string(int(fps_ + 0.5f)) + " fps";
    }

private:
    float fps_ = 0;
};

// Position and size are in world units, with no parent and no image, so the target is invisible.
// The tag tells Hack which target was hit, and the layer lets its query find it.
void TapTarget(Engine& e, const char* name, const char* tag, Vec2 at, Vec2 size) {
    Object* o = e.CreateObject(name);
    o->tag = tag;
    o->layer = Layers::kTesterTargets;
    o->localPosition = {at.x, at.y, 0};
    o->AddComponent<BoxCollider>()->size = size;
}

}  // namespace

Hack* BuildHackPanel(Engine& e, Object* canvas, int tapCode) {
    TapTarget(e, "HackTap", "Hack", {0, 4.27f}, {3.2f, 0.6f});
    TapTarget(e, "TurnHackTap", "TurnHack", {-2.55f, -4.75f},
              {0.5f, 0.5f});  // the very bottom-left corner

    // Anchored to the middle of the canvas's bottom edge, as the readout is, so the two keep their
    // spacing on any screen height.
    Object* panel = UiObject(e, "hack", canvas, {500, 150}, {0, 100, 0}, {0.5f, 0});
    auto* card = panel->AddComponent<Image>();
    card->color = kWhite;
    card->cornerRadius = 24;
    card->outline = kInk;
    card->outlineWidth = 3;
    Text* title =
        Label(e, UiObject(e, "HackTitle", panel, {460, 40}, {0, 45, 0}), "Jump to level", 26, kInk);
    title->alignment = HorizontalAlign::Left;
    Object* fieldObject = UiObject(e, "inputtext", panel, {220, 64}, {-125, -22, 0});
    auto* field = fieldObject->AddComponent<InputField>();
    // These limits narrow the typing but still let through 0 or 9999, so Hack's own range check is
    // needed as well.
    field->digitsOnly = true;
    field->characterLimit = 4;
    field->placeholder = "1 to 1400";
    field->fontSize = 28;
    field->textColor = kInk;
    field->backgroundColor = kPaper;
    Object* jump =
        RoundButton(e, "BtnJump", panel, {120, 64}, {60, -22, 0}, {0.5f, 0.5f}, kGreen, "JUMP");
    Object* info =
        RoundButton(e, "BtnRepoter", panel, {90, 64}, {180, -22, 0}, {0.5f, 0.5f}, kGrey, "i");

    // A child of the canvas, not of the panel, so it has to be hidden separately when the panel
    // closes.
    Object* readout = UiObject(e, "repoter", canvas, {500, 40}, {0, 200, 0}, {0.5f, 0});
    auto* report = readout->AddComponent<HackReport>();
    report->label = Label(e, readout, "", 22, kInk);
    report->label->bold = false;

    // Hack sits on an object of its own: it must go on counting taps while the panel is inactive,
    // and it keeps its object across scenes.
    auto* hack = e.CreateObject("Hack")->AddComponent<Hack>();
    // Both objects are built active; Hack::Start hides them through these references.
    hack->hack = panel;
    hack->repoter = readout;
    hack->inputtext = field;
    // Must name the same layer as TapTarget does, or no tap is ever found.
    hack->layer = LayerBit(Layers::kTesterTargets);
    hack->tapCode.first = tapCode;
    onClick(jump, hack, &Hack::CheckHackLock);
    onClick(info, hack, &Hack::Checkrepoter);
    return hack;
}

}  // namespace Vorlicket
