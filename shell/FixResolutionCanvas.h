#pragma once
// Fits the user interface to the screen's shape: from a table of screen shapes (width / height,
// ascending) it picks the entry nearest the screen's and gives its match weight to the UI scaler
// on the same object, again whenever the screen's pixel size changes (rotation, window resize).
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Canvas.h"

namespace Vorlicket {

class ResolutionFactor {
public:
    ResolutionFactor() = default;
    ResolutionFactor(std::string name, float screenRatio, float match)
        : name_(std::move(name)), screenRatio_(screenRatio), match_(match) {}

    const std::string& Name() const { return name_; }
    float ScreenRatio() const { return screenRatio_; }  // width / height the entry is meant for
    float Match() const { return match_; }              // 0 fits the reference width, 1 the height

private:
    std::string name_;
    float screenRatio_ = 0;
    float match_ = 0;
};

class FixResolutionCanvas : public engine::Behaviour<FixResolutionCanvas> {
public:
    static inline engine::Ref<FixResolutionCanvas> instance;  // the one that woke last
    static constexpr const char* _default_resolution_factor_name = "Default Factor";

    std::vector<ResolutionFactor> factors;  // ascending screenRatio
    bool isInit = false;
    int indexFactor = -1;  // the entry in use; -1: none
    ResolutionFactor defaultFactor;
    std::pair<float, float> currentScreenSize{0, 0};  // pixels last fitted

    static FixResolutionCanvas* Instance() { return instance.Get(); }
    engine::CanvasScaler* ThisCanvasScaler();
    // The entry in use (initialising first if need be), or defaultFactor with no table.
    const ResolutionFactor& CurrentFactor();
    // Picks the entry for the current screen and gives its match to the scaler.
    void SetWindowAspectRatio();

protected:
    void Awake() override;
    void Update() override;

private:
    void Init();
    std::pair<float, float> ScreenSize() const;
    engine::Ref<engine::CanvasScaler> thisCanvasScaler;
};

// The index of the entry of `factors` (ascending ratios, not empty) chosen for ratio r: an exact
// match, otherwise the nearer of the two around r (a tie takes the wider), the first below them
// all, the last above them all.
int ChooseFactor(const std::vector<ResolutionFactor>& factors, float r);

}  // namespace Vorlicket
