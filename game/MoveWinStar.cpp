/*
 * Slides the star from startPos to endPos, one step per frame while isSacleMark is set, with time
 * as the fraction covered.
 */
#include "game/MoveWinStar.h"

#include "game/SingleInstance.h"

namespace Vorlicket {

void MoveWinStar::Awake() {
    if (!RegisterFirst(instance, *this)) return;
    RectPos = &object();
    if (startPos) startPos->localPosition = object().localPosition;
}

void MoveWinStar::MoveWInStar() {
    engine::Object* star = RectPos.Get();
    if (!star || !startPos || !endPos) return;
    // With duration 0.5, rate is 2, so a 0.1 s frame adds 0.2 to time.
    rate = 1 / duration;
    time += rate * engine().time.deltaTime;
    star->localPosition = engine::Lerp(startPos->localPosition, endPos->localPosition, time);
    if ((star->localPosition - endPos->localPosition).SqrLength() < 1e-10f) {
        star->localPosition = endPos->localPosition;
        time = 0;
        isSacleMark = false;
    }
}

}  // namespace Vorlicket
