/*
 * Glides the hand over the checker's target points in two seconds, whatever their number, rests at
 * the last one, then starts again.
 */
#include "game/HandHints.h"

#include <cmath>

#include "game/LineDetector.h"

namespace Vorlicket {

void HandHints::Update() {
    LineDetector* checker = LineDetector::Ins.Get();
    if (!checker || checker->Points.size() < 2) return;
    constexpr float kPass = 2.0f, kRest = 0.6f;  // seconds
    along_ += engine().time.deltaTime;
    if (along_ > kPass + kRest) along_ = 0;
    float t = std::min(along_ / kPass, 1.0f) * float(checker->Points.size() - 1);
    // At the end of a pass t is size - 1; the cap at size - 2 keeps i + 1 valid and lets Lerp
    // reach the last point.
    auto i = std::min(size_t(t), checker->Points.size() - 2);
    engine::Object* a = checker->Points[i].Get();
    engine::Object* b = checker->Points[i + 1].Get();
    if (!a || !b) return;
    engine::Vec3 p = engine::Lerp(a->position(), b->position(), t - float(i));
    object().SetPosition({p.x, p.y, object().position().z});
}

}  // namespace Vorlicket
