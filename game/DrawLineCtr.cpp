/*
 * Follows one pointer gesture across frames: a press starts a line with CreateLine, held movement
 * adds vertices with UpdateLine, and the release either has the stroke judged through
 * CheckEdgCount or drops it with ThrowAway. The vertex list, line renderer, edge collider and
 * crossing index hold the same points, so CreateLine starts them together and UpdateLine extends
 * them together. Flags and counters gathered while the pointer is held decide what the release
 * does.
 */
#include "game/DrawLineCtr.h"

#include "engine/input/Camera.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/UiSystem.h"
#include "game/GameMgr.h"
#include "game/HandHints.h"
#include "game/Layers.h"
#include "game/LineDetector.h"
#include "game/SingleInstance.h"

namespace Vorlicket::GameCtr::DrawLineController {

using engine::Vec2;
using engine::Vec3;

void DrawLineCtr::Awake() {
    RegisterFirst(_instace, *this);
}

void DrawLineCtr::Update() {
    if (_levelComplete) return;
    engine::Camera* camera = engine::Camera::Main(engine());
    if (!camera) return;
    const engine::Input& in = engine().input();
    Vec2 p = camera->ScreenToWorld(in.pointerPosition()).xy();

    if (in.GetPointerDown()) {
        // A press that the interface takes (a button, a panel over the level) starts no stroke,
        // and its drag and release are not the level's either.
        pressOnUi_ = engine().services.ui && engine().services.ui->pointerOverUi();
        if (pressOnUi_) return;
        // Tested at the press alone: a stroke is judged only if it begins on a collider in
        // layermark, wherever it goes later.
        checklayer = engine().physics().OverlapPoint(p, layermark) != nullptr;
        CreateLine();
    }
    if (pressOnUi_) {
        if (in.GetPointerUp()) pressOnUi_ = false;
        return;
    }
    if (in.GetPointer()) {
        // finished() is true over a no-draw zone, not at the end of a stroke. The count only grows
        // until the release, so one touch spoils the stroke even after the pointer leaves: 3
        // frames inside and then out give a count of 3 with checkfinished true, and the release
        // throws the stroke away.
        if (finished(p)) {
            ++chechfinishedcount;
            checkfinished = false;
        } else {
            checkfinished = true;
        }
        // Measured from the last stored vertex, not from the last frame, so slow movement adds up:
        // at 0.03 away nothing is added, at 0.06 a vertex is.
        if (!fingerPosition.empty() && engine::Distance(p, fingerPosition.back()) >= kMinStep) {
            UpdateLine(p);
            _isDraw = true;
            LineCount = lineRenderer ? static_cast<float>(lineRenderer->positionCount())
                                     : static_cast<float>(fingerPosition.size());
            // Asked only right after UpdateLine, because the answer belongs to the newest segment;
            // asking on every held frame would count one crossing again and again. A segment that
            // crosses several earlier ones adds 1.
            if (isLineCollide()) EdgCount += 1;
        }
    }
    if (in.GetPointerUp()) {
        if (_isDraw && checklayer && checkfinished && chechfinishedcount <= 0)
            CheckEdgCount();
        else if (_isDraw || checklayer)
            ThrowAway();
        checkfinished = false;
        chechfinishedcount = 0;
    }
}

void DrawLineCtr::CreateLine() {
    if (currentLine) engine().Destroy(currentLine.Get());
    currentLine.Reset();
    lineRenderer.Reset();
    edgeCollider.Reset();
    fingerPosition.clear();
    newestCrosses_ = false;
    engine::Object* tmpl = lineTemplate.Get();
    if (!tmpl) {
        engine::log::Error("The stroke controller has no line template; no stroke is drawn");
        return;
    }
    engine::Object* line = engine().Instantiate(*tmpl, Vec3{0, 0, 0}, 0);
    currentLine = line;
    lineRenderer = line->GetComponent<engine::LineRenderer>();
    edgeCollider = line->GetComponent<engine::EdgeCollider>();

    Vec2 p{};
    if (engine::Camera* camera = engine::Camera::Main(engine()))
        p = camera->ScreenToWorld(engine().input().pointerPosition()).xy();
    fingerPosition.push_back(p);
    fingerPosition.push_back(p);
    if (lineRenderer) {
        lineRenderer->SetPositionCount(2);
        lineRenderer->SetPosition(0, Vec3(fingerPosition[0]));
        lineRenderer->SetPosition(1, Vec3(fingerPosition[1]));
    }
    if (edgeCollider) edgeCollider->SetPoints({p, p});
    crossings_.Reset({p, p});
}

void DrawLineCtr::UpdateLine(Vec2 fingerPos) {
    fingerPosition.push_back(fingerPos);
    // The renderer and the collider each grow by the one new vertex; the crossing index answers
    // for the newest segment without walking the stroke.
    if (lineRenderer) lineRenderer->AddPosition(Vec3(fingerPos));
    if (edgeCollider) edgeCollider->AddPoint(fingerPos);
    newestCrosses_ = crossings_.Append(fingerPos);
}

void DrawLineCtr::ClearLine() {
    // Removes the drawn object only. The vertices and the crossing index stay until the next
    // CreateLine, and EdgCount is not reset here.
    if (currentLine) engine().Destroy(currentLine.Get());
    currentLine.Reset();
}

bool DrawLineCtr::finished(Vec2 mousePos) const {
    return !engine().physics().OverlapCircleAll(mousePos, 0, Layers::kNoDrawMask).empty();
}

void DrawLineCtr::ThrowAway() {
    if (LineDetector* checker = LineDetector::Ins.Get()) checker->total = 0;
    ClearLine();
    _isDraw = false;
    checklayer = false;
    LineCount = 0;
    EdgCount = 0;
    CheckHandHints();
}

void DrawLineCtr::CheckEdgCount() {
    LineDetector* checker = LineDetector::Ins.Get();
    if (!checker) {
        engine::log::Error("No level checker is registered; the stroke is thrown away");
        ThrowAway();
        return;
    }
    // Reaching the limit is allowed, passing it is not: with curEdgCount 2, a stroke with 2
    // crossings is judged and one with 3 is thrown away.
    if (EdgCount > checker->curEdgCount) {
        ThrowAway();
        return;
    }
    CheckHandHints();
    if (LineDetector* judge = _lineDetector.Get())
        judge->OnDetectLine();
    else
        engine::log::Error(
            "The stroke controller has no checker for this level; the stroke is not judged");
    _isDraw = false;
    checklayer = false;
    EdgCount = 0;
}

void DrawLineCtr::CheckHandHints() {
    HandHints* hand = HandHints::ins.Get();
    GameMgr* mgr = GameMgr::Instance();
    if (hand && mgr) hand->object().SetActive(mgr->_level <= 5);
}

}  // namespace Vorlicket::GameCtr::DrawLineController
