#pragma once
// The settings panel: shown and hidden by the buttons that open and close it.
#include "engine/core/Engine.h"
#include "game/SingleInstance.h"

namespace Vorlicket {

class SettingUI : public engine::Behaviour<SettingUI> {
public:
    static inline engine::Ref<SettingUI> Ins;
    void Show(bool isShow) { object().SetActive(isShow); }

protected:
    void Awake() override { RegisterFirst(Ins, *this); }
};

}  // namespace Vorlicket
