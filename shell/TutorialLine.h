#pragma once
// The one-line instruction of the first levels: shown under the picture on levels 1 to
// `lastLevel` until the level on screen is solved.
#include "engine/core/Engine.h"
#include "engine/render/Text.h"

namespace Vorlicket {

class TutorialLine : public engine::Behaviour<TutorialLine> {
public:
    engine::Ref<engine::Text> line;
    int lastLevel = 3;

protected:
    void Update() override;
};

}  // namespace Vorlicket
