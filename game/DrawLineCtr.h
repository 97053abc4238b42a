#pragma once
// The stroke controller: turns the pointer into the one stroke of the level, mirrored by a line
// renderer and an edge collider, counts its self-crossings, notices no-draw zones, and on release
// hands the stroke to the level's checker or throws it away.
#include <cstdint>
#include <vector>

#include "engine/core/ChunkedList.h"
#include "engine/core/Engine.h"
#include "engine/physics/EdgeCollider.h"
#include "engine/render/LineRenderer.h"
#include "game/StrokeRules.h"

namespace Vorlicket {
class LineDetector;
}

namespace Vorlicket::GameCtr::DrawLineController {

inline constexpr float kMinStep = 0.05f;  // world units between vertices

// Marks the line template; it has no behaviour of its own.
class StrokeLine : public engine::Behaviour<StrokeLine> {};

class DrawLineCtr : public engine::Behaviour<DrawLineCtr> {
public:
    static inline engine::Ref<DrawLineCtr> _instace;
    static DrawLineCtr* Instance() { return _instace.Get(); }

    engine::Ref<engine::Object> lineTemplate;
    engine::Ref<LineDetector> _lineDetector;
    engine::Ref<engine::Object> currentLine;
    engine::Ref<engine::LineRenderer> lineRenderer;
    engine::Ref<engine::EdgeCollider> edgeCollider;
    engine::ChunkedList<engine::Vec2> fingerPosition;
    bool _isDraw = false;
    bool _levelComplete = false;
    float LineCount = 0;
    float EdgCount = 0;
    std::uint32_t layermark = 0;  // start layers
    bool checklayer = false;
    bool checkfinished = false;
    int chechfinishedcount = 0;

    void CreateLine();
    void UpdateLine(engine::Vec2 fingerPos);
    void ClearLine();
    void SetComplete(bool complete) { _levelComplete = complete; }
    bool finished(engine::Vec2 mousePos) const;
    bool isLineCollide() const { return newestCrosses_; }
    void CheckEdgCount();
    void CheckHandHints();

protected:
    void Awake() override;
    void Update() override;

private:
    void ThrowAway();

    CrossingIndex crossings_;
    bool newestCrosses_ = false;
    bool pressOnUi_ = false;  // the gesture under way began on the interface
};

}  // namespace Vorlicket::GameCtr::DrawLineController
