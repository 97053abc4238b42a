#pragma once
// The checker a level template carries: its target points and limits. It judges a released
// stroke and, when the stroke solves the level, runs the success sequence.
#include <vector>

#include "engine/core/Engine.h"

namespace Vorlicket {

class LineDetector : public engine::Behaviour<LineDetector> {
public:
    static inline engine::Ref<LineDetector> Ins;  // the most recently woken checker

    float total = 0;        // target points hit by the stroke under judgement
    float _Curtotal = 0;    // hits required
    float _linecount = 0;   // most vertices a solving stroke may have
    float curEdgCount = 0;  // most self-crossings a stroke may have
    float _Radius = 0;      // world units around each target point
    std::vector<engine::Ref<engine::Object>> Points;
    bool isSuggest = false;
    int timeLogLine = 0;  // whole seconds of play of the last solve
    engine::Ref<engine::Object> ObjFinished;

    void OnDetectLine();
    bool IsRight(engine::Vec2 position) const;
    void Suggest();
    void CheckHandHintsLine();
    // The checks the end of a solve hands to the services (game/SolveHooks.cpp): the rating
    // prompt's schedule, the interstitial cadence's per-level decision, the promotion popup's
    // schedule; and the level-selection interstitial hook offered to a control.
    void ShowRate();
    void CheckShowInterAds();
    void ShowPush();
    void ShowinterAds();

protected:
    void Awake() override;
    void Start() override;

private:
    void RunSuccessSequence();
    // The level-selection hook's request, 0.2 s of scaled time after the hook let it through.
    engine::Routine ShowInterAds();
};

// Rounds to the nearest whole number, a value exactly halfway going to the even neighbour.
int RoundHalfToEven(float seconds);

}  // namespace Vorlicket
